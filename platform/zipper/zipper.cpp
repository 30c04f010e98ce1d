/*
 * Builds a zip archive with libzip from the entries that CollectEntries() supplies. ArchiveWriter
 * first only registers folders and files; reading, compressing and writing happen inside close(),
 * and that is also when libzip calls back into Progress to move the bar and poll for a cancel.
 * Failures leave their message in a per-thread string that ZipFilesError() returns, while a cancel
 * leaves it empty. Whatever ends the work early, the writer's destructor discards the unfinished
 * archive.
 */
#include "platform/zipper/zipper.h"

#include "platform/zipper/zip_entries.h"
#include "platform/progress/progress_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace zipper_detail;

namespace {

constexpr zip_uint32_t kCompressionLevel = 6;
// libzip reports progress in steps of at least half a percent, fine enough for a bar that counts
// whole percent.
constexpr double kProgressPrecision = 0.005;
constexpr int kPercent = 100;

QString &lastError()
{
    // One string per thread: the error must be read on the thread that called ZipFiles, and calls
    // on other threads do not overwrite it.
    thread_local QString error;
    return error;
}

QString errorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text returned by libzip belongs to the error object, so it is copied into a QString
    // before the object is finished.
    QString text = errorText(&error);
    zip_error_fini(&error);
    return text;
}

// An archive being written; discarded (nothing written) unless closed.
struct ArchiveDiscarder
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;

// A reference of our own to the data source of one file, so that after a
// failed close we can still ask which file could not be read.
struct SourceReleaser
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
// zip_close() reports a failure for the archive as a whole; the source's own error together with
// this path tells which file caused it.
struct KeptSource
{
    std::unique_ptr<zip_source_t, SourceReleaser> source;
    QString path;
};

// The progress window, when the program has windows at all.
class Progress
{
public:
    Progress(const QString &caption, const QString &archive)
    {
        // Widgets need a QApplication. In a console program, or with no application object, the
        // cast gives null, no window is made and the archive is written silently.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        {
            m_window = std::make_unique<progress::ProgressWindow>(caption, kPercent);
            m_window->setText(QCoreApplication::translate("zipper", "Writing %1").arg(QFileInfo(archive).fileName()));
            m_window->setObjectName(QStringLiteral("zipProgressWindow"));
            m_window->setHeading(caption);
        }
    }

    void present()
    {
        if (m_window)
            m_window->present();
    }

    void attachTo(zip_t *archive)
    {
        if (!m_window)
            return;
        // Both callbacks keep a bare pointer to this object, so it has to stay alive and in place
        // until the archive is closed or discarded. They use m_window untested because they are
        // registered only when it exists.
        zip_register_progress_callback_with_state(archive, kProgressPrecision, &Progress::onProgress, nullptr, this);
        zip_register_cancel_callback_with_state(archive, &Progress::onCancelCheck, nullptr, this);
    }

private:
    static void onProgress(zip_t *, double fraction, void *state)
    {
        auto *self = static_cast<Progress *>(state);
        self->m_window->setProgress(int(std::lround(std::clamp(fraction, 0.0, 1.0) * kPercent)));
    }

    static int onCancelCheck(zip_t *, void *state)
    {
        auto *self = static_cast<Progress *>(state);
        // Handling events here is what lets a click on Cancel arrive during zip_close(), which
        // blocks this thread. The flag is read afterwards, so a click takes effect in the same
        // call.
        self->m_window->keepResponsive();
        // Any value but 0 makes zip_close() stop with ZIP_ER_CANCELLED.
        return self->m_window->isCancelled() ? 1 : 0;
    }

    std::unique_ptr<progress::ProgressWindow> m_window;
};

class ArchiveWriter
{
public:
    explicit ArchiveWriter(const QString &archive)
        : m_archive(archive)
        , m_nativeArchive(QDir::toNativeSeparators(archive))
    {
    }

    // Opens a fresh archive; an existing file of that name stays untouched
    // until close() renames the finished archive over it.
    bool open()
    {
        // The two tests below give a clear message before any work is done, for problems that
        // would otherwise surface as a general libzip error.
        const QFileInfo target(m_archive);
        if (target.isDir())
            return fail(QStringLiteral("Unable to create the archive %1, a folder of that name exists.").arg(m_nativeArchive));
        if (!target.absoluteDir().exists())
            return fail(QStringLiteral("Unable to create the archive %1, the folder %2 does not exist.")
                            .arg(m_nativeArchive, QDir::toNativeSeparators(target.absolutePath())));
        int code = ZIP_ER_OK;
        // ZIP_TRUNCATE ignores the contents of an existing archive, so its old entries are not
        // carried over into the new one.
        m_handle.reset(zip_open(QFile::encodeName(m_archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
        if (!m_handle)
            return fail(QStringLiteral("Unable to create the archive %1: %2").arg(m_nativeArchive, errorText(code)));
        return true;
    }

    zip_t *handle() const { return m_handle.get(); }

    bool add(const ZipEntry &entry)
    {
        return entry.isFolder ? addFolder(entry) : addFile(entry);
    }

    // Compresses everything and puts the archive in place. False when it
    // failed or was cancelled; lastError() is empty after a cancel.
    bool close()
    {
        // On success libzip has already freed the archive, so the handle gives up its pointer;
        // discarding it again would be a double free. On failure the archive is still ours and the
        // destructor discards it.
        if (zip_close(m_handle.get()) == 0) {
            (void)m_handle.release();
            return true;
        }
        zip_error_t *error = zip_get_error(m_handle.get());
        // Returns without a message, which is how a caller tells a cancel from a failure.
        if (zip_error_code_zip(error) == ZIP_ER_CANCELLED)
            return false;
        // A file that could not be read is the more useful reason, so the sources are asked first.
        // The general message about the archive follows only when none of them holds an error.
        for (const KeptSource &kept : m_sources) {
            zip_error_t *sourceError = zip_source_error(kept.source.get());
            if (zip_error_code_zip(sourceError) != ZIP_ER_OK)
                return fail(QStringLiteral("Unable to read %1: %2")
                                .arg(QDir::toNativeSeparators(kept.path), errorText(sourceError)));
        }
        return fail(QStringLiteral("Unable to write the archive %1: %2").arg(m_nativeArchive, errorText(error)));
    }

private:
    bool addFolder(const ZipEntry &entry)
    {
        // Names inside the archive are stored as UTF-8, whereas paths on disk go through
        // QFile::encodeName().
        const zip_int64_t index = zip_dir_add(m_handle.get(), entry.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return failEntry(entry);
        // A folder has no data source to take a time from, so its modification time is set
        // explicitly.
        zip_file_set_mtime(m_handle.get(), static_cast<zip_uint64_t>(index),
                           static_cast<time_t>(entry.modified.toSecsSinceEpoch()), 0);
        return true;
    }

    bool addFile(const ZipEntry &entry)
    {
        // Start 0 and length 0 mean the whole file. Its data is not read until close().
        zip_source_t *source = zip_source_file(m_handle.get(), QFile::encodeName(entry.sourcePath).constData(), 0, 0);
        if (!source)
            return failEntry(entry);
        // Raises the count to two references: one is owned by m_sources, the other passes to the
        // archive when zip_file_add() succeeds.
        zip_source_keep(source);
        m_sources.push_back({std::unique_ptr<zip_source_t, SourceReleaser>(source), entry.sourcePath});

        const zip_int64_t index = zip_file_add(m_handle.get(), entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Drops only the second reference; the one in m_sources is released with the writer.
            zip_source_free(source); // the archive did not take its reference
            return failEntry(entry);
        }
        // From here on the archive owns its reference, so a failure must not free the source.
        if (zip_set_file_compression(m_handle.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kCompressionLevel) < 0)
            return failEntry(entry);
        return true;
    }

    bool failEntry(const ZipEntry &entry)
    {
        return fail(QStringLiteral("Unable to add %1 to the archive: %2")
                        .arg(QDir::toNativeSeparators(entry.sourcePath), errorText(zip_get_error(m_handle.get()))));
    }

    static bool fail(const QString &error)
    {
        lastError() = error;
        return false;
    }

    QString m_archive;
    QString m_nativeArchive;
    // Declared before the archive so that the archive is discarded first.
    std::vector<KeptSource> m_sources;
    ArchiveHandle m_handle;
};

} // namespace

bool ZipFiles(const QString &caption, const QStringList &files, const QString &archive)
{
    // Cleared first so that a message from an earlier call does not survive a success or a cancel.
    lastError().clear();
    const EntryList list = CollectEntries(files, archive);
    // An incomplete list stops the work before an archive is opened; a partial archive is never
    // written in its place.
    if (!list.error.isEmpty()) {
        lastError() = list.error;
        return false;
    }
    // Also reached when the only listed path is the archive itself, since that is skipped without
    // an error.
    if (list.entries.empty()) {
        lastError() = QStringLiteral("There are no files to put into the archive %1.")
                          .arg(QDir::toNativeSeparators(archive));
        return false;
    }

    // Declared before the writer and so destroyed after it, which keeps the callbacks' target
    // alive for as long as the archive exists.
    Progress progress(caption, archive);
    ArchiveWriter writer(archive);
    if (!writer.open())
        return false;
    for (const ZipEntry &entry : list.entries) {
        if (!writer.add(entry))
            return false;
    }
    // The callbacks need an open archive and must be in place before close(). The window is shown
    // only now, so a failure while adding entries does not make it flash up.
    progress.attachTo(writer.handle());
    progress.present();
    return writer.close();
}

QString ZipFilesError()
{
    return lastError();
}
