#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zul::test {

// A scratch installation for one test: program, data and temporary folders
// in a temporary tree, US regional formats, a pinned clock, an open log and
// every message recorded (confirmations answered from a script).
class DbFixture
{
public:
    static const QDateTime &now();

    void setUp();
    void tearDown();

    QString programFolder() const;
    QString dataFolder() const;
    QString schemaFile() const;

    // Creates every table of the data model in the data folder's database "ZUL".
    void createDatabase() const;
    // Writes the schema file of the program folder from the data folder's database.
    void exportSchema() const;

    QStringList logLines() const;
    bool logged(const QString &line) const;

    QStringList messages;
    QList<bool> answers;  // answers to confirmations, in order; "No" when exhausted

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

} // namespace zul::test
