#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <optional>

// What the kernel tells of a process's memory in /proc/PROCESS/status, for the tests that
// limit a process's address space or measure it.
namespace ProcessStatus {

// A size of the process's status in bytes (the kernel gives them in kB): VmSize, its address
// space now, or VmPeak, the most it has held. The process is its id or "self"; nothing when
// the system does not tell.
inline std::optional<qint64> bytes(const QString& process, QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray name = field.toByteArray() + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return std::nullopt;
}

} // namespace ProcessStatus
