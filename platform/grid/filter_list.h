#pragma once

#include "platform/dbengine/definitions.h"
#include "platform/grid/grid_types.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace zul::grid {

// The drop-down of a column's filter arrow: "(All)", "(Custom...)",
// "(Blanks)" and "(Non blanks)", then the column's values, and a line to
// type a value. Typing narrows the list; Enter takes the typed value when
// no listed value is picked, so that a value left out of a cut list can
// still be chosen. Closes itself once a choice is made.
class FilterList : public QFrame
{
    Q_OBJECT

public:
    struct Value
    {
        QVariant value;
        QString text;  // as the column shows it
    };

    FilterList(const dbengine::FieldDef &field, QWidget *parent = nullptr);
    // The values to list; `cut` when there are more than these.
    void setValues(const QList<Value> &values, bool cut, int limit);

signals:
    void allChosen();
    void customChosen();
    // A condition on the column: blanks, non blanks or one value.
    void conditionChosen(const zul::grid::FilterCondition &condition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void narrow(const QString &text);
    void choose(QListWidgetItem *item);
    void takeTypedValue();

    dbengine::FieldDef m_field;
    QLineEdit *m_input;
    QListWidget *m_list;
    QLabel *m_note;
};

} // namespace zul::grid
