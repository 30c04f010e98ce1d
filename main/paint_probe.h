#pragma once

#include <QString>

namespace zul {

// For the start benchmark: when the environment names a file in
// ZUL_PAINT_PROBE, the moment the main window first painted with its data
// (milliseconds since the epoch, one line) is appended to that file. Off,
// and doing nothing, otherwise.
class PaintProbe
{
public:
    PaintProbe();

    // The window has painted what it shows now.
    void painted();

private:
    QString m_file;  // empty once noted, or when off
};

} // namespace zul
