#pragma once

#include "main/kit/record_editor.h"

class QPlainTextEdit;

namespace zul {

// An editor of a record that has nothing but a required name and notes
// (positions, sanction types, divisions, categories): the name box, whose
// text names the window ("Position - REFEREE"), the notes, and OK while the
// name box is not empty (blanks alone count as a name).
class NameNotesEditor : public RecordEditor
{
    Q_OBJECT

public:
    struct Texts
    {
        QString word;       // the caption's word: "Position"
        QString nameLabel;  // "Position Name"
        QString nameField;  // the field the name box shows
        QString kind;       // for the duplicate message: "position"
        bool requiredNote;  // with the note on underlined labels
    };

    NameNotesEditor(const DataSource &source, const Texts &texts, QWidget *parent = nullptr);

    QLineEdit *edtName;
    QPlainTextEdit *memNotes;

protected:
    bool canAccept() const override;
    QString keyViolationMessage() const override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_nameField;
    QString m_kind;
};

} // namespace zul
