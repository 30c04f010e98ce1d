#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

class QDateEdit;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;

namespace dbengine {
class Cursor;
}

namespace zul {

class TDataMod;

// The time of day moved on to the next half hour: a full hour stays, minutes
// 1 to 29 become half past, half past and later the next full hour; seconds
// stay. A time that would pass midnight stays as it is, so that a proposal
// for the same date never lands at the start of that day.
QTime NextHalfHour(const QTime &time);

// How a copy of a game is placed.
struct DuplicatePlacement
{
    enum class Mode { SameDateDifferentTime, SameTimeDifferentDate };
    Mode mode = Mode::SameDateDifferentTime;
    QTime newTime;
    QDate newDate;
};

// "Duplicate Game": the choice between a copy on the same date at another
// time and a copy at the same time on another date, with one value field
// that is a time or a date entry. The field keeps what was entered for each
// choice while the user switches between them.
class TfrmDuplicateGame : public QDialog
{
    Q_OBJECT

public:
    TfrmDuplicateGame(const QTime &proposedTime, const QDate &proposedDate, QWidget *parent = nullptr);

    DuplicatePlacement placement() const;

    QRadioButton *sameDateButton() const { return rbSameDate; }
    QRadioButton *sameTimeButton() const { return rbSameTime; }
    QLabel *valueLabel() const { return lblValue; }
    QTimeEdit *timeEdit() const { return edtNewTime; }
    QDateEdit *dateEdit() const { return edtNewDate; }

private:
    void choiceChanged();

    QRadioButton *rbSameDate;
    QRadioButton *rbSameTime;
    QLabel *lblValue;
    QStackedWidget *stkValue;
    QTimeEdit *edtNewTime;
    QDateEdit *edtNewDate;
};

// Writes a copy of the games cursor's current game placed as given: every
// field but the key, the fee not paid (and so no payment date), none of the
// game's expenses or sanctions. The copy becomes the current game. On an
// engine error the message is shown, nothing is written and the original
// stays current; false then.
bool WriteGameCopy(dbengine::Cursor &games, const DuplicatePlacement &placement);

// Duplicates the current game: proposes the next half hour after its end
// and the day after its date, shows the dialog and writes the copy. True
// when a copy was written and the user wants to edit it.
bool DuplicateCurrentGame(TDataMod &data, QWidget *parent);

} // namespace zul
