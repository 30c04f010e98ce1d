#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zul::test {

// Runs `step` on the next modal window of type T once it is shown, for the
// test that opens that window with exec(). A check that fails inside the
// step closes the window, so that the test fails instead of waiting for
// ever. The watch ends with `owner` (when given), or once it has run.
template <class T>
void whenShown(std::function<void(T *)> step, QObject *owner = nullptr)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QWidget> shown(window);
        step(window);
        if (QTest::currentTestFailed() && shown && shown->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(shown.data()))
                dialog->reject();
            else
                shown->close();
        }
    });
    timer->start();
}

} // namespace zul::test
