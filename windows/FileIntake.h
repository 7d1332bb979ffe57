#pragma once

#include <QString>
#include <optional>

class QWidget;

// What the frame and the document windows share when they take in dropped files.
namespace FileIntake {

// A picture is a path ending exactly, letter case respected, in ".jpg", ".bmp" or ".gif";
// every other path is text.
bool isPicture(const QString& path);

// The text a box shows when a picture cannot be loaded.
const QString& invalidPictureText();

// The caption of a document window that took in several dropped files at once.
const QString& multiFilesCaption();

// The content of the text file at path; nothing when it cannot be read, after telling the
// user so.
std::optional<QString> readTextFile(QWidget* owner, const QString& path);

} // namespace FileIntake
