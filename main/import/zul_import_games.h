#pragma once

#include "main/import/csv_mapping.h"
#include "main/import/import_file.h"
#include "main/import/import_plan.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zul {

class TDataMod;

// "Import Games": a calendar or CSV file of an assigning service read into
// a preview of what it does to the games (new, changed, unchanged, the same
// game, cancelled, not imported), with check boxes for the games and for the
// locations and sports to create; Import writes the ticked ones in one
// transaction and reports what was done.
class TfrmImportGames : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImportGames(TDataMod &dataModule, QWidget *parent = nullptr);

    QLineEdit *edFile;
    QComboBox *cboSource;
    QComboBox *cboSport;
    QLineEdit *edPosition;
    QPushButton *btnMapColumns;
    QTreeWidget *lstGames;
    QListWidget *lstLocations;
    QListWidget *lstSports;
    QLabel *lblSummary;
    QPushButton *btnImport;

    // Reads the file named and shows its preview; false (with a message)
    // when the file cannot be imported.
    bool readFile();
    // The preview of the file read, for the source and its sport as chosen.
    void updatePreview();
    // Chooses the CSV file's columns; false when cancelled.
    bool mapColumns();

    const ImportPlan &plan() const { return m_plan; }

    void accept() override;

private:
    void browse();
    void sourceChosen();
    void loadSourceSettings();
    QString source() const;
    void showPlan();
    void gameTicked(QTreeWidgetItem *item, int column);
    void referenceTicked();
    void refreshBlocked();

    TDataMod &m_data;
    ImportFile m_file;
    ImportSourceSettings m_settings;
    ImportPlan m_plan;
    bool m_showing = false;
};

} // namespace zul
