/*
 * Checks typing and stepping against limits held apart from the spin box's range, so they still
 * apply after setRange has widened it. A value outside the limits is left to QSpinBox.
 */
#include "main/kit/limited_spin_box.h"

#include <algorithm>

namespace zul {

LimitedSpinBox::LimitedSpinBox(int lowest, int highest, QWidget *parent)
    : QSpinBox(parent)
    , m_lowest(lowest)
    , m_highest(highest)
{
    setRange(lowest, highest);
}

QValidator::State LimitedSpinBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state == QValidator::Invalid)
        return state;
    // Strips prefix, suffix and group separators to get the bare number. With limits 0 to 59 and a
    // wider range, "75" is refused here; empty text is no number and keeps the base class's
    // answer.
    QString digits = input;
    if (digits.startsWith(prefix()))
        digits.remove(0, prefix().size());
    if (digits.endsWith(suffix()))
        digits.chop(suffix().size());
    digits.remove(locale().groupSeparator());
    digits = digits.trimmed();
    bool isNumber = false;
    const int number = locale().toInt(digits, &isNumber);
    if (isNumber && (number < m_lowest || number > m_highest))
        return QValidator::Invalid;
    return state;
}

bool LimitedSpinBox::withinLimits() const
{
    return value() >= m_lowest && value() <= m_highest;
}

void LimitedSpinBox::stepBy(int steps)
{
    // An empty box (below the limits) starts as its binding decides.
    if (!withinLimits()) {
        QSpinBox::stepBy(steps);
        return;
    }
    // With a highest value of 59, ten steps up from 55 stop at 59.
    setValue(std::clamp(value() + steps, m_lowest, m_highest));
    selectAll();
}

QAbstractSpinBox::StepEnabled LimitedSpinBox::stepEnabled() const
{
    if (!withinLimits() || isReadOnly())
        return QSpinBox::stepEnabled();
    StepEnabled enabled = StepNone;
    if (value() < m_highest)
        enabled |= StepUpEnabled;
    if (value() > m_lowest)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace zul
