#include "foundation/messages.h"

#include "foundation/db_log.h"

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

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void Messages::setAnswerer(Answerer answerer)
{
    installedAnswerer() = std::move(answerer);
}

bool Messages::show(MessageKind kind, const QString &text, bool defaultNo)
{
    if (const auto &answerer = installedAnswerer())
        return answerer(kind, text);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;

    const bool question = kind == MessageKind::Confirmation;
    QMessageBox box(iconOf(kind), captionOf(kind), text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(question ? (defaultNo ? QMessageBox::No : QMessageBox::Yes) : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

bool Messages::showUnlogged(MessageKind kind, const QString &text)
{
    return show(kind, text);
}

void Messages::error(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Error, text);
}

void Messages::warning(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Warning, text);
}

void Messages::information(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Information, text);
}

bool Messages::confirm(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text);
}

bool Messages::confirmDefaultNo(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text, true);
}

} // namespace zul
