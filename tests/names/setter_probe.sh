#!/bin/sh
# setter_probe.sh CXX PROBE -- FLAGS...
# PROBE must compile as it is, and fail to compile, for want of the engine's
# key, with each of its setter calls switched on.
cxx=$1 probe=$2
shift 3
build() { "$cxx" -std=c++20 -fsyntax-only "$probe" "$@" 2>&1; }
out=$(build "$@") || { echo "$probe should compile without a setter call:"; echo "$out"; exit 1; }
status=0
for setter in 1 2 3 4 5 6; do
  out=$(build -DSETTER=$setter "$@")
  if [ $? -eq 0 ]; then
    echo "setter call $setter compiles in a form module"
    status=1
  elif ! printf '%s' "$out" | grep -q "EngineKey"; then
    echo "setter call $setter fails for another reason than the key:"; echo "$out"
    status=1
  fi
done
exit $status
