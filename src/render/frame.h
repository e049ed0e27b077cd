#pragma once

namespace brevane {

class Landscape;
class RgbPicture;

// Draws the whole frame and presents it with a flip (no flip without a surface).
void RenderFrame();

// DrawMap of the landscape of level: all black while no level file was read.
void DrawLandscape();

// Writes every pixel of the surface: each cell of ground as a 2 * scale
// square of its height's colour, row by row, then every object in list
// order. A null ground gives an all-black frame.
void DrawMap(const Landscape* ground);

// The same pixels into a picture of its own, in the same order, through
// Object::DrawInto. Touches no global but the owner colours, which it only
// reads: several maps may be drawn at once, each into its own picture.
void DrawMap(const Landscape* ground, RgbPicture& picture);

}  // namespace brevane
