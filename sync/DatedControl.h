// A control value with the date at which it is due, as queued whole in a zone's ring.
#pragma once

#include <cstdint>

struct DatedControl {
    DatedControl(double date, float value) : fDate(date), fValue(value) {}

    double fDate; // in the caller's unit (a MIDI time stamp)
    float fValue; // already in the zone's range
    // Zeroed so that every record's bytes are defined.
    std::uint32_t fReserved = 0;
};

// A consumer takes records by their size, so the layout is part of the ring's contents.
static_assert(sizeof(DatedControl) == 16, "a DatedControl is 16 bytes in a ring");
