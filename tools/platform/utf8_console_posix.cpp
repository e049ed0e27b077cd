// The tool's console elsewhere: arguments and output are UTF-8 already.
#include "platform/utf8_console.h"

namespace brevane::tool {

Utf8Console::Utf8Console(int&, char**&) {}

Utf8Console::~Utf8Console() = default;

}  // namespace brevane::tool
