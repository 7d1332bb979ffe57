#pragma once

#include <QString>
#include <optional>

class XSession;

// The X11 selections of a session's display ("primary" or "clipboard"), read and offered
// with xclip as another program on the desktop reads and offers them.
namespace XSelection {

// The program that reads and offers them; the tests that use them skip without it.
inline const QString readerProgram = QStringLiteral("xclip");

// The selection's text; none while no program holds that selection.
std::optional<QString> text(const XSession& session, const QString& selection);
// Polls the selection until it reads as expected or the time is up; whether it did.
bool waitFor(const XSession& session, const QString& selection, const QString& expected);
// Makes the text the selection, held by an xclip of the session's (until another program
// takes the selection), as a program that copied it would; whether it reads so.
bool offer(XSession& session, const QString& selection, const QString& text);

} // namespace XSelection
