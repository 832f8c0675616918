// -hwc: the composer's debug properties.
#pragma once

int hwc_in(int argc, char** argv);
