#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zul {

// The main window's commands that the wizard's page buttons run, so that
// their windows behave exactly as when opened from the main window. Each
// page button is usable exactly while its command is enabled.
struct WelcomeCommands
{
    QAction *preferences = nullptr;
    QAction *options = nullptr;
    QAction *sports = nullptr;
};

// The welcome wizard: five pages that walk a new user through preferences,
// sport options and sports, with a tutorial for each. Finish sets whether
// the wizard shows at the next start (stored with the configuration).
class TfrmZULWelcome : public QDialog
{
    Q_OBJECT

public:
    enum Page { Welcome, Preferences, Options, Sports, Finished, PageCount };

    explicit TfrmZULWelcome(const WelcomeCommands &commands, QWidget *parent = nullptr);

    int currentPage() const;

    QStackedWidget *pages;
    QPushButton *btnPrevious;
    QPushButton *btnNext;
    QPushButton *btnFinish;
    QCheckBox *chkDoNotShow;
    QPushButton *btnPreferences;
    QPushButton *btnPreferencesTutorial;
    QPushButton *btnOptions;
    QPushButton *btnOptionsTutorial;
    QPushButton *btnSports;
    QPushButton *btnSportsTutorial;

    void btnNextClick();
    void btnPreviousClick();
    void btnFinishClick();

protected:
    // No close box, and Escape does not close it either: the wizard ends
    // with Finish.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateButtons();
};

// Shows the wizard modally over `parent`.
void RunWelcomeWizard(const WelcomeCommands &commands, QWidget *parent);

} // namespace zul
