#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zul {

// The recorded tutorials, each a player program of the program folder.
enum class Tutorial { Overview, Preferences, Options, Sports };

// Starts the tutorial's player without parameters and without waiting; a
// missing or failing player is reported by the launcher. True when it started.
bool StartTutorial(Tutorial tutorial);

// The Tutorials window: the list of tutorials with the description of the
// selected one; "View Tutorial", a double click or Enter in the list starts
// it and the window stays open.
class TfrmTutorials : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTutorials(QWidget *parent = nullptr);

    QListWidget *lstTutorials;
    QLabel *lblDescription;
    QPushButton *btnViewTutorial;
    QPushButton *btnOK;

    void ViewTutorial();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDescription(int row);
};

// Shows the Tutorials window modally over `parent`.
void ShowTutorials(QWidget *parent);

} // namespace zul
