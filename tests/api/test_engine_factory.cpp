// Test-only: hands out an engine handle for the flat functions, which have no creation function.
#include "api/MorvaPolyEngine.h"

extern "C" MorvaPolyEngine* createTestEngine() {
    return new MorvaPolyEngine(nullptr, nullptr);
}
