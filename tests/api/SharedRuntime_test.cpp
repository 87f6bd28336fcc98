// The runtime as a program sees it: one shared library, one copy of its code and statics, and no
// plain C name of its own in the program's process.
#include "api/MorvaPolyEngine.h"
#include "sync/GUI.h"
#include "sync/uiCallbackItem.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

extern "C" void pluginWatchZone(float* zone, float* seen);
extern "C" void pluginForgetZones();

namespace {

void keep(float value, void* seen) {
    *static_cast<float*>(seen) = value;
}

TEST(OneRegistry, ZoneRegisteredByAnotherModuleIsUpdatedByTheProgramsPass) {
    float zone = 0.0f;
    float seen = -1.0f;
    pluginWatchZone(&zone, &seen);
    zone = 0.25f;
    GUI::updateAllGuis();
    EXPECT_EQ(seen, 0.25f);
    pluginForgetZones();
}

TEST(OneRegistry, ZoneRegisteredByTheProgramIsUpdatedByTheEnginesPass) {
    MorvaPolyEngine engine(nullptr, nullptr);
    GUI panel;
    float zone = 0.0f;
    float seen = -1.0f;
    createUiCallbackItem(&panel, &zone, keep, &seen);
    zone = 0.5f;
    // Setting a control makes the engine, inside the library, refresh every registered item.
    engine.setParamValue(0, -20.0f);
    EXPECT_EQ(seen, 0.5f);
}

TEST(FlatNames, ProgramOfTheRuntimeSeesNone) {
    for (const char* name : {"destroy", "start", "stop", "isRunning", "getParamValue", "setParamIdValue"}) {
        EXPECT_EQ(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
}

TEST(FlatNames, LibraryLoadedLaterCallsItsOwnStop) {
    void* neighbour = dlopen(NEIGHBOUR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(neighbour, nullptr) << dlerror();
    auto stopOnce = reinterpret_cast<int (*)()>(dlsym(neighbour, "neighbourStopOnce"));
    ASSERT_NE(stopOnce, nullptr) << dlerror();
    EXPECT_EQ(stopOnce(), 1);
    dlclose(neighbour);
}

} // namespace
