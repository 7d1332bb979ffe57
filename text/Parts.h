#pragma once

#include <QString>
#include <vector>

// Replaces the occurrences of find in text by replacement, from left to right, and
// returns the result. Guarded (mechanical false): an occurrence that already stands
// inside a copy of the replacement, at the place where find stands within the
// replacement, is left alone. Mechanical: every occurrence met is replaced. Inserted
// text is never searched again. An empty find returns text unchanged. Where replacedAt is
// given, it receives the position in text of each occurrence replaced, in order, so that
// what the text carries beside its characters can follow them.
QString strRepAll(const QString& text, const QString& find, const QString& replacement,
                  bool mechanical, std::vector<qsizetype>* replacedAt = nullptr);
