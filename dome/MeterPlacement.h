// Where each input's mark goes and the number its speaker bears on the plan: the built-in dome's
// table, or that of a speaker layout read at start. Made once, before the window opens, and only
// read after: every drawing and readout of positions takes them from here.
#pragma once

#include "dome/MeterLayout.h"
#include "layout/SpeakerLayout.h"

#include <array>
#include <cstddef>
#include <optional>

class MeterPlacement {
public:
    struct Meter {
        MeterPosition at; // in window pixels, as kMeterLayout
        int number;       // what the plan writes beside the speaker
    };

    static constexpr std::size_t kInputs = 64;

    // The built-in dome: every input, numbered as the input (0..63).
    MeterPlacement();
    // A layout's plan: channel N's speaker is input N - 1, numbered N as in its file; inputs without
    // a real speaker have no entry.
    explicit MeterPlacement(SpeakerLayout layout);

    // None for an input without a speaker, which draws nothing and is left out of readouts.
    const std::optional<Meter>& operator[](std::size_t input) const { return fMeters[input]; }

    // The layout the positions come from; none for the built-in dome.
    const std::optional<SpeakerLayout>& layout() const { return fLayout; }

private:
    std::array<std::optional<Meter>, kInputs> fMeters;
    std::optional<SpeakerLayout> fLayout;
};
