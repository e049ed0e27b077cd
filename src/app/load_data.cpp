#include "app/app.h"
#include "data/language.h"
#include "data/sprite_bank.h"
#include "world/level.h"

namespace brevane {

// Apart from the window and the main loop, so that what reads a data set
// without showing it (the tool) links no video library.
Level* level = nullptr;

GraphicsVerdicts LoadData() {
    LoadLanguage();
    GraphicsVerdicts graphics = LoadGraphics();
    // After the palette: the Level takes its owner colours from it.
    level = new Level();
    return graphics;
}

}  // namespace brevane
