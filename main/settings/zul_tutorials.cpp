/*
 * Lists the tutorials, shows the description of the selected one and starts its player program.
 * Everything comes from the array kTutorials, whose index serves both as the list row and as the
 * value of the enum Tutorial. Selecting a row updates the description; the button, a double click
 * and Enter, caught by an event filter, all lead to ViewTutorial() and from there to
 * StartTutorial(), which can also be called without the window.
 */
#include "main/settings/zul_tutorials.h"

#include "foundation/common_vars.h"
#include "foundation/launcher.h"
#include "main/settings/dialog_buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace zul {

namespace {

// The entries must stand in the order of the enum, because StartTutorial() uses the enum value as
// index. The texts are read as Latin-1, so other characters would come out wrong.
struct TutorialEntry
{
    Tutorial tutorial;
    const char *title;
    const char *program;
    const char *description;
};

// In the order of the list.
const std::array<TutorialEntry, 4> kTutorials{{
    {Tutorial::Overview, "Overview", "zult_overview.exe",
     "Shows a high level overview of ZUL's features and capabilities. Designed as a brief introduction to the "
     "program."},
    {Tutorial::Preferences, "Preferences", "zult_preferences.exe",
     "Illustrates how to configure each of the program's preferences settings including periodic automatic tasks "
     "performed by the program."},
    {Tutorial::Options, "Options", "zult_options.exe",
     "Illustrates how to configure the different sport and referee related options that are available throughout "
     "the program. Includes information on defining Categories, Divisions, Organizations and Associations."},
    {Tutorial::Sports, "Sports", "zult_sports.exe",
     "Illustrates the process for defining a sport and all of the options associated with that sport."},
}};

} // namespace

bool StartTutorial(Tutorial tutorial)
{
    // Tutorial::Options has the value 2 and so finds the third entry, zult_options.exe. A value
    // outside the array makes at() throw instead of reading past the end.
    const TutorialEntry &entry = kTutorials.at(static_cast<std::size_t>(tutorial));
    return SpawnFile(ProgramFolder() + PlatformFileName(QString::fromLatin1(entry.program)), QString());
}

TfrmTutorials::TfrmTutorials(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , lstTutorials(new QListWidget)
    , lblDescription(new QLabel)
    , btnViewTutorial(new QPushButton(QStringLiteral("View Tutorial")))
{
    setObjectName(QStringLiteral("frmTutorials"));
    setWindowTitle(QStringLiteral("Tutorials"));
    setModal(true);

    lstTutorials->setObjectName(QStringLiteral("lstTutorials"));
    // Items are added in array order without sorting, so a row number can be used directly as an
    // index into kTutorials.
    for (const TutorialEntry &entry : kTutorials)
        lstTutorials->addItem(QString::fromLatin1(entry.title));
    lstTutorials->setFixedWidth(150);
    // Lets eventFilter() see key presses before the list does.
    lstTutorials->installEventFilter(this);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Push buttons in a dialog are auto-default from the start, and Enter would press one of them.
    btnViewTutorial->setAutoDefault(false);

    QDialogButtonBox *buttons = SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    // Enter in the list starts a tutorial; no button takes it.
    for (QAbstractButton *button : buttons->buttons()) {
        // The button box hands out its buttons as the abstract base class, which has no default
        // settings, hence the cast.
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    }
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Connected before the window is shown, so that selecting row 0 in showEvent() also fills in
    // the first description.
    connect(lstTutorials, &QListWidget::currentRowChanged, this, &TfrmTutorials::showDescription);
    connect(lstTutorials, &QListWidget::itemDoubleClicked, this, &TfrmTutorials::ViewTutorial);
    connect(btnViewTutorial, &QPushButton::clicked, this, &TfrmTutorials::ViewTutorial);

    auto *detail = new QVBoxLayout;
    detail->addWidget(lblDescription, 1);
    detail->addWidget(btnViewTutorial, 0, Qt::AlignRight);
    auto *body = new QHBoxLayout;
    body->addWidget(lstTutorials);
    body->addLayout(detail, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    setFixedSize(460, 260);
}

void TfrmTutorials::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lstTutorials->setCurrentRow(0);
    lstTutorials->setFocus();
}

void TfrmTutorials::showDescription(int row)
{
    // The row is -1 when nothing is selected; the description is then cleared.
    lblDescription->setText(row >= 0 && row < int(kTutorials.size()) ? QString::fromLatin1(kTutorials.at(row).description)
                                                                     : QString());
}

void TfrmTutorials::ViewTutorial()
{
    const int row = lstTutorials->currentRow();
    // The result is not needed, as the launcher reports a player that fails to start.
    if (row >= 0 && row < int(kTutorials.size()))
        StartTutorial(kTutorials.at(row).tutorial);
    // Gives the focus back after a click on the button, so that the arrow keys and Enter work in
    // the list again.
    lstTutorials->setFocus();
}

bool TfrmTutorials::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstTutorials && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad. Answering true ends the
        // handling here, so neither the list nor the dialog acts on the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ViewTutorial();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowTutorials(QWidget *parent)
{
    TfrmTutorials dialog(parent);
    dialog.exec();
}

} // namespace zul
