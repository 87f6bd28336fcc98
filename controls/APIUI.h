// The indexed parameter table: one replay of a control description numbers every control that carries
// a value (0, 1, 2, ... in visiting order) and then answers queries by number, address or label.
#pragma once

#include "controls/Meta.h"
#include "controls/PathBuilder.h"
#include "controls/RuntimeExport.h"
#include "controls/UI.h"
#include "controls/ValueConverter.h"
#include "controls/ZoneControl.h"
#include "controls/ZoneReader.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Built and queried on its owner's thread. Zone reads and writes may meet the audio thread; nothing
// else is shared. A parameter number, axis or curve out of range gives a neutral answer (0, "",
// -1 for lookups) and changes nothing.
class DOMEGAUGE_API APIUI : public PathBuilder, public Meta, public UI {
public:
    enum ItemType { kButton = 0, kCheckButton, kVSlider, kHSlider, kNumEntry, kHBargraph, kVBargraph };

    APIUI() = default;
    ~APIUI() override = default;

    // Records one parameter; a derived table may override it to see every parameter.
    virtual void addParameter(const char* label, float* zone, float init, float min, float max, float step,
                              ItemType type);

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

    // Everything declared since the previous parameter belongs to the next one.
    void declare(float* zone, const char* key, const char* value) override;
    void declare(const char* key, const char* value) override;

    int getParamsCount() const { return fCount; }

    // The parameter whose full address is text, else the one whose label is text, else -1.
    int getParamIndex(const char* text) const;

    // Valid while the table lives.
    const char* getParamAddress(int p) const;

    // "" when p has no such key.
    const char* getMetadata(int p, const char* key) const;

    float getParamMin(int p) const;
    float getParamMax(int p) const;
    float getParamInit(int p) const;

    float getParamValue(int p) const;
    // Stored unchanged: no clamping, no conversion.
    void setParamValue(int p, float v);

    // Feeds a sensor reading to every control of that sensor's axis (0..2), in the order they were added.
    void propagateAcc(int axis, double v);
    void propagateGyr(int axis, double v);

    // Binds p to a sensor axis (0..2) through a curve (0..3) with sensor points amin, amid, amax, or
    // unbinds it when axis is -1; unbinding only switches p's controls off.
    void setAccConverter(int p, int axis, int curve, double amin, double amid, double amax);
    void setGyrConverter(int p, int axis, int curve, double amin, double amid, double amax);

    // -1 without any colour reader, else 0xRRGGBB with 0 for a missing component.
    int getScreenColor() const;

    static constexpr int kAxisCount = 3;

protected:
    using Metadata = std::map<std::string, std::string, std::less<>>;
    using SensorControls = std::array<std::vector<std::unique_ptr<ZoneControl>>, kAxisCount>;

    int fCount = 0;
    std::deque<std::string> fAddresses; // a deque, so getParamAddress's text never moves
    std::vector<std::string> fLabels;
    std::map<std::string, int, std::less<>> fAddressIndex;
    std::map<std::string, int, std::less<>> fLabelIndex;
    std::vector<std::unique_ptr<ValueConverter>> fConverters;
    std::vector<float*> fZones;
    std::vector<float> fInits;
    std::vector<float> fMins;
    std::vector<float> fMaxs;
    std::vector<float> fSteps;
    std::vector<ItemType> fTypes;
    std::vector<Metadata> fMetadata;
    SensorControls fAccControls;
    SensorControls fGyrControls;
    bool fHasColor = false;
    std::unique_ptr<ZoneReader> fRedReader;
    std::unique_ptr<ZoneReader> fGreenReader;
    std::unique_ptr<ZoneReader> fBlueReader;
    int fPendingScale = 0;
    std::string fPendingAcc;
    std::string fPendingGyr;
    std::string fPendingColor;
    Metadata fPendingMetadata;

private:
    bool isParam(int p) const { return p >= 0 && p < fCount; }

    void addSensorControl(SensorControls& controls, const std::string& text, const char* message, float* zone,
                          float init, float min, float max);
    void addColorReaders(float* zone, float min, float max);
    void pushGroup(const char* label) { fGroupLabels.emplace_back(label); }

    // Position in controls[axis] of the first control of p's zone, or -1.
    int getZoneIndex(const SensorControls& controls, int p, int axis) const;
    void setConverter(SensorControls& controls, int p, int axis, int curve, double amin, double amid,
                      double amax);
};
