#pragma once

namespace brevane {

// How many strings of the loaded language file a reader can fetch: the
// complete ones, and a last one that lacks its zero code unit.
int LanguageStringTotal();

}  // namespace brevane
