/*
 * Drives the output options dialog, the preview and the status window with clicks, key presses and
 * direct calls, and checks what they show and which files result. An Answers object replies to
 * messages in place of the user and records their texts. Modal windows block the call that opens
 * them, so a whenShown handler is set up beforehand to act on the window and close it. The dialog
 * keeps its last choice under a settings key, which carries state from one dialog to the next.
 */
#include "foundation/messages.h"
#include "foundation/settings_key.h"
#include "platform/report/output_options_dialog.h"
#include "platform/report/report_preview_window.h"
#include "platform/report/report_status_window.h"
#include "platform/report/report_system.h"
#include "sample_job.h"
#include "tests/shared/modal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zul;
using zul::test::whenShown;

namespace {

const QString OutputKey = QStringLiteral("Software\\Quillmoor\\Whistlebook\\Report Output");

// Answers messages for as long as it lives. The answerer holds a pointer to this object, so the
// object must stay where it is, and the destructor takes the answerer away before the fields are
// gone.
struct Answers
{
    QStringList texts;
    // Read anew at each message, so a test can change its answer halfway.
    bool confirm = true;

    Answers()
    {
        Messages::setAnswerer([this](MessageKind, const QString &text) {
            texts << text;
            return confirm;
        });
    }
    ~Answers() { Messages::setAnswerer({}); }
};

// The caption has to include the ampersand of the keyboard shortcut, since text() returns it as
// well. Returns null when no button matches.
QRadioButton *destinationButton(OutputOptionsDialog &dialog, const QString &caption)
{
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

QPushButton *okButton(OutputOptionsDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// QRect's bottom() and right() are the last row and column inside the area, hence the inclusive
// loops. The area has to lie within the image.
int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

} // namespace

class TestReportWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outputOptionsChoosesAFile_data();
    void outputOptionsChoosesAFile();
    void outputOptionsAsksBeforeReplacing();
    void outputOptionsRefusesAMissingFolder();
    void previewShowsThePages();
    void previewRunShowsStatusAndPreview();
    void executeWritesTheChosenFile();
    void failedFileIsReported();

private:
    QTemporaryDir m_dir;
};

void TestReportWindows::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestReportWindows::outputOptionsChoosesAFile_data()
{
    // formatIndex is the position in the format list: 0 for PDF, 1 for HTML, 2 for RTF. The last
    // row shows that an extension already typed is kept, even though HTML would add .html by
    // itself.
    QTest::addColumn<int>("formatIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("written");
    QTest::newRow("pdf gets its extension") << 0 << "games" << int(ReportDestination::Pdf) << "games.pdf";
    QTest::newRow("html gets its extension") << 1 << "games" << int(ReportDestination::Html) << "games.html";
    QTest::newRow("rtf gets its extension") << 2 << "games" << int(ReportDestination::Rtf) << "games.rtf";
    QTest::newRow("own extension kept") << 1 << "games.htm" << int(ReportDestination::Html) << "games.htm";
}

void TestReportWindows::outputOptionsChoosesAFile()
{
    QFETCH(int, formatIndex);
    QFETCH(QString, typed);
    QFETCH(int, destination);
    QFETCH(QString, written);
    // Each row stores its choice under this key, so it is cleared first; otherwise the dialog
    // would open with the previous row's file instead of Preview.
    SettingsKey(OutputKey).remove(QString());
    {
        OutputOptionsDialog dialog(OutputKey);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Output Options"));
        QCOMPARE(dialog.choice().destination, ReportDestination::Preview);
        QVERIFY(okButton(dialog)->isEnabled());
        auto *format = dialog.findChild<QComboBox *>();
        QCOMPARE(format->count(), 3);
        QCOMPARE(format->itemText(0), QStringLiteral("Adobe Acrobat (PDF)"));
        QCOMPARE(format->itemText(1), QStringLiteral("Web Page (HTML)"));
        QCOMPARE(format->itemText(2), QStringLiteral("Rich Text Format (RTF)"));
        // The format matters only for files, so it is locked until File is chosen.
        QVERIFY(!format->isEnabled());

        destinationButton(dialog, QStringLiteral("&File"))->click();
        QVERIFY(format->isEnabled());
        QVERIFY(!okButton(dialog)->isEnabled()); // no file name yet
        format->setCurrentIndex(formatIndex);
        // The name is typed key by key, so the dialog reacts as it would to a user, enabling OK on
        // the way.
        QTest::keyClicks(dialog.findChild<QLineEdit *>(), m_dir.filePath(typed));
        QVERIFY(okButton(dialog)->isEnabled());
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice().destination, ReportDestination(destination));
        // The missing extension has been added by the time the dialog is accepted.
        QCOMPARE(dialog.choice().fileName, m_dir.filePath(written));
    }
    // The next job offers the same choice again.
    const OutputOptionsDialog again(OutputKey);
    QCOMPARE(again.choice().destination, ReportDestination(destination));
    QCOMPARE(again.choice().fileName, m_dir.filePath(written));
}

void TestReportWindows::outputOptionsAsksBeforeReplacing()
{
    const QString path = m_dir.filePath(QStringLiteral("kept.pdf"));
    QFile file(path);
    // Opening for writing and closing again is enough to leave an empty file in the way.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Answers answers;
    answers.confirm = false;
    OutputOptionsDialog dialog;
    dialog.setChoice(OutputChoice{ReportDestination::Pdf, path});
    // Shown without blocking, so that visibility tells a refused OK from an accepted one.
    dialog.show();
    okButton(dialog)->click();
    // Exactly one question, and it names the full path.
    QCOMPARE(answers.texts,
             QStringList{QStringLiteral("The file \"%1\" already exists.\n\nDo you want to replace it?").arg(path)});
    QVERIFY(dialog.isVisible()); // No keeps the dialog open
    // The second click asks again, and this time the answer lets the dialog close.
    answers.confirm = true;
    okButton(dialog)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestReportWindows::outputOptionsRefusesAMissingFolder()
{
    Answers answers;
    OutputOptionsDialog dialog;
    const QString path = m_dir.filePath(QStringLiteral("nowhere/report.rtf"));
    dialog.setChoice(OutputChoice{ReportDestination::Rtf, path});
    dialog.show();
    okButton(dialog)->click();
    // The message names the missing folder, not the file in it, and the dialog stays open for
    // another try.
    QCOMPARE(answers.texts, QStringList{QStringLiteral("The folder \"%1\" does not exist.").arg(m_dir.filePath(QStringLiteral("nowhere")))});
    QVERIFY(dialog.isVisible());
}

void TestReportWindows::previewShowsThePages()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    ReportPreviewWindow preview(system.record());
    preview.show();
    preview.activateWindow();
    // Keyboard shortcuts reach only an active window, so the key presses below have to wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Report Preview"));
    QCOMPARE(preview.pageCount(), 2);
    QCOMPARE(preview.pageNumber(), 1);
    QCOMPARE(preview.zoom(), 1.0);
    // At zoom 1.0 an inch on paper takes as many pixels as the screen has dots per inch: at 96 the
    // page is 816 by 1056.
    const int dpi = preview.logicalDpiX();
    QImage page = preview.pageImage();
    QCOMPARE(page.size(), QSize(qRound(8.5 * dpi), qRound(11.0 * dpi)));
    // The heading at the top left, the amounts ending at the right margin,
    // nothing beyond it.
    QVERIFY(darkPixels(page, QRect(dpi / 2, dpi / 2, dpi, dpi / 4)) > 50);
    // The text ends at 8.5 - 0.5 = 8.0 inches, pixel 768 at 96 dots per inch.
    const int rightMargin = qRound(8.0 * dpi);
    QVERIFY(darkPixels(page, QRect(rightMargin - dpi / 2, dpi, dpi / 2, dpi)) > 50);
    // Starts two pixels past the margin to allow for softened glyph edges, and runs from 1 to 10
    // inches down the page.
    QCOMPARE(darkPixels(page, QRect(rightMargin + 2, dpi, dpi / 4, 9 * dpi)), 0);

    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.pageNumber(), 2);
    QVERIFY(preview.pageImage() != page);
    // Page 7 does not exist; the preview stays on page 2, the last one.
    preview.showPage(7);
    QCOMPARE(preview.pageNumber(), 2);
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(preview.pageNumber(), 1);
    auto *zoom = preview.findChild<QComboBox *>();
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("50%")));
    // Setting the index in code does not send activated, which Qt keeps for choices made by the
    // user, so the test sends it itself.
    emit zoom->activated(zoom->currentIndex());
    QCOMPARE(preview.zoom(), 0.5);
    // Half of 8.5 inches is 4.25.
    QCOMPARE(preview.pageImage().width(), qRound(4.25 * dpi));
    QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
    // One step up from 50% is 75%.
    QCOMPARE(preview.zoom(), 0.75);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("Whole Page")));
    emit zoom->activated(zoom->currentIndex());
    // Whole Page has to fit the page into the window's height.
    QVERIFY(preview.pageImage().height() <= preview.height());
    QCoreApplication::processEvents();
    // Saves a picture of the window only when the variable is set; its value is the folder to
    // write to.
    if (qEnvironmentVariableIsSet("ZUL_SCREENSHOTS"))
        preview.grab().save(qEnvironmentVariable("ZUL_SCREENSHOTS") + QStringLiteral("/report_preview.png"));
}

void TestReportWindows::previewRunShowsStatusAndPreview()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    QStringList statuses;
    // Set after install so that it replaces the job's own header. It runs while a page is being
    // generated, the moment at which the status window should be up. A missing or hidden window
    // adds an empty string, which makes the comparison at the end fail.
    system.setHeader([&](ReportCanvas &canvas) {
        const auto *status = qobject_cast<ReportStatusWindow *>(QApplication::activeModalWidget());
        statuses << (status && status->isVisible() ? status->windowTitle() + QStringLiteral(": ") + status->statusText() : QString());
        canvas.home();
    });
    int shownPages = 0;
    QString title;
    // Has to be in place before run, which returns only after the preview is closed by accept().
    whenShown<ReportPreviewWindow>([&](ReportPreviewWindow *preview) {
        shownPages = preview->pageCount();
        title = preview->windowTitle();
        preview->accept();
    });
    QVERIFY(system.run(OutputChoice{ReportDestination::Preview, {}}));
    QCOMPARE(title, QStringLiteral("Report Preview"));
    QCOMPARE(shownPages, 2);
    // Two entries also show that the header ran once for each page and not again for the preview.
    QCOMPARE(statuses, (QStringList{"Report Status: Generating page 1", "Report Status: Generating page 2"}));
}

void TestReportWindows::executeWritesTheChosenFile()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    system.setSettingsKey(OutputKey);
    const QString path = m_dir.filePath(QStringLiteral("chosen.html"));
    // Stands in for the user: fills in the choice and accepts, after which execute writes the
    // file.
    whenShown<OutputOptionsDialog>([&](OutputOptionsDialog *dialog) {
        dialog->setChoice(OutputChoice{ReportDestination::Html, path});
        dialog->accept();
    });
    QVERIFY(system.execute());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Entry70"));

    // Cancelling the choice runs nothing.
    whenShown<OutputOptionsDialog>([](OutputOptionsDialog *dialog) { dialog->reject(); });
    // The first run has already counted a body call, so the counter starts again from 0 to show
    // that cancelling calls nothing.
    job.bodyCalls = 0;
    QVERIFY(!system.execute());
    QCOMPARE(job.bodyCalls, 0);
}

void TestReportWindows::failedFileIsReported()
{
    Answers answers;
    ReportSystem system;
    SampleJob job;
    job.install(system);
    const QString path = m_dir.filePath(QStringLiteral("gone/report.pdf"));
    // The folder "gone" is never created, so the write has to fail; run reports that both by its
    // result and by one message to the user.
    QVERIFY(!system.run(OutputChoice{ReportDestination::Pdf, path}));
    QCOMPARE(answers.texts.size(), 1);
    // Only the start is compared, as the reason after the colon may differ between systems.
    QVERIFY(answers.texts[0].startsWith(QStringLiteral("Unable to write \"%1\": ").arg(path)));
}

QTEST_MAIN(TestReportWindows)
#include "tst_report_windows.moc"
