#pragma once

#include "files/FileFormat.h"
#include "files/Parallel.h"

#include <QByteArrayView>
#include <functional>

class TextBuffer;

// A text view's text encoded on all the cores as it is written: the text is read block by
// block (never copied whole) and cut into runs of about a planned size where the encoding
// allows a cut (Codec::cutsAfter); the threads encode the runs while the calling thread
// hands each one on, once it and those before it are ready, so that encoding and writing
// overlap. A few runs are in memory at once (shapeOf), whatever the size of the text.
// ISO-2022-JP, each of whose runs depends on the one before, encodes its runs one after the
// other, still beside the writing.
namespace EncodingPipeline {

struct Plan {
    // The threads, the calling one included.
    int threads = Parallel::threadCount();
    // The characters of a run, before it grows to the next cut the encoding allows; 0 lets
    // the text's size choose (shapeOf).
    qsizetype runSize = 0;
};

// How a text goes through: the characters of a run, how many runs are in memory at once,
// and how many threads encode beside the calling one.
struct Shape {
    qsizetype runSize = 0;
    int runsAtOnce = 0;
    int encoders = 0;
};

// A run takes a 256th of the text, between 128 Ki and 512 Ki characters: smaller runs cost
// more in handing over than they gain (the 50 MB save on 15 threads took half again as long
// in runs of 64 Ki as in runs of 144 Ki). The runs in memory at once, two per thread and two
// more, are at most a 32nd of the text, and never fewer than four; a thread more than runs to
// take would only wait.
Shape shapeOf(qsizetype characters, const Plan& plan);

// Takes the bytes of the next run; returns 0, or an error number that ends the encoding.
using Put = std::function<int(QByteArrayView bytes)>;

struct Outcome {
    // Index into the text of the first character the encoding cannot hold, or -1.
    qsizetype failedAt = -1;
    // The error put returned, or 0.
    int error = 0;
};

// Encodes the text with its marks in the format, as Codec::encode does the whole text, and
// hands the bytes to put on the calling thread, the byte order mark first when the format
// has one. Stops at put's first error or at the run of the first character that cannot be
// encoded, which put never gets. Throws std::bad_alloc when the runs cannot get their memory;
// the text must not change meanwhile.
Outcome encode(const TextBuffer& text, const FileFormat& format, const Put& put,
               const Plan& plan = {});

} // namespace EncodingPipeline
