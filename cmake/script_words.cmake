# The edit script's words, written once in docs/script.txt: level edit --help
# shows them (tools/CMakeLists.txt), the manual page is made from that help,
# and the Windows zip's README.txt takes the same text (WindowsPackage.cmake).
# Sets out to the text without its last line end.
function(brevane_script_words out)
  set(words_file ${CMAKE_SOURCE_DIR}/docs/script.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${words_file})
  file(READ ${words_file} words)
  string(REGEX REPLACE "\n+$" "" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()
