#include "doing.h"

#include <exception>

namespace brevane::tool {

namespace {
// Set by the first Doing an exception unwinds; a Doing begun afterwards means
// that exception was handled, and clears it.
std::string failed;
bool recorded = false;
}  // namespace

Doing::Doing(std::string task) : what(std::move(task)), exceptions(std::uncaught_exceptions()) {
    recorded = false;
    failed.clear();
}

Doing::~Doing() {
    if (std::uncaught_exceptions() > exceptions && !recorded) {
        failed.swap(what);  // no allocation: this may run for an exhausted heap
        recorded = true;
    }
}

const std::string& FailedDoing() { return failed; }

}  // namespace brevane::tool
