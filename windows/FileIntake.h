#pragma once

#include <QStringList>
#include <functional>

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

// Reads the text file at path and hands its content to put. When the file cannot be read,
// or its text does not fit in memory, tells the user so and returns false.
bool takeInText(QWidget* owner, const QString& path,
                const std::function<void(const QString&)>& put);

// Calls takeIn for each path, first to last. The windows go on painting between the files,
// the pointer shows a busy program while an intake takes long, and the user's input waits
// until the last file is in.
void takeInEach(const QStringList& paths, const std::function<void(const QString&)>& takeIn);

} // namespace FileIntake
