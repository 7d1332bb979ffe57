#pragma once

// A header that climbs by a path in angle brackets: the floor check refuses it too.
#include <windows/main/frmMain.h>
