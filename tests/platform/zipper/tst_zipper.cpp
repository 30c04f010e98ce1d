/*
 * Checks ZipFiles on real files: what the archive contains, and what stays on disk after a cancel
 * or a failure. Before each row init builds the same data tree and an empty out folder, and
 * m_contents keeps the bytes to compare with. Tests that interfere midway queue an action with
 * whenProgressShows and then call ZipFiles, whose event handling runs it during compression.
 * Listing the out folder afterwards exposes any temporary file left behind.
 */
#include "platform/zipper/zipper.h"

#include "../../zip_reader.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString kCaption = QStringLiteral("Compressing test files");

// Returns null when no visible window carries the object name, which the tests also use to prove
// that the window is gone once ZipFiles returns.
QWidget *progressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"zipProgressWindow" && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Runs the action once the progress window shows (its first round of events).
void whenProgressShows(std::function<void(QWidget *window)> action)
{
    // Has to be queued before ZipFiles is called, because that call blocks. The timer fires once;
    // if no progress window is visible at that moment, the action is dropped without a retry.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        if (QWidget *window = progressWindow())
            action(window);
    });
}

// The fixed seed gives the same bytes on every run. Random bytes hardly shrink under deflate, so
// an archive of them stays about as large as its input, which the file size limit test relies on.
QByteArray randomBytes(qsizetype size)
{
    // Skipping the zero fill is fine because the loop writes every byte; bounded(256) yields 0 to
    // 255.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20070822);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(generator.bounded(256));
    return bytes;
}

} // namespace

class TestZipper : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void archivesFilesAndFolders_data();
    void archivesFilesAndFolders();
    void replacesAnOlderArchive();
    void cancelKeepsWhatWasThere_data();
    void cancelKeepsWhatWasThere();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void fileVanishingDuringCompression();
    void fullDiskKeepsOlderArchive();

private:
    QString path(const QString &relative) const;
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QStringList folderListing(const QString &relative) const;

    // Held by pointer so that init can swap in a new folder, which deletes the previous one with
    // all its contents.
    std::unique_ptr<QTemporaryDir> m_temp;
    // Keyed by path relative to the temporary folder, the same form the "sources" column uses.
    QMap<QString, QByteArray> m_contents;
};

// Absolute paths pass through unchanged, which lets a row aim at a target outside the temporary
// folder.
QString TestZipper::path(const QString &relative) const
{
    return relative.startsWith(u'/') ? relative : m_temp->filePath(relative);
}

// A failed check in here returns only from this helper: the test is marked as failed, but its
// caller carries on.
void TestZipper::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList TestZipper::folderListing(const QString &relative) const
{
    // Hidden and System make dot files and broken links show up too, so a leftover with such a
    // name cannot go unnoticed.
    return QDir(path(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                          QDir::Name);
}

void TestZipper::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // Covers a long compressible file (15 + 200000 bytes), a hidden one, barely compressible data,
    // an empty file and a name beyond ASCII.
    m_contents = {
        {QStringLiteral("data/zul.db"), QByteArray("SQLite format 3").append(QByteArray(200000, 'g'))},
        {QStringLiteral("data/notes.txt"), QByteArrayLiteral("line one\nline two\n")},
        {QStringLiteral("data/.hidden"), QByteArrayLiteral("kept out of sight")},
        {QStringLiteral("data/sub/c.bin"), randomBytes(5000)},
        {QStringLiteral("data/sub/deeper/d.txt"), QByteArray()},
        {QStringLiteral("data/Übersicht é.txt"), QByteArrayLiteral("beyond ASCII")},
    };
    for (auto it = m_contents.cbegin(); it != m_contents.cend(); ++it)
        writeFile(it.key(), it.value());
    // The empty folder has no file whose creation would bring it along, and out must exist because
    // ZipFiles fails when the target folder is missing.
    QVERIFY(QDir().mkpath(path(QStringLiteral("data/empty"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
}

void TestZipper::archivesFilesAndFolders_data()
{
    QTest::addColumn<QStringList>("listed");
    // Listed in sorted order, since the entries are read back as the keys of a QMap: "notes.txt"
    // comes before "zul.db" although the row names them the other way round.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("sources"); // where each file entry comes from

    QTest::newRow("files by their own names")
        << QStringList{"data/zul.db", "data/notes.txt"} << QStringList{"notes.txt", "zul.db"}
        << QStringList{"data/notes.txt", "data/zul.db"};
    QTest::newRow("a folder with everything below it")
        << QStringList{"data/sub"} << QStringList{"sub/", "sub/c.bin", "sub/deeper/", "sub/deeper/d.txt"}
        << QStringList{"", "data/sub/c.bin", "", "data/sub/deeper/d.txt"};
    QTest::newRow("a folder given with a trailing separator")
        << QStringList{"data/sub/"} << QStringList{"sub/", "sub/c.bin", "sub/deeper/", "sub/deeper/d.txt"}
        << QStringList{"", "data/sub/c.bin", "", "data/sub/deeper/d.txt"};
    QTest::newRow("a name beyond ASCII")
        << QStringList{"data/Übersicht é.txt"} << QStringList{"Übersicht é.txt"} << QStringList{"data/Übersicht é.txt"};
    QTest::newRow("a hidden file and an empty folder")
        << QStringList{"data/.hidden", "data/empty"} << QStringList{".hidden", "empty/"}
        << QStringList{"data/.hidden", ""};
}

void TestZipper::archivesFilesAndFolders()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sources);

    QStringList files;
    for (const QString &relative : listed)
        files << path(relative);
    const QString archive = path(QStringLiteral("out/backup.zip"));
    QVERIFY2(ZipFiles(kCaption, files, archive), qPrintable(ZipFilesError()));
    QVERIFY(ZipFilesError().isEmpty());

    const QMap<QString, ZipEntryRead> read = ReadZip(archive);
    QCOMPARE(read.keys(), entries);
    for (int i = 0; i < entries.size(); ++i) {
        const ZipEntryRead &entry = read.value(entries.at(i));
        // An empty source marks a folder entry, for which only the presence of the name is
        // checked.
        if (sources.at(i).isEmpty())
            continue;
        QCOMPARE(entry.data, m_contents.value(sources.at(i)));
        // Holds for the empty d.txt as well: a file without content is still expected to be marked
        // as deflated.
        QCOMPARE(entry.method, zip_uint16_t(ZIP_CM_DEFLATE));
    }
    QVERIFY(UnzipTestPasses(archive));
    QCOMPARE(folderListing(QStringLiteral("out")), QStringList{"backup.zip"});
    QVERIFY(!progressWindow());
}

void TestZipper::replacesAnOlderArchive()
{
    const QString archive = path(QStringLiteral("out/backup.zip"));
    QVERIFY(ZipFiles(kCaption, {path(QStringLiteral("data/notes.txt"))}, archive));
    // The second run must replace the archive, not add to it, so notes.txt may no longer appear
    // among the keys.
    QVERIFY(ZipFiles(kCaption, {path(QStringLiteral("data/sub"))}, archive));
    QCOMPARE(ReadZip(archive).keys(), (QStringList{"sub/", "sub/c.bin", "sub/deeper/", "sub/deeper/d.txt"}));

    // An archive listed among its own files is left out rather than nested.
    QVERIFY(ZipFiles(kCaption, {archive, path(QStringLiteral("data/notes.txt"))}, archive));
    QCOMPARE(ReadZip(archive).keys(), QStringList{"notes.txt"});
    QCOMPARE(folderListing(QStringLiteral("out")), QStringList{"backup.zip"});
}

void TestZipper::cancelKeepsWhatWasThere_data()
{
    QTest::addColumn<bool>("olderArchive");
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button, an older archive stays as it was") << true << "button";
    QTest::newRow("Cancel button, no archive appears") << false << "button";
    QTest::newRow("Escape key") << true << "escape";
    QTest::newRow("closing the window") << false << "close";
}

void TestZipper::cancelKeepsWhatWasThere()
{
    QFETCH(bool, olderArchive);
    QFETCH(QString, how);
    // 4 MiB of random data leaves plenty of work to interrupt when the queued action runs.
    writeFile(QStringLiteral("data/big.bin"), randomBytes(4 * 1024 * 1024));
    const QString archive = path(QStringLiteral("out/backup.zip"));
    if (olderArchive)
        QVERIFY(ZipFiles(kCaption, {path(QStringLiteral("data/notes.txt"))}, archive));
    QFile older(archive);
    // Stays empty when there is no older archive; only the olderArchive branch below compares
    // against it.
    const QByteArray olderBytes = older.open(QIODevice::ReadOnly) ? older.readAll() : QByteArray();
    older.close();

    QString title;
    // Capturing title by reference works because the action runs inside the ZipFiles call below,
    // while this function is still active.
    whenProgressShows([&title, how](QWidget *window) {
        title = window->windowTitle();
        window->grab().save(QDir::tempPath() + QStringLiteral("/zipper_progress.png"));
        if (how == u"button")
            window->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        else if (how == u"escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
    });
    QVERIFY(!ZipFiles(kCaption, {path(QStringLiteral("data/big.bin")), path(QStringLiteral("data/sub"))}, archive));
    // Also proves that the action ran: without a progress window, title would still be empty.
    QCOMPARE(title, kCaption);
    // A cancel returns false just like a failure; the empty error text is what tells the two
    // apart.
    QVERIFY2(ZipFilesError().isEmpty(), qPrintable(ZipFilesError()));
    QVERIFY(!progressWindow());

    if (olderArchive) {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), olderBytes);
        QCOMPARE(folderListing(QStringLiteral("out")), QStringList{"backup.zip"});
    } else {
        QCOMPARE(folderListing(QStringLiteral("out")), QStringList());
    }
}

void TestZipper::failureLeavesNothing_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("archive");
    // Given relative to the temporary folder like the others; the test expands it before searching
    // the error text.
    QTest::addColumn<QString>("named"); // what the error must name

    QTest::newRow("a listed file is missing")
        << QStringList{"data/notes.txt", "data/gone.db"} << "out/old.zip" << "data/gone.db";
    QTest::newRow("a dangling link in a folder")
        << QStringList{"linked"} << "out/old.zip" << "linked/dangling";
    // Files are stored under their bare names, so both would become "notes.txt"; the error has to
    // name the second one.
    QTest::newRow("two files under one name")
        << QStringList{"data/notes.txt", "other/notes.txt"} << "out/old.zip" << "other/notes.txt";
    QTest::newRow("nothing listed") << QStringList{} << "out/old.zip" << "out/old.zip";
    // The archive is left out of its own list, so nothing remains to pack and the outcome matches
    // the row above.
    QTest::newRow("only the archive itself") << QStringList{"out/old.zip"} << "out/old.zip" << "out/old.zip";
    QTest::newRow("target folder missing")
        << QStringList{"data/notes.txt"} << "out/missing/new.zip" << "out/missing/new.zip";
    QTest::newRow("target is a folder") << QStringList{"data/notes.txt"} << "out/folder.zip" << "out/folder.zip";
    // /proc accepts no new files even from root, so this row fails as intended whichever user runs
    // the tests.
    QTest::newRow("target location not writable")
        << QStringList{"data/notes.txt"} << "/proc/zul_zipper_test.zip" << "/proc/zul_zipper_test.zip";
}

void TestZipper::failureLeavesNothing()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, archive);
    QFETCH(QString, named);

    // Every row gets all of these fixtures, whether it uses them or not, so the starting state is
    // the same throughout.
    writeFile(QStringLiteral("other/notes.txt"), QByteArrayLiteral("another note"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("linked"))));
    // The link target is never created, which is what makes the link dangle.
    QVERIFY(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("linked/dangling"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("out/folder.zip"))));
    QVERIFY(ZipFiles(kCaption, {path(QStringLiteral("data/zul.db"))}, path(QStringLiteral("out/old.zip"))));
    QFile older(path(QStringLiteral("out/old.zip")));
    QVERIFY(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();
    // Taken after the setup, so it holds folder.zip and old.zip. Any addition counts as a
    // leftover, including a folder created for the "out/missing" target.
    const QStringList outBefore = folderListing(QStringLiteral("out"));

    QStringList files;
    for (const QString &relative : listed)
        files << path(relative);
    QVERIFY(!ZipFiles(kCaption, files, path(archive)));

    QVERIFY2(ZipFilesError().contains(QDir::toNativeSeparators(path(named))), qPrintable(ZipFilesError()));
    QCOMPARE(folderListing(QStringLiteral("out")), outBefore);
    // Opening again resolves the path anew, so this reads whatever file now bears the name, even
    // if the old one had been replaced.
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), olderBytes);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/zul_zipper_test.zip")));
}

void TestZipper::fileVanishingDuringCompression()
{
    const QString vanishing = path(QStringLiteral("data/sub/c.bin"));
    // zul.db is listed first, so c.bin should still be waiting its turn when the first round of
    // events deletes it. The error must therefore come from reading the file, after it was present
    // at the start of the call.
    whenProgressShows([vanishing](QWidget *) { QFile::remove(vanishing); });
    const QString archive = path(QStringLiteral("out/backup.zip"));
    QVERIFY(!ZipFiles(kCaption, {path(QStringLiteral("data/zul.db")), path(QStringLiteral("data/sub"))}, archive));
    QVERIFY2(ZipFilesError().startsWith(QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(vanishing))),
             qPrintable(ZipFilesError()));
    QCOMPARE(folderListing(QStringLiteral("out")), QStringList());
}

// A file size limit stands in for a full disk: writes beyond it fail.
void TestZipper::fullDiskKeepsOlderArchive()
{
    // Deflate cannot shrink this 1 MiB noticeably, so the archive is bound to cross the 256 KiB
    // limit set below partway through writing.
    writeFile(QStringLiteral("data/big.bin"), randomBytes(1024 * 1024));
    const QString archive = path(QStringLiteral("out/backup.zip"));
    QVERIFY(ZipFiles(kCaption, {path(QStringLiteral("data/notes.txt"))}, archive));
    QFile older(archive);
    QVERIFY(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that ZipFiles can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops; the hard limit copied from saved stays, so the old value can be
    // restored without special rights.
    small.rlim_cur = 256 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later, because a failing QVERIFY returns at once and would
    // leave the limit in force for the whole process.
    const bool written = ZipFiles(kCaption, {path(QStringLiteral("data/big.bin"))}, archive);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY2(ZipFilesError().startsWith(QStringLiteral("Unable to write the archive %1").arg(archive)),
             qPrintable(ZipFilesError()));
    QCOMPARE(folderListing(QStringLiteral("out")), QStringList{"backup.zip"});
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), olderBytes);
}

// The progress window needs a QApplication, which this macro sets up when the build uses Qt
// Widgets. The moc include has to follow the class, as it is declared in a source file.
QTEST_MAIN(TestZipper)
#include "tst_zipper.moc"
