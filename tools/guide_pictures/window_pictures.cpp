#include "tools/guide_pictures/window_pictures.h"

#include "main/kit/page_list.h"
#include "main/settings/zul_welcome_wizard.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace zul::guide {

namespace {

constexpr int kModalWaitMs = 10000;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

QString PictureSlug(const QString &title)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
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
    bool shown = false;
    QElapsedTimer waiting;
    waiting.start();
    // Polls from inside the modal window's own event loop once it runs.
    std::function<void()> poll;
    poll = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (waiting.elapsed() < kModalWaitMs)
                QTimer::singleShot(20, poll);
            return;
        }
        shown = true;
        savePages(modal, name);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    };
    QTimer::singleShot(0, poll);
    open();
    return shown;
}

void WindowPictures::savePages(QWidget *window, const QString &name)
{
    const auto pageName = [&](const QString &title) { return QStringLiteral("%1-%2").arg(name, PictureSlug(title)); };

    if (auto *wizard = qobject_cast<TfrmZULWelcome *>(window)) {
        for (int page = 0; page < wizard->pages->count(); ++page) {
            save(window, QStringLiteral("%1-%2").arg(name).arg(page + 1));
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
