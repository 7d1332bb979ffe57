#pragma once

#include "files/EncodingPipeline.h"
#include "files/ParallelCodec.h"
#include "textview/TextBuffer.h"

#include <QByteArray>
#include <QString>
#include <vector>

// What the file layer's decoding and a save's encoding give, each put together in one
// piece, for the tests and fuzzers that compare them with what they started from.

// Decoded pieces put together: their texts, and their breaks and marks at positions of the
// whole text.
struct DecodedText {
    QString text;
    std::vector<qsizetype> breakEnds;
    TextMarks marks;

    friend bool operator==(const DecodedText&, const DecodedText&) = default;

    static DecodedText of(const std::vector<ParallelCodec::LinePiece>& pieces)
    {
        DecodedText all;
        for (const ParallelCodec::LinePiece& piece : pieces) {
            for (const qsizetype end : piece.breakEnds)
                all.breakEnds.push_back(all.text.size() + end);
            for (const TextMark& mark : piece.marks)
                all.marks.push_back({all.text.size() + mark.position, mark.value});
            all.text += piece.text;
        }
        return all;
    }
};

// The bytes a save's encoding hands on to be written, put together, and how it ended.
struct SavedBytes {
    QByteArray bytes;
    EncodingPipeline::Outcome outcome;

    static SavedBytes of(const TextBuffer& text, const FileFormat& format,
                         const EncodingPipeline::Plan& plan)
    {
        SavedBytes saved;
        saved.outcome = EncodingPipeline::encode(
            text, format,
            [&saved](QByteArrayView run) {
                saved.bytes += run;
                return 0;
            },
            plan);
        return saved;
    }
};
