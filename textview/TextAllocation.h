#pragma once

#include <QString>

// Where a text asks for the strings whose size follows its own: the copy of a range, the
// characters an edit puts together, a block's own copy of its characters. A test can make
// these requests fail as they would when the memory runs out, and so see that every edit
// and copy leaves the text as it was.
class TextAllocation {
public:
    // An empty string with room for the given number of characters. Throws std::bad_alloc
    // when the memory runs out, or when a test has made the request fail.
    QString string(qsizetype characters) const;

    // The test seam: the requests for at least `characters` characters fail from now on,
    // once `granted` more of them have succeeded. A negative size lets every request succeed
    // again.
    void failFrom(qsizetype characters, int granted = 0) const;

private:
    mutable qsizetype m_failFrom = -1;
    mutable int m_granted = 0;
};
