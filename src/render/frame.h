#pragma once

namespace brevane {

// Draws the whole frame and presents it with a flip (no flip without a surface).
void RenderFrame();

// Writes every pixel of the surface: each landscape cell as a 2 * scale square
// of its height's colour, row by row, then every object in list order. While
// no level file was read the frame is all black.
void DrawLandscape();

}  // namespace brevane
