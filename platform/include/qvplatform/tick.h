#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32. While a journal backend with a clock of its
// own is in use (the in-memory one of the tests), this is that clock.
uint32_t GetTickCount();
