# The libraries pkg-config knows, asked about in one go: each group of
# modules becomes an imported target PkgConfig::<NAME> carrying its compile
# and link flags, and <NAME>_FOUND, <NAME>_INCLUDE_DIRS and
# <NAME>_CFLAGS_OTHER are set as pkg-config's usual CMake module sets them.
# That module starts pkg-config and CMake's own helpers about a dozen times
# per group and looks each library up again on disk, most of a fresh
# configure on a slow machine; here one shell asks pkg-config twice a group.
#
#   brantle_pkg_modules(NAME "module module..." [NAME "modules"]...
#                       [OPTIONAL NAME...] [STATIC NAME...])
#
# A group not named OPTIONAL that pkg-config cannot find stops the
# configure with pkg-config's own reason. A group named STATIC gets a twin,
# PkgConfig::<NAME>_STATIC, that links the static archive of each library
# (pkg-config's --static list) where the system has one, the shared library
# where it has not; the C and C++ libraries stay shared.
find_program(PKG_CONFIG_EXECUTABLE pkg-config REQUIRED)

function(brantle_pkg_modules)
  cmake_parse_arguments(PARSE_ARGV 0 P "" "" "OPTIONAL;STATIC")
  set(groups ${P_UNPARSED_ARGUMENTS})
  list(LENGTH groups count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "brantle_pkg_modules: a name without its modules")
  endif()
  # One line per group: NAME, then its compile flags and its link flags,
  # or MISSING; fields apart by a unit separator.
  set(script "pc='${PKG_CONFIG_EXECUTABLE}'\n")
  set(names "")
  while(groups)
    list(POP_FRONT groups name modules)
    list(APPEND names ${name})
    set(modules_${name} "${modules}")
    # A STATIC group's line has a fourth field: its --static link flags.
    set(static "s=")
    if(name IN_LIST P_STATIC)
      set(static "s=$(\"$pc\" --static --libs ${modules})")
    endif()
    string(APPEND script
      "if c=$(\"$pc\" --cflags ${modules}) && l=$(\"$pc\" --libs ${modules}) && ${static}; then "
      "printf '%s\\037%s\\037%s\\037%s\\n' ${name} \"$c\" \"$l\" \"$s\"; else printf '%s\\037MISSING\\n' ${name}; fi\n")
  endwhile()
  execute_process(COMMAND sh -c "${script}" OUTPUT_VARIABLE out ERROR_QUIET)
  string(ASCII 31 us)
  string(REPLACE "\n" ";" lines "${out}")
  # A group the shell said nothing of counts as missing.
  foreach(name IN LISTS names)
    if(NOT out MATCHES "(^|\n)${name}${us}")
      list(APPEND lines "${name}${us}MISSING")
    endif()
  endforeach()
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "${us}" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 cflags)
    if(cflags STREQUAL "MISSING")
      set(${name}_FOUND FALSE PARENT_SCOPE)
      if(NOT name IN_LIST P_OPTIONAL)
        execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --print-errors --exists ${modules_${name}}
                        ERROR_VARIABLE why OUTPUT_QUIET)
        message(FATAL_ERROR "pkg-config cannot find ${modules_${name}} (${name}): ${why}")
      endif()
      continue()
    endif()
    list(GET fields 2 libs)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(libs UNIX_COMMAND "${libs}")
    set(includes "")
    set(options "")
    foreach(flag IN LISTS cflags)
      if(flag MATCHES "^-I(.+)")
        list(APPEND includes "${CMAKE_MATCH_1}")
      else()
        list(APPEND options "${flag}")
      endif()
    endforeach()
    set(dirs "")
    set(link "")
    set(link_options "")
    foreach(flag IN LISTS libs)
      if(flag MATCHES "^-L(.+)")
        list(APPEND dirs "${CMAKE_MATCH_1}")
      elseif(flag MATCHES "^-l(.+)")
        list(APPEND link "${CMAKE_MATCH_1}")
      else()
        list(APPEND link_options "${flag}")
      endif()
    endforeach()
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${name} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${includes}"
      INTERFACE_COMPILE_OPTIONS "${options}"
      INTERFACE_LINK_DIRECTORIES "${dirs}"
      INTERFACE_LINK_LIBRARIES "${link}"
      INTERFACE_LINK_OPTIONS "${link_options}")
    if(name IN_LIST P_STATIC)
      list(GET fields 3 static_libs)
      separate_arguments(static_libs UNIX_COMMAND "${static_libs}")
      set(archives "")
      foreach(flag IN LISTS static_libs)
        if(NOT flag MATCHES "^-l(.+)")
          continue()
        endif()
        set(lib "${CMAKE_MATCH_1}")
        # The C and C++ libraries stay shared, as in every program.
        if(lib MATCHES "^(c|m|dl|rt|pthread|stdc\\+\\+)$")
          list(APPEND archives "${lib}")
          continue()
        endif()
        find_library(BRANTLE_ARCHIVE_${lib} NAMES lib${lib}.a HINTS ${dirs})
        if(BRANTLE_ARCHIVE_${lib})
          list(APPEND archives "${BRANTLE_ARCHIVE_${lib}}")
        else()
          list(APPEND archives "${lib}")
        endif()
      endforeach()
      add_library(PkgConfig::${name}_STATIC INTERFACE IMPORTED GLOBAL)
      set_target_properties(PkgConfig::${name}_STATIC PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_COMPILE_OPTIONS "${options}"
        INTERFACE_LINK_DIRECTORIES "${dirs}"
        INTERFACE_LINK_LIBRARIES "${archives}"
        INTERFACE_LINK_OPTIONS "${link_options}")
    endif()
    set(${name}_FOUND TRUE PARENT_SCOPE)
    set(${name}_INCLUDE_DIRS "${includes}" PARENT_SCOPE)
    set(${name}_CFLAGS_OTHER "${options}" PARENT_SCOPE)
  endforeach()
endfunction()
