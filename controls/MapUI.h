// The address map: one replay of a control description records every control that carries a value
// under its full address and under its bare label, and then reads and writes zones by either text.
#pragma once

#include "controls/PathBuilder.h"
#include "controls/UI.h"

#include <map>
#include <string>

// Built and queried on its owner's thread; zone reads and writes may meet the audio thread. The zones
// belong to the processor and are never freed here.
class MapUI : public UI, public PathBuilder {
public:
    MapUI() = default;
    ~MapUI() override = default;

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
    void addSoundfile(const char* label, const char* url, Soundfile** zone) override;
    void declare(float* zone, const char* key, const char* value) override;

    // The text is looked up as a full address, then as a label, exactly; an unknown text is ignored.
    void setParamValue(const std::string& text, float value);
    // 0 for an unknown text.
    float getParamValue(const std::string& text) const;

    int getParamsCount() const { return static_cast<int>(fAddressZones.size()); }
    // The index-th address in byte-wise order (an index of 0 or below gives the first); "" for an
    // index at or beyond the count, or any index of an empty map. Walks from the first address.
    std::string getParamAddress(int index) const;

    std::map<std::string, float*>& getMap() { return fAddressZones; }

    static bool endsWith(const std::string& text, const std::string& suffix);

protected:
    std::map<std::string, float*> fAddressZones; // full address -> zone
    std::map<std::string, float*> fLabelZones;   // label as given -> zone

private:
    void addZone(const char* label, float* zone);
    float* findZone(const std::string& text) const;
};
