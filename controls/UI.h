// Visitor through which a processor replays its groups, controls and per-control metadata.
#pragma once

#include "controls/RuntimeExport.h"

struct Soundfile;

// Labels are only valid during the call: a visitor that keeps one copies it.
// Zones belong to the processor and stay valid as long as it lives.
class DOMEGAUGE_API UI {
public:
    virtual ~UI() = default;

    virtual void openTabBox(const char* label) = 0;
    virtual void openHorizontalBox(const char* label) = 0;
    virtual void openVerticalBox(const char* label) = 0;
    virtual void closeBox() = 0;

    virtual void addButton(const char* label, float* zone) = 0;
    virtual void addCheckButton(const char* label, float* zone) = 0;
    virtual void addVerticalSlider(const char* label, float* zone, float init, float min, float max,
                                   float step) = 0;
    virtual void addHorizontalSlider(const char* label, float* zone, float init, float min, float max,
                                     float step) = 0;
    virtual void addNumEntry(const char* label, float* zone, float init, float min, float max,
                             float step) = 0;

    virtual void addHorizontalBargraph(const char* label, float* zone, float min, float max) = 0;
    virtual void addVerticalBargraph(const char* label, float* zone, float min, float max) = 0;

    virtual void addSoundfile(const char* label, const char* url, Soundfile** zone) = 0;

    // Metadata for the control (or group) added next; the zone is informative only.
    virtual void declare(float* /*zone*/, const char* /*key*/, const char* /*value*/) {}
};
