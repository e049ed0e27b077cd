#pragma once

#include <string>

namespace brevane::tool {

// What the tool works on at the moment ("objects.csv", "out/map.png"), for
// the one line that reports a failure no check foresaw: no memory left, or an
// error of a kind no caller expected. Scoped; the innermost one that an
// exception leaves is the one named.
class Doing {
public:
    explicit Doing(std::string what);
    ~Doing();
    Doing(const Doing&) = delete;
    Doing& operator=(const Doing&) = delete;

private:
    std::string what_;
    int exceptions;  // in flight when it began
};

// The text of the innermost Doing that the exception now being handled left;
// empty when none did.
const std::string& FailedDoing();

}  // namespace brevane::tool
