#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zul::support {

// Writes an archive of the files; true when it stands at the archive path.
using ZipFunction = std::function<bool(const QString &caption, const QStringList &files,
                                       const QString &archive)>;

// The zip library's ZipFiles.
ZipFunction DefaultZipFunction();

// The files that go with a support request, in order: the logs of the start
// program and of the main program from the temporary folder (a missing log
// is skipped), then "zul_dbfiles.zip" of every entry of the data folder, or,
// when that archive cannot be made, the data files one by one. Problems with
// the data folder or an old archive are reported; the request goes on.
QStringList CollectAttachments(bool attachLogs, bool attachDatabase, const ZipFunction &zip);

} // namespace zul::support
