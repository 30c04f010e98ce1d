#pragma once

#include <libical/ical.h>

#include <memory>

namespace ical {

// Owns a libical component tree (freed with its root).
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentHandle = std::unique_ptr<icalcomponent, ComponentFree>;

} // namespace ical

namespace ical {

// Sets libical up for this program once: errors are results, never an abort.
void PrepareLibical();

} // namespace ical
