# Writes the gzipped manual page of brevane-tool from its --help and the
# --help of each subcommand.
#   cmake -DTOOL=brevane-tool -DHELP2MAN=help2man -DGZIP=gzip -DOUT=brevane-tool.1.gz -P man_page.cmake
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed: ${status}")
endif()

# The subcommands are the first words of the lines after "Subcommands:".
string(REPLACE "\n" ";" lines "${help}")
set(in_list FALSE)
set(section "[SUBCOMMANDS]\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^Subcommands:")
    set(in_list TRUE)
  elseif(in_list AND line MATCHES "^  ([a-z-]+)")
    set(name ${CMAKE_MATCH_1})
    execute_process(COMMAND ${TOOL} ${name} --help OUTPUT_VARIABLE sub_help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${TOOL} ${name} --help failed: ${status}")
    endif()
    # As roff: backslashes doubled, a leading dot or quote kept as text.
    string(REPLACE "\\" "\\\\" sub_help "${sub_help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" sub_help "${sub_help}")
    string(APPEND section ".SS ${name}\n.nf\n${sub_help}.fi\n")
  endif()
endforeach()

get_filename_component(folder ${OUT} DIRECTORY)
set(include_file ${folder}/brevane-tool.h2m)
set(page ${folder}/brevane-tool.1)
file(WRITE ${include_file} "${section}")
execute_process(COMMAND ${HELP2MAN} --no-info --section=1
                        "--name=makes, renders and inspects data sets for the Brevane viewer"
                        --include=${include_file} --output=${page} ${TOOL}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${TOOL}: ${status}")
endif()
execute_process(COMMAND ${GZIP} -9 -n -f ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}: ${status}")
endif()
