/*
 * Reserves the room first, then passes that memory to HugePages; while a failing size is set,
 * requests that large use up the granted count, then throw.
 */
#include "textview/TextAllocation.h"

#include "textview/HugePages.h"

#include <new>

QString TextAllocation::string(qsizetype characters) const
{
    if (m_failFrom >= 0 && characters >= m_failFrom) {
        if (m_granted == 0)
            throw std::bad_alloc();
        --m_granted;
    }
    QString string;
    string.reserve(characters);
    HugePages::request(string.data(), characters * qsizetype(sizeof(QChar)));
    return string;
}

void TextAllocation::failFrom(qsizetype characters, int granted) const
{
    m_failFrom = characters;
    m_granted = granted;
}
