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

// Takes in the text file at path by read (a box's LoadFile or appendFile), which reads it as
// every file is read, in its own format. When read fails, tells the user so and returns
// false.
bool takeInText(QWidget* owner, const QString& path, const std::function<bool()>& read);

// Shows what a box's LoadFile had to tell of the file it read, when it had anything.
void tellNotice(QWidget* owner, const QString& notice);

// Calls takeIn for each path, first to last. The windows go on painting between the files,
// the pointer shows a busy program while an intake takes long, and the user's input waits
// until the last file is in.
void takeInEach(const QStringList& paths, const std::function<void(const QString&)>& takeIn);

} // namespace FileIntake
