#pragma once

// A header of the lowest floor that includes one of a floor above: the floor check refuses it.
#include "app/Kelvora.h"
