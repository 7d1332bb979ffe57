#pragma once

// A header that climbs by a relative path: the floor check refuses it as well.
#include "../app/Kelvora.h"
