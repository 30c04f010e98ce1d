#pragma once

// The main program comes forward instead of starting twice.
namespace zul {

// In the first instance: listens for requests of later copies and brings the
// program's active window to the front when one arrives. In a later copy:
// asks the first instance to come forward. Used by the main program only.
void ActivatePreviousInstance();

} // namespace zul
