# cmake -DIN=brevane.js -DOUT=FILE -P no_unload.cmake: the script emscripten
# made, without its unload listener. Its SDL adds one to turn the page's end
# into a quit event, which nobody sees then, and has no option to leave it
# out; a page with an unload listener is never kept in the browser's
# back/forward cache. The listener must be there exactly once, so that an
# emscripten that words it otherwise stops the build rather than keeping it.
file(READ ${IN} code)
set(listener "window\\.addEventListener\\( *\"unload\" *, *SDL\\.receiveEvent *\\)")
string(REGEX MATCHALL "${listener}" found "${code}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${IN}: ${count} unload listeners of SDL found, not 1")
endif()
# 0 in its place: a statement, or an operand of a comma, either way.
string(REGEX REPLACE "${listener}" "0" code "${code}")
file(WRITE ${OUT} "${code}")
