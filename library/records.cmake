# Runs pass1 in library mode over the file of every bundled header, once for
# each compiler of families.txt, and keeps the record file: the first run
# writes it, the others append a module each, so that pass2 knows every
# family's library names and none is "used but never defined".  Errors in
# the headers are printed but do not stop the build (the header tests report
# them); a crash or an internal error does.
#   cmake -DPASS1=... -DSOURCE=... -DRECORDS=... -DFAMILIES=... -P records.cmake
file(REMOVE ${RECORDS})
file(STRINGS ${FAMILIES} lines REGEX "^[^#]")
set(mode w)
foreach(line ${lines})
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words family)
  set(defines)
  foreach(w ${words})
    list(APPEND defines "-D${w}")
  endforeach()
  execute_process(
    COMMAND ${PASS1} "~conf~" 1 ${SOURCE} -L -Z -e0 -s${mode}${RECORDS} ${defines}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 AND NOT rc EQUAL 12)
    message(FATAL_ERROR "pass1 ended with ${rc} on the bundled headers (${family}):\n${out}${err}")
  endif()
  if(rc EQUAL 12)
    message(WARNING "pass1 found errors in the bundled headers (${family}):\n${out}")
  endif()
  set(mode a)
endforeach()
