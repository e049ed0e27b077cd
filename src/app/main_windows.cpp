// The viewer's process entry on Windows, where it is a GUI-subsystem program.
#include <windows.h>

#include "app/app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return brevane::Run(); }
