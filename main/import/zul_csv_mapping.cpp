/*
 * Lets the user say which column of a CSV file holds which field and how dates and times are
 * written, and shows at once how the first rows read that way. A change in one of the boxes runs
 * updatePreview, which enables OK when the choices are complete and has EventsOfCsv read the
 * sample rows. The method mapping() is the one place where the state of the boxes becomes a
 * CsvMapping.
 */
#include "main/import/zul_csv_mapping.h"

#include "foundation/display_formats.h"
#include "main/settings/dialog_buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int kPreviewRows = 5;
// First entry of each column box, so an index above 0 means a real column, whatever its name.
const QString kNone = QStringLiteral("(none)");

QComboBox *FormatCombo(const QStringList &formats, const QString &current)
{
    auto *combo = new QComboBox;
    // Being editable, the box also takes a format outside the list, and setCurrentText can show a
    // saved one that the list does not hold.
    combo->setEditable(true);
    combo->addItems(formats);
    combo->setCurrentText(current);
    return combo;
}

} // namespace

TfrmCsvMapping::TfrmCsvMapping(const CsvTable &table, const CsvMapping &mapping, const QString &source, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
{
    setWindowTitle(QStringLiteral("Map Columns - %1").arg(source));

    auto *columns = new QGroupBox(QStringLiteral("Columns of the file"));
    auto *columnsForm = new QFormLayout(columns);
    for (int i = 0; i < kCsvFieldCount; ++i) {
        const auto field = CsvField(i);
        auto *combo = new QComboBox;
        combo->addItem(kNone);
        combo->addItems(table.header);
        // A column kept in the mapping but missing from this file gives -1 and falls back to
        // "(none)".
        const int at = combo->findText(mapping.columns.value(field));
        combo->setCurrentIndex(at > 0 ? at : 0);
        cboColumns.insert(field, combo);
        QString caption = CsvFieldCaption(field);
        if (field == CsvField::Date || field == CsvField::Time || field == CsvField::Location)
            caption = QStringLiteral("<u>%1</u>").arg(caption);
        columnsForm->addRow(caption, combo);
        // Connected after the index is set: updatePreview uses the preview table and the OK
        // button, which do not exist yet at this point.
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmCsvMapping::updatePreview);
    }

    auto *forms = new QGroupBox(QStringLiteral("How dates and times are written"));
    auto *formsForm = new QFormLayout(forms);
    cboDateFormat = FormatCombo(CsvDateFormats(), mapping.dateFormat);
    cboTimeFormat = FormatCombo(CsvTimeFormats(), mapping.timeFormat);
    formsForm->addRow(QStringLiteral("&Dates"), cboDateFormat);
    formsForm->addRow(QStringLiteral("&Times"), cboTimeFormat);
    connect(cboDateFormat, &QComboBox::currentTextChanged, this, &TfrmCsvMapping::updatePreview);
    connect(cboTimeFormat, &QComboBox::currentTextChanged, this, &TfrmCsvMapping::updatePreview);

    grdPreview = new QTableWidget(0, 6);
    grdPreview->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Minutes"),
                                           QStringLiteral("Location"), QStringLiteral("Teams"), QStringLiteral("Fee")});
    grdPreview->horizontalHeader()->setStretchLastSection(true);
    grdPreview->setWordWrap(false);
    grdPreview->verticalHeader()->setVisible(false);
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setSelectionMode(QAbstractItemView::NoSelection);

    auto *right = new QVBoxLayout;
    right->addWidget(forms);
    right->addWidget(new QLabel(QStringLiteral("The first rows, read this way:")));
    right->addWidget(grdPreview, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(columns);
    top->addLayout(right, 1);

    auto *buttons = SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(QStringLiteral("* Underlined fields need a column. The mapping is kept for %1.").arg(source)));
    layout->addWidget(buttons);
    // The first call fills the table and sets the state of the OK button, so it needs all the
    // controls above.
    updatePreview();
    resize(900, 520);
}

CsvMapping TfrmCsvMapping::mapping() const
{
    CsvMapping chosen;
    for (auto combo = cboColumns.cbegin(); combo != cboColumns.cend(); ++combo) {
        // The column is kept by its header text and not by its position, so it is found again in a
        // file with its columns in another order.
        if (combo.value()->currentIndex() > 0)
            chosen.columns.insert(combo.key(), combo.value()->currentText());
    }
    chosen.dateFormat = cboDateFormat->currentText().trimmed();
    chosen.timeFormat = cboTimeFormat->currentText().trimmed();
    return chosen;
}

void TfrmCsvMapping::updatePreview()
{
    const CsvMapping chosen = mapping();
    m_ok->setEnabled(chosen.isComplete());
    CsvTable first;
    first.header = m_table.header;
    // A shorter file simply gives fewer rows. The preview is rebuilt at each keystroke in a format
    // box, and with this limit its cost does not grow with the file.
    first.rows = m_table.rows.mid(0, kPreviewRows);
    const QList<ImportedEvent> events = EventsOfCsv(first, chosen);
    // Spans from the last preview would otherwise stay on rows that are no longer refused.
    grdPreview->clearSpans();
    grdPreview->setRowCount(int(events.size()));
    for (int row = 0; row < events.size(); ++row) {
        const ImportedEvent &event = events[row];
        QStringList cells;
        if (!event.refusal.isEmpty()) {
            cells << event.refusal;
        } else {
            cells << DisplayFormats::formatShortDate(event.date) << DisplayFormats::formatShortTime(event.time)
                  << (event.duration > 0 ? QString::number(event.duration) : QString()) << event.location
                  << (event.home.isEmpty() && event.visitor.isEmpty()
                          ? QString()
                          : QStringLiteral("%1 vs %2").arg(event.home, event.visitor))
                  << (event.fee ? DisplayFormats::formatCurrency(*event.fee) : QString());
        }
        // Past the end of the list value() gives an empty text, so a refused row, with its reason
        // as the one cell, gets blanks in the others. The table owns the items and deletes those
        // that are replaced.
        for (int column = 0; column < grdPreview->columnCount(); ++column)
            grdPreview->setItem(row, column, new QTableWidgetItem(cells.value(column)));
        if (!event.refusal.isEmpty())
            grdPreview->setSpan(row, 0, 1, grdPreview->columnCount());
    }
    grdPreview->resizeColumnsToContents();
}

} // namespace zul
