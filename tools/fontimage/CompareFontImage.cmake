# Runs the generator and fails when its output differs from the kept source.
execute_process(COMMAND ${TOOL} ${FONT} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_font_image failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${KEPT} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${KEPT} is not what make_font_image writes; regenerate it")
endif()
