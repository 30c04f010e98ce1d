/*
 * Builds a real appointments table in a scratch database and keeps one cursor open on it, so a
 * test can write appointments and read back what is stored. The static table definition creates
 * the table, and the static mappings name the same columns for the scheduler, so a renamed column
 * has to change in both. add() and stored() work through the public cursor, which tests also hand
 * to the calendar; both move it, and a caller that needs a certain record must locate it again.
 */
#pragma once

// A real database file with a table of appointments, for the calendar tests.

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/scheduler/calendar_event.h"
#include "tests/shared/scratch_database.h"

#include <memory>

class EventTable
{
    // The constructor opens the cursor from this member, so it must stay declared before cursor:
    // members are built in declaration order.
    zul::test::ScratchDatabase m_scratch{{tableDef()}, QStringLiteral("calendar")};

public:
    EventTable()
        : cursor(m_scratch.openCursor(QStringLiteral("appointments")))
    {
    }

    static dbengine::TableDef tableDef()
    {
        using dbengine::FieldDef;
        using dbengine::FieldType;
        return {QStringLiteral("appointments"),
                {FieldDef{QStringLiteral("Id"), FieldType::AutoInc, 0, true},
                 FieldDef{QStringLiteral("Title"), FieldType::Text, 60, false},
                 FieldDef{QStringLiteral("Starts"), FieldType::DateTime, 0, false},
                 FieldDef{QStringLiteral("Ends"), FieldType::DateTime, 0, false},
                 FieldDef{QStringLiteral("Place"), FieldType::Text, 40, false},
                 FieldDef{QStringLiteral("Minutes"), FieldType::Integer, 0, false},
                 FieldDef{QStringLiteral("Day"), FieldType::Date, 0, false}},
                {dbengine::IndexDef{QString(), {QStringLiteral("Id")}, true, true, false, false},
                 dbengine::IndexDef{QStringLiteral("ByDay"), {QStringLiteral("Day"), QStringLiteral("Starts")}}}};
    }

    static scheduler::EventFieldMapping mapping()
    {
        scheduler::EventFieldMapping fields;
        fields.identifier = QStringLiteral("Id");
        fields.caption = QStringLiteral("Title");
        fields.start = QStringLiteral("Starts");
        fields.finish = QStringLiteral("Ends");
        fields.location = QStringLiteral("Place");
        return fields;
    }

    // The same, read by the day each event starts on; events last less than a day.
    static scheduler::EventFieldMapping dayMapping()
    {
        scheduler::EventFieldMapping byDay = mapping();
        byDay.day = QStringLiteral("Day");
        return byDay;
    }

    // Day is taken from the start alone, so an event from Saturday 23:00 to Sunday 1:00 is filed
    // under Saturday. Id is not set here: it is an AutoInc field, read back once post() has stored
    // the record.
    QVariant add(const QString &title, const QDateTime &start, const QDateTime &finish,
                 const QString &place = QString())
    {
        cursor->append();
        cursor->setValue(QStringLiteral("Title"), title);
        cursor->setValue(QStringLiteral("Starts"), start);
        cursor->setValue(QStringLiteral("Ends"), finish);
        cursor->setValue(QStringLiteral("Place"), place);
        cursor->setValue(QStringLiteral("Day"), start.date());
        cursor->post();
        return cursor->value(QStringLiteral("Id"));
    }

    // The stored start and finish of a record.
    scheduler::TimeSpan stored(const QVariant &id)
    {
        // An unknown id gives a default span, which a comparison with real times will not match.
        if (!cursor->locate(QStringLiteral("Id"), id))
            return {};
        return {cursor->value(QStringLiteral("Starts")).toDateTime(), cursor->value(QStringLiteral("Ends")).toDateTime()};
    }

    dbengine::Database &database() { return m_scratch.db(); }

    // Declared after the database so that it is closed first.
    std::unique_ptr<dbengine::Cursor> cursor;
};
