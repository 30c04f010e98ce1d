#pragma once

#include <QChar>
#include <QString>

// Pure string operations on paths. They accept both '\' and '/' as folder
// separators and a drive colon, so Windows and POSIX paths work alike on
// every platform; nothing here touches the file system.
namespace zul {

// The platform's folder separator, used when a separator is appended.
QChar NativeSeparator();

// The text up to the last separator or colon. The trailing separator is
// dropped unless it directly follows a drive colon ("C:\dir\f" -> "C:\dir",
// "C:\f" -> "C:\"); a path whose only separator is its first character gives
// that character; a path without separator or colon gives "".
QString DirectoryOf(const QString &path);

// The text after the last separator or colon (the whole text without one).
QString FileNameOf(const QString &path);

// The file name cut before its last dot; a name without a dot is returned whole.
QString FileNameWithoutExtension(const QString &path);

// Appends a separator when the text is a bare drive ("C:") or longer than two
// characters and not already ending in a separator. Empty, one-character and
// other two-character texts are returned unchanged.
QString AddTrailingSeparator(const QString &path, QChar separator = NativeSeparator());

// A path as messages and logs show it: in upper case where the file system
// ignores letter case (Windows), unchanged where case tells files apart, so
// that a shown path always names the folder or file that exists.
QString PathForDisplay(const QString &path);

// Decimal digits of value with a comma before every group of three digits
// from the right, whatever the regional settings (-1234567 -> "-1,234,567").
QString FormatThousands(qint32 value);

} // namespace zul
