// System properties, as the board's platform library offers them.
#pragma once

#define PROPERTY_KEY_MAX 32
#define PROPERTY_VALUE_MAX 92

#ifdef __cplusplus
extern "C" {
#endif

// Copies the property's value (at most PROPERTY_VALUE_MAX - 1 characters)
// into value, or default_value when the property is unset; returns the
// length copied.
int property_get(const char* key, char* value, const char* default_value);

// Sets a property; 0 on success, -1 on failure.
int property_set(const char* key, const char* value);

#ifdef __cplusplus
}
#endif
