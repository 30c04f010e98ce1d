/*
 * Lets the user choose between preview, printer and a file for a report, and remembers the choice
 * under a settings key. The constructor builds the controls and fills them through setChoice from
 * the stored values; choice reads them back. The list of reportFileFormats ties the parts
 * together: its order is also that of the format box and of the filters in the file dialog, so an
 * index from one serves for the others. accept checks a file name, writes the full path back into
 * its field and stores the choice before the dialog closes.
 */
#include "platform/report/output_options_dialog.h"

#include "foundation/messages.h"
#include "foundation/settings_key.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// The constructor reads these names and remember writes them; renaming one loses the choice stored
// under it.
const QString DestinationValue = QStringLiteral("OutputDestination");
const QString FileNameValue = QStringLiteral("OutputFileName");

// The values are the ids of the radio buttons and follow the order of the captions in the
// constructor. Both must be changed together.
enum DestinationButton { PreviewButton, PrinterButton, FileButton };

// Gives the position in the format list, which is also the row in the format box. A destination
// that is not a file format gives 0, the first format.
int formatIndex(ReportDestination destination)
{
    const QList<ReportFileFormat> &formats = reportFileFormats();
    for (int i = 0; i < formats.size(); ++i) {
        if (formats[i].destination == destination)
            return i;
    }
    return 0;
}

const ReportFileFormat &formatOf(ReportDestination destination)
{
    return reportFileFormats().at(formatIndex(destination));
}

// Treats whatever is not preview or printer as a file, so a new destination without a file has to
// be excluded here too.
bool isFile(ReportDestination destination)
{
    return destination != ReportDestination::Preview && destination != ReportDestination::Printer;
}

} // namespace

const QList<ReportFileFormat> &reportFileFormats()
{
    // Built at the first call and kept until the program ends, which is why formatOf can return a
    // reference into it. The first entry serves as the fallback for an unknown format.
    static const QList<ReportFileFormat> formats{
        {ReportDestination::Pdf, QStringLiteral("Adobe Acrobat (PDF)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")},
        {ReportDestination::Html, QStringLiteral("Web Page (HTML)"), QStringLiteral("*.html;*.htm"), QStringLiteral("html")},
        {ReportDestination::Rtf, QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("*.rtf"), QStringLiteral("rtf")},
    };
    return formats;
}

// The destination goes in as the format to preselect and comes out as the one picked. When the
// user cancels, the result is empty and the destination stays unchanged.
QString chooseReportFile(QWidget *parent, const QString &current, ReportDestination *destination)
{
    QStringList filters;
    QString selected;
    for (const ReportFileFormat &format : reportFileFormats()) {
        // Qt separates the patterns of one filter by spaces and the filters by ";;", so
        // "*.html;*.htm" is turned into "*.html *.htm".
        const QString filter = QStringLiteral("%1 (%2)").arg(format.caption, QString(format.filter).replace(QChar(';'), QChar(' ')));
        filters << filter;
        if (format.destination == *destination)
            selected = filter;
    }
    const QString start = current.isEmpty() ? QDir::homePath() : current;
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Report As"), start,
                                                        filters.join(QStringLiteral(";;")), &selected);
    // A filter that is not found gives -1, which the lower bound turns into the first format.
    if (!chosen.isEmpty())
        *destination = reportFileFormats().at(std::max<qsizetype>(0, filters.indexOf(selected))).destination;
    return chosen;
}

OutputOptionsDialog::OutputOptionsDialog(const QString &settingsKey, QWidget *parent)
    : QDialog(parent)
    , m_settingsKey(settingsKey)
    , m_destinations(new QButtonGroup(this))
    , m_format(new QComboBox(this))
    , m_fileName(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("&Browse..."), this))
{
    setWindowTitle(QStringLiteral("Output Options"));

    auto *destinationBox = new QGroupBox(QStringLiteral("Report Destination"), this);
    auto *destinationLayout = new QVBoxLayout(destinationBox);
    const QStringList captions{QStringLiteral("&Preview on screen"), QStringLiteral("P&rinter"),
                               QStringLiteral("&File")};
    for (int id = 0; id < captions.size(); ++id) {
        auto *button = new QRadioButton(captions[id], destinationBox);
        m_destinations->addButton(button, id);
        destinationLayout->addWidget(button);
    }

    auto *fileBox = new QGroupBox(QStringLiteral("File"), this);
    auto *fileLayout = new QFormLayout(fileBox);
    for (const ReportFileFormat &format : reportFileFormats())
        m_format->addItem(format.caption);
    fileLayout->addRow(QStringLiteral("F&ormat:"), m_format);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_fileName, 1);
    nameRow->addWidget(m_browse);
    fileLayout->addRow(QStringLiteral("File &name:"), nameRow);
    m_fileName->setMinimumWidth(280);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(destinationBox);
    layout->addWidget(fileBox);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &OutputOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OutputOptionsDialog::reject);
    // idClicked comes from the user's clicks and not from setChecked, so setChoice has to call
    // updateState itself.
    connect(m_destinations, &QButtonGroup::idClicked, this, &OutputOptionsDialog::updateState);
    connect(m_fileName, &QLineEdit::textChanged, this, &OutputOptionsDialog::updateState);
    connect(m_browse, &QPushButton::clicked, this, &OutputOptionsDialog::browse);

    OutputChoice remembered;
    if (!m_settingsKey.isEmpty()) {
        const SettingsKey key(m_settingsKey);
        const int destination = key.read(DestinationValue).value_or(0).toInt();
        // The destination is stored as a number, so one outside the known range is ignored and the
        // default stays. The test relies on Preview being the first and Rtf the last value; a
        // destination added after Rtf would not be restored until the bound is moved.
        if (destination >= int(ReportDestination::Preview) && destination <= int(ReportDestination::Rtf))
            remembered.destination = ReportDestination(destination);
        // The name is restored even when the last choice was preview or printer, ready for a
        // switch to File.
        remembered.fileName = key.read(FileNameValue).value_or(QString()).toString();
    }
    setChoice(remembered);
}

// Fills in the file name just for a file; for preview and printer it stays empty even if the field
// holds text.
OutputChoice OutputOptionsDialog::choice() const
{
    OutputChoice choice;
    switch (m_destinations->checkedId()) {
    case PrinterButton:
        choice.destination = ReportDestination::Printer;
        break;
    case FileButton:
        choice.destination = reportFileFormats().at(m_format->currentIndex()).destination;
        choice.fileName = m_fileName->text().trimmed();
        break;
    // Also covers the id -1 that the group gives when no button is checked.
    default:
        choice.destination = ReportDestination::Preview;
        break;
    }
    return choice;
}

void OutputOptionsDialog::setChoice(const OutputChoice &choice)
{
    const int button = choice.destination == ReportDestination::Preview   ? PreviewButton
                       : choice.destination == ReportDestination::Printer ? PrinterButton
                                                                          : FileButton;
    m_destinations->button(button)->setChecked(true);
    // For preview and printer the format box keeps its row, since formatIndex would move it to the
    // first format.
    if (isFile(choice.destination))
        m_format->setCurrentIndex(formatIndex(choice.destination));
    m_fileName->setText(choice.fileName);
    updateState();
}

// Checks a file choice before the dialog closes; a failed check or a refused replacement returns
// early and leaves it open for correction.
void OutputOptionsDialog::accept()
{
    OutputChoice chosen = choice();
    if (isFile(chosen.destination)) {
        QFileInfo file(chosen.fileName);
        // The extension is added just when the name has none: "report" becomes "report.pdf" for
        // PDF, while "report.txt" is kept. This comes before the checks below, so that they test
        // the name that will be used.
        if (file.suffix().isEmpty())
            file.setFile(chosen.fileName + QLatin1Char('.') + formatOf(chosen.destination).extension);
        if (!file.absoluteDir().exists()) {
            Messages::error(QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(file.absolutePath())));
            return;
        }
        if (file.isDir()) {
            Messages::error(QStringLiteral("\"%1\" is a folder.").arg(QDir::toNativeSeparators(file.absoluteFilePath())));
            return;
        }
        // A file picked in the file dialog was confirmed there already.
        if (file.exists() && file.absoluteFilePath() != m_confirmedFile
            && !Messages::confirm(QStringLiteral("The file \"%1\" already exists.\n\nDo you want to replace it?")
                                      .arg(QDir::toNativeSeparators(file.absoluteFilePath())))) {
            return;
        }
        // choice reads the field, so the caller and remember get the completed absolute path.
        m_fileName->setText(file.absoluteFilePath());
    }
    remember();
    QDialog::accept();
}

void OutputOptionsDialog::browse()
{
    ReportDestination destination = reportFileFormats().at(m_format->currentIndex()).destination;
    const QString chosen = chooseReportFile(this, m_fileName->text(), &destination);
    if (chosen.isEmpty())
        return;
    m_format->setCurrentIndex(formatIndex(destination));
    m_fileName->setText(chosen);
    // Kept as an absolute path so that accept can compare it. If the name is edited afterwards, or
    // gets an extension added, it no longer matches and an existing file is asked about again.
    m_confirmedFile = QFileInfo(chosen).absoluteFilePath();
}

void OutputOptionsDialog::updateState()
{
    const bool toFile = m_destinations->checkedId() == FileButton;
    m_format->setEnabled(toFile);
    m_fileName->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // A name of spaces counts as empty here, as choice trims it too.
    m_ok->setEnabled(!toFile || !m_fileName->text().trimmed().isEmpty());
}

void OutputOptionsDialog::remember() const
{
    if (m_settingsKey.isEmpty())
        return;
    SettingsKey key(m_settingsKey);
    const OutputChoice chosen = choice();
    key.write(DestinationValue, int(chosen.destination));
    // A preview or print run has no name, so the last file name stays stored for the next time.
    if (!chosen.fileName.isEmpty())
        key.write(FileNameValue, chosen.fileName);
}

} // namespace zul
