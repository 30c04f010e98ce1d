#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;

namespace zul {

// The window that asks which details a report includes: four check boxes
// under "Report Details", "&Select All", "&Deselect All", OK, "Cancel" and
// "&Help". Every item is checked when it opens; any combination, none
// included, is accepted.
class DetailsPicker : public QDialog
{
    Q_OBJECT
public:
    using Choice = std::array<bool, 4>;

    DetailsPicker(const QString &caption, const std::array<QString, 4> &items, std::function<void()> help,
                  QWidget *parent = nullptr);

    // Checks every item and shows the window modally; the four flags in the
    // order of the items, or nothing on Cancel.
    std::optional<Choice> execute();

    QCheckBox *item(int index) const { return m_items.at(index); }
    void SelectAll();
    void DeselectAll();

private:
    void setAll(bool checked);
    std::array<QCheckBox *, 4> m_items{};
};

// The program's help action, for the report windows (nothing until set).
void SetReportHelp(std::function<void()> help);
void ShowReportHelp();

} // namespace zul
