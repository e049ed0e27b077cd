#pragma once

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
// banks, then the Level. No failure stops it and none is reported.
void LoadData();
// Polls input and runs a tick whenever more than 70 ms have passed since the
// start of the last one, until quit is set.
void MainLoop();
void Shutdown();
void RequestQuit();
// Takes every pending event off the queue; acts on Escape and the close request.
void PollEvents();

}  // namespace brevane
