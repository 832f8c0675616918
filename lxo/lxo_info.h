// -lxo -p: the display pipeline as the driver reports it.
#pragma once

// Prints every encoder, connector, CRTC, plane and framebuffer of the
// display driver with their properties; changes nothing.
void dump_lxo_info();
