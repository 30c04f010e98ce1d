/*
 * Turns a schedule file into a plan of games and lets the user tick what is to be written.
 * readFile fills m_file and m_settings, asking for the columns of a CSV file when the kept mapping
 * is missing or does not fit. updatePreview has PlanImport compare the events with the database,
 * and showPlan draws the resulting m_plan. Ticks go back from the widgets into m_plan, which
 * accept hands to WriteImport. m_showing is false while the program itself fills or marks the
 * lists, so that its own changes are not taken for the user's.
 */
#include "main/import/zul_import_games.h"

#include "database/table_names.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "main/import/import_links.h"
#include "main/import/import_writer.h"
#include "main/import/zul_csv_mapping.h"
#include "main/kit/busy_cursor.h"
#include "main/settings/dialog_buttons.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zul {

namespace {

// The order matches the header labels set in the constructor. ColNote has to stay the last shown
// column, because showPlan fits the width of the columns before it only.
enum Column { ColAction, ColDate, ColTime, ColLocation, ColSport, ColGame, ColNote, ColCount };
// Longest source name in characters, both for typing and for a name taken from the file.
constexpr int kSourceSize = 50;

QStringList SportNames(dbengine::Database &db)
{
    QStringList names;
    dbengine::Query query(db);
    query.setSql(QStringLiteral("SELECT SportName FROM %1 ORDER BY SportName").arg(tables::Sports));
    query.open();
    for (query.first(); !query.eof(); query.next())
        names << query.value(0).toString();
    return names;
}

// Home "Bears" and visitor "Lions" give "Bears vs Lions"; the event's summary stands in only when
// both teams are empty.
QString GameText(const ImportedEvent &event)
{
    if (!event.home.isEmpty() || !event.visitor.isEmpty())
        return QStringLiteral("%1 vs %2").arg(event.home, event.visitor);
    return event.summary;
}

// Constructing the item with the list inserts it at the end and gives the list ownership. Setting
// the flags and the tick then emits itemChanged, so callers fill the lists while m_showing is
// false.
QListWidgetItem *CheckItem(QListWidget *list, const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TfrmImportGames::TfrmImportGames(TDataMod &dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setWindowTitle(QStringLiteral("Import Games"));

    edFile = new QLineEdit;
    auto *browseButton = new QPushButton(QStringLiteral("&Browse..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(browseButton);

    cboSource = new QComboBox;
    cboSource->setEditable(true);
    cboSource->lineEdit()->setMaxLength(kSourceSize);
    // Sources come from two places and may be in both. Duplicates are removed by exact spelling,
    // so names differing only in letter case both stay, next to each other after the sort.
    QStringList sources = ImportSources(m_data.zulDB) + ImportSourceSettings::sources();
    sources.removeDuplicates();
    sources.sort(Qt::CaseInsensitive);
    cboSource->addItems(sources);
    // Adding entries to an empty combo selects the first one; clearing the text keeps a source
    // from being taken that nobody chose.
    cboSource->setCurrentText(QString());
    cboSource->setToolTip(QStringLiteral("The assigning service the file comes from: games are matched with those "
                                         "imported from it before"));

    cboSport = new QComboBox;
    cboSport->setEditable(true);
    // The empty entry lets the user go back to no sport.
    cboSport->addItem(QString());
    cboSport->addItems(SportNames(m_data.zulDB));
    edPosition = new QLineEdit;
    edPosition->setMaxLength(20);
    btnMapColumns = new QPushButton(QStringLiteral("Map &Columns..."));
    btnMapColumns->setEnabled(false);

    const auto label = [](const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text);
        caption->setBuddy(buddy);
        return caption;
    };
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("&File"), edFile), fileRow);
    form->addRow(QStringLiteral("&Source"), cboSource);
    auto *sportRow = new QHBoxLayout;
    sportRow->addWidget(cboSport, 1);
    sportRow->addWidget(label(QStringLiteral("P&osition"), edPosition));
    sportRow->addWidget(edPosition, 1);
    sportRow->addWidget(btnMapColumns);
    form->addRow(label(QStringLiteral("S&port of games\nthat name none"), cboSport), sportRow);

    lstGames = new QTreeWidget;
    lstGames->setColumnCount(ColCount);
    lstGames->setHeaderLabels({QStringLiteral("Import"), QStringLiteral("Date"), QStringLiteral("Time"),
                               QStringLiteral("Location"), QStringLiteral("Sport"), QStringLiteral("Game"),
                               QStringLiteral("Note")});
    lstGames->setRootIsDecorated(false);
    lstGames->setUniformRowHeights(true);
    lstGames->setAlternatingRowColors(true);
    lblSummary = new QLabel;

    lstLocations = new QListWidget;
    lstSports = new QListWidget;
    auto *locations = new QGroupBox(QStringLiteral("New locations to create"));
    (new QVBoxLayout(locations))->addWidget(lstLocations);
    auto *sports = new QGroupBox(QStringLiteral("New sports to create"));
    (new QVBoxLayout(sports))->addWidget(lstSports);
    auto *references = new QHBoxLayout;
    references->addWidget(locations, 2);
    references->addWidget(sports, 1);

    auto *buttons = SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    btnImport = buttons->button(QDialogButtonBox::Ok);
    btnImport->setText(QStringLiteral("&Import"));
    btnImport->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lstGames, 3);
    layout->addWidget(lblSummary);
    layout->addLayout(references, 1);
    layout->addWidget(buttons);

    connect(browseButton, &QPushButton::clicked, this, &TfrmImportGames::browse);
    connect(edFile, &QLineEdit::returnPressed, this, &TfrmImportGames::readFile);
    // editingFinished covers typed names and activated covers picks from the list. Neither is
    // emitted by setCurrentText, so loading a source's settings does not start another comparison.
    connect(cboSource->lineEdit(), &QLineEdit::editingFinished, this, &TfrmImportGames::sourceChosen);
    connect(cboSource, &QComboBox::activated, this, &TfrmImportGames::sourceChosen);
    connect(cboSport, &QComboBox::activated, this, &TfrmImportGames::updatePreview);
    connect(cboSport->lineEdit(), &QLineEdit::editingFinished, this, &TfrmImportGames::updatePreview);
    connect(edPosition, &QLineEdit::editingFinished, this, &TfrmImportGames::updatePreview);
    connect(btnMapColumns, &QPushButton::clicked, this, &TfrmImportGames::mapColumns);
    connect(lstGames, &QTreeWidget::itemChanged, this, &TfrmImportGames::gameTicked);
    connect(lstLocations, &QListWidget::itemChanged, this, &TfrmImportGames::referenceTicked);
    connect(lstSports, &QListWidget::itemChanged, this, &TfrmImportGames::referenceTicked);
    resize(980, 640);
}

QString TfrmImportGames::source() const
{
    return cboSource->currentText().trimmed();
}

void TfrmImportGames::browse()
{
    const QString start = edFile->text().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                              : edFile->text();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Import Games"), start,
        QStringLiteral("Schedules (*.ics *.csv);;Calendar files (*.ics);;CSV files (*.csv);;All files (*)"));
    if (chosen.isEmpty())
        return;
    edFile->setText(QDir::toNativeSeparators(chosen));
    readFile();
}

// The sport and position kept for the source; a source met for the first
// time keeps what the window shows.
void TfrmImportGames::loadSourceSettings()
{
    // Replaces the settings whole, the column mapping included, so a mapping chosen but not yet
    // stored is dropped here.
    m_settings = ImportSourceSettings::load(source());
    if (!m_settings.defaults.sport.isEmpty())
        cboSport->setCurrentText(m_settings.defaults.sport);
    if (!m_settings.defaults.position.isEmpty())
        edPosition->setText(m_settings.defaults.position);
}

void TfrmImportGames::sourceChosen()
{
    if (source().isEmpty())
        return;
    loadSourceSettings();
    if (m_file.ok() && m_file.kind == ImportFile::Kind::Csv && !m_file.table.header.isEmpty()
        && !m_settings.hasMapping) {
        // The guess leaves hasMapping false, so reading a file for this source still opens the
        // column window until its columns are confirmed.
        m_settings.mapping = GuessCsvMapping(m_file.table.header);
    }
    updatePreview();
}

bool TfrmImportGames::readFile()
{
    const QString path = QDir::fromNativeSeparators(edFile->text().trimmed());
    // The old plan goes first, so that a file that fails to read or whose columns are cancelled
    // leaves no earlier games on show and Import disabled.
    m_plan = {};
    showPlan();
    if (path.isEmpty())
        return false;
    {
        // The inner block ends the busy cursor before a message or the column window can open.
        BusyCursor busy;
        m_file = ReadImportFile(path);
    }
    const bool csv = m_file.kind == ImportFile::Kind::Csv;
    btnMapColumns->setEnabled(m_file.ok() && csv);
    if (!m_file.ok()) {
        Messages::error(m_file.error);
        return false;
    }
    // An unnamed source takes the file's name without its last extension: "league.spring.csv"
    // becomes "league.spring", cut to kSourceSize characters. This must come before
    // loadSourceSettings, which looks the settings up by that name.
    if (source().isEmpty())
        cboSource->setCurrentText(QFileInfo(path).completeBaseName().left(kSourceSize));
    loadSourceSettings();
    // A source met for the first time, or whose files changed their columns,
    // has its columns chosen first.
    if (csv && (!m_settings.hasMapping || !m_settings.mapping.fits(m_file.table.header))) {
        // A kept mapping that no longer fits is not replaced by a guess; the window opens with it
        // as the starting point.
        if (!m_settings.hasMapping)
            m_settings.mapping = GuessCsvMapping(m_file.table.header);
        if (!mapColumns())
            return false;
    }
    updatePreview();
    return true;
}

bool TfrmImportGames::mapColumns()
{
    if (!m_file.ok() || m_file.kind != ImportFile::Kind::Csv)
        return false;
    // The window keeps a reference to m_file.table, not a copy, so m_file must not be read anew
    // while it is open. Running it modally keeps the user from doing so.
    TfrmCsvMapping window(m_file.table, m_settings.mapping, source(), this);
    if (window.exec() != QDialog::Accepted)
        return false;
    m_settings.mapping = window.mapping();
    m_settings.hasMapping = true;
    updatePreview();
    return true;
}

// Builds the plan anew from the file already read, without touching the disk. The user's earlier
// ticks are lost with the old plan, so call it only when the source, the defaults or the columns
// change.
void TfrmImportGames::updatePreview()
{
    if (!m_file.ok() || (m_file.events.isEmpty() && m_file.table.rows.isEmpty()))
        return;
    // What the window shows overrides the loaded defaults, and accept later stores these same
    // values for the source.
    m_settings.defaults.sport = cboSport->currentText().trimmed();
    m_settings.defaults.position = edPosition->text().trimmed();
    // Calendar events were made when the file was read; CSV rows are turned into events on every
    // call, because the mapping may have changed since.
    const QList<ImportedEvent> events = m_file.kind == ImportFile::Kind::Calendar
                                            ? m_file.events
                                            : EventsOfCsv(m_file.table, m_settings.mapping);
    try {
        BusyCursor busy;
        m_plan = PlanImport(m_data.zulDB, source(), events, m_settings.defaults);
    } catch (const dbengine::EngineError &error) {
        // A failed comparison leaves an empty plan, which showPlan turns into an empty list and a
        // disabled Import button. The busy cursor has already ended when the handler runs, so the
        // message appears with the normal one.
        m_plan = {};
        Messages::error(QStringLiteral("Unable to compare the file with your games.\n\n%1").arg(error.message()));
    }
    showPlan();
}

// Draws all of m_plan again and changes nothing in it. An empty plan clears the window, which
// readFile relies on.
void TfrmImportGames::showPlan()
{
    m_showing = false;
    lstGames->clear();
    QList<QTreeWidgetItem *> items;
    QMap<ImportAction, int> counts;
    for (int i = 0; i < m_plan.games.size(); ++i) {
        const PlannedGame &game = m_plan.games[i];
        ++counts[game.action];
        auto *item = new QTreeWidgetItem;
        // The game's index in m_plan.games ties the row to its game; gameTicked and refreshBlocked
        // find the game through it rather than by row number.
        item->setData(ColAction, Qt::UserRole, i);
        item->setText(ColAction, ImportActionText(game.action));
        // Without a valid date the time is left blank too.
        if (game.event.date.isValid()) {
            item->setText(ColDate, DisplayFormats::formatShortDate(game.event.date));
            item->setText(ColTime, DisplayFormats::formatShortTime(game.event.time));
        }
        // The plan's own location is preferred, and the text from the file shows when the plan has
        // none. The sport follows the same rule.
        item->setText(ColLocation, game.location.isEmpty() ? game.event.location : game.location);
        item->setText(ColSport, game.sport.isEmpty() ? game.event.sport : game.sport);
        item->setText(ColGame, GameText(game.event));
        // Only choosable games get a check state, without which the tree draws no box.
        if (game.choosable()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(ColAction, game.chosen ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        if (game.action == ImportAction::Refused)
            item->setText(ColNote, game.reason);
        else if (game.action == ImportAction::Cancelled)
            item->setText(ColNote, game.gameKey ? QStringLiteral("Tick to delete the game") : QStringLiteral("Not among your games"));
        else if (game.action == ImportAction::SameGame)
            item->setText(ColNote, QStringLiteral("Already entered: tick to take it as this event's game"));
        items << item;
    }
    lstGames->addTopLevelItems(items);
    for (int column = 0; column < ColNote; ++column)
        lstGames->resizeColumnToContents(column);

    // Rows are added in the order of m_plan.locations and m_plan.sports, one for each entry.
    // referenceTicked pairs them by position, so neither list may be sorted or filtered.
    lstLocations->clear();
    for (const NewLocation &location : std::as_const(m_plan.locations)) {
        // Empty parts are left out together with their commas: "City Park" with no address, city
        // "Salem" and state "OR" shows as "City Park (Salem, OR)".
        const QStringList place{location.address1, location.city, location.state};
        QStringList filled;
        for (const QString &part : place)
            if (!part.isEmpty())
                filled << part;
        CheckItem(lstLocations, filled.isEmpty() ? location.name
                                                 : QStringLiteral("%1 (%2)").arg(location.name, filled.join(QStringLiteral(", "))),
                  location.create);
    }
    lstSports->clear();
    for (const NewSport &sport : std::as_const(m_plan.sports))
        CheckItem(lstSports, sport.name, sport.create);

    QStringList summary;
    // QMap runs in key order, so the counts follow the order of the ImportAction values, and
    // actions without games are absent.
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        summary << QStringLiteral("%1 %2").arg(count.value()).arg(ImportActionText(count.key()));
    lblSummary->setText(summary.isEmpty() ? QString() : summary.join(QStringLiteral(", ")));
    // Depends on the plan having games, not on any of them being ticked.
    btnImport->setEnabled(!m_plan.games.isEmpty());
    m_showing = true;
    refreshBlocked();
}

// itemChanged also reports changes of text and flags, hence the tests for m_showing and the
// column. Only the tick is copied into the plan.
void TfrmImportGames::gameTicked(QTreeWidgetItem *item, int column)
{
    if (!m_showing || column != ColAction)
        return;
    const int i = item->data(ColAction, Qt::UserRole).toInt();
    if (i >= 0 && i < m_plan.games.size())
        m_plan.games[i].chosen = item->checkState(ColAction) == Qt::Checked;
}

// Copies every tick of both lists, whichever one changed, and then checks the games again, as an
// unticked sport can block some of them.
void TfrmImportGames::referenceTicked()
{
    if (!m_showing)
        return;
    for (int i = 0; i < lstLocations->count() && i < m_plan.locations.size(); ++i)
        m_plan.locations[i].create = lstLocations->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < lstSports->count() && i < m_plan.sports.size(); ++i)
        m_plan.sports[i].create = lstSports->item(i)->checkState() == Qt::Checked;
    refreshBlocked();
}

// A game whose new sport is not to be created cannot be ticked, and says why.
void TfrmImportGames::refreshBlocked()
{
    // Disabling a row and writing its note emit itemChanged, which gameTicked must ignore. The
    // game's chosen flag stays as it was, so a tick survives while its row is blocked.
    m_showing = false;
    for (int row = 0; row < lstGames->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = lstGames->topLevelItem(row);
        const PlannedGame &game = m_plan.games[item->data(ColAction, Qt::UserRole).toInt()];
        if (!game.choosable())
            continue;
        const QString blocked = m_plan.blockedReason(game);
        item->setDisabled(!blocked.isEmpty());
        // A note starting with "The sport " counts as an earlier blocking reason and is emptied
        // once the game is free; other notes stay. The texts of blockedReason have to keep that
        // beginning for this to work.
        if (!blocked.isEmpty())
            item->setText(ColNote, blocked);
        else if (item->text(ColNote).startsWith(QStringLiteral("The sport ")))
            item->setText(ColNote, QString());
    }
    m_showing = true;
}

void TfrmImportGames::accept()
{
    if (m_plan.games.isEmpty()) {
        Messages::error(QStringLiteral("Please choose a file of games to import."));
        return;
    }
    if (source().isEmpty()) {
        Messages::error(QStringLiteral("Please name the source of the games."));
        cboSource->setFocus();
        return;
    }
    // The plan was compared under another source name. Returning after the new comparison lets the
    // user see the changed preview and press Import again.
    if (m_plan.source != source()) {
        // The source was renamed after the preview: compare again first.
        sourceChosen();
        return;
    }
    ImportReport report;
    {
        BusyCursor busy;
        report = WriteImport(m_data.zulDB, m_plan);
    }
    // On failure the window stays open with its plan and ticks, and the settings are not stored.
    if (!report.ok()) {
        Messages::error(report.text());
        return;
    }
    // The only place where the settings are kept, so cancelling the window leaves those of the
    // source unchanged.
    m_settings.store(source());
    Messages::information(QStringLiteral("Games imported from %1:\n\n%2").arg(source(), report.text()));
    QDialog::accept();
}

} // namespace zul
