// A module of its own, as a plug-in would be, that registers a zone with the runtime's registry.
#include "sync/GUI.h"
#include "sync/uiCallbackItem.h"

#include <memory>

namespace {

std::unique_ptr<GUI> gPanel;

void keep(float value, void* seen) {
    *static_cast<float*>(seen) = value;
}

} // namespace

// Every new value of the zone is written to *seen, by whichever registry pass reflects it.
extern "C" __attribute__((visibility("default"))) void pluginWatchZone(float* zone, float* seen) {
    gPanel = std::make_unique<GUI>();
    createUiCallbackItem(gPanel.get(), zone, keep, seen);
}

extern "C" __attribute__((visibility("default"))) void pluginForgetZones() {
    gPanel.reset();
}
