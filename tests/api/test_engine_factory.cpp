// Test-only: hands out an engine handle for the flat functions, which have no creation function.
#include "api/MorvaPolyEngine.h"

extern "C" __attribute__((visibility("default"))) MorvaPolyEngine* createTestEngine() {
    return new MorvaPolyEngine(nullptr, nullptr);
}
