/*
 * Shows a recorded report in a dialog, one page at a time, as a bitmap drawn for the current page
 * and zoom. The toolbar, page box and zoom box lead to showPage or setZoom, which limit the
 * request, store it in m_page or m_zoom and call render. That draws the page anew and then brings
 * the controls into line with the stored values, with the signals of the two boxes blocked so that
 * the update does not come back as a new request. Printing and saving work from the recorded
 * document, so the zoom has no effect on them.
 */
#include "platform/report/report_preview_window.h"

#include "foundation/messages.h"
#include "platform/report/output_options_dialog.h"
#include "platform/report/report_outputs.h"
#include "platform/report/report_printing.h"
#include "platform/report/report_status_window.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zul {

namespace {

// Must stay in ascending order: stepZoom searches it by bisection. The zoom box lists the same
// values in the same order, so a position here plus PercentItems is the entry there.
const QList<int> ZoomSteps{25, 50, 75, 100, 125, 150, 200, 300, 400};
// These positions must match the order in which the constructor fills the zoom box: the two
// fitting entries first, then the percentages.
constexpr int FitWidthItem = 0;
constexpr int FitPageItem = 1;
constexpr int PercentItems = 2;

} // namespace

ReportPreviewWindow::ReportPreviewWindow(ReportDocument document, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_scroll(new QScrollArea(this))
    , m_view(new QLabel(m_scroll))
    , m_pageBox(new QSpinBox(this))
    , m_pageCountLabel(new QLabel(this))
    , m_zoomBox(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // An empty document gets one blank page, so that pageCount() is at least 1. The clamp in
    // showPage and the page index in render both rely on that.
    if (m_document.pages.empty())
        m_document.pages.emplace_back();

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *printAction = tools->addAction(QStringLiteral("&Print..."), this, &ReportPreviewWindow::print);
    printAction->setShortcut(QKeySequence::Print);
    QAction *saveAction = tools->addAction(QStringLiteral("&Save As..."), this, &ReportPreviewWindow::saveAs);
    saveAction->setShortcut(QKeySequence::Save);
    tools->addSeparator();
    m_first = tools->addAction(QStringLiteral("First"), this, [this] { showPage(1); });
    m_first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_previous = tools->addAction(QStringLiteral("Previous"), this, [this] { showPage(m_page - 1); });
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageBox->setRange(1, pageCount());
    // Without this, typing 12 would report 1 first and draw that page on the way; now the value is
    // reported when the entry is finished.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccessibleName(QStringLiteral("Page"));
    tools->addWidget(m_pageBox);
    m_pageCountLabel->setText(QStringLiteral(" of %1 ").arg(pageCount()));
    tools->addWidget(m_pageCountLabel);
    m_next = tools->addAction(QStringLiteral("Next"), this, [this] { showPage(m_page + 1); });
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_last = tools->addAction(QStringLiteral("Last"), this, [this] { showPage(pageCount()); });
    m_last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    tools->addSeparator();
    m_zoomBox->addItem(QStringLiteral("Page Width"));
    m_zoomBox->addItem(QStringLiteral("Whole Page"));
    for (int percent : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent));
    m_zoomBox->setAccessibleName(QStringLiteral("Zoom"));
    tools->addWidget(m_zoomBox);
    QAction *zoomIn = tools->addAction(QStringLiteral("Zoom &In"), this, [this] { stepZoom(+1); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction *zoomOut = tools->addAction(QStringLiteral("Zoom &Out"), this, [this] { stepZoom(-1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    tools->addSeparator();
    tools->addAction(QStringLiteral("&Close"), this, &ReportPreviewWindow::accept);

    m_view->setAlignment(Qt::AlignCenter);
    m_view->setBackgroundRole(QPalette::Dark);
    m_view->setAutoFillBackground(true);
    m_scroll->setWidget(m_view);
    // The label fills the viewport when the page is smaller, which leaves the page centred on the
    // dark background; a larger page gets scroll bars.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_scroll, 1);

    // Connected only now because setRange above moves the box from 0 to 1 and signals it; showPage
    // would then run before m_next and m_last exist.
    connect(m_pageBox, &QSpinBox::valueChanged, this, &ReportPreviewWindow::showPage);
    // activated reports only what the user picks, not setCurrentIndex. It also fires when the
    // current entry is picked again, so "Page Width" can be refitted after the window was resized.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreviewWindow::zoomChosen);

    // Room for a whole letter page width at 100% where the screen allows.
    const QSize wanted(int(m_document.pageSize.width() * screenDpi()) + 60, 1000);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the wanted size limits itself, so it is used unchanged.
    const QSize available = screen ? screen->availableSize() * 0.9 : wanted;
    resize(wanted.boundedTo(available));
    render();
}

void ReportPreviewWindow::showPage(int number)
{
    // Callers may ask for a page outside the document, such as m_page - 1 on page 1, and get the
    // nearest one.
    number = std::clamp(number, 1, pageCount());
    // The null test lets a request for the current page through while nothing has been drawn yet.
    if (number == m_page && !m_view->pixmap().isNull())
        return;
    m_page = number;
    render();
    // A new page starts at its top; the horizontal position is kept.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWindow::setZoom(double factor)
{
    // The range is wider than the listed steps because the fitting commands can land outside them.
    // It also turns the negative factor of a viewport narrower than the 20 pixel allowance into
    // 0.1.
    m_zoom = std::clamp(factor, 0.1, 8.0);
    render();
}

QImage ReportPreviewWindow::pageImage() const
{
    return m_view->pixmap().toImage();
}

void ReportPreviewWindow::stepZoom(int direction)
{
    // Whole percentages make the comparison with the steps exact, whatever the rounding of the
    // stored factor.
    const int percent = qRound(m_zoom * 100);
    if (direction > 0) {
        // Finds the first step above the current zoom: 100 and 110 both go to 125, and 400 stays
        // at 400.
        const auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), percent);
        setZoom((next == ZoomSteps.end() ? ZoomSteps.back() : *next) / 100.0);
    } else {
        // Finds the first step that is not below the current zoom and takes the one before it: 110
        // finds 125 and goes to 100, 100 goes to 75, and 25 stays at 25.
        const auto next = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), percent);
        setZoom((next == ZoomSteps.begin() ? ZoomSteps.front() : *std::prev(next)) / 100.0);
    }
}

void ReportPreviewWindow::fitWidth()
{
    // Leaves 20 pixels free beside the page. At 96 dpi a viewport of 836 pixels leaves 816,
    // exactly an 8.5 inch page at 100%.
    const double width = m_scroll->viewport()->width() - 20;
    setZoom(width / (m_document.pageSize.width() * screenDpi()));
}

void ReportPreviewWindow::fitPage()
{
    const QSizeF room = QSizeF(m_scroll->viewport()->size()) - QSizeF(20, 20);
    // The smaller of the two ratios is the one at which both width and height fit.
    setZoom(std::min(room.width() / (m_document.pageSize.width() * screenDpi()),
                     room.height() / (m_document.pageSize.height() * screenDpi())));
}

void ReportPreviewWindow::zoomChosen(int index)
{
    if (index == FitWidthItem)
        fitWidth();
    else if (index == FitPageItem)
        fitPage();
    else
        setZoom(ZoomSteps.at(index - PercentItems) / 100.0);
}

void ReportPreviewWindow::print()
{
    const QPageLayout layout = reportPageLayout(m_document);
    // The margins stay empty because the printer set-up reads only the paper and the orientation.
    const PageFormat format{layout.pageSize(), layout.orientation(), {}};
    // The page count is known here, so the dialog can offer the range from 1 to the last page. A
    // null printer means the user cancelled.
    std::unique_ptr<QPrinter> printer = chooseReportPrinter(format, pageCount(), this);
    if (printer)
        printWithStatus(m_document, *printer, this);
}

void ReportPreviewWindow::saveAs()
{
    ReportDestination format = ReportDestination::Pdf;
    const QString path = chooseReportFile(this, QString(), &format);
    if (path.isEmpty())
        return;
    ReportStatusWindow status(this);
    status.setPattern(QStringLiteral("Generating page %p"));
    const PageProgress progress = [&status](int page) { status.showPage(page); };
    QString error;
    const bool written = writeReportFile(m_document, format, path, &error, progress);
    // Closed before an error is shown, so that the application-modal status window is not still
    // open beside the message.
    status.close();
    if (!written)
        Messages::error(error);
}

void ReportPreviewWindow::render()
{
    // Pages count from 1 for the user and from 0 in the document. The zoom goes into the
    // resolution, 144 dpi for 150% on a 96 dpi screen, so text is drawn at its final size instead
    // of being stretched.
    const QImage image = renderReportPage(m_document, m_page - 1, m_zoom * screenDpi());
    m_view->setPixmap(QPixmap::fromImage(image));
    updateControls();
}

void ReportPreviewWindow::updateControls()
{
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setValue(m_page);
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    const int percent = qRound(m_zoom * 100);
    const qsizetype step = ZoomSteps.indexOf(percent);
    // A zoom fitted to the window keeps its entry; a step shows its percentage.
    const QSignalBlocker zoomBlocker(m_zoomBox);
    // 100% is at position 3 of the steps and so at entry 5 of the box. A zoom that is no step,
    // such as 83%, gives -1 and leaves the entry alone.
    if (step >= 0)
        m_zoomBox->setCurrentIndex(int(step) + PercentItems);
}

// Page sizes are in inches, so this is the number of pixels per inch at 100%. The horizontal value
// serves for both directions.
double ReportPreviewWindow::screenDpi() const
{
    return logicalDpiX();
}

} // namespace zul
