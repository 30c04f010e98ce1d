/*
 * Shows the start window, refuses the start when another copy, the main program or the database
 * utility is running, and otherwise runs the start sequence and launches the main program. Control
 * passes through the event loop in stages: the show event queues the activation, the activation
 * arms a one-shot timer, and the timer's handler does the long work. That work runs on the
 * window's own thread, so status texts are painted at once instead of waiting for the event loop.
 * Each path out goes through finish(), because the window ignores any other attempt to close it.
 */
#include "start/zul_start_main.h"

#include "database/db_utils.h"
#include "database/table_check_ahead.h"
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/path_ops.h"
#include "foundation/single_instance.h"
#include "start/start_sequence.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int kStartInterval = 100;
constexpr int kSleepModeWait = 2000;
constexpr int kShowWait = 3000;
const QSize kLogoSize(360, 120);

// Waits with the window shown and painted, ignoring the user's input. A
// coarse timer could end a wait of 3000 ms up to 150 ms late.
void waitShown(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The same, until the tables checked ahead are done: from here on the
// sequence may create or restore the database, and has the file to itself.
void waitShownUntilDone(TableCheckAhead &check)
{
    QEventLoop loop;
    // Connected before isDone() is asked, so a check that finishes between the two lines is not
    // missed.
    QObject::connect(&check, &TableCheckAhead::done, &loop, &QEventLoop::quit);
    if (!check.isDone())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    check.wait();
}

// Draws the logo in device pixels and then marks the pixmap with the ratio. At a ratio of 1.5 the
// image is 540 by 180 pixels but still takes 360 by 120 in the layout.
QPixmap renderLogo(qreal pixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/start/zul_start_logo.svg"));
    QImage image(kLogoSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be filled before the logo is drawn over
    // it.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QString executableFileName()
{
    return FileNameOf(QCoreApplication::applicationFilePath());
}

} // namespace

TfrmZULStart::TfrmZULStart(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_programVersion(ProgramVersion())
    , imgLogo(new QLabel(this))
    , lblStatus(new QLabel(QStringLiteral("Initializing..."), this))
    , StatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("frmZULStart"));
    setWindowTitle(QStringLiteral("Version %1").arg(m_programVersion));

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x1f, 0x2a, 0x37));
    setPalette(white);
    setAutoFillBackground(true);

    imgLogo->setPixmap(renderLogo(devicePixelRatioF()));
    imgLogo->setAlignment(Qt::AlignCenter);

    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height() * 2);

    StatusBar->setSizeGripEnabled(false);
    StatusBar->setStyleSheet(
        QStringLiteral("QStatusBar { background: #f3f5f7; border-top: 1px solid #d5dbe1; }"));
    StatusBar->setMinimumHeight(StatusBar->fontMetrics().height() + 8);
    if (AltDataMode())
        StatusBar->addWidget(new QLabel(QStringLiteral("Alternate data location"), StatusBar));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(imgLogo);
    layout->addWidget(lblStatus);
    layout->addWidget(StatusBar);
    // The width is at least 400 (the logo's 360 plus 40), and more when the layout asks for it.
    setFixedSize(qMax(sizeHint().width(), kLogoSize.width() + 40), sizeHint().height());

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    tmrStart.setSingleShot(true);
    tmrStart.setTimerType(Qt::PreciseTimer);
    tmrStart.setInterval(kStartInterval);
    connect(&tmrStart, &QTimer::timeout, this, &TfrmZULStart::tmrStartTimer);
    // The handler captures this window, so it must not outlive it; the destructor replaces it with
    // an empty one.
    SetStatusHandler([this](const QString &text) { setStatus(text); });
}

TfrmZULStart::~TfrmZULStart()
{
    SetStatusHandler({});
}

QString TfrmZULStart::statusText() const
{
    return lblStatus->text();
}

void TfrmZULStart::setStatus(const QString &text)
{
    lblStatus->setText(text);
    // Paints immediately: the steps of the sequence run without returning to the event loop, so a
    // merely scheduled repaint would show up late or not at all.
    lblStatus->repaint();
}

void TfrmZULStart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The checks run once the window is on the screen; later showings (after
    // a message box of the sequence) change nothing.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &TfrmZULStart::FormActivate, Qt::QueuedConnection);
}

void TfrmZULStart::closeEvent(QCloseEvent *event)
{
    // Only the program itself ends the start: a half-done sequence must not
    // be cut short from the window system.
    if (!m_finished) {
        event->ignore();
        return;
    }
    CloseLog();
    event->accept();
}

void TfrmZULStart::finish()
{
    // Must be set before close(), since closeEvent() refuses to close while it is false.
    m_finished = true;
    close();
}

void TfrmZULStart::FormActivate()
{
    // Several showings can each queue a call before the first one runs; only the first gets past
    // this test. The flag is set before any wait or message box below, so a showing during those
    // starts nothing new.
    if (m_activated)
        return;
    m_activated = true;

    // Only the first argument counts, and it must match exactly; with no arguments value(1) is an
    // empty string. The wait precedes the checks below, so they see the state after it.
    if (QCoreApplication::arguments().value(1) == u"/sleepmode")
        waitShown(kSleepModeWait);

    if (!IsFirstInstance()) {
        Messages::error(QStringLiteral("Annother copy of %1 is already running, terminating program.")
                            .arg(executableFileName()));
        finish();
        return;
    }
    if (IsMainProgramRunning()) {
        Messages::information(
            QStringLiteral("The %1 program is already running, terminating startup program.")
                .arg(QStringLiteral("Whistlebook")));
        finish();
        return;
    }

    if (IsInstanceRunning(QStringLiteral("zul_dbutil"))) {
        // The utility may be rewriting the database this moment.
        Messages::information(QStringLiteral("The database utility is running, terminating startup program. "
                                             "Close the database utility and start %1 again.")
                                  .arg(QStringLiteral("Whistlebook")));
        finish();
        return;
    }

    OpenLog();
    WriteLog(QStringLiteral("Whistlebook - %1").arg(PathForDisplay(executableFileName())));
    WriteLog(QStringLiteral("Program version: %1").arg(m_programVersion));
    WriteLog(QStringLiteral("Program folder: %1").arg(PathForDisplay(ProgramFolder())));
    WriteLog(QStringLiteral("Application data folder: %1").arg(AppDataFolder()));
    WriteLog(QStringLiteral("Temporary folder: %1").arg(PathForDisplay(TempFolder())));
    WriteLog(QStringLiteral("Enabling start timer"));
    tmrStart.start();
}

void TfrmZULStart::tmrStartTimer()
{
    WriteLog(QStringLiteral("Disabling start timer"));
    tmrStart.stop();
    // Has to come before the check ahead, which takes the database name from the configuration.
    ReadConfiguration();
    // The tables are checked while the window waits; validating them later
    // takes these verdicts while the file stays as it was.
    TableCheckAhead checkAhead(AppDataFolder(), Config().DatabaseName);
    // The window stays for three seconds even when the check is quicker. A check of one second
    // leaves the total at three; one of five seconds extends it to about five.
    waitShown(kShowWait);
    waitShownUntilDone(checkAhead);

    StartSequence sequence([this](const QString &text) { setStatus(text); });
    if (sequence.run()) {
        setStatus(QStringLiteral("Initialization complete!"));
        setStatus(QStringLiteral("Launching Main Program"));
        StartSequence::launchMainProgram();
    }
    // Reached after success and failure alike; when run() returns false the window closes without
    // launching the main program.
    finish();
}

} // namespace zul
