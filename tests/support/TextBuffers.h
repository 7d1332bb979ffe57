#pragma once

#include "textview/TextBuffer.h"

#include <algorithm>
#include <memory>

// Text buffers holding a given text, for the tests of what is made from a buffer's text.
namespace TextBuffers {

// A buffer of the text with its marks, in blocks of about blockSize characters (a small
// size puts many block ends into a short text), each block's characters in a string of
// their own, as an edited text holds them, so that no two blocks stand side by side in
// memory.
inline std::unique_ptr<TextBuffer> of(const QString& text, const TextMarks& marks = {},
                                      qsizetype blockSize = TextBlocks::defaultBlockSize)
{
    std::vector<TextBlocks::Piece> pieces;
    for (qsizetype start = 0; start < text.size() || pieces.empty();) {
        qsizetype end = std::min(start + blockSize, text.size());
        if (end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
            ++end;
        pieces.emplace_back(text.mid(start, end - start), blockSize);
        start = end;
    }
    auto buffer = std::make_unique<TextBuffer>(blockSize);
    buffer->load(std::move(pieces), marks);
    return buffer;
}

} // namespace TextBuffers
