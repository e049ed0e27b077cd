#pragma once

#include <cstdint>
#include <vector>

#include "data/sprite_bank.h"

namespace brevane {

// The sprites of bank whose rows would read past the end of its image, in
// index order: those for which DecodeSprite reports damaged. Takes time in
// proportion to the image and the count, however the directory points
// (decoding every sprite in turn could take the square of the file's size).
std::vector<std::uint32_t> FindDamagedSprites(const SpriteBank& bank);

}  // namespace brevane
