#pragma once

#include "main/import/csv_mapping.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace zul {

// "Map Columns": which column of a source's CSV file holds which game field,
// and how its dates and times are written, with the first rows read that
// way. OK stays disabled until the date, the time and the location have
// their columns.
class TfrmCsvMapping : public QDialog
{
    Q_OBJECT

public:
    TfrmCsvMapping(const CsvTable &table, const CsvMapping &mapping, const QString &source, QWidget *parent = nullptr);

    CsvMapping mapping() const;

    QHash<CsvField, QComboBox *> cboColumns;
    QComboBox *cboDateFormat;
    QComboBox *cboTimeFormat;
    QTableWidget *grdPreview;

private:
    void updatePreview();

    const CsvTable &m_table;
    QPushButton *m_ok = nullptr;
};

} // namespace zul
