#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>

// Bytes read in ranges, from several threads at once: a file's, or a buffer's in memory.
class ByteSource {
public:
    // A read that failed: the system's error number, or 0 where the bytes ended early.
    struct ReadError {
        int number;
    };

    virtual ~ByteSource() = default;

    virtual qint64 size() const = 0;
    // Copies the bytes [offset, offset + length), which lie within size(), into `into`.
    // Throws ReadError where the bytes cannot be read.
    virtual void read(qint64 offset, char* into, qint64 length) const = 0;
};

// The bytes of a buffer in memory, which outlives the source.
class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qint64 size() const override { return m_bytes.size(); }
    void read(qint64 offset, char* into, qint64 length) const override
    {
        std::copy_n(m_bytes.data() + offset, length, into);
    }

private:
    QByteArrayView m_bytes;
};

// The bytes of another source from an offset on, which the other source outlives.
class ByteSlice final : public ByteSource {
public:
    ByteSlice(const ByteSource& source, qint64 offset)
        : m_source(source), m_offset(std::min(offset, source.size()))
    {
    }

    qint64 size() const override { return m_source.size() - m_offset; }
    void read(qint64 offset, char* into, qint64 length) const override
    {
        m_source.read(m_offset + offset, into, length);
    }

private:
    const ByteSource& m_source;
    qint64 m_offset;
};
