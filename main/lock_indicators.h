#pragma once

#include <optional>

namespace zul {

struct LockStates
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's Caps Lock, Num Lock and Scroll Lock indicators as the
// window system reports them; nothing where it cannot tell (the offscreen
// platform, Wayland).
std::optional<LockStates> ReadLockStates();

} // namespace zul
