/*
 * Prepares a text box for the benchmarks, leaving it unshown when loading fails.
 */
#include "bench/LoadedBox.h"

#include "bench/Exposed.h"
#include "platform/RichTextBox.h"

bool showLoaded(RichTextBox& box, const QString& path)
{
    box.resize(800, 600);
    if (!box.LoadFile(path))
        return false;
    showExposed(box);
    return true;
}
