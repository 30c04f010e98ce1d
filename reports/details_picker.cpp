/*
 * Builds a modal dialog of four check boxes and turns the answer into an optional array of flags.
 * The constructor lays out the widgets and wires the buttons; execute() checks every box, runs the
 * dialog and reads the boxes back. The help action shared by the report windows is stored apart
 * from the dialog, which calls the handler given to its constructor instead.
 */
#include "reports/details_picker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// Being static inside the function, the action is constructed at the first call, whether that
// comes from setting it or from showing help.
std::function<void()> &reportHelp()
{
    static std::function<void()> help;
    return help;
}

} // namespace

void SetReportHelp(std::function<void()> help)
{
    reportHelp() = std::move(help);
}

void ShowReportHelp()
{
    // Calling an empty std::function throws, so a request made before an action is set does
    // nothing.
    if (reportHelp())
        reportHelp()();
}

DetailsPicker::DetailsPicker(const QString &caption, const std::array<QString, 4> &items, std::function<void()> help,
                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Select the detail options you wish included with this report."), this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *group = new QGroupBox(QStringLiteral("Report Details"), this);
    auto *groupLayout = new QHBoxLayout(group);
    auto *checks = new QVBoxLayout;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Index i ties a box to its caption here and to its flag in execute().
        m_items.at(i) = new QCheckBox(items.at(i), group);
        checks->addWidget(m_items.at(i));
    }
    groupLayout->addLayout(checks, 1);
    auto *selection = new QVBoxLayout;
    auto *selectAll = new QPushButton(QStringLiteral("&Select All"), group);
    auto *deselectAll = new QPushButton(QStringLiteral("&Deselect All"), group);
    selectAll->setObjectName(QStringLiteral("btnSelectAll"));
    deselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    selection->addWidget(selectAll);
    selection->addWidget(deselectAll);
    selection->addStretch(1);
    groupLayout->addLayout(selection);
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    layout->addWidget(buttons);

    connect(selectAll, &QPushButton::clicked, this, &DetailsPicker::SelectAll);
    connect(deselectAll, &QPushButton::clicked, this, &DetailsPicker::DeselectAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The handler moves into the closure and so lives as long as the connection; Help leaves the
    // dialog open.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [help = std::move(help)] {
        if (help)
            help();
    });
}

std::optional<DetailsPicker::Choice> DetailsPicker::execute()
{
    // Ticks left by an earlier run of the same dialog are overwritten here.
    SelectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    Choice choice{};
    for (std::size_t i = 0; i < m_items.size(); ++i)
        choice.at(i) = m_items.at(i)->isChecked();
    return choice;
}

void DetailsPicker::SelectAll()
{
    setAll(true);
}

void DetailsPicker::DeselectAll()
{
    setAll(false);
}

void DetailsPicker::setAll(bool checked)
{
    for (QCheckBox *box : m_items)
        box->setChecked(checked);
}

} // namespace zul
