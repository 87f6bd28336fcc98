/*
 * Fans decoded MIDI messages out to the registered receivers, in the order they were added. The
 * three handle functions differ by message size: none, one or two data bytes after the type. Each
 * picks one operation from the type and calls its dated form on the whole list, so a receiver sees
 * the sender's date unchanged. A type that does not belong to the function called is dropped
 * silently.
 */
#include "midi/midi_handler.h"

#include <algorithm>

namespace {

// The channel types have their low four bits clear, to match a status whose channel was split off;
// the last three are complete status bytes.
enum MidiStatus : int {
    kNoteOff = 0x80,
    kNoteOn = 0x90,
    kKeyPressure = 0xA0,
    kControlChange = 0xB0,
    kProgramChange = 0xC0,
    kChannelPressure = 0xD0,
    kPitchWheel = 0xE0,
    kClock = 0xF8,
    kStart = 0xFA,
    kStop = 0xFC,
};

// data1 + data2 * 128, wrapping instead of overflowing for values far outside the data-byte range
// (the handler checks no ranges); within range it is the plain sum.
int wheelValue(int data1, int data2) {
    // data1 carries the low seven bits: bytes 0 and 64 give 8192, the wheel's centre, and 127 and
    // 127 give 16383, its top.
    return static_cast<int>(static_cast<unsigned>(data1) + static_cast<unsigned>(data2) * 128u);
}

} // namespace

void midi_handler::addMidiIn(midi* receiver) {
    if (receiver != nullptr) {
        fMidiInputs.push_back(receiver);
    }
}

void midi_handler::removeMidiIn(midi* receiver) {
    const auto it = std::find(fMidiInputs.begin(), fMidiInputs.end(), receiver);
    // An unknown receiver changes nothing; erasing at end() would be undefined.
    if (it != fMidiInputs.end()) {
        fMidiInputs.erase(it);
    }
}

void midi_handler::handleSync(double date, int type) {
    switch (type) {
    case kClock:
        for (midi* in : fMidiInputs) {
            in->clock(date);
        }
        break;
    case kStart:
        for (midi* in : fMidiInputs) {
            in->startSync(date);
        }
        break;
    case kStop:
        for (midi* in : fMidiInputs) {
            in->stopSync(date);
        }
        break;
    default:
        break;
    }
}

void midi_handler::handleData1(double date, int type, int channel, int data1) {
    switch (type) {
    case kProgramChange:
        for (midi* in : fMidiInputs) {
            in->progChange(date, channel, data1);
        }
        break;
    case kChannelPressure:
        for (midi* in : fMidiInputs) {
            in->chanPress(date, channel, data1);
        }
        break;
    default:
        break;
    }
}

void midi_handler::handleData2(double date, int type, int channel, int data1, int data2) {
    // A note-on with velocity 0 is a note-off by MIDI convention.
    if (type == kNoteOff || (type == kNoteOn && data2 == 0)) {
        // A note-on turned note-off passes its data2 along, so it arrives with velocity 0.
        for (midi* in : fMidiInputs) {
            in->keyOff(date, channel, data1, data2);
        }
        // Without this return, a note-on with velocity 0 would go on to the switch and reach keyOn
        // as well.
        return;
    }
    switch (type) {
    case kNoteOn:
        for (midi* in : fMidiInputs) {
            in->keyOn(date, channel, data1, data2); // the voice a receiver started is not needed here
        }
        break;
    case kControlChange:
        for (midi* in : fMidiInputs) {
            in->ctrlChange(date, channel, data1, data2);
        }
        break;
    case kPitchWheel:
        for (midi* in : fMidiInputs) {
            in->pitchWheel(date, channel, wheelValue(data1, data2));
        }
        break;
    case kKeyPressure:
        for (midi* in : fMidiInputs) {
            in->keyPress(date, channel, data1, data2);
        }
        break;
    default:
        break;
    }
}
