/*
 * Writes files in one step and formats the error text and the lengths that report writers need.
 */
#include "platform/report/file_writing.h"

#include <QSaveFile>

namespace zul {

bool saveWholeFile(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit puts it in the place of the old one. A
    // failure before that leaves the old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = fileWriteError(path, file.errorString());
        return false;
    }
    return true;
}

QString fileWriteError(const QString &path, const QString &reason)
{
    return QStringLiteral("Unable to write \"%1\": %2").arg(path, reason);
}

QString inchText(double inches)
{
    QString text = QString::number(inches, 'f', 4);
    // 2.5000 becomes "2.5", and 3.0000 becomes "3." and then loses its point as well.
    while (text.endsWith(QChar('0')))
        text.chop(1);
    if (text.endsWith(QChar('.')))
        text.chop(1);
    // A tiny negative number such as -0.00001 rounds to "-0.0000" and would end as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace zul
