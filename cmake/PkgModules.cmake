# The libraries pkg-config knows, asked about in one go: each group of
# modules becomes an imported target PkgConfig::<NAME> carrying its compile
# and link flags, and <NAME>_FOUND, <NAME>_INCLUDE_DIRS and
# <NAME>_CFLAGS_OTHER are set as pkg-config's usual CMake module sets them.
# That module starts pkg-config and CMake's own helpers about a dozen times
# per group and looks each library up again on disk, most of a fresh
# configure on a slow machine; here one shell asks pkg-config twice a group.
#
#   brantle_pkg_modules(NAME "module module..." [NAME "modules"]...
#                       [OPTIONAL NAME...])
#
# A group not named OPTIONAL that pkg-config cannot find stops the
# configure with pkg-config's own reason.
find_program(PKG_CONFIG_EXECUTABLE pkg-config REQUIRED)

function(brantle_pkg_modules)
  cmake_parse_arguments(PARSE_ARGV 0 P "" "" "OPTIONAL")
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
    string(APPEND script
      "if c=$(\"$pc\" --cflags ${modules}) && l=$(\"$pc\" --libs ${modules}); then "
      "printf '%s\\037%s\\037%s\\n' ${name} \"$c\" \"$l\"; else printf '%s\\037MISSING\\n' ${name}; fi\n")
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
    set(${name}_FOUND TRUE PARENT_SCOPE)
    set(${name}_INCLUDE_DIRS "${includes}" PARENT_SCOPE)
    set(${name}_CFLAGS_OTHER "${options}" PARENT_SCOPE)
  endforeach()
endfunction()
