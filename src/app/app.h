#pragma once

#include <cstdint>

#include "data/sprite_bank.h"

namespace brevane {

class Level;

// Set by RequestQuit, tested at the top of every pass of the main loop.
extern bool quit;
// The one Level of the run; made by Init, never replaced or freed.
extern Level* level;

// Init, MainLoop, Shutdown. Returns the exit status: 1 after a normal end,
// 2 when the window could not be opened or would be seen by nobody (the loop
// is then never entered).
int Run();
// The start-up sequence: every data file is read before the window opens.
// Returns what InitVideo returns.
bool Init();
// Init's steps before the window: the language file, the palette and sprite
// banks, then the Level. No failure stops it and none is reported; what the
// reads of the palette and the banks found is returned for the tool (the
// Level keeps its own verdict), and Init ignores it.
GraphicsVerdicts LoadData();
// Polls input and runs a tick whenever more than 70 ms have passed since the
// start of the last one, until quit is set.
void MainLoop();
// One pass of MainLoop's loop: PollEvents, then the tick when it is due.
// tick_time is the start of the last tick (SDL_GetTicks); true when a tick
// ran and a frame was drawn. A host that owns the loop (the browser) calls it
// once per turn.
bool MainLoopPass(std::uint32_t& tick_time);
void Shutdown();
void RequestQuit();
// Takes every pending event off the queue; acts on Escape and the close request.
void PollEvents();

}  // namespace brevane
