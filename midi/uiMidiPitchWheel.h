// The pitch wheel as a frequency ratio of up to two semitones either way; a change of the zone sends
// the wheel position back.
#pragma once

#include "midi/uiMidiTimedItem.h"

// The zone receives the ratio itself, whatever the control's range.
class uiMidiPitchWheel : public uiMidiTimedItem {
public:
    uiMidiPitchWheel(midi* midi_out, GUI* ui, float* zone, bool input)
        : uiMidiTimedItem(midi_out, ui, zone, input) {}

    // The 14-bit wheel position (0 to 16383) as a ratio from 2^(-2/12) to 2^(2/12).
    static float wheel2bend(float wheel);
    // The reverse, truncated, so a round trip may come back one lower; clamped into [0, 16383], with
    // ratios of 0 or below and NaN at 0.
    static int bend2wheel(float bend);

    // Incoming wheel positions are converted, and only when input is open.
    void modifyZone(float value) override;
    void modifyZone(double date, float value) override;

    // On channel 0; a zone holding NaN has no wheel position and sends nothing.
    void reflectZone() override;
};
