#pragma once

#include <QString>

// Hands web addresses to the desktop's handler for them.
namespace SendURL {

// The maker's home page, which the Help menu opens.
extern const QString homePageAddress;

// Opens address with the desktop's handler for web addresses and returns without waiting
// for it. A failure is ignored: nothing is reported and nothing changes.
void openAddress(const QString& address);

} // namespace SendURL
