#pragma once

class RichTextBox;
class QString;

// Loads the file into the box at the size every benchmark gives it and shows the box
// exposed, painted once; false, with nothing shown, when the file cannot be loaded.
bool showLoaded(RichTextBox& box, const QString& path);
