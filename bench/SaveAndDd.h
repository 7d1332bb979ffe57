#pragma once

#include "bench/Runs.h"

#include <QList>
#include <QString>

class RichTextBox;

// Times the save of the box after a character typed (from the save's start to the rename,
// the folder synced), and after each save dd writing the same bytes into the same folder
// with bs=4M conv=fsync, run by run, so that a busier moment of the shared machine weighs on
// both sides; dd's side is empty when it cannot run.
struct SaveAndDd {
    QList<double> save;
    QList<double> dd;

    void measure(RichTextBox& box, const QString& saved);
    Runs saveRuns() const { return Runs(save); }
    Runs ddRuns() const { return dd.size() == save.size() ? Runs(dd) : Runs(); }
};

// That many saves of the box, each beside dd, into the benchmark's temporary folder.
SaveAndDd saveAndDd(RichTextBox& box, int repetitions);
