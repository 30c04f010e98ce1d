/*
 * Reads three named keyboard indicators from the X server; a build without X11 reports nothing.
 */
#include "main/lock_indicators.h"

#include <QGuiApplication>

#if defined(ZUL_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace zul {

#if defined(ZUL_HAVE_X11)

namespace {

bool indicatorOn(Display *display, const char *name)
{
    // True asks only for an existing atom: a name the server does not know gives None, and the
    // indicator counts as off.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace

std::optional<LockStates> ReadLockStates()
{
    // The interface is null when the application does not run on X11.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    return LockStates{indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
                      indicatorOn(display, "Scroll Lock")};
}

#else

std::optional<LockStates> ReadLockStates()
{
    return std::nullopt;
}

#endif

} // namespace zul
