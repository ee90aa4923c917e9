#include "app/random_number.h"

#include <cstdlib>
#include <ctime>

int16_t RandomNumber() {
    return static_cast<int16_t>(std::rand() % 32768);
}

void SeedRandomNumbers() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}
