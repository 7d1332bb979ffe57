#pragma once

#include <QString>

// The reasons the system gives for a failed file operation, told in Japanese: Qt's own
// texts are English and say "Unknown error" for a full disk.
namespace SystemError {

// The reason for the error number errorNumber (an errno value).
QString reason(int errorNumber);

} // namespace SystemError
