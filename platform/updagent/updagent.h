#pragma once

#include <QString>

#include <functional>

#if defined(UPDAGENT_LIBRARY)
#  define UPDAGENT_EXPORT __attribute__((visibility("default")))
#else
#  define UPDAGENT_EXPORT
#endif
#ifdef _WIN32
#  undef UPDAGENT_EXPORT
#  if defined(UPDAGENT_LIBRARY)
#    define UPDAGENT_EXPORT __declspec(dllexport)
#  else
#    define UPDAGENT_EXPORT __declspec(dllimport)
#  endif
#endif

// The update check. It fetches the maker's version list (an INI file with one
// section per product code holding "Version" and "DownloadPage"), compares the
// newest version with the running one and, when a newer one exists, asks the
// user whether to open the download page in the browser. It never downloads
// or runs anything itself.
//
// Returns true only when the user chose to go and update, so that the caller
// ends. checkCompleted is set when the version list was fetched and read.
UPDAGENT_EXPORT bool CheckForUpdate(const QString &productName, const QString &versionListUrl,
                                    const QString &productCode, const QString &currentVersion,
                                    bool &checkCompleted);

// The host program's services: where the check logs its lines and how it asks
// its question (Yes/No), through the host's message service; the library
// shows no window of its own. Without them it logs to the Qt message handler
// and, having no one to ask, does not offer the update.
struct UpdateAgentServices
{
    std::function<void(const QString &line)> log;
    std::function<bool(const QString &question)> ask;
};
UPDAGENT_EXPORT void SetUpdateAgentServices(UpdateAgentServices services);

// The same two operations with plain C names, for hosts that load the library
// at run time (the start program checks that it is installed before it loads it).
extern "C" {
UPDAGENT_EXPORT bool UpdAgentCheckForUpdate(const QString *productName, const QString *versionListUrl,
                                            const QString *productCode, const QString *currentVersion,
                                            bool *checkCompleted);
UPDAGENT_EXPORT void UpdAgentSetServices(const UpdateAgentServices *services);
}
using UpdAgentCheckForUpdateFn = decltype(&UpdAgentCheckForUpdate);
using UpdAgentSetServicesFn = decltype(&UpdAgentSetServices);

// -1, 0 or 1 as version a is older, the same or newer than version b; missing
// parts count as 0 ("1.2" equals "1.2.0.0").
UPDAGENT_EXPORT int CompareVersions(const QString &a, const QString &b);
