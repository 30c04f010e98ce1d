#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zul {

// The busy mouse cursor for as long as it lives; the normal cursor comes
// back however the work ends.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace zul
