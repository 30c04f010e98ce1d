/*
 * Runs the report tool and pdftotext as child processes and compares the extracted text with
 * stored golden texts. A test renders a report to a PDF, turns that into text and passes it on to
 * the comparison, which normalises it first. The golden folder and the report tool are found
 * through environment variables, which must be set before a test runs.
 */
#include "golden_text.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace zul::test {

namespace {

QString goldenFolder()
{
    return qEnvironmentVariable("ZUL_SOURCE_DIR") + QStringLiteral("/tests/reports/golden/");
}

// Trailing blanks of a line carry no meaning in the read-back text.
QString normalised(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
    }
    // Trimming the whole text also drops a closing form feed and any blank start, then one newline
    // is put back: "A  \nB \n\n" becomes "A\nB\n".
    return lines.join(u'\n').trimmed() + u'\n';
}

} // namespace

QString RunProgram(const QString &program, const QStringList &arguments, QString *errors)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A run longer than two minutes only warns; whatever the program has written by then is still
    // returned.
    if (!process.waitForFinished(120000))
        qWarning() << program << "did not finish";
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void RenderReport(const QString &dataFolder, const QString &output, const QStringList &arguments, QString *messages)
{
    // An output left by an earlier render would otherwise pass for the result of a run that wrote
    // nothing.
    QFile::remove(output);
    RunProgram(qEnvironmentVariable("ZUL_REPORT_TOOL"),
               QStringList{QStringLiteral("--data"), dataFolder, QStringLiteral("--now"), GoldenPrintedAt,
                           QStringLiteral("--locale"), QStringLiteral("en_US"), QStringLiteral("--output"), output}
                   + arguments,
               messages);
}

QString PdfText(const QString &pdf)
{
    return RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool CompareGolden(const QString &actual, const QString &name)
{
    const QString path = goldenFolder() + name;
    if (qEnvironmentVariableIntValue("ZUL_UPDATE_GOLDEN") == 1) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTest::qFail(qPrintable(QStringLiteral("Cannot write %1").arg(path)), __FILE__, __LINE__);
            return false;
        }
        file.write(normalised(actual).toUtf8());
        return true;
    }
    const QString expected = ReadText(path);
    // Only the new text is normalised, as the update branch stores golden texts already
    // normalised.
    const QString got = normalised(actual);
    return QTest::qCompare(got, expected, "actual", qPrintable(name), __FILE__, __LINE__);
}

} // namespace zul::test
