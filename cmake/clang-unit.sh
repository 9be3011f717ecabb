#!/bin/sh
# Compiles a unit with clang in place of the build's C++ compiler, through
# ccache when one is given: clang-unit.sh CCACHE|- CLANG BUILD_COMPILER ARGS...
# (the build's compiler is dropped, and the two GCC-only warning switches the
# build passes everywhere with it). A precompiled header is made without its
# time of making, which clang otherwise writes into it and checks at every
# use: ccache could then never take a unit that uses it from the cache.
launcher=$1 clang=$2
shift 3
for arg do
  shift
  case $arg in
    -Wno-restrict | -Wno-subobject-linkage) ;;
    c++-header) set -- "$@" "$arg" -Xclang -fno-pch-timestamp ;;
    *) set -- "$@" "$arg" ;;
  esac
done
if [ "$launcher" = - ]; then
  exec "$clang" "$@"
fi
exec "$launcher" "$clang" "$@"
