#pragma once

#include "dbui/restore_dialog.h"
#include "tests/shared/modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zul::test {

// Answers the next restore dialog: notes the file it offered (in `offered`,
// when given), then types `file` in and restores from it, checking that
// "&Restore" is enabled only while a name is entered; a null file cancels.
inline void AnswerRestoreDialog(const QString &file, QString *offered = nullptr)
{
    whenShown<RestoreDialog>([file, offered](RestoreDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Database Restore - Select Backup File"));
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        if (offered)
            *offered = field->text();
        if (file.isNull()) {
            dialog->reject();
            return;
        }
        QPushButton *restore = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&Restore"))
                restore = button;
        QVERIFY(restore);
        field->clear();
        QVERIFY(!restore->isEnabled());
        QTest::keyClicks(field, file);
        QVERIFY(restore->isEnabled());
        restore->click();
    });
}

} // namespace zul::test
