#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace zul {

namespace grid {
class GridView;
}

// The two stored arrangements of one grid under the settings root: the
// shipped one ("DefaultViewSettings\<name>") and the user's
// ("CurrentViewSettings\<name>"). Once saving is on, every change of the
// grid's arrangement is stored as the user's.
class ViewSettings : public QObject
{
    Q_OBJECT

public:
    // name: "Game", "Expense" or "Location".
    ViewSettings(grid::GridView &grid, const QString &name, QObject *parent = nullptr);

    // At start: stores the arrangement the program ships as the default one,
    // then brings back the user's arrangement when there is one.
    void storeDefaultAndRestoreCurrent();
    // Brings back the shipped arrangement (Reset View).
    void resetToDefault();

    void setSavingEnabled(bool enabled) { m_saving = enabled; }
    bool isSavingEnabled() const { return m_saving; }

    QString defaultKey() const;
    QString currentKey() const;

private:
    void arrangementChanged();
    // What a stored arrangement is kept for: the columns, sorting, grouping
    // and footer. A view's filter alone is not the user's arrangement.
    QString layoutSignature() const;

    QPointer<grid::GridView> m_grid;
    QString m_name;
    bool m_saving = false;
    QString m_storedLayout;
};

} // namespace zul
