#pragma once

#include <string>

namespace brevane {

// The system's words for an error, worded alike wherever a message gives
// them, reading or writing: lower case, no closing full stop ("permission
// denied", "no space left on device").
std::string SystemReason(int error_number);  // an errno value

#ifdef _WIN32
std::string WindowsReason(unsigned long error);  // a GetLastError value
#endif

}  // namespace brevane
