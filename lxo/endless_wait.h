// Keeps the process, and with it the DRM device and the planes it shows,
// alive until a signal ends it.
#pragma once

[[noreturn]] void wait_forever();
