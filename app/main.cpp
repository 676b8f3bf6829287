#include <cstdio>

#include "platform/Engine.h"

int main() {
    platform::Engine engine;
    for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60);
    std::printf("headless: ran %llu frames\n", static_cast<unsigned long long>(engine.time().frameCount));
    return 0;
}
