#pragma once

#include <QString>
#include <algorithm>
#include <vector>

// Room made in a container before a change, so that the change itself allocates nothing. The
// room grows to twice what it was when it must grow at all, so that a run of changes that
// each add a little allocates now and then, not at each change.

// Makes room in items for size of them in all.
template <typename T> void makeRoom(std::vector<T>& items, size_t size)
{
    if (items.capacity() < size)
        items.reserve(std::max(size, 2 * items.capacity()));
}

// Makes text a string of its own with room for size characters in all, so that appending to
// it up to that size allocates nothing.
inline void makeRoom(QString& text, qsizetype size)
{
    if (!text.isDetached() || text.capacity() - text.data_ptr().freeSpaceAtBegin() < size)
        text.reserve(std::max(size, 2 * text.size()));
}
