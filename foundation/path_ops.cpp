/*
 * Splits and joins path text by scanning for separators and drive colons, and groups the digits of
 * numbers. DirectoryOf and FileNameOf cut at the same position, found from the right, and
 * FileNameWithoutExtension builds on the latter.
 */
#include "foundation/path_ops.h"

#include <QDir>

namespace zul {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

qsizetype lastSeparatorOrColon(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i]) || path[i] == u':')
            return i;
    }
    return -1;
}

} // namespace

QChar NativeSeparator()
{
    return QDir::separator();
}

QString DirectoryOf(const QString &path)
{
    const qsizetype last = lastSeparatorOrColon(path);
    if (last < 0)
        return {};
    QString dir = path.left(last + 1);
    // One separator is dropped at most, so "a//b" gives "a/". The size check keeps the root: "/f"
    // gives "/".
    if (dir.size() > 1 && isSeparator(dir.back()) && dir[dir.size() - 2] != u':')
        dir.chop(1);
    return dir;
}

QString FileNameOf(const QString &path)
{
    // With no separator the position is -1, so mid(0) returns the whole text.
    return path.mid(lastSeparatorOrColon(path) + 1);
}

QString FileNameWithoutExtension(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
    return dot < 0 ? name : name.left(dot);
}

QString AddTrailingSeparator(const QString &path, QChar separator)
{
    if (path.size() == 2 && path[1] == u':')
        return path + separator;
    if (path.size() > 2 && !isSeparator(path.back()))
        return path + separator;
    return path;
}

QString PathForDisplay(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUpper();
#else
    return path;
#endif
}

QString FormatThousands(qint32 value)
{
    // Widening to 64 bits first matters for the lowest qint32, whose absolute value doesn't fit in
    // 32 bits.
    const QString digits = QString::number(qAbs(qint64(value)));
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 1234567 before index
        // 1 (6 left) and index 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}

} // namespace zul
