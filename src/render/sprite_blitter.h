#pragma once

#include "data/sprite_bank.h"
#include "data/sprite_rows.h"

namespace brevane {

// Draws the sprite with its top-left corner at (x, y) through palette and
// PutPixel. Every palette index is drawn, 0 included; only gaps leave pixels
// as they are. An empty bank or an index outside it draws nothing; a damaged
// sprite is drawn up to where its data leaves the image.
void DrawSprite(int x, int y, const SpriteBank* bank, int index);

}  // namespace brevane
