/*
 * Makes a program come forward instead of opening twice, over a local socket. The copy that holds
 * the instance lock opens a server and raises its own window; any other copy connects, sends one
 * request and exits the function after short waits. CreateInstanceLock has to run first, because
 * until then IsFirstInstance is false and the process behaves as a later copy.
 */
#include "foundation/instance_activation.h"

#include "foundation/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace zul {

namespace {

const QByteArray kActivateRequest = QByteArrayLiteral("activate\n");

void bringToFront()
{
    // A modal dialog comes first because it blocks input to the windows behind it.
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            if (w->isVisible() && w->isWindow()) {
                window = w;
                break;
            }
        }
    }
    if (!window)
        return;
    QWidget *top = window->window();
    if (top->isMinimized())
        top->showNormal();
    top->raise();
    top->activateWindow();
}

void listenForActivation(const QString &programName)
{
    auto *server = new QLocalServer(QCoreApplication::instance());
    // On Unix a socket file left by a crashed process would make listen() fail. The caller holds
    // the instance lock, so the name belongs to no other running copy.
    QLocalServer::removeServer(ActivationServerName(programName));
    if (!server->listen(ActivationServerName(programName))) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains(kActivateRequest))
                    bringToFront();
                // Hanging up ends the sender's waitForDisconnected before its timeout.
                socket->disconnectFromServer();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace

void ActivatePreviousInstance()
{
    const QString programName = InstanceProgramName();
    if (IsFirstInstance()) {
        listenForActivation(programName);
        bringToFront();
        return;
    }
    QLocalSocket socket;
    socket.connectToServer(ActivationServerName(programName));
    if (!socket.waitForConnected(1000))
        return;
    socket.write(kActivateRequest);
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(1000);
}

} // namespace zul
