#pragma once

#include <QSpinBox>

namespace zul {

// A whole-number box that keeps the user within limits of the window's
// own, also while a binding gives it the full range of its field (which it
// needs to show an empty field): typing beyond the limits is refused, and
// the arrows stop at them. An empty box stays possible.
class LimitedSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    LimitedSpinBox(int lowest, int highest, QWidget *parent = nullptr);

    int lowest() const { return m_lowest; }
    int highest() const { return m_highest; }

    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    bool withinLimits() const;

    int m_lowest;
    int m_highest;
};

} // namespace zul
