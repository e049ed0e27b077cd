#pragma once

#include <vector>

#include "balance/analysis.h"
#include "data/colour.h"

namespace brevane {

class RgbPicture;

// Over a map drawn by DrawMap: each owner's part tinted half way to its
// colour (tints, one per owner of the analysis, in its order), the cells no
// owner has (water, tied, unreached) as they are, and every path found in
// white, a scale x scale square per point as `path -o` draws one.
void DrawBalance(const BalanceAnalysis& analysis, const std::vector<Colour>& tints, RgbPicture& picture);

// The colour each owner's part is tinted in, in the analysis's order: its
// units' colour (OwnerColour) where a palette gave them (coloured), else
// colours of their own, apart from each other and from the terrain's greens
// and browns. The tool's picture and the page's overlay take the same.
std::vector<Colour> BalanceTints(const BalanceAnalysis& analysis, bool coloured);

}  // namespace brevane
