#include "report/doing.h"

#include <exception>

namespace brevane::tool {

namespace {
// Set by the first Doing an exception unwinds; a Doing begun afterwards means
// that exception was handled, and clears it.
std::string failedDoing;
bool failureRecorded = false;
}  // namespace

Doing::Doing(std::string task) : what_(std::move(task)), exceptions(std::uncaught_exceptions()) {
    failureRecorded = false;
    failedDoing.clear();
}

Doing::~Doing() {
    if (std::uncaught_exceptions() > exceptions && !failureRecorded) {
        failedDoing.swap(what_);  // no allocation: this may run for an exhausted heap
        failureRecorded = true;
    }
}

const std::string& FailedDoing() { return failedDoing; }

}  // namespace brevane::tool
