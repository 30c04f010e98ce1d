#pragma once

#include <QDialog>
#include <QList>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dbengine {
class BindingGroup;
class Cursor;
class EngineError;
}

namespace zul {

class DataSource;

// "Error updating table(s): %s", or its "%d - %s" form with the engine's
// error code, for an engine error on posting a record.
QString ErrorUpdatingTables(const dbengine::EngineError &error, bool withCode = false);

// The caption of an editor named after its record: "%s - %s" with the
// window's word and the name without leading and trailing blanks, its
// letters a to z in capitals (other characters as they are), or the word
// alone when nothing but blanks is left.
QString EditorCaption(const QString &word, const QString &name);

// The label of a required field: underlined.
QLabel *RequiredLabel(const QString &text, QWidget *buddy = nullptr);
// "* Required fields are marked with underlined field labels".
QLabel *RequiredFieldsNote();
// A "Clear" link beside a choice that may be empty.
QLabel *ClearLink();

// A modal dialog that edits the current record of a shared cursor: the base
// of every record editor.
//
// - It owns the binding group of its data source; subclasses bind their
//   editors to it.
// - When it is shown, a cursor that is not editing yet is put into edit
//   state (insert state when it has no record); callers that set defaults
//   append the record themselves before.
// - OK posts the record and closes; when the engine refuses, the dialog
//   stays open with the record still being edited and shows the window's
//   own message (a key violation, 9729) or "Error updating table(s): %s".
// - Cancel, Escape and the close box cancel the record and close.
// - The OK rule (canAccept) is evaluated again on every change of the
//   record, and whenever a subclass calls updateAcceptable().
// - Help runs the data module's help action.
class RecordEditor : public QDialog
{
    Q_OBJECT

public:
    RecordEditor(const DataSource &source, const QString &word, QWidget *parent = nullptr);
    ~RecordEditor() override;

    dbengine::Cursor &cursor() const;
    dbengine::BindingGroup &bindings() const;
    // The window's word ("Location"), its caption while no name is shown.
    QString word() const { return m_word; }

    QDialogButtonBox *buttons() const { return m_buttons; }
    QPushButton *okButton() const;
    // A button of the window's own at the left end of the bottom row (print).
    void addLeftButton(QPushButton *button);

    // A button enabled exactly when OK is (a print that needs what OK
    // needs).
    void enableWithOk(QPushButton *button);
    // Evaluates the OK rule again.
    void updateAcceptable();

    // Posts the record as OK does, without closing; false (after the
    // message) when the engine refused it. For the windows' print buttons.
    bool postRecord();

public slots:
    void accept() override;
    void reject() override;

protected:
    // Lays out the window's own content above the bottom row of buttons.
    void setContent(QWidget *content);
    void setContent(QLayout *content);
    // The caption follows the text of the name box (EditorCaption).
    void captionFollows(QLineEdit *nameBox);

    // Whether OK may be pressed; true unless a window has a rule. The rule
    // reads the record: bound editors write their input into it at once.
    virtual bool canAccept() const;
    // Last writes before a post (derived fields). False keeps the dialog
    // open without posting (the window has said why).
    virtual bool prepareToPost();
    // The message for a key violation, such as "Unable to add \"%s\" - that
    // location is already defined.".
    virtual QString keyViolationMessage() const = 0;
    // The message for any other engine error: "Error updating table(s): %s".
    virtual QString engineErrorMessage(const dbengine::EngineError &error) const;
    // Runs after a refused post, before the message; the record stays as
    // the user left it unless a window reverts it here.
    virtual void postRefused();

    void showEvent(QShowEvent *event) override;

private:
    void startEditing();

    QString m_word;
    dbengine::BindingGroup *m_bindings;
    QDialogButtonBox *m_buttons;
    QHBoxLayout *m_bottomRow;
    QList<QPushButton *> m_withOk;
};

} // namespace zul
