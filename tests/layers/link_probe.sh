#!/bin/sh
# link_probe.sh LIBRARY -- LINKED...
# Fails when LIBRARY links Qt Gui or Widgets among LINKED, its link line.
library=$1
shift 2
for linked in "$@"; do
  case $linked in
    *Qt6::Gui* | *Qt6::Widgets*)
      echo "$library links $linked"
      exit 1
      ;;
  esac
done
