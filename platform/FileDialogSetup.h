#pragma once

class QFileDialog;
class QWidget;

// Qt's own file dialog as the program shows it. Its filter's description already names
// its patterns, so the patterns are not shown twice. In the detail view the size, type and
// date columns are as wide as their texts (a size in Japanese, "1 バイト", or a file type
// such as "平文テキスト文書" would otherwise be cut short) and the name column takes the
// rest of the width.
QFileDialog* createFileDialog(QWidget* owner);
