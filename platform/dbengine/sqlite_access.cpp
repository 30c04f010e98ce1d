/*
 * Wraps SQLite for the engine: it opens the file, prepares and runs statements, and converts
 * between QVariant and the stored forms. Connection owns the handle and turns result codes into
 * EngineError; Statement owns one prepared statement and reports through its connection. While
 * SQLite prepares a statement, the authorizer collects the tables it writes; step() or execute()
 * then adds them to the connection's changed tables, which takeChangedTables() hands over.
 * ToFieldValue converts a value to a field's type for writing, and Statement::value() reads a
 * column back by such a type.
 */
#include "platform/dbengine/sqlite_access.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace dbengine {

namespace {

int foldAscii(unsigned char c)
{
    // Only A to Z are folded, whatever the C locale, which tolower() would follow.
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// ASCII compares byte by byte; from the first byte outside ASCII on, the rest
// of both texts compares by Unicode case folding.
int compareCaseInsensitive(void *, int length1, const void *text1, int length2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    const int common = std::min(length1, length2);
    int i = 0;
    for (; i < common; ++i) {
        if (a[i] >= 0x80 || b[i] >= 0x80)
            break;
        const int ca = foldAscii(a[i]);
        const int cb = foldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text is the start of the other, or both are alike; the shorter sorts first, so "ab"
    // comes before "ABC".
    if (i == common)
        return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
    // Both texts are ASCII and alike up to i, so i stands at the start of a character in each and
    // decoding from there splits none. SQLite stores an index in the order of its collation, so
    // changing a result here means rebuilding the indexes that use it.
    const QString restA = QString::fromUtf8(reinterpret_cast<const char *>(a + i), length1 - i);
    const QString restB = QString::fromUtf8(reinterpret_cast<const char *>(b + i), length2 - i);
    const int result = restA.compare(restB, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QString utf8(const unsigned char *text, int bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text), bytes);
}

// Reads exactly count decimal digits: "2026" goes through 2, 20, 202 to 2026. Anything but a digit
// gives -1, which is no valid month, day or part of a time, so a QDate or QTime built with it
// there is invalid.
int digits(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// The stored forms are fixed: "yyyy-MM-dd", "HH:mm:ss.zzz" and
// "yyyy-MM-dd HH:mm:ss.zzz". Other texts go through Qt's ISO reader.
QDate parseDate(const char *p, int bytes)
{
    if (bytes == 10 && p[4] == '-' && p[7] == '-')
        return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    return QDate::fromString(QString::fromLatin1(p, bytes), Qt::ISODate);
}

QTime parseTime(const char *p, int bytes)
{
    if (bytes == 12 && p[2] == ':' && p[5] == ':' && p[8] == '.')
        return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2), digits(p + 9, 3));
    return QTime::fromString(QString::fromLatin1(p, bytes), Qt::ISODateWithMs);
}

QDateTime parseDateTime(const char *p, int bytes)
{
    // The date fills bytes 0 to 9, the separator is byte 10 and the time starts at byte 11: 10 + 1
    // + 12 = 23.
    if (bytes == 23 && (p[10] == ' ' || p[10] == 'T'))
        return QDateTime(parseDate(p, 10), parseTime(p + 11, 12));
    QString text = QString::fromLatin1(p, bytes);
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// The stored forms, written digit by digit: they are written for every date
// and time posted.
void putDigits(char *out, int value, int count)
{
    // Fills from the last place backwards, so short numbers get leading zeros: 7 in two places
    // becomes "07". Digits beyond count are lost, and a negative value would not give digits, so
    // callers check the range first.
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// The stored forms of dates and times, written at `out`; each returns the
// end of what it wrote.
constexpr qsizetype DateLength = 10;      // 2026-12-14
constexpr qsizetype TimeLength = 12;      // 19:30:00.000
constexpr qsizetype DateTimeLength = 23;  // both, a space between

// Needs room for DateLength bytes and writes no terminating zero. With a fixed width and the
// largest unit first, comparing the stored texts in SQL orders them by date.
char *putDate(char *out, QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    putDigits(out, year, 4);
    out[4] = '-';
    putDigits(out + 5, month, 2);
    out[7] = '-';
    putDigits(out + 8, day, 2);
    return out + DateLength;
}

char *putTime(char *out, QTime time)
{
    putDigits(out, time.hour(), 2);
    out[2] = ':';
    putDigits(out + 3, time.minute(), 2);
    out[5] = ':';
    putDigits(out + 6, time.second(), 2);
    out[8] = '.';
    putDigits(out + 9, time.msec(), 3);
    return out + TimeLength;
}

char *putDateTime(char *out, QDate date, QTime time)
{
    // putDate returns out + 10, where the space goes; the time then starts at byte 11, as
    // parseDateTime expects.
    char *end = putDate(out, date);
    *end++ = ' ';
    return putTime(end, time);
}

// The whole number held by a variant of an integer type, read directly for
// the types that the engine itself hands out.
qint64 integerOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    default:
        return value.toLongLong();
    }
}

// The years that the stored form holds, four digits (by day number, which
// costs no calendar arithmetic).
bool storable(QDate date)
{
    // A year beyond these would not survive putDigits with four places: 10000 would be written as
    // "0000".
    static const qint64 first = QDate(1, 1, 1).toJulianDay();
    static const qint64 last = QDate(9999, 12, 31).toJulianDay();
    return date.isValid() && date.toJulianDay() >= first && date.toJulianDay() <= last;
}

// Date-times are stored as local wall-clock time.
QDateTime localTime(const QDateTime &dateTime)
{
    return dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
}

// Builds the error for the caller to throw; the message names the field and shows the rejected
// value as text.
EngineError invalidValue(const QVariant &value, const FieldDef &field)
{
    return EngineError(ErrorCode::InvalidValue,
                       QStringLiteral("\"%1\" is not a valid %2 value for field %3")
                           .arg(value.toString(), FieldTypeName(field.type), field.name));
}

} // namespace

QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    // A quote inside the name is doubled, so that it does not end the identifier: a"b becomes
    // "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The state behind a Connection. db is null while nothing is open; changed holds the tables
// written since they were last taken; preparing is filled by the authorizer during a prepare.
// SQLite keeps the address of preparing, so this struct has to stay in one place while the handle
// is open.
struct Connection::Private
{
    sqlite3 *db = nullptr;
    QString filePath;
    QSet<QString> changed;
    quint64 changesTaken = 0;  // counts the calls of takeChangedTables
    QSet<QString> preparing;
};

namespace {

// Notes the tables that a statement writes while it is being prepared.
int authorize(void *data, int action, const char *table, const char *, const char *, const char *)
{
    // SQLite calls this for each write it compiles, those in triggers included, so tables written
    // by a trigger are noted too. Its own tables, such as sqlite_master during a CREATE TABLE, are
    // left out. Returning SQLITE_OK lets every action through.
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && table
        && std::strncmp(table, "sqlite_", 7) != 0) {
        static_cast<QSet<QString> *>(data)->insert(QString::fromUtf8(table));
    }
    return SQLITE_OK;
}

} // namespace

Connection::Connection()
    : d(std::make_unique<Private>())
{
}

Connection::~Connection()
{
    close();
}

namespace {

// With TZ unset, glibc reads the zone file again at every local-time
// conversion, a file system call for each date-time read. Naming the same
// file that it would use makes it read that file once.
void settleLocalTimeZone()
{
#ifdef Q_OS_LINUX
    // The initializer of the static runs once per process, at the first open(). The variable it
    // sets holds for the whole process.
    static const bool settled = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(settled);
#endif
}

} // namespace

// Opens or creates the file for reading and writing, closing the present one first. If anything
// raises, the connection ends closed. SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the
// handle, so only one thread may use the connection at a time.
void Connection::open(const QString &filePath)
{
    settleLocalTimeZone();
    close();
    d->filePath = filePath;
    const int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &d->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The error is built before close(), because its text comes from the handle. SQLite
        // usually gives a handle even when opening fails, and that one has to be closed as well.
        const EngineError failure = error(rc, QStringLiteral("Opening the database"));
        close();
        throw failure;
    }
    // Without extended codes every broken constraint would come back as plain SQLITE_CONSTRAINT,
    // and error() could not tell a key violation from a missing value.
    sqlite3_extended_result_codes(d->db, 1);
    // A lock held by another connection is waited for up to 2000 ms before SQLite reports it as
    // busy.
    sqlite3_busy_timeout(d->db, 2000);
    // SQLite does not store the collation's code in the file, so each connection registers it
    // before it runs a statement that needs it.
    sqlite3_create_collation(d->db, CaseInsensitiveCollation, SQLITE_UTF8, nullptr,
                             compareCaseInsensitive);
    sqlite3_set_authorizer(d->db, authorize, &d->preparing);
    try {
        // Reading the schema proves that the file is a database.
        Statement check(*this, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        check.step();
        // SQLite opens a file that it may not write for reading only, and a
        // folder where it may not write its journal fails the first write:
        // both are told now rather than when a record is posted.
        const QFileInfo file(filePath);
        if (sqlite3_db_readonly(d->db, "main") == 1 || !QFileInfo(file.absolutePath()).isWritable())
            throw EngineError(ErrorCode::ReadOnly,
                              QStringLiteral("Opening the database: the database file %1 cannot be written")
                                  .arg(QDir::toNativeSeparators(filePath)),
                              SQLITE_READONLY);
    } catch (...) {
        // The check statement has left its scope and is finalized by now, so the handle can close
        // at once.
        close();
        throw;
    }
}

// Opens an existing file for reading; a missing one is an error, as SQLITE_OPEN_CREATE is not
// given. Unlike open(), this reads no schema, so a file that is not a database shows only at the
// first statement. No busy timeout is set either, so a lock is reported at once.
void Connection::openReadOnly(const QString &filePath)
{
    close();
    d->filePath = filePath;
    const int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &d->db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const EngineError failure = error(rc, QStringLiteral("Opening the database"));
        close();
        throw failure;
    }
    sqlite3_extended_result_codes(d->db, 1);
    sqlite3_create_collation(d->db, CaseInsensitiveCollation, SQLITE_UTF8, nullptr,
                             compareCaseInsensitive);
    sqlite3_set_authorizer(d->db, authorize, &d->preparing);
}

void Connection::close()
{
    // With statements still unfinalized, sqlite3_close_v2 puts off the real closing until the last
    // of them is finalized, so a Statement destroyed after this still finalizes properly.
    if (d->db) {
        sqlite3_close_v2(d->db);
        d->db = nullptr;
    }
    // The marks are dropped without being handed over. The count goes up as in
    // takeChangedTables(), so a statement does not take its earlier marks as still standing.
    // filePath is kept.
    d->changed.clear();
    ++d->changesTaken;
}

bool Connection::isOpen() const
{
    return d->db != nullptr;
}

// Null while closed. The connection keeps ownership, so the caller must not close the handle.
sqlite3 *Connection::handle() const
{
    return d->db;
}

QString Connection::filePath() const
{
    return d->filePath;
}

void Connection::execute(const QString &sql)
{
    if (!d->db)
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database is not open"));
    char *message = nullptr;
    const int rc = sqlite3_exec(d->db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    // sqlite3_exec runs every statement in the text, and some may have written before a later one
    // failed. Their tables are therefore marked before the result is looked at.
    markChanged(takePreparedWrites());
    if (rc != SQLITE_OK)
        throw error(rc, QStringLiteral("Running \"%1\"").arg(sql));
}

// Builds the error for a result code without throwing it. The engine's message is that of the
// latest call on the handle, so this has to run before any other SQLite call there.
EngineError Connection::error(int resultCode, const QString &context) const
{
    const QString engineMessage = d->db ? QString::fromUtf8(sqlite3_errmsg(d->db))
                                        : QString::fromUtf8(sqlite3_errstr(resultCode));
    const QString file = QFileInfo(d->filePath).fileName().isEmpty()
                             ? d->filePath
                             : QDir::toNativeSeparators(d->filePath);
    // The full code is compared first, because the mask below loses the detail:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, plain SQLITE_CONSTRAINT.
    switch (resultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return EngineError(ErrorCode::KeyViolation,
                           QStringLiteral("%1: key violation, a record with the same key values "
                                          "already exists (%2)")
                               .arg(context, engineMessage),
                           resultCode);
    case SQLITE_CONSTRAINT_NOTNULL:
        return EngineError(ErrorCode::RequiredField,
                           QStringLiteral("%1: a required field has no value (%2)").arg(context, engineMessage),
                           resultCode);
    default:
        break;
    }
    // The low byte is the primary code, so all variants of an error, such as the many kinds of
    // SQLITE_IOERR, meet in one case.
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
        return EngineError(ErrorCode::CannotOpen,
                           QStringLiteral("%1: unable to open the database file %2 (%3)")
                               .arg(context, file, engineMessage),
                           resultCode);
    case SQLITE_NOTADB:
        return EngineError(ErrorCode::NotADatabase,
                           QStringLiteral("%1: the file %2 is not a database").arg(context, file),
                           resultCode);
    case SQLITE_CORRUPT:
        return EngineError(ErrorCode::Corrupt,
                           QStringLiteral("%1: the database file %2 is damaged (%3)")
                               .arg(context, file, engineMessage),
                           resultCode);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return EngineError(ErrorCode::ReadOnly,
                           QStringLiteral("%1: the database file %2 cannot be written (%3)")
                               .arg(context, file, engineMessage),
                           resultCode);
    case SQLITE_FULL:
        return EngineError(ErrorCode::DiskFull,
                           QStringLiteral("%1: the disk holding the database file %2 is full")
                               .arg(context, file),
                           resultCode);
    case SQLITE_IOERR:
        return EngineError(ErrorCode::IoError,
                           QStringLiteral("%1: error reading or writing the database file %2 (%3)")
                               .arg(context, file, engineMessage),
                           resultCode);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError(ErrorCode::Busy,
                           QStringLiteral("%1: the database file %2 is in use (%3)")
                               .arg(context, file, engineMessage),
                           resultCode);
    case SQLITE_CONSTRAINT:
        return EngineError(ErrorCode::Constraint, QStringLiteral("%1: %2").arg(context, engineMessage),
                           resultCode);
    default:
        return EngineError(ErrorCode::SqlError, QStringLiteral("%1: %2").arg(context, engineMessage),
                           resultCode);
    }
}

QSet<QString> Connection::takeChangedTables()
{
    // The new count tells each Statement that its marks are gone, so that its next run marks its
    // tables again.
    ++d->changesTaken;
    return std::exchange(d->changed, {});
}

const QSet<QString> &Connection::changedTables() const
{
    return d->changed;
}

void Connection::markChanged(const QSet<QString> &tables)
{
    // Mostly there are no marks yet: sharing the set allocates nothing.
    if (d->changed.isEmpty())
        d->changed = tables;
    else if (!d->changed.contains(tables))
        d->changed.unite(tables);
}

quint64 Connection::changesTaken() const
{
    return d->changesTaken;
}

// Hands over the tables noted by the authorizer and empties the set, so each prepare starts from
// nothing.
QSet<QString> Connection::takePreparedWrites()
{
    return std::exchange(d->preparing, {});
}

// Compiles the first statement in sql. The statement keeps a pointer to the connection and uses it
// for marks and errors, so the connection must stay in place while statements are run.
Statement::Statement(Connection &connection, const QString &sql, Use use)
    : m_connection(&connection)
    , m_stmt(nullptr)
{
    if (!connection.isOpen())
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database is not open"));
    const QByteArray text = sql.toUtf8();
    // Drops names left by something else: SQLite may compile a statement again inside sqlite3_step
    // after a schema change, which calls the authorizer too.
    connection.takePreparedWrites();
    const char *tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused for long.
    const unsigned int flags = use == Use::Kept ? SQLITE_PREPARE_PERSISTENT : 0;
    const int rc = sqlite3_prepare_v3(connection.handle(), text.constData(), int(text.size()), flags, &m_stmt, &tail);
    m_writes = connection.takePreparedWrites();
    // tail points into text, behind the first statement; what is left is copied before text goes
    // away.
    if (tail && *tail)
        m_rest = QString::fromUtf8(tail);
    if (rc != SQLITE_OK) {
        const EngineError failure = connection.error(rc, QStringLiteral("Preparing \"%1\"").arg(sql));
        sqlite3_finalize(m_stmt);
        throw failure;
    }
    // SQLite reports success but gives no statement for a text with only blanks or comments.
    if (!m_stmt)
        throw EngineError(ErrorCode::SqlError, QStringLiteral("The statement \"%1\" is empty").arg(sql));
    // The count is the highest parameter number, not how many there are: a statement with just ?2
    // and ?3 gets three slots, so a number can serve directly as index.
    m_bytes.resize(sqlite3_bind_parameter_count(m_stmt));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

// The source is left with a null statement, which its destructor may finalize without effect.
// Bound values point into the byte arrays of m_bytes, so these move along with the statement.
Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_writes(std::move(other.m_writes))
    , m_markedUntil(other.m_markedUntil)
    , m_bytes(std::move(other.m_bytes))
    , m_rest(std::move(other.m_rest))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The old statement goes first, while the buffers that its bindings point to still exist.
        sqlite3_finalize(m_stmt);
        m_connection = other.m_connection;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_writes = std::move(other.m_writes);
        m_markedUntil = other.m_markedUntil;
        m_bytes = std::move(other.m_bytes);
        m_rest = std::move(other.m_rest);
    }
    return *this;
}

QString Statement::sql() const
{
    return QString::fromUtf8(sqlite3_sql(m_stmt));
}

// Gives the highest parameter number, which exceeds the number of parameters when numbers are
// skipped.
int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

// The name includes its prefix, as in ":id"; a plain ? has no name and gives a null string.
QString Statement::parameterName(int index) const
{
    return QString::fromUtf8(sqlite3_bind_parameter_name(m_stmt, index));
}

// Binds by the type that the variant holds, with parameters counted from 1. Text and blobs are
// bound as SQLITE_STATIC: SQLite keeps only the pointer, so the bytes must stay in the slot until
// the parameter is bound again or the statement ends. A statement that has been stepped needs
// reset() before this.
void Statement::bind(int index, const QVariant &value)
{
    if (index < 1 || index > m_bytes.size())
        throw EngineError(ErrorCode::ParameterMissing,
                          QStringLiteral("The statement \"%1\" has no parameter %2").arg(sql()).arg(index));
    const qsizetype slot = index - 1;
    // Text is written into the slot's own buffer, which keeps its room from
    // one row to the next: no allocation per value bound.
    const auto bindInSlot = [&](qsizetype size, const auto &write) {
        QByteArray &bytes = m_bytes[slot];
        // size is an upper bound. write returns the end of what it wrote, and the second resize
        // cuts the rest: a text of one "é" gets the room of the worst case but ends with 2 bytes.
        bytes.resize(size);
        bytes.resize(write(bytes.data()) - bytes.constData());
        return sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    };
    int rc = SQLITE_OK;
    // An invalid variant stands for "no value" and becomes NULL.
    if (!value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, index, integerOf(value));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QDate:
            if (!storable(value.toDate()))
                throw unstorable(value, index);
            rc = bindInSlot(DateLength, [date = value.toDate()](char *out) { return putDate(out, date); });
            break;
        case QMetaType::QTime:
            if (!value.toTime().isValid())
                throw unstorable(value, index);
            rc = bindInSlot(TimeLength, [time = value.toTime()](char *out) { return putTime(out, time); });
            break;
        case QMetaType::QDateTime: {
            // Range and validity are checked after the conversion, since it can move the date:
            // 23:30 UTC on 9999-12-31 falls in the year 10000 one hour further east.
            const QDateTime local = localTime(value.toDateTime());
            const QDate date = local.date();
            const QTime time = local.time();
            if (!storable(date) || !time.isValid())
                throw unstorable(value, index);
            rc = bindInSlot(DateTimeLength, [&](char *out) { return putDateTime(out, date, time); });
            break;
        }
        case QMetaType::QByteArray:
            // The slot's copy keeps the bytes alive after the caller's variant is gone.
            m_bytes[slot] = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, m_bytes[slot].constData(), int(m_bytes[slot].size()),
                                   SQLITE_STATIC);
            break;
        case QMetaType::QString: {
            const QString text = value.toString();
            QStringEncoder encoder(QStringEncoder::Utf8);
            rc = bindInSlot(encoder.requiredSpace(text.size()),
                            [&](char *out) { return encoder.appendToBuffer(out, text); });
            break;
        }
        default:
            // Other types are stored as the text that QVariant makes of them.
            m_bytes[slot] = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, m_bytes[slot].constData(), int(m_bytes[slot].size()), SQLITE_STATIC);
            break;
        }
    }
    if (rc != SQLITE_OK)
        throw m_connection->error(rc, QStringLiteral("Binding parameter %1 of \"%2\"").arg(index).arg(sql()));
}

EngineError Statement::unstorable(const QVariant &value, int index) const
{
    return EngineError(ErrorCode::InvalidValue,
                       QStringLiteral("\"%1\" cannot be stored for parameter %2 of \"%3\": dates run from "
                                      "year 1 to 9999")
                           .arg(value.toString())
                           .arg(index)
                           .arg(sql()));
}

// The number is copied by SQLite and needs no slot. index must lie between 1 and parameterCount().
void Statement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

// Sets all parameters to NULL, which reset() does not do.
void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

// Runs to the next row and returns true, or to the end and returns false. A failure raises with
// context at the start of the message, or with the SQL when context is empty, and leaves the
// statement reset, so it can be bound and run again.
bool Statement::step(const QString &context)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // A statement run again and again marks its tables once until they are taken.
    if (!m_writes.isEmpty() && m_markedUntil != m_connection->changesTaken()) {
        // This is reached at the end or on failure, not for each row. In a run of 1000 inserts the
        // first one marks the tables and remembers the count, and the other 999 skip this until
        // takeChangedTables() raises the count.
        m_connection->markChanged(m_writes);
        m_markedUntil = m_connection->changesTaken();
    }
    if (rc == SQLITE_DONE)
        return false;
    // Built before the reset, while the handle still describes the failed step.
    const EngineError failure = m_connection->error(sqlite3_extended_errcode(m_connection->handle()),
                                                    context.isEmpty() ? QStringLiteral("Running \"%1\"").arg(sql())
                                                                      : context);
    sqlite3_reset(m_stmt);
    throw failure;
}

// Makes the statement ready for another run and ends a read still in progress, while the bindings
// stay. The result is not needed: it only repeats the error of the last step, which step() has
// raised already.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// A NULL reads as 0 here; isNull() tells the two apart.
qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

// Reads a column of the current row as a field of the given type. It is valid after step()
// returned true; the result is a copy and outlives the next step.
QVariant Statement::value(int column, FieldType type) const
{
    // One call for the column; its value is then read in parts.
    sqlite3_value *cell = sqlite3_column_value(m_stmt, column);
    if (sqlite3_value_type(cell) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // The text is fetched before its length, because fetching may convert the value and so
        // change the number of bytes.
        const unsigned char *text = sqlite3_value_text(cell);
        return utf8(text, sqlite3_value_bytes(cell));
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
        return sqlite3_value_int(cell);
    case FieldType::Boolean:
        return sqlite3_value_int(cell) != 0;
    case FieldType::Float:
    case FieldType::Currency:
        return sqlite3_value_double(cell);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // As above, the text comes first and then its length.
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(cell));
        const int bytes = sqlite3_value_bytes(cell);
        if (type == FieldType::Date)
            return parseDate(text, bytes);
        if (type == FieldType::Time)
            return parseTime(text, bytes);
        return parseDateTime(text, bytes);
    }
    }
    return QVariant();
}

// Reads a column whose field type the caller does not know. A plain table column is read by its
// declared type, so a BOOLEAN comes back as a bool; for anything else the type of the stored value
// decides.
QVariant Statement::value(int column) const
{
    // An expression such as count(*) has no declared type and gives null. isKey is passed as
    // false, so a column declared INTEGER finds no field type and is read by its stored value
    // below.
    if (const char *declared = sqlite3_column_decltype(m_stmt, column)) {
        const std::optional<FieldDef> field =
            FieldFromDeclaredType(QString(), QString::fromUtf8(declared), false, false);
        if (field)
            return value(column, field->type);
    }
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(m_stmt, column);
        // Numbers that fit come back as int, the type of Integer fields; 3000000000 is above
        // 2147483647 and stays a qint64.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        return number;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT:
        return utf8(sqlite3_column_text(m_stmt, column), sqlite3_column_bytes(m_stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    default:
        return QVariant();
    }
}

namespace {

// Gives the whole number in a value, or nothing when there is none. It does not round: 3.0 gives 3
// and 3.5 gives nothing.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Up to 2^53, about 9.007e15, a double holds every whole number exactly, so the conversion
        // below the limit loses nothing. NaN fails the first test, as it equals nothing, and
        // infinity fails the second.
        if (number != std::floor(number) || std::abs(number) > 9.0e15)
            return std::nullopt;
        return qint64(number);
    }
    default: {
        bool ok = false;
        // The whole text has to be a number: " 42 " gives 42, but "42a" and "4.0" give nothing.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    }
}

QString cutToSize(const QString &text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    // Size counts UTF-16 units, and a cut must not part a surrogate pair. In "ab" followed by an
    // emoji, four units long, a size of 3 would keep half of the emoji, so the cut moves back to
    // 2.
    qsizetype cut = size;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace

// Converts a value to what a field of this type stores, or raises InvalidValue. The first switch
// lets through values that need no change; the second converts the others. An invalid variant
// passes as "no value", whether or not the field is required: that is for CheckRequiredFields.
QVariant ToFieldValue(const QVariant &value, const FieldDef &field)
{
    if (!value.isValid())
        return QVariant();
    // A value of the field's own type passes as it is.
    switch (field.type) {
    case FieldType::Text:
        if (value.typeId() == QMetaType::QString && (field.size <= 0 || value.toString().size() <= field.size))
            return value;
        break;
    case FieldType::Memo:
        if (value.typeId() == QMetaType::QString)
            return value;
        break;
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (value.typeId() == QMetaType::Int)
            return value;
        break;
    case FieldType::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value;
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()))
            return value;
        break;
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate && storable(value.toDate()))
            return value;
        break;
    case FieldType::Time:
        if (value.typeId() == QMetaType::QTime && value.toTime().isValid())
            return value;
        break;
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().timeSpec() == Qt::LocalTime
            && storable(value.toDateTime().date()))
            return value;
        break;
    }
    const bool isText = field.type == FieldType::Text || field.type == FieldType::Memo;
    // Blank text means "no value" for a number, date or Boolean, so a required field then fails
    // the check for a value instead of the conversion. In text fields blanks are kept as text.
    if (!isText && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (field.type) {
    case FieldType::Text:
        return cutToSize(value.toString(), field.size);
    case FieldType::Memo:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const std::optional<qint64> number = wholeNumber(value);
        // Integer fields hold 32 bits: 2147483647 passes and 2147483648 raises instead of wrapping
        // round.
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            throw invalidValue(value, field);
        return int(*number);
    }
    case FieldType::Boolean: {
        // Text has to be one of four words, in any case and with blanks around it: "TRUE" and " 1
        // " are true, while "yes" and "2" raise. A number is judged by being zero or not, so the
        // number 2 is true.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
                return false;
            throw invalidValue(value, field);
        }
        const std::optional<qint64> number = wholeNumber(value);
        if (!number)
            throw invalidValue(value, field);
        return *number != 0;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                                    : value.toDouble(&ok);
        // Qt reads texts such as "nan" and "inf" as numbers, so a successful conversion is not
        // enough.
        if (!ok || !std::isfinite(number))
            throw invalidValue(value, field);
        return number;
    }
    case FieldType::Date: {
        // The date stays null for a variant of any other type, and storable() then rejects it. A
        // date-time gives its local date: 23:30 UTC on 2026-12-14 is 2026-12-15 one hour further
        // east.
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = localTime(value.toDateTime()).date();
        else if (value.typeId() == QMetaType::QString)
            date = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!storable(date))
            throw invalidValue(value, field);
        return date;
    }
    case FieldType::Time: {
        // As with dates, other types leave this null and raise below; a date-time gives its local
        // time of day.
        QTime time;
        if (value.typeId() == QMetaType::QTime)
            time = value.toTime();
        else if (value.typeId() == QMetaType::QDateTime)
            time = localTime(value.toDateTime()).time();
        else if (value.typeId() == QMetaType::QString)
            time = QTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (!time.isValid())
            throw invalidValue(value, field);
        return time;
    }
    case FieldType::DateTime: {
        // A date alone becomes the first moment of that day. Text may carry an offset or a Z and
        // then parses to another time zone, which the conversion to local time below settles.
        QDateTime dateTime;
        if (value.typeId() == QMetaType::QDateTime)
            dateTime = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dateTime = value.toDate().startOfDay();
        else if (value.typeId() == QMetaType::QString) {
            QString text = value.toString().trimmed();
            text.replace(QLatin1Char(' '), QLatin1Char('T'));
            dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
        }
        dateTime = localTime(dateTime);
        // Checked after the conversion, because only the local date is stored and the conversion
        // can move it over the edge of the range.
        if (!dateTime.isValid() || !storable(dateTime.date()))
            throw invalidValue(value, field);
        return dateTime;
    }
    }
    return QVariant();
}

// Gives the type written into CREATE TABLE, the only place in the schema where the field type is
// kept. FieldFromDeclaredType reads the same words back, so a new or changed word has to go into
// both, and existing files still hold the old one.
QString DeclaredType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::Integer: return QStringLiteral("INT32");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Float: return QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    // SQLite gives the date and time types numeric affinity, which turns only text that looks like
    // a number into one; the dashes and colons keep the stored forms as text.
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    // Only a primary key declared with exactly this word becomes an alias of the rowid, which
    // SQLite assigns by itself; INT32 would not do.
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Memo: return QStringLiteral("TEXT");
    }
    return QString();
}

// The reverse of DeclaredType: VARCHAR(30) gives a Text field of size 30 and INT32 an Integer.
// Case and outer blanks do not matter, and notNull becomes the field's required flag. A type that
// the engine does not write gives nullopt, which the caller has to handle.
std::optional<FieldDef> FieldFromDeclaredType(const QString &name, const QString &declaredType,
                                              bool notNull, bool isKey)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString declared = declaredType.trimmed().toUpper();
    FieldDef field{name, FieldType::Text, 0, notNull};
    if (const QRegularExpressionMatch match = varchar.match(declared); match.hasMatch()) {
        field.size = match.captured(1).toInt();
        return field;
    }
    static const QList<std::pair<QString, FieldType>> types = {
        {QStringLiteral("INT32"), FieldType::Integer},   {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("DOUBLE"), FieldType::Float},    {QStringLiteral("CURRENCY"), FieldType::Currency},
        {QStringLiteral("DATE"), FieldType::Date},       {QStringLiteral("TIME"), FieldType::Time},
        {QStringLiteral("DATETIME"), FieldType::DateTime}, {QStringLiteral("TEXT"), FieldType::Memo},
    };
    for (const auto &[text, type] : types) {
        if (declared == text) {
            field.type = type;
            return field;
        }
    }
    // INTEGER stands for an auto-increment field only on a key; on other columns it is no type of
    // the engine.
    if (declared == QLatin1String("INTEGER") && isKey) {
        field.type = FieldType::AutoInc;
        return field;
    }
    return std::nullopt;
}

} // namespace dbengine
