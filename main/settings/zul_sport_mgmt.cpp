/*
 * Lists the sports and lets the user add, edit and delete them, all through the data module's
 * shared tableSports cursor, which this code neither opens nor closes. Adding asks for a name,
 * posts the row at once and goes on to the sport editor through editCurrentSport(), which Edit
 * uses too. Deleting first removes the rows that refer to the sport and then the sport itself, in
 * one transaction. The cursor's signals keep the list's buttons in step with the current row.
 */
#include "main/settings/zul_sport_mgmt.h"

#include "database/table_names.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "main/editors/zul_edit_sport.h"
#include "main/editors/zul_sport_new.h"
#include "main/kit/busy_cursor.h"
#include "main/kit/logged_query.h"
#include "main/kit/record_editor.h"
#include "main/kit/record_list.h"
#include "main/settings/list_page.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// The rows that belong to a sport, removed before the sport itself:
// association links, organization links, positions, sanction types.
QStringList DependantStatements()
{
    // One statement per table, each with the same :SportKey parameter, which deleteDependants()
    // binds. A further table that refers to sports by this column belongs in this list.
    QStringList statements;
    for (const QString &table : {tables::LinkSportAssoc, tables::LinkSportOrg, tables::Positions, tables::SanctionList})
        statements << QStringLiteral("DELETE FROM %1 WHERE SportKey = :SportKey").arg(table);
    return statements;
}

} // namespace

// The window flags leave a title bar without a close button, so OK and Escape are the ways out.
TfrmSportMgmt::TfrmSportMgmt(TDataMod &module, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , sports(new ListPage(new RecordList(module.tableSports, {{QStringLiteral("Sport Name"), fields::SportName}}),
                          {QStringLiteral("btnAdd"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete")},
                          {QStringLiteral("Add Sport"), QStringLiteral("Edit selected Sport"),
                           QStringLiteral("Delete selected Sport")}))
    , btnOK(new QPushButton(QStringLiteral("&OK")))
    , m_data(module)
{
    setObjectName(QStringLiteral("frmSportMgmt"));
    setWindowTitle(QStringLiteral("Sports"));
    setModal(true);
    setMinimumSize(400, 300);
    resize(420, 340);
    sports->list()->setObjectName(QStringLiteral("gridSPorts"));
    // The order of the tests matters: the name is read only once the table is known to be open and
    // to have a row. A blank name counts as no selection.
    sports->setSelectionRule([this] {
        return m_data.tableSports.isOpen() && !m_data.tableSports.isEmpty()
               && !m_data.tableSports.value(fields::SportName).toString().isEmpty();
    });

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    btnOK->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sports, 1);
    layout->addWidget(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sports, &ListPage::addRequested, this, &TfrmSportMgmt::btnAddClick);
    connect(sports, &ListPage::editRequested, this, &TfrmSportMgmt::btnEditClick);
    connect(sports, &ListPage::deleteRequested, this, &TfrmSportMgmt::btnDeleteClick);
    connect(&module.tableSports, &dbengine::Cursor::currentChanged, sports, &ListPage::updateButtons);
    connect(&module.tableSports, &dbengine::Cursor::rowsReset, sports, &ListPage::updateButtons);
}

void TfrmSportMgmt::reject()
{
    accept();
}

void TfrmSportMgmt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    sports->list()->setFocus();
}

void TfrmSportMgmt::btnAddClick()
{
    TfrmNewSport prompt(this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    const QString name = prompt.sportName();
    dbengine::Cursor &table = m_data.tableSports;
    // The new row exists only in the cursor until post() writes it; the name must be set before
    // that.
    table.append();
    table.setValue(fields::SportName, name);
    try {
        table.post();
    } catch (const dbengine::EngineError &error) {
        if (error.errorCode() == dbengine::ErrorCode::KeyViolation) {
            // Drops the pending row; otherwise the cursor would stay in edit mode with the
            // duplicate name.
            table.cancel();
            Messages::error(QStringLiteral("Unable to add \"%1\" - that sport is already defined.").arg(name));
        } else {
            // The new sport stays pending; the editor's OK stores it.
            Messages::error(ErrorUpdatingTables(error));
        }
    }
    editCurrentSport();
}

void TfrmSportMgmt::btnEditClick()
{
    // Without a current row Edit turns into Add, except when a row is still pending from an
    // earlier failed post. That one goes to the editor instead of a second row being appended.
    if (m_data.tableSports.isEmpty() || m_data.tableSports.recNo() < 0) {
        if (!m_data.tableSports.isEditing()) {
            btnAddClick();
            return;
        }
    }
    editCurrentSport();
}

void TfrmSportMgmt::editCurrentSport()
{
    dbengine::Cursor &table = m_data.tableSports;
    // Being empty is not enough to stop. When the post of the very first sport failed, the table
    // has no stored row but is editing, and the editor must still open for it.
    if (table.isEmpty() && !table.isEditing())
        return;
    // A pending new row is already in edit mode; only a stored row has to be switched into it.
    if (!table.isEditing())
        table.edit();
    TfrmSportEdit editor(m_data, this);
    editor.exec();
    // The editor may have changed the name, on which the selection rule depends.
    sports->updateButtons();
    sports->list()->setFocus();
}

// Part of the caller's transaction: on failure it rolls back.
bool TfrmSportMgmt::deleteDependants(int sportKey)
{
    // Runs the statements in order and stops at the first failure. If the one for positions fails,
    // the association and organization links are already deleted, and only the caller's rollback
    // brings them back. False therefore obliges the caller to leave without committing.
    const QStringList statements = DependantStatements();
    WriteLog(QStringLiteral("SQL Command: %1").arg(statements.join(QStringLiteral("; "))));
    WriteLog(QStringLiteral("Executing SQL Command"));
    try {
        // Lives inside the try block, so it is gone before the handler shows its message.
        const BusyCursor busy;
        for (const QString &statement : statements)
            RunLogged(m_data.zulDB, statement, {{fields::SportKey, sportKey}});
        return true;
    } catch (const dbengine::EngineError &error) {
        WriteLog(QStringLiteral("Error: %1").arg(error.message()));
        Messages::error(QStringLiteral("Unable to remove records related to this sport:\n\n%1\n\nPlease restart the "
                                       "program and try the operation again.")
                            .arg(error.message()));
        return false;
    }
}

void TfrmSportMgmt::btnDeleteClick()
{
    dbengine::Cursor &table = m_data.tableSports;
    if (table.isEmpty() || table.recNo() < 0)
        return;
    // Key and name are read while the sport is still the current row; after the deletion the
    // cursor no longer stands on it.
    const int key = table.value(fields::SportKey).toInt();
    const QString name = table.value(fields::SportName).toString();
    if (!Messages::confirm(QStringLiteral("Are you sure you want to delete '%1'?").arg(name)))
        return;
    WriteLog(QStringLiteral("Delete records associated with %1").arg(name));
    // The sport goes with its dependants or not at all: a sport whose
    // deletion fails keeps its positions, sanction types and links.
    dbengine::Transaction transaction(m_data.zulDB);
    // Returning here destroys the transaction uncommitted, which undoes the dependants already
    // removed.
    if (!deleteDependants(key))
        return;
    WriteLog(QStringLiteral("Deleting %1").arg(name));
    try {
        table.deleteRecord();
        // Reached only when the dependants and the sport are both deleted. An error from the
        // commit itself ends in the same handler, and nothing is kept.
        transaction.commit();
    } catch (const dbengine::EngineError &error) {
        WriteLog(QStringLiteral("Error: %1 - %2").arg(error.code()).arg(error.message()));
        Messages::error(QStringLiteral("Error deleting \"%1\" record from table.\n\n%2 - %3")
                            .arg(name)
                            .arg(error.code())
                            .arg(error.message()));
    }
    sports->updateButtons();
}

void ShowSportMgmt(QWidget *parent, TDataMod &data)
{
    TfrmSportMgmt window(data, parent);
    window.exec();
}

} // namespace zul
