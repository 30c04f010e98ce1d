#pragma once

#include <QString>

#include <functional>

namespace zul {

enum class MessageKind { Error, Warning, Information, Confirmation };

// Every message box of the system goes through here. The text is logged
// before it is shown. Errors, warnings and information have an OK button;
// a confirmation asks Yes or No. The boxes themselves are the presenter's:
// a program with windows installs one (foundation/message_boxes.h); without
// it a message is only logged and a confirmation is answered No.
class Messages
{
public:
    static void error(const QString &text);
    static void warning(const QString &text);
    static void information(const QString &text);
    static bool confirm(const QString &text);
    // An error that asks Yes or No (an import that can skip a record).
    static bool confirmError(const QString &text);
    // A confirmation whose Yes replaces or deletes the user's records: No is
    // the default button, so that Enter never answers it.
    static bool confirmDefaultNo(const QString &text);

    // Shows a message without logging it first (for failures of the log itself).
    static bool showUnlogged(MessageKind kind, const QString &text);

    // Tests answer messages instead of showing boxes: the answerer receives
    // each message and returns the answer to a confirmation. An empty
    // answerer shows real boxes again.
    using Answerer = std::function<bool(MessageKind kind, const QString &text)>;
    static void setAnswerer(Answerer answerer);

    // Shows one message and gives the answer: true for Yes. yesNo asks Yes
    // or No instead of showing OK; defaultNo makes No the default button.
    using Presenter = std::function<bool(MessageKind kind, const QString &text, bool yesNo, bool defaultNo)>;
    static void setPresenter(Presenter presenter);

private:
    static bool show(MessageKind kind, const QString &text, bool yesNo, bool defaultNo = false);
};

} // namespace zul
