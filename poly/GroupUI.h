// Mirrors a group panel into the voices: every shared control of the panel gets an item that copies
// the panel's value into the same control of every voice; a further item watches the panic button.
#pragma once

#include "controls/PathBuilder.h"
#include "sync/GUI.h"
#include "sync/uiCallbackItem.h"
#include "sync/uiGroupItem.h"

#include <map>
#include <string>

// Walked first over the panel, then over every voice: the first zone met under an address is the
// one its item watches, the later ones those it writes. Note controls ("/gate", "/freq", "/gain")
// belong to each voice alone and are never mirrored. Sound controls and metadata are ignored.
// The items belong to this GUI's registry; the copies happen during the registry's update pass.
class GroupUI : public GUI, public PathBuilder {
public:
    // The callback gets every new value of the panic zone, with the data pointer.
    GroupUI(float* panic_zone, uiCallback callback, void* data);
    ~GroupUI() override;

    void openTabBox(const char* label) override;
    void openHorizontalBox(const char* label) override;
    void openVerticalBox(const char* label) override;
    void closeBox() override;

    void addButton(const char* label, float* zone) override;
    void addCheckButton(const char* label, float* zone) override;
    void addVerticalSlider(const char* label, float* zone, float init, float min, float max,
                           float step) override;
    void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                             float step) override;
    void addNumEntry(const char* label, float* zone, float init, float min, float max, float step) override;
    void addHorizontalBargraph(const char* label, float* zone, float min, float max) override;
    void addVerticalBargraph(const char* label, float* zone, float min, float max) override;

private:
    void insertMap(const std::string& address, float* zone);

    std::map<std::string, uiGroupItem*> fGroupItems; // owned by the registry
    uiCallbackItem* fPanicItem = nullptr;            // owned by the registry
};
