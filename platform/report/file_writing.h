#pragma once

#include <QByteArray>
#include <QString>

namespace zul {

// Replaces a file with new content in one step; false with the reason in
// *error when it could not be written (the old file then stays as it was).
bool saveWholeFile(const QString &path, const QByteArray &content, QString *error);

// The message of a file that could not be written.
QString fileWriteError(const QString &path, const QString &reason);

// A number of inches as CSS and SVG take it: four decimals, no trailing zeros.
QString inchText(double inches);

} // namespace zul
