// References on a native window: a holder keeps the window alive until it
// releases it.
#pragma once

#include <system/window.h>

void ANativeWindow_acquire(ANativeWindow* window);
void ANativeWindow_release(ANativeWindow* window);
