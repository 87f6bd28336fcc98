#include "CountingItem.h"

#include "sync/uiCallbackItem.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Calls {
    std::vector<std::pair<float, void*>> seen;
};

void record(float value, void* data) {
    static_cast<Calls*>(data)->seen.emplace_back(value, data);
}

// The GUI owns the created item: the sanitizer build's leak check fails the test if it is not deleted.
TEST(UiCallbackItem, CallsTheCallbackWithEachNewValueAndTheData) {
    Calls calls;
    float zone = 2.0f;
    {
        TestGUI gui;
        createUiCallbackItem(&gui, &zone, record, &calls);
        gui.updateAllZones();
        gui.updateAllZones();
        storeZone(&zone, -1.5f);
        gui.updateAllZones();
    }
    using Call = std::pair<float, void*>;
    EXPECT_EQ(calls.seen, (std::vector<Call>{{2.0f, &calls}, {-1.5f, &calls}}));
}

} // namespace
