#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The program's open windows in the order they opened: a window enters when it opens
// and leaves when it closes (or is destroyed); those behind it move up. The document
// count and the focus cycle are read from it.
class WindowList {
public:
    void open(QWidget* window);
    void close(QWidget* window);

    int count() const;
    QWidget* at(int position) const;
    int indexOf(const QWidget* window) const;

private:
    void forgetDestroyed() const;

    mutable QList<QPointer<QWidget>> m_windows;
};

// The one list of the running program.
WindowList& openWindows();

// The number of windows in the list ahead of the first document window: the splash, the
// search dialog and the main window.
inline constexpr int fixedFormCount = 3;
