/*
 * Checks what the user sees when something fails or a question is asked. The first two tests
 * install an answerer that records the messages and supplies the reply, so no box opens; the last
 * installs none and presses Enter in a real modal box. The answerer is shared by the whole
 * program, so the tests that set one clear it before they end. The main function builds
 * Application because a plain QApplication does not turn an exception thrown in a slot into a
 * message.
 */
#include "foundation/application.h"
#include "foundation/messages.h"

#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace zul;

// An exception escaping an event handler is shown as an error and the
// program keeps running.
class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void escapingExceptionIsShownAndProgramGoesOn();
    void messagesKindsAndAnswers();
    void enterAnswersOnlyHarmlessQuestions_data();
    void enterAnswersOnlyHarmlessQuestions();
};

void TestErrorReport::escapingExceptionIsShownAndProgramGoesOn()
{
    QList<QPair<MessageKind, QString>> shown;
    Messages::setAnswerer([&](MessageKind kind, const QString &text) {
        shown.append({kind, text});
        return false;
    });
    QPushButton button("Fail");
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] {
        // The count goes up before the throw, so the first click still counts and the second one,
        // at 2, returns normally.
        if (++clicks == 1)
            throw std::runtime_error("Table zul_games is locked");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].first, MessageKind::Error);
    QCOMPARE(shown[0].second, "Table zul_games is locked");
    // The second click proves that the slot is still connected and runs, and that no further
    // message is shown.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(shown.size(), 1);
    Messages::setAnswerer({});
}

void TestErrorReport::messagesKindsAndAnswers()
{
    QList<MessageKind> kinds;
    Messages::setAnswerer([&](MessageKind kind, const QString &text) {
        kinds << kind;
        return text == "Delete?";
    });
    Messages::error("e");
    Messages::warning("w");
    Messages::information("i");
    QVERIFY(Messages::confirm("Delete?"));
    QVERIFY(!Messages::confirm("Keep?"));
    QCOMPARE(kinds, (QList<MessageKind>{MessageKind::Error, MessageKind::Warning,
                                        MessageKind::Information, MessageKind::Confirmation,
                                        MessageKind::Confirmation}));
    Messages::setAnswerer({});
}

void TestErrorReport::enterAnswersOnlyHarmlessQuestions_data()
{
    QTest::addColumn<bool>("replacesRecords");
    QTest::newRow("ordinary question") << false;
    QTest::newRow("question that replaces records") << true;
}

void TestErrorReport::enterAnswersOnlyHarmlessQuestions()
{
    // A real box: Enter gives the default answer, which for a question whose
    // Yes replaces or deletes the official's records is No.
    QFETCH(bool, replacesRecords);
    // The question blocks in its own event loop, so the key press is queued beforehand and runs
    // once the box is open.
    QTimer::singleShot(0, this, [] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    const bool answer = replacesRecords ? Messages::confirmDefaultNo("Restore the backup over your records?")
                                        : Messages::confirm("Go on?");
    // With true the answer must be false (No), with false it must be true (Yes).
    QCOMPARE(answer, !replacesRecords);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_report.moc"
