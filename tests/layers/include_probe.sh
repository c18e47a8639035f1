#!/bin/sh
# include_probe.sh CXX SEEN "HIDDEN..." -- FLAGS...
# Compiles a file that includes SEEN (which must compile) and then one file
# per HIDDEN header (which must not be found) with a library's include flags.
cxx=$1 seen=$2 hidden=$3
shift 4
probe() {
  header=$1
  shift
  printf '#include "%s"\n' "$header" | "$cxx" -std=c++20 -fsyntax-only -x c++ - "$@" 2>&1
}
out=$(probe "$seen" "$@") || { echo "$seen should compile:"; echo "$out"; exit 1; }
status=0
for header in $hidden; do
  out=$(probe "$header" "$@")
  if [ $? -eq 0 ]; then
    echo "$header compiles, but lies in a layer this library may not use"
    status=1
  elif ! printf '%s' "$out" | grep -q "$header: No such file"; then
    echo "$header fails for another reason than being out of reach:"; echo "$out"
    status=1
  fi
done
exit $status
