#pragma once

#include <string>
#include <vector>

namespace brevane::tool {

// The tool speaks UTF-8 on every platform. On Windows that takes two things
// for as long as this object lives: the arguments are read again from the
// wide command line and handed on in UTF-8 (argc and argv are replaced), and
// the console shows UTF-8 output as such (its code page is put back at the
// end). Elsewhere it changes nothing.
class Utf8Console {
public:
    Utf8Console(int& argc, char**& argv);
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    [[maybe_unused]] unsigned int old_code_page = 0;  // the Windows side puts it back
};

}  // namespace brevane::tool
