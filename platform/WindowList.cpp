/*
 * Keeps the open windows in order through guarded pointers, which turn null when their window is
 * destroyed. Queries drop the null entries first, so counts and positions cover living windows
 * only.
 */
#include "platform/WindowList.h"

void WindowList::open(QWidget* window)
{
    // A window already in the list keeps its place.
    if (indexOf(window) < 0)
        m_windows.append(window);
}

void WindowList::close(QWidget* window)
{
    m_windows.removeAll(window);
    forgetDestroyed();
}

int WindowList::count() const
{
    forgetDestroyed();
    return int(m_windows.size());
}

QWidget* WindowList::at(int position) const
{
    forgetDestroyed();
    return position >= 0 && position < m_windows.size() ? m_windows.at(position).data() : nullptr;
}

int WindowList::indexOf(const QWidget* window) const
{
    forgetDestroyed();
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i) == window)
            return i;
    }
    return -1;
}

void WindowList::forgetDestroyed() const
{
    m_windows.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
}

WindowList& openWindows()
{
    // Made at the first call and shared by all callers.
    static WindowList list;
    return list;
}
