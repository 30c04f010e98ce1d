/*
 * Builds a fixed-size modal wizard whose pages sit in a stacked widget and runs it until Finish is
 * pressed. The constructor makes the buttons first, since each page lays out its own buttons while
 * it is being built, and then adds the pages in the order of the Page enum, so that a stack index
 * and a Page value agree. Next and Previous move that index by one and let updateButtons disable
 * whichever of them has nowhere to go. The page buttons only trigger the actions handed in by the
 * caller; the wizard opens no settings window itself.
 */
#include "main/settings/zul_welcome_wizard.h"

#include "foundation/config.h"
#include "main/settings/dialog_buttons.h"
#include "main/settings/zul_tutorials.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zul {

namespace {

// Side length asked of the style's icon for the picture at the left of a page.
constexpr int kPictureSize = 48;

// A page button that runs a main-window command and is usable while the
// command is.
QPushButton *commandButton(const QString &caption, QAction *command)
{
    // The button has no parent yet; it gets one when the layout that holds it is installed on a
    // page.
    auto *button = new QPushButton(caption);
    button->setAutoDefault(false);
    // WelcomeCommands starts with null pointers, so a missing command still yields a button,
    // greyed out, and the page keeps its layout.
    if (!command) {
        button->setEnabled(false);
        return button;
    }
    // Both pointers are captured by value because the lambda runs long after this function has
    // returned.
    const auto follow = [button, command] { button->setEnabled(command->isEnabled()); };
    // The button is the context object, so the connection ends with it and a later change of the
    // command cannot reach a deleted button. The signal reports a change of any property, which is
    // why the enabled state is read afresh.
    QObject::connect(command, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, command, &QAction::trigger);
    // The signal tells only of later changes, so the present state is copied once by hand. Without
    // this, the button of an already disabled command would start out enabled.
    follow();
    return button;
}

QPushButton *tutorialButton(Tutorial tutorial)
{
    auto *button = new QPushButton(QStringLiteral("&Tutorial"));
    button->setAutoDefault(false);
    // Each button carries its own tutorial value inside the lambda, so one function serves the
    // three settings pages.
    QObject::connect(button, &QPushButton::clicked, button, [tutorial] { StartTutorial(tutorial); });
    return button;
}

// A page: the picture beside the heading and the text, the page's buttons
// (if any) underneath.
QWidget *page(QStyle::StandardPixmap picture, const QString &heading, const QString &text,
              const QList<QPushButton *> &buttons = {})
{
    // The page is returned without a parent and belongs to the caller until pages->addWidget takes
    // it.
    auto *widget = new QWidget;
    auto *image = new QLabel;
    image->setPixmap(QApplication::style()->standardIcon(picture).pixmap(kPictureSize, kPictureSize));
    image->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(heading);
    title->setObjectName(QStringLiteral("heading"));
    // A label's font can't be changed in place, so a copy is altered and set back. Scaling the
    // label's own size keeps the heading in step with the user's font: 10 points become 14.
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    title->setWordWrap(true);

    // The texts break their lines with carriage returns.
    auto *body = new QLabel(QString(text).replace(u'\r', u'\n'));
    body->setObjectName(QStringLiteral("text"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(body);
    // The stretch takes the spare height, so the text stays at the top and the buttons stay at the
    // bottom however short the text is.
    column->addStretch();
    if (!buttons.isEmpty()) {
        auto *row = new QHBoxLayout;
        for (QPushButton *button : buttons)
            row->addWidget(button);
        row->addStretch();
        column->addLayout(row);
    }
    // Installing this layout on the widget, and nesting the column in it, makes the page the
    // parent of the labels and buttons.
    auto *layout = new QHBoxLayout(widget);
    layout->addWidget(image, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(column, 1);
    return widget;
}

} // namespace

// CustomizeWindowHint together with the title hint alone leaves out the close box. Widgets made in
// the initialiser list have no parent; the layouts and the page stack adopt them below, so Qt
// deletes them with the dialog.
TfrmZULWelcome::TfrmZULWelcome(const WelcomeCommands &commands, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , pages(new QStackedWidget)
    , btnPrevious(new QPushButton(QStringLiteral("&Previous")))
    , btnNext(new QPushButton(QStringLiteral("&Next")))
    , btnFinish(new QPushButton(QStringLiteral("&Finish")))
    , chkDoNotShow(new QCheckBox(QStringLiteral("&Do not show again")))
    , btnPreferences(commandButton(QStringLiteral("&Preferences"), commands.preferences))
    , btnPreferencesTutorial(tutorialButton(Tutorial::Preferences))
    , btnOptions(commandButton(QStringLiteral("&Options"), commands.options))
    , btnOptionsTutorial(tutorialButton(Tutorial::Options))
    , btnSports(commandButton(QStringLiteral("&Sports"), commands.sports))
    , btnSportsTutorial(tutorialButton(Tutorial::Sports))
{
    setObjectName(QStringLiteral("frmZULWelcome"));
    setWindowTitle(QStringLiteral("Welcome Wizard"));
    setModal(true);

    // The five addWidget calls must keep the order of the Page enum, because
    // setCurrentIndex(Welcome) and the PageCount limits work on plain stack indexes.
    pages->addWidget(page(
        QStyle::SP_MessageBoxInformation, QStringLiteral("Welcome to Whistlebook (ZUL)!"),
        QStringLiteral("Prior to using ZUL for the first time, you MUST setup at least one sport and configure "
                       "program preferences.\r\rThis Wizard will walk you through the initial configuration. You can "
                       "check the 'Do not show again' checkbox at the bottom to make this wizard go away and not "
                       "appear the next time you run the program.")));
    pages->addWidget(page(
        QStyle::SP_FileDialogDetailedView, QStringLiteral("Step One:  Set Your Preferences"),
        QStringLiteral("Preferences are used to set defaults and control activities that ZUL performs.  Click the "
                       "\"Preferences\" button at the bottom of this window to set:\r\r- Default values for Expenses, "
                       "Games and Locations\r- Program settings that control automatic tasks that the program "
                       "performs\r\rIf you are not sure what to do, click the tutorial button below or access online "
                       "help by clicking the \"Help\" button below."),
        {btnPreferences, btnPreferencesTutorial}));
    pages->addWidget(page(
        QStyle::SP_FileDialogListView, QStringLiteral("Step Two:  Configuring Options"),
        QStringLiteral("You must configure the program with options that help you to accurately track your sports and "
                       "games.  You can enter information about Organizations, Associations, Divisions and "
                       "Categories.  This is also where you track your personal registration info for each sport "
                       "organization.  Click the \"Options\" button at the bottom of this page to configure options "
                       "for the program.\r\rIf you are not sure what to do, click the tutorial button below or access "
                       "online help by clicking the \"Help\" button below."),
        {btnOptions, btnOptionsTutorial}));
    pages->addWidget(page(
        QStyle::SP_DirHomeIcon, QStringLiteral("Step Three:  Configuring the Sport(s) You Officiate"),
        QStringLiteral("Before you can enter ANY games into the program, you MUST configure at least one sport.  Click "
                       "the \"Sports\" button below to:\r\r- Enter referee positions for each sport\r- Enter sanctions "
                       "or penaltites you record for each sport\r- define relationships between each sport and the "
                       "options you defined in step 2.\r\rIf you are not sure what to do, click the tutorial button "
                       "below or access online help by clicking the \"Help\" button below."),
        {btnSports, btnSportsTutorial}));
    pages->addWidget(page(
        QStyle::SP_DialogApplyButton, QStringLiteral("That's it!"),
        QStringLiteral("As a review, you should have:\r\r- Configured the program's preferences\r- Configured your "
                       "Options\r- Configured at least one Sport\r\rNow you are ready to use ZUL to track the details "
                       "of your \"Official Life\"\r\rIf you do not wish to see this wizard the next time you start "
                       "ZUL, check \"Do not show again\".")));

    // The pages' texts send the user to a Help button.
    auto *btnHelp = new QPushButton(QStringLiteral("&Help"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them. Turning it off keeps a stray Enter from, say, finishing the wizard.
    for (QPushButton *button : {btnPrevious, btnNext, btnFinish, btnHelp})
        button->setAutoDefault(false);
    connect(btnPrevious, &QPushButton::clicked, this, &TfrmZULWelcome::btnPreviousClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmZULWelcome::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmZULWelcome::btnFinishClick);
    connect(btnHelp, &QPushButton::clicked, this, &ShowProgramHelp);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDoNotShow);
    bottom->addStretch();
    bottom->addWidget(btnHelp);
    bottom->addSpacing(12);
    bottom->addWidget(btnPrevious);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnFinish);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    // One size for all the pages keeps the bottom buttons in the same place while the user steps
    // through.
    setFixedSize(620, 360);

    pages->setCurrentIndex(Welcome);
    updateButtons();
}

int TfrmZULWelcome::currentPage() const
{
    return pages->currentIndex();
}

// PageCount is 5, so the last index is 4: from page 3 the step leads to 4, and on page 4 the index
// stays put.
void TfrmZULWelcome::btnNextClick()
{
    if (currentPage() < PageCount - 1)
        pages->setCurrentIndex(currentPage() + 1);
    updateButtons();
}

void TfrmZULWelcome::btnPreviousClick()
{
    if (currentPage() > 0)
        pages->setCurrentIndex(currentPage() - 1);
    updateButtons();
}

// Finish is usable from every page. The box is stored inverted, so a ticked box gives
// ShowWelcomeWizard false; it is copied before accept ends the dialog.
void TfrmZULWelcome::btnFinishClick()
{
    Config().ShowWelcomeWizard = !chkDoNotShow->isChecked();
    accept();
}

// QDialog would treat Escape as a reject and close without storing the check box. Accepting the
// event also stops it from travelling on to the parent.
void TfrmZULWelcome::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Must run after every change of page. On page 0 only Next is enabled, on page 4 only Previous,
// and in between both are.
void TfrmZULWelcome::updateButtons()
{
    btnPrevious->setEnabled(currentPage() > 0);
    btnNext->setEnabled(currentPage() < PageCount - 1);
}

// Returns once the wizard has closed; until then the actions in commands have to stay alive, since
// the page buttons point to them.
void RunWelcomeWizard(const WelcomeCommands &commands, QWidget *parent)
{
    TfrmZULWelcome wizard(commands, parent);
    wizard.exec();
}

} // namespace zul
