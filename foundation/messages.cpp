#include "foundation/messages.h"

#include "foundation/db_log.h"
#include "foundation/look.h"

#include <QApplication>
#include <QMessageBox>

namespace zul {

namespace {

Messages::Answerer &installedAnswerer()
{
    static Messages::Answerer answerer;
    return answerer;
}

QString captionOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    }
    return {};
}

// The icon's size on a message box, before the screen's scaling.
constexpr int kIconSize = 48;

} // namespace

void Messages::setAnswerer(Answerer answerer)
{
    installedAnswerer() = std::move(answerer);
}

bool Messages::show(MessageKind kind, const QString &text, bool yesNo, bool defaultNo)
{
    if (const auto &answerer = installedAnswerer())
        return answerer(kind, text);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;

    QMessageBox box(QMessageBox::NoIcon, captionOf(kind), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
    box.setIconPixmap(MessageIcon(kind).pixmap(QSize(kIconSize, kIconSize), box.devicePixelRatioF()));
    box.setDefaultButton(yesNo ? (defaultNo ? QMessageBox::No : QMessageBox::Yes) : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

bool Messages::showUnlogged(MessageKind kind, const QString &text)
{
    return show(kind, text, kind == MessageKind::Confirmation);
}

void Messages::error(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Error, text, false);
}

void Messages::warning(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Warning, text, false);
}

void Messages::information(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Information, text, false);
}

bool Messages::confirm(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text, true);
}

bool Messages::confirmError(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Error, text, true);
}

bool Messages::confirmDefaultNo(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text, true, true);
}

} // namespace zul
