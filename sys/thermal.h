// Turning the thermal framework's throttling off and on.
#pragma once

// Off: zone policies to "user_space" and the cooling states to 0. Returns 0.
int close_tep_ctl(int clusters);

// On: zone policies back to "power_allocator". Returns 0.
int open_tep_ctl(int clusters);
