#pragma once

#include "textview/TextMark.h"

#include <QStringView>
#include <vector>

class TextBuffer;

// A run of a text to encode: its characters as views into the text's blocks, in order, and
// its marks, at positions from its start.
struct TextRun {
    qsizetype start = 0;
    qsizetype size = 0;
    // The last run of the text, which takes a mark at the end of the text as well.
    bool endsText = false;
    std::vector<QStringView> chunks;
    TextMarks marks;
};

// Cuts a text into runs, first to last, reading its blocks in order: each run takes about
// the planned number of characters and then the few up to the next place where
// Codec::cutsAfter allows a cut. An empty text is one empty run.
class RunCutter {
public:
    RunCutter(const TextBuffer& text, qsizetype runSize);

    bool done() const { return m_done; }
    // The next run, into run (whose vectors keep their room).
    void next(TextRun* run);

private:
    void take(TextRun* run, qsizetype count);

    const TextBuffer& m_text;
    qsizetype m_runSize;
    qsizetype m_block = 0;
    qsizetype m_offset = 0; // in the block
    qsizetype m_position = 0;
    bool m_done = false;
};
