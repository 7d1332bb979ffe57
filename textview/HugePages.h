#pragma once

#include <QtGlobal>

// Filling a large buffer that was just allocated costs, on many machines, more in the
// faults of its fresh pages than in the writes themselves. Asking the system for huge pages
// (2 MiB instead of 4 KiB) where it gives them on request cuts those faults a
// five-hundredfold.
namespace HugePages {

// Asks for huge pages for the whole 2 MiB pages within [data, data + bytes); nothing
// happens where the system gives none.
void request(void* data, qsizetype bytes);

} // namespace HugePages
