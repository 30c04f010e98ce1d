/*
 * Opens modal windows, grabs them page by page into PNG files and closes them again without a
 * user. Opening a modal window blocks the caller, so WhileModal first queues a timer that works
 * from within the window's event loop. saveNested chains one WhileModal per window, and savePages
 * takes the pictures in the last one. saveModal is the same chain without buttons.
 */
#include "tools/guide_pictures/window_pictures.h"

#include "main/kit/page_list.h"
#include "main/settings/zul_welcome_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace zul::guide {

namespace {

constexpr int kModalWaitMs = 10000;

// Handling an event can post new ones, such as a repaint after a layout change, so one pass may
// not be enough.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs `open`, which shows a modal window and returns when it closes. Once
// that window is the active modal one, `inside` runs with it from its own
// event loop, and then the window closes as Cancel would. False when no new
// modal window showed or `inside` failed.
bool WhileModal(const std::function<void()> &open, const std::function<bool(QWidget *)> &inside)
{
    // In a nested call the enclosing window is still modal; it is remembered so that the poll does
    // not take it for the new one.
    QWidget *const outer = QApplication::activeModalWidget();
    // Polls from inside the window's own event loop once it runs; a poll
    // still pending when `open` returns dies with `guard`.
    const QObject guard;
    bool done = false;
    QElapsedTimer waiting;
    waiting.start();
    std::function<void()> poll;
    poll = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == outer) {
            if (waiting.elapsed() < kModalWaitMs)
                QTimer::singleShot(20, &guard, poll);
            return;
        }
        // `inside` may open a further window through WhileModal and returns only once that one has
        // closed, which makes the windows close innermost first.
        done = inside(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    };
    QTimer::singleShot(0, &guard, poll);
    open();
    return done;
}

} // namespace

QString PictureSlug(const QString &title)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
    // The & goes first, or "Op&tions" would become "op-tions" instead of "options". Other
    // characters outside a-z and 0-9, accented letters included, turn into dashes.
    QString slug = title.toLower().remove(u'&').replace(notWord, QStringLiteral("-"));
    while (slug.endsWith(u'-'))
        slug.chop(1);
    while (slug.startsWith(u'-'))
        slug.remove(0, 1);
    return slug;
}

WindowPictures::WindowPictures(QString folder)
    : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
}

void WindowPictures::save(QWidget *window, const QString &name)
{
    settle();
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    if (window->grab().save(path))
        m_saved << name;
}

bool WindowPictures::saveModal(const QString &name, const std::function<void()> &open)
{
    return saveNested(name, open, {});
}

bool WindowPictures::saveNested(const QString &name, const std::function<void()> &open, const QStringList &buttons)
{
    std::function<bool(QWidget *)> inside = [this, name](QWidget *window) {
        savePages(window, name);
        return true;
    };
    // Built from the last button back to the first, since each step holds the one after it. For
    // btnEdit, btnEditPos the result presses btnEdit, waits for its window, presses btnEditPos
    // there and pictures the window that opens.
    for (auto button = buttons.crbegin(); button != buttons.crend(); ++button) {
        inside = [objectName = *button, next = std::move(inside)](QWidget *window) {
            auto *pressed = window->findChild<QAbstractButton *>(objectName);
            if (!pressed || !pressed->isEnabled()) {
                QTextStream(stderr) << "zul_guide_pictures: " << window->objectName() << " has no enabled button "
                                    << objectName << '\n';
                return false;
            }
            return WhileModal([pressed] { pressed->click(); }, next);
        };
    }
    return WhileModal(open, inside);
}

// The first kind of paging found decides the names: wizard, page list, then tabs. Titles within
// one window must give different slugs, as a later picture overwrites an earlier one of the same
// name.
void WindowPictures::savePages(QWidget *window, const QString &name)
{
    const auto pageName = [&](const QString &title) { return QStringLiteral("%1-%2").arg(name, PictureSlug(title)); };

    if (auto *wizard = qobject_cast<TfrmZULWelcome *>(window)) {
        for (int page = 0; page < wizard->pages->count(); ++page) {
            save(window, QStringLiteral("%1-%2").arg(name).arg(page + 1));
            // Next is clicked only between pages: three pages mean two clicks and names ending in
            // -1, -2 and -3.
            if (page + 1 < wizard->pages->count())
                wizard->btnNext->click();
        }
        return;
    }
    if (auto *pages = window->findChild<PageList *>()) {
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentPage(page);
            save(window, pageName(pages->list()->item(page)->text()));
        }
        pages->setCurrentPage(0);
        return;
    }
    if (auto *tabs = window->findChild<QTabWidget *>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            save(window, pageName(tabs->tabText(page)));
        }
        tabs->setCurrentIndex(0);
        return;
    }
    save(window, name);
}

} // namespace zul::guide
