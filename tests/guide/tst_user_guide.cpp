/*
 * Checks the finished help page and PDF manual in the program folder without calling any of the
 * program's own code. The HTML is searched with regular expressions, while the PDF is read with
 * the pdftotext and pdfimages tools, which must be installed. Each test opens the files for
 * itself, so they can run in any order.
 */
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The help file and the user guide made from it.
class UserGuideTest : public QObject
{
    Q_OBJECT

private slots:
    void helpLinksReachTheirSections();
    void userGuideHoldsTheHelp();
    void picturesOfTheWindowsShow();
};

void UserGuideTest::helpLinksReachTheirSections()
{
    QFile help(QStringLiteral(ZUL_PROGRAM_FOLDER "/zul_help.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(help.readAll());

    // All ids are gathered before the links are checked, because a link may point to a section
    // further down the page.
    QSet<QString> ids;
    static const QRegularExpression idPattern(QStringLiteral("id=\"([^\"]+)\""));
    for (auto it = idPattern.globalMatch(html); it.hasNext();) {
        const QString id = it.next().captured(1);
        // A link leads to the first element with its id, so a second one with the same id could
        // not be reached.
        QVERIFY2(!ids.contains(id), qPrintable(QStringLiteral("duplicate id ") + id));
        ids.insert(id);
    }
    static const QRegularExpression linkPattern(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (auto it = linkPattern.globalMatch(html); it.hasNext(); ++links) {
        const QString target = it.next().captured(1);
        QVERIFY2(ids.contains(target), qPrintable(QStringLiteral("no section ") + target));
    }
    // Guards against a pattern that no longer matches anything, in which case the loop above would
    // check nothing and pass.
    QVERIFY(links > 0);
}

void UserGuideTest::userGuideHoldsTheHelp()
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral(ZUL_PROGRAM_FOLDER "/zul_manual.pdf"), QStringLiteral("-")});
    // Also fails if the tool could not be started.
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());

    // The cover comes first, on a page of its own.
    const QString cover = text.section(QChar(u'\f'), 0, 0);
    // pdftotext puts a form feed after each page, so the text before the first one is the cover.
    QVERIFY(cover.contains(QStringLiteral("User Guide")));
    QVERIFY(!cover.contains(QStringLiteral("Getting started")));
    for (const char *heading : {"1. Getting started", "4. The calendar", "13. Keeping your data safe",
                                "15. Where Whistlebook keeps its"})
        QVERIFY2(text.contains(QLatin1String(heading)), heading);
    // One form feed per page means the guide has at least four pages.
    QVERIFY(text.count(QChar(u'\f')) >= 4);
}

// The help shows pictures of the real windows, taken at build time; the
// user guide carries the same pictures.
void UserGuideTest::picturesOfTheWindowsShow()
{
    QFile help(QStringLiteral(ZUL_PROGRAM_FOLDER "/zul_help.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    static const QRegularExpression picturePattern(QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList pictures;
    for (auto it = picturePattern.globalMatch(QString::fromUtf8(help.readAll())); it.hasNext();)
        pictures << it.next().captured(1);
    // The pattern needs src to be the first attribute of img; pictures written otherwise are not
    // counted.
    QVERIFY(pictures.size() >= 8);
    for (const QString &picture : std::as_const(pictures)) {
        const QImage image(QStringLiteral(ZUL_PROGRAM_FOLDER "/") + picture);
        QVERIFY2(!image.isNull(), qPrintable(picture));
        // The minimum size rules out an image that loads but is too small to show a window.
        QVERIFY2(image.width() >= 200 && image.height() >= 100, qPrintable(picture));
    }

    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral(ZUL_PROGRAM_FOLDER "/zul_manual.pdf")});
    QVERIFY(pdfimages.waitForFinished(30000));
    QCOMPARE(pdfimages.exitCode(), 0);
    // Two heading lines, then one line per image.
    const qsizetype images = QString::fromUtf8(pdfimages.readAllStandardOutput()).trimmed().count(u'\n') - 1;
    // With 8 images the list has 10 lines and, once trimmed, 9 line breaks; minus 1 that gives 8.
    // More than the help holds is allowed, since the tool also lists entries such as transparency
    // masks.
    QVERIFY2(images >= pictures.size(), qPrintable(QString::number(images)));
}

QTEST_MAIN(UserGuideTest)
#include "tst_user_guide.moc"
