#!/bin/sh
# Compiles a unit with clang in place of the build's C++ compiler, through
# ccache when one is given: clang-unit.sh CCACHE|- CLANG BUILD_COMPILER ARGS...
# (the build's compiler is dropped, and the two GCC-only warning switches the
# build passes everywhere with it).
launcher=$1 clang=$2
shift 3
for arg do
  shift
  case $arg in
    -Wno-restrict | -Wno-subobject-linkage) ;;
    *) set -- "$@" "$arg" ;;
  esac
done
if [ "$launcher" = - ]; then
  exec "$clang" "$@"
fi
exec "$launcher" "$clang" "$@"
