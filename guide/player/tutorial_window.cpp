/*
 * Shows one step of a tutorial at a time and moves between steps. Buttons, keys and the step list
 * all lead to showStep, which brings the list, the text and the buttons into line. The list's
 * current row is the only record of where the reader is, so the widgets have to be built before
 * anything asks for the current step.
 */
#include "guide/player/tutorial_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zul::tutorial {

TutorialWindow::TutorialWindow(TutorialScript script, const QString &pictureFolder, QWidget *parent)
    : QWidget(parent)
    , m_script(std::move(script))
{
    setWindowTitle(QStringLiteral("Whistlebook Tutorial - %1").arg(m_script.title));
    setMinimumSize(640, 420);
    resize(820, 540);
    buildLayout();
    // The search path has to be in place before the first step is shown, since the text view looks
    // up relative picture names through it.
    m_text->setSearchPaths({pictureFolder});
    addShortcuts();
    showStep(0);
}

void TutorialWindow::buildLayout()
{
    m_stepList = new QListWidget;
    for (const TutorialStep &step : std::as_const(m_script.steps))
        m_stepList->addItem(step.heading);
    m_stepList->setMinimumWidth(160);

    m_heading = new QLabel;
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    m_heading->setFont(headingFont);
    m_heading->setWordWrap(true);

    m_text = new QTextBrowser;
    // Otherwise a click on a link would replace the step's text with the link's target.
    m_text->setOpenLinks(false);
    m_text->setFrameShape(QFrame::NoFrame);
    QFont textFont = m_text->font();
    textFont.setPointSizeF(textFont.pointSizeF() * 1.15);
    m_text->setFont(textFont);

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_heading);
    pageLayout->addWidget(m_text, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_stepList);
    splitter->addWidget(page);
    // Extra width goes to the text pane, not to the list.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 600});

    m_position = new QLabel;
    m_back = new QPushButton(QStringLiteral("&Back"));
    m_next = new QPushButton(QStringLiteral("&Next"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    m_next->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_position);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, [this] { showStep(currentStep() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showStep(currentStep() + 1); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_stepList, &QListWidget::currentRowChanged, this, &TutorialWindow::showStep);
}

void TutorialWindow::addShortcuts()
{
    // The keys stay active on the first and last step, where the buttons are disabled, so a step
    // beyond either end is left to showStep to ignore.
    const auto bind = [this](QKeySequence key, int delta) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, delta] { showStep(currentStep() + delta); });
    };
    bind(QKeySequence(Qt::Key_Right), 1);
    bind(QKeySequence(Qt::Key_PageDown), 1);
    bind(QKeySequence(Qt::Key_Left), -1);
    bind(QKeySequence(Qt::Key_PageUp), -1);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

int TutorialWindow::currentStep() const
{
    return m_stepList->currentRow();
}

// Setting the row emits currentRowChanged, which calls this method again with the same index. The
// row already matches in that inner call, so it goes no deeper, and the outer call then sets the
// same content once more.
void TutorialWindow::showStep(int index)
{
    // The list reports -1 when it has no current row.
    if (index < 0 || index >= m_script.steps.size())
        return;
    const TutorialStep &step = m_script.steps.at(index);
    if (m_stepList->currentRow() != index)
        m_stepList->setCurrentRow(index);
    m_heading->setText(step.heading);
    m_text->setHtml(step.html);
    m_position->setText(QStringLiteral("Step %1 of %2").arg(index + 1).arg(m_script.steps.size()));
    m_back->setEnabled(index > 0);
    // With five steps, index 4 reads "Step 5 of 5", and 4 + 1 < 5 fails, which disables Next.
    m_next->setEnabled(index + 1 < m_script.steps.size());
}

} // namespace zul::tutorial
