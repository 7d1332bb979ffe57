#pragma once

#include "bench/Measurement.h"

// Replace-all on a large bilingual text, against Python's str.replace on the same text.
Measurement replaceAllMechanical();
Measurement replaceAllGuarded();
// The guarded replace-all on the whole text against the same on its first half: the cost
// must grow linearly with the text.
Measurement replaceAllGuardedScaling();
