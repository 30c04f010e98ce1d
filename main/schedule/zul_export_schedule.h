#pragma once

#include "main/schedule/schedule_file.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace zul {

// "Export Schedule": the games of the current view, or from a day on, as one
// calendar file that desktop and phone calendars import; optionally kept
// current after every change to a game, for calendars that subscribe to it.
class TfrmExportSchedule : public QDialog
{
    Q_OBJECT

public:
    // `currentView`: the games the current view shows, with the view's
    // caption; none when the view shows no games.
    TfrmExportSchedule(TDataMod &dataModule, ScheduleFileKeeper &keeper, std::optional<ScheduleScope> currentView,
                       const QString &viewCaption, QWidget *parent = nullptr);

    QRadioButton *rbCurrentView;
    QRadioButton *rbFromDate;
    QDateEdit *edFromDate;
    QLineEdit *edFile;
    QCheckBox *cbKeepCurrent;

    void accept() override;

private:
    void browse();
    void updateEnabling();
    ScheduleScope chosenScope() const;

    TDataMod &m_data;
    ScheduleFileKeeper &m_keeper;
    std::optional<ScheduleScope> m_currentView;
};

} // namespace zul
