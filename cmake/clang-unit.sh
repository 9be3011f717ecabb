#!/bin/sh
# Compiles a unit with clang in place of the build's C++ compiler, through
# ccache when one is given: clang-unit.sh CCACHE|- CLANG BUILD_COMPILER ARGS...
# (the build's compiler is dropped, and the two GCC-only warning switches the
# build passes everywhere with it). A precompiled header is made without its
# time of making, which clang otherwise writes into it and checks at every
# use: ccache could then never take a unit that uses it from the cache.
# GCC's header image, left by a build folder the switch was turned on in,
# would be read as the header being made (the unit includes the header it
# precompiles) and refused, so it goes first.
launcher=$1 clang=$2
shift 3
out= header= previous=
for arg do
  shift
  [ "$previous" = -o ] && out=$arg
  previous=$arg
  case $arg in
    -Wno-restrict | -Wno-subobject-linkage) ;;
    c++-header) header=1; set -- "$@" "$arg" -Xclang -fno-pch-timestamp ;;
    *) set -- "$@" "$arg" ;;
  esac
done
if [ -n "$header" ] && [ -n "$out" ]; then
  rm -f "$out"
fi
if [ "$launcher" = - ]; then
  exec "$clang" "$@"
fi
exec "$launcher" "$clang" "$@"
