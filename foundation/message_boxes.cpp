/*
 * Draws the boxes that Messages asks for and returns the user's answer. InstallMessageBoxes
 * registers showBox as the presenter, after which Messages calls it unless an answerer is
 * installed.
 */
#include "foundation/message_boxes.h"

#include "foundation/look.h"
#include "foundation/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace zul {

namespace {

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

bool showBox(MessageKind kind, const QString &text, bool yesNo, bool defaultNo)
{
    // Widgets need a QApplication; without one the result is the same as the answer No.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QMessageBox box(QMessageBox::NoIcon, captionOf(kind), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
    // The pixmap is asked for at the box's pixel ratio so that the icon stays sharp on scaled
    // screens.
    box.setIconPixmap(MessageIcon(kind).pixmap(QSize(kIconSize, kIconSize), box.devicePixelRatioF()));
    box.setDefaultButton(yesNo ? (defaultNo ? QMessageBox::No : QMessageBox::Yes) : QMessageBox::Ok);
    // Plain text keeps a "<" in a file name or message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    // An OK box gives false too, so the result has meaning for Yes/No boxes alone.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void InstallMessageBoxes()
{
    Messages::setPresenter(showBox);
}

} // namespace zul
