/*
 * Asks the C runtime about the descriptor behind stderr.
 */
#include <io.h>
#include <stdio.h>

#include "platform/terminal.h"

namespace brevane::tool {

bool ErrorsGoToATerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace brevane::tool
