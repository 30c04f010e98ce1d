#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reading and writing a whole file's bytes in a test: an empty array for a
// file that cannot be read, false for one that cannot be written whole.
namespace zul::test {

inline QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace zul::test
