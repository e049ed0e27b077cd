#pragma once

#include <string>

namespace brevane {

// What the video code does differently on each platform: one file per
// platform (display/video_posix.cpp, display/video_windows.cpp), chosen by the
// build.

// Called before the video mode is set. With no display to reach, classic SDL
// 1.2 on POSIX falls back to libcaca, which draws into the terminal as soon as
// the mode is set, before UnseenWindowReason can end the viewer: unless caca
// was asked for, it is told to draw nowhere. Windows has no such driver.
void QuietTerminalDriver(bool caca_asked);

// Called before the video mode is set. Under sdl12-compat, SDL 2 would show
// the surface through an OpenGL renderer: on a machine without a graphics
// card that is Mesa's software GL, some 90 MB and a thread per core for a
// picture it only copies. Its software renderer, drawing into the window's own
// framebuffer, shows the same pixels in a fifth of the memory on one thread.
// A choice the user made in the environment is kept. Classic SDL 1.2 and
// Windows have no such renderer to choose.
void PreferSoftwarePresenting();

// Why the unseen window driver shows nothing when neither DISPLAY nor
// WAYLAND_DISPLAY names a display.
std::string NoDisplayNamed(const std::string& driver);

}  // namespace brevane
