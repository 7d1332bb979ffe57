#pragma once

// A header that includes only its own floor, Qt and the system: the floor check lets it
// through, whether a header of the system is named in angle brackets with a folder or not.
#include "floors/Climbs.h"

#include <QString>
#include <QtCore/QList>
#include <sys/stat.h>
