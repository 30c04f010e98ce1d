/*
 * Fetches a version list over HTTP with libcurl, reads one product's section from it and offers
 * the download page when the listed version is newer than the running one. CheckForUpdate drives
 * the steps in order: fetch() returns the raw list, readRelease() turns it into a checked Release,
 * CompareVersions() decides, and ask() puts the question. Log lines and the question go through
 * one process-wide set of callbacks, so a host installs them before it starts a check. The
 * functions with plain C names only dereference their pointers and forward.
 */
#include "platform/updagent/updagent.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>

#include <curl/curl.h>

#include <optional>

namespace {

// The total covers the connection phase too, so a check holds up its caller for about 15 seconds
// at worst.
constexpr long kConnectTimeoutSeconds = 5;
constexpr long kTotalTimeoutSeconds = 15;
constexpr qsizetype kMaxListSize = 64 * 1024;

// A function-local static is built on first use, so the callbacks can be set or read at any point
// of program start.
UpdateAgentServices &services()
{
    static UpdateAgentServices s;
    return s;
}

void log(const QString &line)
{
    // An empty std::function throws when called, hence the test. The fallback passes the line as
    // an argument to "%s", so a percent sign in a URL is not taken as a format.
    if (services().log)
        services().log(line);
    else
        qInfo("%s", qUtf8Printable(line));
}

bool ask(const QString &question)
{
    // Without a callback the answer is no, so a host that installed nothing never has a browser
    // opened for it.
    if (services().ask)
        return services().ask(question);
    log(QStringLiteral("Update check: no one to ask \"%1\"; not updating").arg(question));
    return false;
}

struct Download
{
    QByteArray body;
    bool tooLarge = false;
};

// libcurl calls this once per received block. Returning fewer bytes than were offered makes the
// transfer fail with a write error; tooLarge lets fetch() report the real reason.
size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *download = static_cast<Download *>(user);
    const size_t bytes = size * count;
    // The test comes before the append, so body never exceeds the limit of 65536 bytes: with 60000
    // held, a block of 6000 is refused, while one of 5536 still fits.
    if (download->body.size() + qsizetype(bytes) > kMaxListSize) {
        download->tooLarge = true;
        return 0;
    }
    download->body.append(data, qsizetype(bytes));
    return bytes;
}

// The version list, or nothing with a log line saying why.
std::optional<QByteArray> fetch(const QString &url)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        log(QStringLiteral("Update check: unable to start the download"));
        return std::nullopt;
    }
    Download download;
    // Kept in a named variable so that the bytes behind constData() outlive the option call.
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // The first address may be plain http, but a redirect is followed only to https, and at most
    // three times.
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole host
    // process.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // Turns an HTTP status of 400 or above into a failure; otherwise the server's error page would
    // be parsed as the version list.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &download);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        log(QStringLiteral("Update check: unable to read the version list %1 (%2)")
                .arg(url, download.tooLarge ? QStringLiteral("the list is too large")
                                            : QString::fromUtf8(curl_easy_strerror(result))));
        return std::nullopt;
    }
    return download.body;
}

struct Release
{
    QString version;
    QUrl downloadPage;
};

// Accepts one to four groups of digits: "2.10.3" passes, "2.10b" and "1.2.3.4.5" do not.
bool isVersion(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    return shape.match(text).hasMatch();
}

// The product's entry of the version list, or nothing when it is malformed.
std::optional<Release> readRelease(const QByteArray &list, const QString &productCode)
{
    // QSettings reads INI data from a file path, not from memory, so the list takes a detour
    // through a temporary file that is deleted when this function returns.
    QTemporaryFile file;
    if (!file.open() || file.write(list) != list.size())
        return std::nullopt;
    // Closing flushes the buffered bytes, without which QSettings could read an incomplete file.
    // The name stays valid afterwards.
    file.close();
    QSettings ini(file.fileName(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return std::nullopt;
    ini.beginGroup(productCode);
    Release release{ini.value(QStringLiteral("Version")).toString().trimmed(),
                    QUrl(ini.value(QStringLiteral("DownloadPage")).toString().trimmed(),
                         QUrl::StrictMode)};
    const QString scheme = release.downloadPage.scheme();
    // A missing section or key yields an empty string, which fails here as well. Limiting the
    // scheme matters because the address is later handed to the desktop, which would also open
    // file paths and other kinds of links.
    if (!isVersion(release.version) || !release.downloadPage.isValid()
        || (scheme != u"https" && scheme != u"http"))
        return std::nullopt;
    return release;
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        // Parts compare as numbers, not text, so "1.10" is newer than "1.9". value() gives an
        // empty string past the end, and toInt() turns that into 0.
        const int l = left.value(i).toInt();
        const int r = right.value(i).toInt();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

void SetUpdateAgentServices(UpdateAgentServices s)
{
    services() = std::move(s);
}

bool CheckForUpdate(const QString &productName, const QString &versionListUrl,
                    const QString &productCode, const QString &currentVersion, bool &checkCompleted)
{
    checkCompleted = false;
    log(QStringLiteral("Update check: reading version list %1").arg(versionListUrl));
    const auto list = fetch(versionListUrl);
    if (!list)
        return false;
    const auto release = readRelease(*list, productCode);
    if (!release) {
        log(QStringLiteral("Update check: the version list holds no valid entry for %1").arg(productCode));
        return false;
    }
    // Set before the comparison: the check counts as completed even when there is nothing newer,
    // the user declines or the browser fails to open.
    checkCompleted = true;
    // A list that names an older version than the running one also ends here, so a downgrade is
    // never offered.
    if (CompareVersions(release->version, currentVersion) <= 0) {
        log(QStringLiteral("Update check: version %1 is current").arg(currentVersion));
        return false;
    }
    log(QStringLiteral("Update check: version %1 is available").arg(release->version));
    const QString question =
        QStringLiteral("A newer version of %1 (%2) is available; you are using version %3.\n\n"
                       "Do you want to open the download page now?")
            .arg(productName, release->version, currentVersion);
    if (!ask(question)) {
        log(QStringLiteral("Update check: the user declined the update"));
        return false;
    }
    log(QStringLiteral("Update check: opening %1").arg(release->downloadPage.toString()));
    // On failure the result is false, so the caller keeps running instead of ending with no page
    // open.
    if (!QDesktopServices::openUrl(release->downloadPage)) {
        log(QStringLiteral("Update check: unable to open the download page"));
        return false;
    }
    return true;
}

bool UpdAgentCheckForUpdate(const QString *productName, const QString *versionListUrl,
                            const QString *productCode, const QString *currentVersion,
                            bool *checkCompleted)
{
    return CheckForUpdate(*productName, *versionListUrl, *productCode, *currentVersion, *checkCompleted);
}

void UpdAgentSetServices(const UpdateAgentServices *s)
{
    SetUpdateAgentServices(*s);
}
