// The video code's Windows side.
#include "display/video_platform.h"

namespace brevane {

void QuietTerminalDriver(bool) {}  // no driver of Windows' SDL draws into the console

void PreferSoftwarePresenting() {}  // classic SDL 1.2 draws into the window itself

// A Windows program knows no DISPLAY: the driver itself is all there is to name.
std::string NoDisplayNamed(const std::string& driver) { return "the video driver \"" + driver + "\" shows no window"; }

}  // namespace brevane
