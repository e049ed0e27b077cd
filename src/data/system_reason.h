#pragma once

#include <string>

namespace brevane {

// The system's words for an error, worded alike wherever a message gives
// them, reading or writing: lower case, no closing full stop ("permission
// denied", "no space left on device").
std::string SystemReason(int error_number);  // an errno value

// The same for a GetLastError value (data/system_reason_windows.cpp, in the
// Windows build only).
std::string WindowsReason(unsigned long error);

}  // namespace brevane
