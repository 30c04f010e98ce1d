/*
 * Checks how a BindingGroup carries values between Qt editors and the current record of a Cursor,
 * in both directions, on a real table in a temporary directory. Before a test runs, init() lays
 * down the same two records: Ann, with nearly every field filled, and Bob, with a name alone. A
 * typical test binds the editors of a Form to the cursor, then acts on the editors by key presses
 * or on the cursor by calls. Results are compared in up to three places: the editor, the cursor's
 * record and, through a query of its own, the stored table. The group is declared after the
 * editors it binds, so it is destroyed while they still exist.
 */
#include "foundation/clock.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <functional>

using namespace dbengine;
using zul::Clock;

namespace {

// The widths matter to the tests: 10 for Name and 12 for Notes and Colour are the limits that
// limitedToFieldWidth() expects the editors to enforce. Kind is an integer so that one field can
// be shown both by item data and by list index.
TableDef PeopleDef()
{
    TableDef def;
    def.name = QStringLiteral("people");
    def.fields = {{QStringLiteral("Key"), FieldType::AutoInc, 0, false},
                  {QStringLiteral("Name"), FieldType::Text, 10, false},
                  {QStringLiteral("Notes"), FieldType::Text, 12, false},
                  {QStringLiteral("Count"), FieldType::Integer, 0, false},
                  {QStringLiteral("Amount"), FieldType::Currency, 0, false},
                  {QStringLiteral("Day"), FieldType::Date, 0, false},
                  {QStringLiteral("At"), FieldType::Time, 0, false},
                  {QStringLiteral("Active"), FieldType::Boolean, 0, false},
                  {QStringLiteral("Colour"), FieldType::Text, 12, false},
                  {QStringLiteral("Kind"), FieldType::Integer, 0, false},
                  {QStringLiteral("Ratio"), FieldType::Float, 0, false}};
    // Key is filled by the table itself, and the tests count on Ann getting 1 and Bob 2 when they
    // call stored().
    IndexDef primary;
    primary.primary = true;
    primary.fields = {QStringLiteral("Key")};
    def.indexes = {primary};
    return def;
}

// All editors of the form, bound to the fields of the same names.
struct Form
{
    // The layout set on the window makes it the parent of the editors, so its destructor deletes
    // them. The pointers below own nothing.
    QWidget window;
    QLineEdit *name = new QLineEdit;
    QPlainTextEdit *notes = new QPlainTextEdit;
    QSpinBox *count = new QSpinBox;
    QDoubleSpinBox *amount = new QDoubleSpinBox;
    QDateEdit *day = new QDateEdit;
    QTimeEdit *at = new QTimeEdit;
    QCheckBox *active = new QCheckBox(QStringLiteral("Active"));
    QComboBox *colour = new QComboBox;   // text items
    // Both this box and kindIndex are bound to the field Kind. For a stored 1 this box has no
    // matching item, while kindIndex would show "First".
    QComboBox *kind = new QComboBox;     // item data
    QComboBox *kindIndex = new QComboBox;  // index

    Form()
    {
        auto *layout = new QFormLayout(&window);
        layout->addRow(QStringLiteral("Name"), name);
        layout->addRow(QStringLiteral("Notes"), notes);
        layout->addRow(QStringLiteral("Count"), count);
        layout->addRow(QStringLiteral("Amount"), amount);
        layout->addRow(QStringLiteral("Day"), day);
        layout->addRow(QStringLiteral("At"), at);
        layout->addRow(QString(), active);
        layout->addRow(QStringLiteral("Colour"), colour);
        layout->addRow(QStringLiteral("Kind"), kind);
        layout->addRow(QStringLiteral("Kind (index)"), kindIndex);
        // Narrower on purpose than the values used later: numbersShowAsStored() expects 2500 and
        // -40000 to get through, so binding has to replace this range.
        count->setRange(0, 1439);
        amount->setRange(0, 100000);
        amount->setDecimals(2);
        // The format sets the order of the sections, and the key presses in the tests depend on
        // it: month first, then day, then year.
        day->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        at->setDisplayFormat(QStringLiteral("h:mm AP"));
        colour->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        // The second argument is the item data, the number that goes into the record. "Home"
        // stands for 10 and "Visitor" for 20, whatever their places in the list.
        kind->addItem(QStringLiteral("Home"), 10);
        kind->addItem(QStringLiteral("Visitor"), 20);
        kindIndex->addItems({QStringLiteral("None"), QStringLiteral("First"), QStringLiteral("Second")});
        window.resize(360, 420);
    }

    // Binding also loads the editors when the cursor is open: the tests compare values right after
    // this call without calling load().
    void bindAll(BindingGroup &group)
    {
        group.bind(name, QStringLiteral("Name"));
        group.bind(notes, QStringLiteral("Notes"));
        group.bind(count, QStringLiteral("Count"));
        group.bind(amount, QStringLiteral("Amount"));
        group.bind(day, QStringLiteral("Day"));
        group.bind(at, QStringLiteral("At"));
        group.bind(active, QStringLiteral("Active"));
        group.bind(colour, QStringLiteral("Colour"));
        // The two modes read the same number differently. With 20 in the record, ItemData finds
        // "Visitor", while Index looks for a twenty-first item and finds none.
        group.bind(kind, QStringLiteral("Kind"), ComboMode::ItemData);
        group.bind(kindIndex, QStringLiteral("Kind"), ComboMode::Index);
    }
};

} // namespace

// Qt Test stores data columns by meta type, so the function type has to be declared as one before
// addColumn and QFETCH can use it. The macro specialises a Qt template and therefore has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(Form &)>)

class TestBinding : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and also around each data row,
    // so the ten rows of userInputWritesBack() don't see one another's changes.
    void init();
    void cleanup();

    void showsRecordsAndNull();
    // Qt Test finds the rows by the suffix _data: the name has to stay that of the test function
    // plus the suffix.
    void userInputWritesBack_data();
    void userInputWritesBack();
    void inputWaitsWithoutAutoEdit();
    void limitedToFieldWidth();
    void programChanges();
    void cancelShowsStoredValues();
    void invalidInputRefusedAtPost();
    void firstInputIntoEmptyTableAppends();
    void emptyFieldsStayEmptyWhenTabbedThrough();
    void emptyDateIsSetByTypingAndClearedAgain();
    void numbersShowAsStored();

private:
    // Reads one field of the record with this key from the table, past the cursor. An invalid
    // QVariant means that the field is null or that there is no such record.
    QVariant stored(int key, const QString &field);

    // The order is that of dependence: the database lives in the directory and the cursor works on
    // the database. Destruction runs backwards through it, as cleanup() does.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Cursor> m_cursor;
};

void TestBinding::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>(m_dir->path(), QStringLiteral("B"));
    m_db->open();
    m_db->createTable(PeopleDef());
    // Ratio is left out here, so it is null in both records until numbersShowAsStored() sets it.
    Query insert(*m_db);
    insert.setSql(QStringLiteral("INSERT INTO people (Name, Notes, Count, Amount, Day, At, Active, Colour, Kind) "
                                 "VALUES ('Ann', 'first line', 90, 42.5, :Day, :At, 1, 'Green', 20)"));
    insert.bindValue(QStringLiteral("Day"), QDate(2007, 3, 1));
    insert.bindValue(QStringLiteral("At"), QTime(23, 30));
    insert.execute();
    // Bob is the record for the empty cases: every field but Key and Name stays null.
    Query blank(*m_db);
    blank.setSql(QStringLiteral("INSERT INTO people (Name) VALUES ('Bob')"));
    blank.execute();
    // Opened only after both inserts, the cursor stands on Ann, and tests rely on this when they
    // compare values without calling first().
    m_cursor = std::make_unique<Cursor>(*m_db);
    m_cursor->setTableName(QStringLiteral("people"));
    m_cursor->open();
}

void TestBinding::cleanup()
{
    // The cursor goes before the database it refers to, and the directory last, so that its files
    // are no longer in use when it is removed.
    m_cursor.reset();
    m_db.reset();
    m_dir.reset();
}

QVariant TestBinding::stored(int key, const QString &field)
{
    Query query(*m_db);
    // A column name can't be a bound parameter, so it is put into the text; the key is a value and
    // is bound.
    query.setSql(QStringLiteral("SELECT %1 FROM people WHERE Key = :Key").arg(field));
    query.bindValue(QStringLiteral("Key"), key);
    query.open();
    return query.isEmpty() ? QVariant() : query.value(0);
}

void TestBinding::showsRecordsAndNull()
{
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();

    QCOMPARE(form.name->text(), QStringLiteral("Ann"));
    QCOMPARE(form.notes->toPlainText(), QStringLiteral("first line"));
    QCOMPARE(form.count->value(), 90);
    QCOMPARE(form.amount->value(), 42.5);
    QCOMPARE(form.day->date(), QDate(2007, 3, 1));
    QCOMPARE(form.at->time(), QTime(23, 30));
    QVERIFY(form.active->isChecked());
    QCOMPARE(form.colour->currentText(), QStringLiteral("Green"));
    QCOMPARE(form.kind->currentText(), QStringLiteral("Visitor"));
    // The same 20 that selects "Visitor" in the box above gives no selection here, and not an item
    // that is merely near.
    QCOMPARE(form.kindIndex->currentIndex(), -1);  // 20 is past the list

    // The second record has nothing but a name: every other editor is empty.
    m_cursor->next();
    QCOMPARE(form.name->text(), QStringLiteral("Bob"));
    QCOMPARE(form.notes->toPlainText(), QString());
    // A spin box always has some number as its value, so emptiness can only be seen in the text.
    // Trimming lets an editor that shows blanks count as empty.
    QCOMPARE(form.count->text().trimmed(), QString());
    QCOMPARE(form.amount->text().trimmed(), QString());
    QCOMPARE(form.day->text().trimmed(), QString());
    QCOMPARE(form.at->text().trimmed(), QString());
    QVERIFY(!form.active->isChecked());
    // Stepping an empty date (its first section, the month) starts from today.
    Clock::setFixedNow(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    m_cursor->refresh();
    QTest::keyClick(form.day, Qt::Key_Up);
    // One step up in the month section takes the fixed today, 10 June 2024, to 10 July 2024.
    QCOMPARE(m_cursor->value(QStringLiteral("Day")), QVariant(QDate(2024, 7, 10)));
    // The step put the cursor into edit state. Without the cancel, the check for Browse below
    // would fail and Bob would no longer have an empty date.
    m_cursor->cancel();
    Clock::setFixedNow(std::nullopt);
    QCOMPARE(form.colour->currentIndex(), -1);
    QCOMPARE(form.kind->currentIndex(), -1);
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);
    QVERIFY(!group.hasPendingInput());

    // An editor that goes away leaves its binding behind.
    const qsizetype bound = group.bindings().size();
    // Deleting a child widget takes it out of its parent, so the window won't delete it again. The
    // pointer is dangling from here on, and the rest of the test leaves it alone.
    delete form.notes;
    QCOMPARE(group.bindings().size(), bound - 1);
    // Loading another record runs through the remaining bindings; one left over for the deleted
    // editor would be used here.
    m_cursor->first();
    QCOMPARE(form.name->text(), QStringLiteral("Ann"));

    // Closing the cursor empties the editors.
    m_cursor->close();
    QCOMPARE(form.name->text(), QString());
}

// A row names the field, the action on the form and the value expected in the record. All the
// actions start from Ann, so the expected values follow from what init() stored.
void TestBinding::userInputWritesBack_data()
{
    using Act = std::function<void(Form &)>;
    // The column names have to match the variable names given to QFETCH in userInputWritesBack().
    QTest::addColumn<QString>("field");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("line edit") << QStringLiteral("Name") << Act([](Form &f) {
        f.name->selectAll();
        QTest::keyClicks(f.name, QStringLiteral("Zed"));
    }) << QVariant(QStringLiteral("Zed"));
    QTest::newRow("text edit") << QStringLiteral("Notes") << Act([](Form &f) {
        // The text cursor starts at the front, so without this move the mark would land before
        // "first line". The result has 11 characters and fits the width of 12.
        f.notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.notes, QStringLiteral("!"));
    }) << QVariant(QStringLiteral("first line!"));
    QTest::newRow("spin box") << QStringLiteral("Count") << Act([](Form &f) {
        QTest::keyClick(f.count, Qt::Key_Up);
    }) << QVariant(91);
    QTest::newRow("double spin box") << QStringLiteral("Amount") << Act([](Form &f) {
        f.amount->selectAll();
        QTest::keyClicks(f.amount, QStringLiteral("12.25"));
    }) << QVariant(12.25);
    QTest::newRow("date edit") << QStringLiteral("Day") << Act([](Form &f) {
        // The Up key steps the current section, which would otherwise be the month. With the day
        // chosen, 1 March becomes 2 March.
        f.day->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f.day, Qt::Key_Up);
    }) << QVariant(QDate(2007, 3, 2));
    QTest::newRow("time edit") << QStringLiteral("At") << Act([](Form &f) {
        f.at->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(f.at, Qt::Key_Up);
    }) << QVariant(QTime(23, 31));
    QTest::newRow("check box") << QStringLiteral("Active") << Act([](Form &f) {
        QTest::keyClick(f.active, Qt::Key_Space);
    }) << QVariant(false);
    QTest::newRow("combo box, text") << QStringLiteral("Colour") << Act([](Form &f) {
        // "Green" is the second of three items, so one step down gives "Blue".
        QTest::keyClick(f.colour, Qt::Key_Down);
    }) << QVariant(QStringLiteral("Blue"));
    QTest::newRow("combo box, item data") << QStringLiteral("Kind") << Act([](Form &f) {
        // From "Visitor" one step up is "Home", and the record gets its data, 10, not its index,
        // 0.
        QTest::keyClick(f.kind, Qt::Key_Up);
    }) << QVariant(10);
    QTest::newRow("combo box, index") << QStringLiteral("Kind") << Act([](Form &f) {
        // Nothing is selected at first, because 20 is past the list. One step down from index -1
        // selects index 0, and that 0 is stored.
        QTest::keyClick(f.kindIndex, Qt::Key_Down);
    }) << QVariant(0);
}

void TestBinding::userInputWritesBack()
{
    QFETCH(QString, field);
    QFETCH(std::function<void(Form &)>, act);
    QFETCH(QVariant, expected);
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    act(form);
    // The first change put the cursor into edit state and went into the record.
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    // The value is compared before the post, which shows that input reaches the record at once and
    // not only when it is written.
    QCOMPARE(m_cursor->value(field), expected);
    QVERIFY(!group.hasPendingInput());
    m_cursor->post();
    QCOMPARE(stored(1, field), expected);
    // Nothing else of the record changed.
    QCOMPARE(stored(1, QStringLiteral("Name")).toString(),
             field == QLatin1String("Name") ? expected.toString() : QStringLiteral("Ann"));
}


// With automatic editing off, typing leaves the cursor in browse state and the group keeps the
// input until the program calls edit().
void TestBinding::inputWaitsWithoutAutoEdit()
{
    Form form;
    BindingGroup group(*m_cursor);
    group.setAutoEdit(false);
    form.bindAll(group);
    form.window.show();

    form.name->selectAll();
    QTest::keyClicks(form.name, QStringLiteral("Waits"));
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);
    QVERIFY(group.hasPendingInput());
    // Edit state takes the waiting input; the post writes it.
    m_cursor->edit();
    QCOMPARE(m_cursor->value(QStringLiteral("Name")), QVariant(QStringLiteral("Waits")));
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Name")), QVariant(QStringLiteral("Waits")));

    // Input that waits while another record becomes current is dropped.
    QTest::keyClick(form.count, Qt::Key_Up);
    QVERIFY(group.hasPendingInput());
    m_cursor->next();
    QVERIFY(!group.hasPendingInput());
    // The box had been stepped from 90 to 91. Bob has no count, so the empty text shows that the
    // 91 didn't follow to his record, and the next line that it wasn't written to Ann's.
    QCOMPARE(form.count->text().trimmed(), QString());
    QCOMPARE(stored(1, QStringLiteral("Count")), QVariant(90));
}

void TestBinding::limitedToFieldWidth()
{
    Form form;
    // A combo box has a line edit only while it is editable, so this has to come before the
    // binding that sets the maximum length on it.
    form.colour->setEditable(true);
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();

    QCOMPARE(form.name->maxLength(), 10);
    QCOMPARE(form.colour->lineEdit()->maxLength(), 12);
    form.name->selectAll();
    QTest::keyClicks(form.name, QStringLiteral("ABCDEFGHIJKLMNO"));
    // Of the 15 letters typed, the first 10 stay and the rest are refused.
    QCOMPARE(form.name->text(), QStringLiteral("ABCDEFGHIJ"));
    form.notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.notes, QStringLiteral(" and more"));
    // QPlainTextEdit has no length limit of its own, so this one comes from the binding. "first
    // line" takes 10 of the 12 characters, which leaves room for the space and the "a".
    QCOMPARE(form.notes->toPlainText(), QStringLiteral("first line a"));
    form.colour->lineEdit()->selectAll();
    // This has 11 characters and isn't in the list: an editable box stores what is typed, not only
    // its items.
    QTest::keyClicks(form.colour->lineEdit(), QStringLiteral("Ultramarine"));
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Name")), QVariant(QStringLiteral("ABCDEFGHIJ")));
    QCOMPARE(stored(1, QStringLiteral("Notes")), QVariant(QStringLiteral("first line a")));
    QCOMPARE(stored(1, QStringLiteral("Colour")), QVariant(QStringLiteral("Ultramarine")));
}

// Draws the line between changes to a list, which are not input, and changes to a value, which
// are.
void TestBinding::programChanges()
{
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();

    // Refilling a list is not input; loading again shows the value in it.
    form.colour->clear();
    form.colour->addItems({QStringLiteral("Black"), QStringLiteral("Green")});
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);
    QVERIFY(!group.hasPendingInput());
    // Filling the cleared box made its first item, "Black", current. The load takes "Green" from
    // the record and finds it at its new place.
    group.load();
    QCOMPARE(form.colour->currentText(), QStringLiteral("Green"));

    // The program setting an editor's value is input like the user's.
    form.day->setDate(QDate(2010, 5, 6));
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    QCOMPARE(m_cursor->value(QStringLiteral("Day")), QVariant(QDate(2010, 5, 6)));

    // A field the program sets shows at once.
    m_cursor->setValue(QStringLiteral("Name"), QStringLiteral("Set"));
    // The setDate() above already put the cursor into edit state, so both fields can be set
    // without a call to edit().
    m_cursor->setNull(QStringLiteral("Count"));
    QCOMPARE(form.name->text(), QStringLiteral("Set"));
    QCOMPARE(form.count->text().trimmed(), QString());
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Day")), QVariant(QDate(2010, 5, 6)));
    QCOMPARE(stored(1, QStringLiteral("Name")), QVariant(QStringLiteral("Set")));
    QVERIFY(!stored(1, QStringLiteral("Count")).isValid());
}

void TestBinding::cancelShowsStoredValues()
{
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();
    form.name->selectAll();
    QTest::keyClicks(form.name, QStringLiteral("Gone"));
    QTest::keyClick(form.active, Qt::Key_Space);
    // Both changes had already reached the record. The cancel has to drop them there and also load
    // the editors again.
    m_cursor->cancel();
    QCOMPARE(form.name->text(), QStringLiteral("Ann"));
    QVERIFY(form.active->isChecked());
    QCOMPARE(stored(1, QStringLiteral("Name")), QVariant(QStringLiteral("Ann")));
}

void TestBinding::invalidInputRefusedAtPost()
{
    // A plain line edit is used because a spin box wouldn't accept the letter, and the bad text
    // would never reach the binding.
    QLineEdit count;
    BindingGroup group(*m_cursor);
    group.bind(&count, QStringLiteral("Count"));
    QCOMPARE(count.text(), QStringLiteral("90"));
    count.selectAll();
    QTest::keyClicks(&count, QStringLiteral("12x"));
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    // The cursor is in edit state, yet "12x" can't become a number, so the input stays pending in
    // the group until the post.
    QVERIFY(group.hasPendingInput());
    try {
        m_cursor->post();
        // Reached only if post() returns without throwing.
        QFAIL("a number field took text");
    } catch (const EngineError &error) {
        QCOMPARE(error.errorCode(), ErrorCode::InvalidValue);
    }
    // A refused post loses nothing: the cursor stays in edit state and the table keeps 90, so the
    // user can go on correcting.
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    QCOMPARE(stored(1, QStringLiteral("Count")), QVariant(90));
    // Mended input is taken.
    QTest::keyClick(&count, Qt::Key_Backspace);
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Count")), QVariant(12));
}

void TestBinding::firstInputIntoEmptyTableAppends()
{
    Query wipe(*m_db);
    wipe.setSql(QStringLiteral("DELETE FROM people"));
    wipe.execute();
    // The cursor was opened on two records and is not refreshed here; it has to notice the
    // deletion by itself.
    QVERIFY(m_cursor->isEmpty());
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();

    QTest::keyClicks(form.name, QStringLiteral("New"));
    // With no record to edit, the first key starts a new one, hence Insert and not Edit.
    QCOMPARE(m_cursor->state(), Cursor::State::Insert);
    // The first letter changes the state while typing goes on. Were the editors cleared by that
    // change, the "N" would be missing.
    QCOMPARE(form.name->text(), QStringLiteral("New"));
    m_cursor->post();
    QCOMPARE(m_cursor->recordCount(), 1);
    QCOMPARE(m_cursor->value(QStringLiteral("Name")), QVariant(QStringLiteral("New")));
}

// Passing through empty number, date and time editors writes nothing.
void TestBinding::emptyFieldsStayEmptyWhenTabbedThrough()
{
    Clock::setFixedNow(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    // Bob becomes current before the window is shown, so the editors are already empty when the
    // first one gets the focus.
    m_cursor->next();
    form.window.show();
    // Focus is only given in an active window; being exposed, as in userInputWritesBack(), is not
    // enough here.
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    // Each editor gets the focus and loses it again (a date edit's own Tab
    // goes from section to section).
    for (QWidget *editor : {static_cast<QWidget *>(form.count), static_cast<QWidget *>(form.amount),
                            static_cast<QWidget *>(form.day), static_cast<QWidget *>(form.at),
                            static_cast<QWidget *>(form.name)}) {
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
    }
    // Any editor that had written a default number, today's date or a time on losing the focus
    // would have started an edit. Name comes last in the loop so that the time edit loses the
    // focus too.
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);
    QCOMPARE(form.day->text().trimmed(), QString());
    QCOMPARE(form.at->text().trimmed(), QString());
    // Moving on posts nothing but what was typed.
    form.name->selectAll();
    QTest::keyClicks(form.name, QStringLiteral("Bobby"));
    // There is no post() here: leaving the record writes the typed name, as the check on record 2
    // below shows.
    m_cursor->first();
    for (const QString &field : {QStringLiteral("Count"), QStringLiteral("Amount"), QStringLiteral("Day"),
                                 QStringLiteral("At")})
        QVERIFY2(!stored(2, field).isValid(), qPrintable(field));
    QCOMPARE(stored(2, QStringLiteral("Name")), QVariant(QStringLiteral("Bobby")));
    Clock::setFixedNow(std::nullopt);
}

void TestBinding::emptyDateIsSetByTypingAndClearedAgain()
{
    Clock::setFixedNow(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    Form form;
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));

    // Clearing the text of a date sets null.
    form.day->setFocus();
    form.day->selectAll();
    QTest::keyClick(form.day, Qt::Key_Delete);
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    QVERIFY(!m_cursor->value(QStringLiteral("Day")).isValid());
    m_cursor->post();
    QVERIFY(!stored(1, QStringLiteral("Day")).isValid());
    QCOMPARE(form.day->text().trimmed(), QString());

    // Typing into the empty date gives it the date typed (the edit moves on
    // from a section once it is full).
    QTest::keyClicks(form.day, QStringLiteral("03052023"));
    // The digits fill the sections in display order: 03 the month, 05 the day, 2023 the year.
    QCOMPARE(m_cursor->value(QStringLiteral("Day")), QVariant(QDate(2023, 3, 5)));
    // And an empty time the time typed (its first section is the hour).
    m_cursor->setNull(QStringLiteral("At"));
    QCOMPARE(form.at->text().trimmed(), QString());
    QTest::keyClicks(form.at, QStringLiteral("7:15"));
    // The AM/PM section is not typed, and the result is 7:15 in the morning.
    QCOMPARE(m_cursor->value(QStringLiteral("At")), QVariant(QTime(7, 15)));
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Day")), QVariant(QDate(2023, 3, 5)));
    QCOMPARE(stored(1, QStringLiteral("At")), QVariant(QTime(7, 15)));

    // Midnight is a time like any other.
    m_cursor->edit();
    m_cursor->setValue(QStringLiteral("At"), QTime(0, 0));
    // Zero hours must not be taken for an empty time. In the 12-hour format midnight shows as
    // 12:00 AM, whereas a null shows no text.
    QCOMPARE(form.at->text(), QStringLiteral("12:00 AM"));
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("At")), QVariant(QTime(0, 0)));
    Clock::setFixedNow(std::nullopt);
}

// Spin boxes take range and decimals from the field, not from the form.
void TestBinding::numbersShowAsStored()
{
    Query update(*m_db);
    update.setSql(QStringLiteral("UPDATE people SET Count = 2500, Amount = 42.5, Ratio = 12.345 WHERE Key = 1"));
    update.execute();
    // The update went past the cursor, so the record is read again before the editors are bound.
    m_cursor->refresh();
    Form form;
    QDoubleSpinBox ratio;
    // One decimal would turn 12.345 into 12.3. It is set before the binding, so the checks below
    // show that the field's precision wins.
    ratio.setDecimals(1);
    BindingGroup group(*m_cursor);
    form.bindAll(group);
    group.bind(&ratio, QStringLiteral("Ratio"));
    // The form set a maximum of 1439, to which a spin box would have cut 2500.
    QCOMPARE(form.count->value(), 2500);
    QCOMPARE(form.amount->text(), QStringLiteral("42.50"));
    QCOMPARE(ratio.value(), 12.345);
    QCOMPARE(ratio.text(), QStringLiteral("12.345"));

    QTest::keyClick(form.count, Qt::Key_Up);
    QTest::keyClick(&ratio, Qt::Key_Up);
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Count")), QVariant(2501));
    // The step of one keeps the decimals: 12.345 becomes 13.345.
    QCOMPARE(stored(1, QStringLiteral("Ratio")), QVariant(13.345));
    // Amount was displayed as 42.50 but not touched, and the post leaves its value alone.
    QCOMPARE(stored(1, QStringLiteral("Amount")), QVariant(42.5));

    // A whole number of any size, and below zero, is taken as typed.
    m_cursor->edit();
    form.count->selectAll();
    // Selecting first makes the typed text replace 2501. The form's minimum was 0, so the minus
    // sign is accepted only because the binding changed the range.
    QTest::keyClicks(form.count, QStringLiteral("-40000"));
    m_cursor->post();
    QCOMPARE(stored(1, QStringLiteral("Count")), QVariant(-40000));
}

// Since the tests use widgets, the macro creates a QApplication before running them. The include
// after it brings in the meta-object code for the class, which is needed because Q_OBJECT stands
// in a source file and not in a header.
QTEST_MAIN(TestBinding)
#include "tst_binding.moc"
