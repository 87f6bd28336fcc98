// The interface through which decoded MIDI messages reach whatever reacts to them.
#pragma once

#include "controls/RuntimeExport.h"

#include <vector>

class MapUI;

// Every operation has a default body, so a receiver overrides only what it handles. The dated forms
// drop the date and forward to the undated form of the same operation, so a receiver that overrides
// only an undated form still gets the messages sent through the dated one.
// Channels are 0 to 15 and data values MIDI data bytes (0 to 127), except the 14-bit wheel value
// (0 to 16383); the date's unit is the sender's. Senders may pass other values: receivers that care
// about ranges check them.
class DOMEGAUGE_API midi {
public:
    virtual ~midi() = default;

    // The address map of the voice the note started, or null when none was started.
    virtual MapUI* keyOn(double /*date*/, int channel, int pitch, int velocity) {
        return keyOn(channel, pitch, velocity);
    }
    virtual void keyOff(double /*date*/, int channel, int pitch, int velocity) {
        keyOff(channel, pitch, velocity);
    }
    virtual void keyPress(double /*date*/, int channel, int pitch, int press) {
        keyPress(channel, pitch, press);
    }
    virtual void chanPress(double /*date*/, int channel, int press) { chanPress(channel, press); }
    virtual void pitchWheel(double /*date*/, int channel, int wheel) { pitchWheel(channel, wheel); }
    virtual void ctrlChange(double /*date*/, int channel, int ctrl, int value) {
        ctrlChange(channel, ctrl, value);
    }
    virtual void ctrlChange14bits(double /*date*/, int channel, int ctrl, int value) {
        ctrlChange14bits(channel, ctrl, value);
    }
    virtual void progChange(double /*date*/, int channel, int pgm) { progChange(channel, pgm); }
    virtual void sysEx(double /*date*/, std::vector<unsigned char>& message) { sysEx(message); }

    virtual void startSync(double /*date*/) {}
    virtual void stopSync(double /*date*/) {}
    virtual void clock(double /*date*/) {}

    virtual MapUI* keyOn(int /*channel*/, int /*pitch*/, int /*velocity*/) { return nullptr; }
    virtual void keyOff(int /*channel*/, int /*pitch*/, int /*velocity*/) {}
    virtual void keyPress(int /*channel*/, int /*pitch*/, int /*press*/) {}
    virtual void chanPress(int /*channel*/, int /*press*/) {}
    virtual void ctrlChange(int /*channel*/, int /*ctrl*/, int /*value*/) {}
    virtual void ctrlChange14bits(int /*channel*/, int /*ctrl*/, int /*value*/) {}
    virtual void pitchWheel(int /*channel*/, int /*wheel*/) {}
    virtual void progChange(int /*channel*/, int /*pgm*/) {}
    virtual void sysEx(std::vector<unsigned char>& /*message*/) {}
};
