# The training run: the instrumented tool beautifies each training page with the defaults, and
# a few typical pages again in every other HTML layout and with other settings.
# cmake -DCLI=TOOL -DPAGES=FOLDER -P train.cmake
file(GLOB pages "${PAGES}/*")
set(runs ${pages})
foreach(layout tags blocks keep)
  list(APPEND runs "--html-layout|${layout}|${PAGES}/settings.asp")
endforeach()
list(APPEND runs "--tabs|1|--eol|lf|${PAGES}/settings.asp" "--no-vbscript|${PAGES}/settings.asp")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" arguments "${run}")
  string(REPLACE "|" " " shown "${run}")
  # The settings are the run's own, whatever .editorconfig the build folder lies under.
  execute_process(COMMAND "${CLI}" --no-stamp --no-editorconfig ${arguments}
                  OUTPUT_FILE /dev/null RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The training run failed (${status}): quellin-cli ${shown}")
  endif()
endforeach()
