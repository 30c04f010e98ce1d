#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace zul::mail {

// Runs work that may block for a while (a DNS query, an SMTP transfer) on a
// worker thread and waits for it in a local event loop, so the window keeps
// painting. User input is held back until the work is done.
template <typename Work>
auto RunInBackground(Work work) -> std::invoke_result_t<Work>
{
    std::optional<std::invoke_result_t<Work>> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(work());
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
}

} // namespace zul::mail
