/*
 * Builds the small table that grid tests work on, and the columns that show it. The constructor
 * first fixes the language settings, then adds six rows through the fixture's cursor and goes back
 * to the first. The rows mix upper and lower case, dates at the turn of a year and empty values,
 * so that sorting, grouping and formatting have edge cases to meet.
 */
#include "grid_fixture.h"

#include "foundation/display_formats.h"

#include <QLocale>

using dbengine::FieldDef;
using dbengine::FieldType;
using dbengine::IndexDef;

GridFixture::GridFixture()
{
    // Set before anything is formatted, so that dates and numbers look the same whatever the
    // settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    addRow(QStringLiteral("alpha park"), QStringLiteral("Soccer"), QDate(2025, 12, 31), 10.0, true, 2025, 5);
    addRow(QStringLiteral("Bravo Field"), QStringLiteral("Soccer"), QDate(2026, 1, 1), 20.0, false, 2026, 12);
    // 1500 is the one value here large enough to need a thousands separator.
    addRow(QStringLiteral("charlie gym"), QStringLiteral("Hockey"), QDate(2026, 6, 15), 30.5, false, 2026, 1500);
    addRow(QStringLiteral("Delta Arena"), QStringLiteral("Hockey"), QDate(2026, 12, 31), 40.0, true, 2026, 0);
    // Sport, amount, paid and miles are left empty here, while the next row has an empty name.
    addRow(QStringLiteral("Echo Court"), {}, QDate(2027, 1, 1), {}, {}, 2027, {});
    addRow(QString(), QStringLiteral("Soccer"), QDate(2026, 3, 3), 5.25, true, 2026, 7);
    // Adding rows leaves the cursor on the last one, so it is moved back for the tests.
    cursor->first();
}

GridFixture::~GridFixture()
{
    // Destroys the cursor before any other member, so that it does not outlive what it reads from.
    cursor.reset();
}

dbengine::TableDef GridFixture::tableDef()
{
    return {QStringLiteral("zul_items"),
            {FieldDef{QStringLiteral("Key"), FieldType::AutoInc, 0, false},
             FieldDef{QStringLiteral("Name"), FieldType::Text, 30, false},
             FieldDef{QStringLiteral("Sport"), FieldType::Text, 20, false},
             FieldDef{QStringLiteral("ItemDate"), FieldType::Date, 0, false},
             FieldDef{QStringLiteral("Amount"), FieldType::Currency, 0, false},
             FieldDef{QStringLiteral("Paid"), FieldType::Boolean, 0, false},
             FieldDef{QStringLiteral("Year"), FieldType::Integer, 0, false},
             FieldDef{QStringLiteral("Miles"), FieldType::Integer, 0, false}},
            {IndexDef{QString(), {QStringLiteral("Key")}, true, true, false, false}}};
}

QList<zul::grid::GridColumn> GridFixture::columns()
{
    using zul::grid::ColumnFormat;
    // The heading and the field name can differ, as with Date and ItemDate. The key has no column,
    // and only Miles asks for thousands separators.
    return {{QStringLiteral("Name"), QStringLiteral("Name"), ColumnFormat::Automatic, 120, true},
            {QStringLiteral("Sport"), QStringLiteral("Sport"), ColumnFormat::Automatic, 80, true},
            {QStringLiteral("Date"), QStringLiteral("ItemDate"), ColumnFormat::Automatic, 90, true},
            {QStringLiteral("Amount"), QStringLiteral("Amount"), ColumnFormat::Automatic, 80, true},
            {QStringLiteral("Paid"), QStringLiteral("Paid"), ColumnFormat::Automatic, 50, true},
            {QStringLiteral("Year"), QStringLiteral("Year"), ColumnFormat::Automatic, 50, true},
            {QStringLiteral("Miles"), QStringLiteral("Miles"), ColumnFormat::Thousands, 60, true}};
}

// Adds one row and returns its key. The values passed as QVariant can be left empty; the year is a
// plain number and cannot.
int GridFixture::addRow(const QString &name, const QVariant &sport, const QDate &date, const QVariant &amount,
                        const QVariant &paid, int year, const QVariant &miles)
{
    cursor->append();
    cursor->setValue(QStringLiteral("Name"), name);
    cursor->setValue(QStringLiteral("Sport"), sport);
    cursor->setValue(QStringLiteral("ItemDate"), date);
    cursor->setValue(QStringLiteral("Amount"), amount);
    cursor->setValue(QStringLiteral("Paid"), paid);
    cursor->setValue(QStringLiteral("Year"), year);
    cursor->setValue(QStringLiteral("Miles"), miles);
    cursor->post();
    return cursor->value(QStringLiteral("Key")).toInt();
}
