# The bundled C library: the headers of library/include/, the configuration
# file that names them to pass1 (-I lines) and the library record file to
# pass2 (-l lines), and that record file, made by pass1 in library mode over
# a file that includes every header, once for each compiler family of
# library/families.txt.  The build tree holds the same layout as an
# installation, so the programs run from the build tree check programs
# against the headers out of the box:
#
#   build tree                      installed
#   <build>/nerakstd.cfg            <prefix>/bin/nerakstd.cfg
#   <build>/pass1/nerakstd.cfg      (beside the programs)
#   <build>/include/...             <prefix>/share/nerak/include/...
#   <build>/nerakstd.rec            <prefix>/share/nerak/nerakstd.rec
#
# The build tree's configuration holds absolute paths; the installed one
# names its files relative to itself.

include(GNUInstallDirs)

set(NERAK_CONFIG_NAME nerakstd.cfg)
set(NERAK_RECORDS_NAME nerakstd.rec)
set(NERAK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/nerak)

set(NERAK_LIBRARY_SOURCE ${CMAKE_SOURCE_DIR}/library)
file(GLOB_RECURSE NERAK_HEADERS RELATIVE ${NERAK_LIBRARY_SOURCE}/include
     CONFIGURE_DEPENDS ${NERAK_LIBRARY_SOURCE}/include/*.h)
list(SORT NERAK_HEADERS)

# The headers, copied into the build tree.
set(bundled_header_copies)
foreach(h ${NERAK_HEADERS})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/include/${h}
    COMMAND ${CMAKE_COMMAND} -E copy ${NERAK_LIBRARY_SOURCE}/include/${h} ${CMAKE_BINARY_DIR}/include/${h}
    DEPENDS ${NERAK_LIBRARY_SOURCE}/include/${h}
    COMMENT "" VERBATIM)
  list(APPEND bundled_header_copies ${CMAKE_BINARY_DIR}/include/${h})
endforeach()

# The source that includes every header, in file-name order.
set(all_headers_text "/* Every bundled header, for the library record file. */\n")
foreach(h ${NERAK_HEADERS})
  string(APPEND all_headers_text "#include \"${h}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/nerakstd.c CONTENT "${all_headers_text}")

# nerak_write_config(FILE INCLUDE_DIR RECORDS): a configuration file naming
# the headers and the record file.  Its lines must stay within the 127
# characters the passes read.
function(nerak_config_text out include_dir records)
  set(text "# The C library bundled with Nerak: its headers for pass1, its\n")
  string(APPEND text "# library record file for pass2.\n")
  string(APPEND text "-I${include_dir}\n-l${records}\n")
  string(LENGTH "-I${include_dir}" n1)
  string(LENGTH "-l${records}" n2)
  if(n1 GREATER 126 OR n2 GREATER 126)
    message(FATAL_ERROR "Nerak: the path ${include_dir} is too long for a configuration line (126 characters)")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

nerak_config_text(build_config_text ${CMAKE_BINARY_DIR}/include ${CMAKE_BINARY_DIR}/${NERAK_RECORDS_NAME})
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${NERAK_CONFIG_NAME} CONTENT "${build_config_text}")

# The library record file: pass1 -L -s over the file of every header under
# each family's macros, run in the header directory so that the records name
# the headers as "stdio.h".
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${NERAK_RECORDS_NAME}
  COMMAND ${CMAKE_COMMAND} -DPASS1=$<TARGET_FILE:pass1>
          -DSOURCE=${CMAKE_BINARY_DIR}/nerakstd.c
          -DRECORDS=${CMAKE_BINARY_DIR}/${NERAK_RECORDS_NAME}
          -DFAMILIES=${NERAK_LIBRARY_SOURCE}/families.txt
          -P ${NERAK_LIBRARY_SOURCE}/records.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/include
  DEPENDS pass1 ${bundled_header_copies} ${CMAKE_BINARY_DIR}/nerakstd.c
          ${NERAK_LIBRARY_SOURCE}/records.cmake ${NERAK_LIBRARY_SOURCE}/families.txt
  COMMENT "Library record file ${NERAK_RECORDS_NAME}" VERBATIM)

# nerak_config_beside(DIR): a copy of the build tree's configuration in a
# program's directory of the build tree, so that a program finds it beside
# itself as it does when installed.  Callable from any directory after this
# file is included (a front end's CMakeLists.txt, for its own binary dir).
function(nerak_config_beside dir)
  string(MAKE_C_IDENTIFIER "${dir}" id)
  add_custom_command(OUTPUT ${dir}/${NERAK_CONFIG_NAME}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/${NERAK_CONFIG_NAME} ${dir}/${NERAK_CONFIG_NAME}
    DEPENDS ${CMAKE_BINARY_DIR}/${NERAK_CONFIG_NAME} VERBATIM)
  add_custom_target(nerak_config${id} ALL DEPENDS ${dir}/${NERAK_CONFIG_NAME})
endfunction()
nerak_config_beside(${CMAKE_BINARY_DIR}/pass1)
nerak_config_beside(${CMAKE_BINARY_DIR}/pass2)

add_custom_target(bundled_library ALL DEPENDS ${bundled_header_copies}
                  ${CMAKE_BINARY_DIR}/${NERAK_RECORDS_NAME})

# Installation: the programs, the headers, the record file, and the
# configuration written for the installed paths.
install(TARGETS pass1 pass2 msgfilter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${NERAK_LIBRARY_SOURCE}/include/ DESTINATION ${NERAK_DATA_DIR}/include
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_BINARY_DIR}/${NERAK_RECORDS_NAME} DESTINATION ${NERAK_DATA_DIR})
# The installed configuration names the headers and the record file relative
# to its own directory (its marker line says so), so that an installed tree
# still works when it is moved or unpacked under another root.
file(RELATIVE_PATH data_from_bin /nerak/${CMAKE_INSTALL_BINDIR} /nerak/${NERAK_DATA_DIR})
set(installed_config_text "# nerak: paths relative to this file\n")
string(APPEND installed_config_text "# The C library bundled with Nerak: its headers for pass1, its\n")
string(APPEND installed_config_text "# library record file for pass2.\n")
string(APPEND installed_config_text "-I${data_from_bin}/include\n-l${data_from_bin}/${NERAK_RECORDS_NAME}\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/installed/${NERAK_CONFIG_NAME} CONTENT "${installed_config_text}")
install(FILES ${CMAKE_BINARY_DIR}/installed/${NERAK_CONFIG_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
