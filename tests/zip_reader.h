#pragma once

// Reads a zip archive back for tests: its entries with their bytes and
// compression methods (through libzip), and the verdict of the independent
// `unzip -t`.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>

#include <zip.h>

struct ZipEntryRead
{
    QByteArray data;
    zip_uint16_t method = 0;
};

// Every entry of the archive by name; empty when it cannot be read.
inline QMap<QString, ZipEntryRead> ReadZip(const QString &archive)
{
    QMap<QString, ZipEntryRead> entries;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        ZipEntryRead entry;
        entry.method = stat.comp_method;
        entry.data.resize(static_cast<qsizetype>(stat.size));
        if (zip_file_t *file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            const zip_int64_t read = zip_fread(file, entry.data.data(), stat.size);
            entry.data.resize(read < 0 ? 0 : static_cast<qsizetype>(read));
            zip_fclose(file);
        }
        entries.insert(QString::fromUtf8(stat.name), entry);
    }
    zip_discard(zip);
    return entries;
}

// True when `unzip -t` finds the archive sound.
inline bool UnzipTestPasses(const QString &archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
    return unzip.waitForFinished(60000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}
