# One convention for both programs' resource lists: each program names its
# files explicitly and the .qrc is generated from that list at configure time.
#
# tavri_resource_group(<var> PREFIX <prefix> BASE <dir> [STRIP <lead>] FILES <files...>)
#   Appends a <qresource> block to <var>: each file (relative to BASE) is
#   reachable as "qrc:<prefix>/<file>", with <lead> removed from its name.
function(tavri_resource_group var)
  cmake_parse_arguments(R "" "PREFIX;BASE;STRIP" "FILES" ${ARGN})
  set(block "  <qresource prefix=\"${R_PREFIX}\">\n")
  foreach(f ${R_FILES})
    if(NOT EXISTS ${R_BASE}/${f})
      message(FATAL_ERROR "resource file missing: ${R_BASE}/${f}")
    endif()
    set(alias ${f})
    if(R_STRIP)
      string(REGEX REPLACE "^${R_STRIP}" "" alias ${f})
    endif()
    string(APPEND block "    <file alias=\"${alias}\">${R_BASE}/${f}</file>\n")
  endforeach()
  string(APPEND block "  </qresource>\n")
  set(${var} "${${var}}${block}" PARENT_SCOPE)
endfunction()

# tavri_write_qrc(<path> <blocks>): writes the resource file (only when it changed).
function(tavri_write_qrc path blocks)
  file(CONFIGURE OUTPUT ${path} CONTENT "<RCC>\n${blocks}</RCC>\n")
endfunction()
