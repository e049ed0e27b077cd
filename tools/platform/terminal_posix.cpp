/*
 * Asks isatty about the descriptor, so redirected errors give false.
 */
#include <unistd.h>

#include "platform/terminal.h"

namespace brevane::tool {

bool ErrorsGoToATerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace brevane::tool
