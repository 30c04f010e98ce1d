#pragma once

#include <QDateTime>
#include <QString>

#include <QVariant>

namespace dbengine {
class Cursor;
class RecordAppender;
}

namespace zul {

// The fields of a game that follow from the others, computed without any
// window: the game editor writes them on Save, and whatever else creates
// games (an import) writes them the same way.

// "Soccer Game", "U12 Soccer", "Soccer Referee" or "Soccer - U12 Referee",
// from the sport, the division and the position as they are shown.
QString GameDescription(const QString &sport, const QString &division, const QString &position);

// The start of a game: its date at its time of day (midnight when it has
// no time).
QDateTime GameStartTime(const QDate &date, const QTime &time);
// The end: the start advanced by the duration in whole minutes (rounded to
// the nearest), on the next day for a game that runs past midnight.
QDateTime GameEndTime(const QDate &date, const QTime &time, double durationMinutes);

// A game record being written, its fields by name: the games cursor's
// record in edit or insert state, or a new record of an appender.
class GameFields
{
public:
    virtual ~GameFields() = default;
    virtual QVariant value(const QString &field) const = 0;
    // Converts to the field's type; engine errors propagate.
    virtual void setValue(const QString &field, const QVariant &value) = 0;

    bool isNull(const QString &field) const { return !value(field).isValid(); }
    void setNull(const QString &field) { setValue(field, QVariant()); }
};

// The record the games cursor is editing or inserting.
class CursorGameFields : public GameFields
{
public:
    explicit CursorGameFields(dbengine::Cursor &games) : m_games(games) {}
    QVariant value(const QString &field) const override;
    void setValue(const QString &field, const QVariant &value) override;

private:
    dbengine::Cursor &m_games;
};

// The record an appender on the games cursor is about to post.
class AppendedGameFields : public GameFields
{
public:
    AppendedGameFields(const dbengine::Cursor &games, dbengine::RecordAppender &appender)
        : m_games(games), m_appender(appender) {}
    QVariant value(const QString &field) const override;
    void setValue(const QString &field, const QVariant &value) override;

private:
    const dbengine::Cursor &m_games;
    dbengine::RecordAppender &m_appender;
};

// Writes the derived fields into a game record:
// GameYear, StartTime, EndTime and Description; FeePaid and Contracted as
// true or false (never null), FeeAmount and the two scores 0 when empty,
// Position, OrgName and AssocName empty text when null; FeePaidDate and
// ContractDate emptied unless their box is ticked. Engine errors propagate.
void WriteDerivedGameFields(GameFields &game);
// The same for the record the games cursor is editing or inserting.
void WriteDerivedGameFields(dbengine::Cursor &game);

} // namespace zul
