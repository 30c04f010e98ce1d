#pragma once

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/settings_key.h"
#include "foundation/single_instance.h"
#include "support/mail_settings.h"
#include "support/zul_support_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// What the support tool's tests share: the folders of the scratch home,
// the messages shown, and the window opened the way a user opens it.
namespace zul::testing {

struct ShownMessage
{
    MessageKind kind;
    QString text;
};

class SupportFixture
{
public:
    QList<ShownMessage> shown;

    void install()
    {
        InitCommonVars();
        CreateInstanceLock();
        Messages::setAnswerer([this](MessageKind kind, const QString &text) {
            shown.append({kind, text});
            return true;
        });
    }

    // A fresh start: no settings, no logs, an empty data folder.
    void reset()
    {
        shown.clear();
        QFile::remove(SettingsKey(support::SupportSettingsKey()).storeLocation());
        QDir(AppDataFolder()).removeRecursively();
        QDir().mkpath(AppDataFolder());
        for (const QString &name : QDir(TempFolder()).entryList(QDir::Files))
            QFile::remove(TempFolder() + name);
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QString readLog()
    {
        QFile file(LogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll());
    }

    // Opens the window and waits until its start-up ran.
    static std::unique_ptr<support::TfrmMain> open(const support::DeliveryOptions &options = {})
    {
        auto window = std::make_unique<support::TfrmMain>();
        window->setDeliveryOptions(options);
        window->show();
        if (!QTest::qWaitFor([&] { return window->isStarted() || !window->isVisible(); }) || !window->isStarted())
            return nullptr;
        return window;
    }

    template <typename T>
    static T *control(const support::TfrmMain &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
};

} // namespace zul::testing
