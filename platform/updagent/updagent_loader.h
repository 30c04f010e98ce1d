#pragma once

#include <QString>

// The update check library, loaded from the program folder when it is first
// needed, so that a missing library is reported by the required-files check
// instead of keeping a program from starting at all. The start program and
// the main program both check through here.
namespace zul {

// Where the update check reads the version list: the build's address unless
// the setting VersionListAddress names another (a mirror).
QString VersionListAddress();

// Runs the library's update check; false with a log line when the library
// cannot be loaded.
bool RunUpdateCheck(const QString &productName, const QString &versionListUrl,
                    const QString &productCode, const QString &currentVersion,
                    bool &checkCompleted);

} // namespace zul
