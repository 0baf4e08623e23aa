# Runs pass1 in library mode over the file of every bundled header and keeps
# its record file.  Errors in the headers are printed but do not stop the
# build (the header tests report them); a crash or an internal error does.
#   cmake -DPASS1=... -DSOURCE=... -DRECORDS=... -P library_records.cmake
file(REMOVE ${RECORDS})
execute_process(
  COMMAND ${PASS1} "~conf~" 1 ${SOURCE} -L -Z -e0 -sw${RECORDS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 AND NOT rc EQUAL 12)
  message(FATAL_ERROR "pass1 ended with ${rc} on the bundled headers:\n${out}${err}")
endif()
if(rc EQUAL 12)
  message(WARNING "pass1 found errors in the bundled headers:\n${out}")
endif()
