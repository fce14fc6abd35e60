#pragma once

#include "Routes.h"

// Screens made before their entry is pushed, so that they open at once. The holder drops
// them itself when what they show changes (the catalog, the playlist, the language).
class ScreensAhead {
public:
    virtual ~ScreensAhead() = default;

    // Makes the screen of `route`, a route without a payload, in place of any made before;
    // the next push of that route takes it.
    virtual void prepare(const Route &route) = 0;
};
