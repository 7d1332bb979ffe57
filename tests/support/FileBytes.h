#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for fixtures and for checking what the program wrote.
namespace FileBytes {

// Writes bytes to path, replacing the file; false when it cannot.
inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FileBytes
