#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace zul::guide {

// Saves pictures of windows as PNG files in one folder, and remembers every
// name it saved so that the caller can tell a missing picture from a made one.
class WindowPictures
{
public:
    explicit WindowPictures(QString folder);

    // One picture of `window` as it shows now.
    void save(QWidget *window, const QString &name);

    // Runs `open`, which shows a modal window and returns when it closes; the
    // window is pictured once per page (page lists, tab pages, the welcome
    // wizard's pages: "<name>-<page title>", otherwise "<name>") and then
    // closed as Cancel would. False when no modal window showed.
    bool saveModal(const QString &name, const std::function<void()> &open);

    // Like saveModal for a window that opens only from inside others: while
    // the window that `open` shows is up, the button named first is pressed
    // in it, then the next one in the window that opened, and so on; the
    // last window is pictured page by page. Every window closes as Cancel
    // would, innermost first. False when a button is missing or disabled, or
    // a window did not show.
    bool saveNested(const QString &name, const std::function<void()> &open, const QStringList &buttons);

    const QStringList &saved() const { return m_saved; }

private:
    void savePages(QWidget *window, const QString &name);

    QString m_folder;
    QStringList m_saved;
};

// "Automatic Backup" -> "automatic-backup": a page title as part of a file name.
QString PictureSlug(const QString &title);

} // namespace zul::guide
