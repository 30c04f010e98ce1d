#pragma once

#include "platform/report/report_outputs.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zul {

// What the user chose in "Output Options": a destination and, for the three
// file formats, the file to write.
struct OutputChoice
{
    ReportDestination destination = ReportDestination::Preview;
    QString fileName;
};

// The file formats in the order the dialog offers them, with their file
// dialog filters and the extension a bare file name receives.
struct ReportFileFormat
{
    ReportDestination destination;
    QString caption;
    QString filter;
    QString extension;
};
const QList<ReportFileFormat> &reportFileFormats();

// Asks for a report file to write; empty when cancelled. `destination` is the
// format preselected and becomes the format of the chosen filter.
QString chooseReportFile(QWidget *parent, const QString &current, ReportDestination *destination);

// The "Output Options" dialog: preview on screen, the printer, or a PDF, HTML
// or RTF file. The last choice is remembered under a settings key when one is
// given.
class OutputOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OutputOptionsDialog(const QString &settingsKey = {}, QWidget *parent = nullptr);

    OutputChoice choice() const;
    void setChoice(const OutputChoice &choice);

    void accept() override;

private:
    void browse();
    void updateState();
    void remember() const;

    QString m_settingsKey;
    QString m_confirmedFile;
    QButtonGroup *m_destinations;
    QComboBox *m_format;
    QLineEdit *m_fileName;
    QPushButton *m_browse;
    QPushButton *m_ok;
};

} // namespace zul
