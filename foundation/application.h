#pragma once

#include <QApplication>

namespace zul {

// The application object of every program with windows: it applies the look
// and installs the message service's boxes. An exception that escapes an
// event handler reaches the general error report: its message is shown in an
// error box and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the message of an error that no handler caught.
void ReportUnhandledError(const QString &message);

// The program's file version ("1.0.0.0").
QString ProgramVersion();

// The product-support mailbox: where the support tool sends its requests and
// the address of the main program's mail link.
QString SupportMailbox();

} // namespace zul
