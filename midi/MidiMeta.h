// Reads from a processor's description what its MIDI side and its polyphony need: whether it asks
// for MIDI synchronisation, how many voices it wants, and whether it has a voice's note controls.
#pragma once

#include "controls/Meta.h"

#include <map>
#include <string>

class dsp;

// As a metadata visitor it keeps every declared key with its latest value.
class MidiMeta : public Meta, public std::map<std::string, std::string> {
public:
    // A later declaration of the same key replaces the earlier one.
    void declare(const char* key, const char* value) override;
    ~MidiMeta() override = default;

    // The stored value when the key is present, otherwise the default.
    std::string get(const char* key, const char* def) const;

    // midi_sync: the control description mentions "midi" and one of "start", "stop", "clock" or
    // "timestamp" anywhere (labels and metadata values included). nvoices: the leading integer of the
    // processor-wide "nvoices" value, 0 when there is none or it is negative.
    static void analyse(dsp* processor, bool& midi_sync, int& nvoices);

    // Whether the processor has controls whose addresses end in "/freq", "/gate" and "/gain", the
    // three a voice is played through; they may sit in different groups.
    static bool checkPolyphony(dsp* processor);
};
