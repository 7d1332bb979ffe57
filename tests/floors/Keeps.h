#pragma once

// A header that includes only its own floor and Qt: the floor check lets it through.
#include "floors/Climbs.h"

#include <QString>
