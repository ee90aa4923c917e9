#pragma once
// The program's pseudo-random numbers, from 0 to 32767, drawn from the generator seeded at start-up
// (and again by each tip of the day).
#include <cstdint>

int16_t RandomNumber();
void SeedRandomNumbers();
