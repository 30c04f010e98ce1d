#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

namespace scheduler {
enum class Arrangement;
}

namespace zul {

struct PrintRange
{
    QDate start;
    QDate end;
    bool operator==(const PrintRange &) const = default;
};

// The range proposed for printing the calendar: the day of the selection in
// the Day arrangement, the shown days in the Week arrangement, and the month
// of the selection in the Month arrangement.
PrintRange ProposedPrintRange(scheduler::Arrangement arrangement, const QDate &selectionStart, const QDate &firstShown,
                              const QDate &lastShown);

// "Select Print Range": the first and the last day of the calendar to print.
class TfrmPrintRange : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPrintRange(const PrintRange &proposed, QWidget *parent = nullptr);

    // The dates as entered, in either order.
    PrintRange range() const;

    QDateEdit *startDateEdit() const { return edtStartDate; }
    QDateEdit *endDateEdit() const { return edtEndDate; }

private:
    QDateEdit *edtStartDate;
    QDateEdit *edtEndDate;
};

} // namespace zul
