#pragma once

#include <QString>
#include <QStringList>

namespace zul::test {

// Every golden report is printed at this moment in US formats.
inline const QString GoldenPrintedAt = QStringLiteral("2026-12-15T10:30:00");

// Runs a program in the C locale; its standard output, and its standard
// error in `errors` when asked.
QString RunProgram(const QString &program, const QStringList &arguments, QString *errors = nullptr);

// Renders a report with zul_report (ZUL_REPORT_TOOL) from the data folder
// into `output` at the golden moment in US formats; the messages it showed
// go to `messages`.
void RenderReport(const QString &dataFolder, const QString &output, const QStringList &arguments,
                  QString *messages = nullptr);

// The text of a PDF as pdftotext lays it out.
QString PdfText(const QString &pdf);

QString ReadText(const QString &path);

// Compares a report's text with the checked-in golden text of that name
// (trailing blanks ignored); ZUL_UPDATE_GOLDEN=1 writes it instead. Returns
// false (after a test failure) when they differ.
bool CompareGolden(const QString &actual, const QString &name);

} // namespace zul::test
