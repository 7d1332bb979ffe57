#pragma once

#include "bench/Runs.h"

#include <QString>

// Steps a user takes in a text box, each timed with the repaint of the view that follows
// it, in a child process of their own so that a slow text box cannot hang the run.
enum class ViewSteps {
    // The caret jumps far (after a key typed at the start of the text), and then one
    // character is typed: the first key after the jump.
    KeyAfterJumpToEnd,
    KeyAfterJumpToMiddle,
    // Ctrl+A, then Ctrl+C.
    SelectAllAndCopy,
    // 1,000 Page Down from the start, each a run of its own.
    PageDowns,
    // Ctrl+End from the start.
    JumpsToEnd,
};

// The text the steps are taken in.
struct StepText {
    enum class Kind { OneLine, Lines, ShortText, File };
    Kind kind;
    // The length of a generated text in characters, or the path of a Shift_JIS file.
    QString argument = {};
};

// The seconds of each run of the steps in the text, a child process taking them all.
Runs viewStepRuns(ViewSteps steps, const StepText& text);

// The child role that takes the steps.
int takeViewSteps(int argc, char* argv[]);
