/*
 * Connects controls to MIDI messages by way of binding items. While a control description is
 * walked, metadata piles up until a control arrives, and addGenericZone then turns its "midi"
 * values into items, filed by message kind and, where there is one, by number. An incoming message
 * looks up its items and hands them its value under the registry lock. The tables only point at
 * the items; the GUI base owns them.
 */
#include "midi/MidiUI.h"

#include "midi/BindingScan.h"
#include "midi/uiMidiChanPress.h"
#include "midi/uiMidiClock.h"
#include "midi/uiMidiCtrlChange.h"
#include "midi/uiMidiKeyOff.h"
#include "midi/uiMidiKeyOn.h"
#include "midi/uiMidiKeyPress.h"
#include "midi/uiMidiPitchWheel.h"
#include "midi/uiMidiProgChange.h"
#include "midi/uiMidiStart.h"
#include "midi/uiMidiStop.h"

MidiUI::MidiUI(midi_handler* handler, bool delete_handler)
    : fMidiHandler(handler), fDeleteHandler(delete_handler) {
    if (fMidiHandler != nullptr) {
        fMidiHandler->addMidiIn(this);
    }
}

MidiUI::~MidiUI() {
    if (fMidiHandler != nullptr) {
        // Leaving must come before the delete, as it is a call on the handler itself.
        fMidiHandler->removeMidiIn(this);
        if (fDeleteHandler) {
            delete fMidiHandler;
        }
    }
}

bool MidiUI::run() {
    return fMidiHandler != nullptr && fMidiHandler->startMidi();
}

void MidiUI::stop() {
    if (fMidiHandler != nullptr) {
        fMidiHandler->stopMidi();
    }
}

midi* MidiUI::output() {
    // Items are built with this pointer, so it is never null and they need no check of their own.
    return fMidiHandler != nullptr ? static_cast<midi*>(fMidiHandler) : &fNoOutput;
}

void MidiUI::declare(float* /*zone*/, const char* key, const char* value) {
    // The pair stores strings, so the caller's texts are copied and need not outlive the call.
    fPendingMeta.emplace_back(key, value);
}

void MidiUI::addButton(const char* /*label*/, float* zone) {
    // A button declares no range of its own, so its bindings get 0 to 1.
    addGenericZone(zone, 0.0f, 1.0f, true);
}

void MidiUI::addCheckButton(const char* /*label*/, float* zone) {
    addGenericZone(zone, 0.0f, 1.0f, true);
}

void MidiUI::addVerticalSlider(const char* /*label*/, float* zone, float /*init*/, float min, float max,
                               float /*step*/) {
    addGenericZone(zone, min, max, true);
}

void MidiUI::addHorizontalSlider(const char* /*label*/, float* zone, float /*init*/, float min, float max,
                                 float /*step*/) {
    addGenericZone(zone, min, max, true);
}

void MidiUI::addNumEntry(const char* /*label*/, float* zone, float /*init*/, float min, float max,
                         float /*step*/) {
    addGenericZone(zone, min, max, true);
}

void MidiUI::addHorizontalBargraph(const char* /*label*/, float* zone, float min, float max) {
    addGenericZone(zone, min, max, false);
}

void MidiUI::addVerticalBargraph(const char* /*label*/, float* zone, float min, float max) {
    addGenericZone(zone, min, max, false);
}

void MidiUI::addGenericZone(float* zone, float min, float max, bool input) {
    midi* out = output();
    // Each "midi" pair is handled by itself: a control declaring both "ctrl 7" and "keyon 60" gets
    // two items on the same zone.
    for (const auto& [key, value] : fPendingMeta) {
        if (key != "midi") {
            continue;
        }
        // The order matters: "keyon 60" and "keypress 60" are tried before "key %u", whose word
        // they begin with, would reject them.
        int n = 0;
        if (scanBinding(value, "ctrl", n)) {
            fCtrlChangeItems[n].push_back(new uiMidiCtrlChange(out, n, this, zone, min, max, input));
        } else if (scanBinding(value, "keyon", n)) {
            fKeyOnItems[n].push_back(new uiMidiKeyOn(out, n, this, zone, min, max, input));
        } else if (scanBinding(value, "keyoff", n)) {
            fKeyOffItems[n].push_back(new uiMidiKeyOff(out, n, this, zone, min, max, input));
        } else if (scanBinding(value, "key", n)) {
            fKeyItems[n].push_back(new uiMidiKeyOn(out, n, this, zone, min, max, input));
        } else if (scanBinding(value, "keypress", n)) {
            // "keypress 60" gets past the "key" test because a number has to follow the word
            // there, and "press" is none.
            fKeyPressItems[n].push_back(new uiMidiKeyPress(out, n, this, zone, min, max, input));
        } else if (scanBinding(value, "pgm", n)) {
            fProgChangeItems[n].push_back(new uiMidiProgChange(out, n, this, zone, input));
        } else if (scanBinding(value, "chanpress", n)) {
            fChanPressItems[n].push_back(new uiMidiChanPress(out, n, this, zone, input));
        } else if (value == "pitchwheel" || value == "pitchbend") {
            fPitchWheelItems.push_back(new uiMidiPitchWheel(out, this, zone, input));
        } else if (value == "start") {
            fStartItems.push_back(new uiMidiStart(out, this, zone, input));
        } else if (value == "stop") {
            fStopItems.push_back(new uiMidiStop(out, this, zone, input));
        } else if (value == "clock") {
            fClockItems.push_back(new uiMidiClock(out, this, zone, input));
        } else if (value == "timestamp") {
            fDated = true;
        }
    }
    // Pairs with other keys go too; anything left over would bind the next control as well.
    fPendingMeta.clear();
}

template <class Item>
void MidiUI::deliver(const std::vector<Item*>& items, double date, float value) {
    // The items' own state (a clock's phase, their caches) is also read by other threads' passes.
    const RegistryGuard guard(registryLock());
    for (Item* item : items) {
        // Read at each delivery, not when the item is made, which is why a late "timestamp" also
        // affects earlier bindings.
        if (fDated) {
            item->modifyZone(date, value);
        } else {
            item->modifyZone(value);
        }
    }
}

template <class Item>
void MidiUI::deliver(const Table<Item>& table, int key, double date, float value) {
    // find, not operator[]: a message without a binding must not create an entry.
    const auto entry = table.find(key);
    // The registry lock is taken in the other overload, so a message nobody is bound to never
    // waits for it.
    if (entry != table.end()) {
        deliver(entry->second, date, value);
    }
}

MapUI* MidiUI::keyOn(double date, int /*channel*/, int note, int velocity) {
    // One note-on serves two tables: note 60 at velocity 100 gives 100 to the "keyon 60" items and
    // then to the "key 60" items.
    deliver(fKeyOnItems, note, date, static_cast<float>(velocity));
    deliver(fKeyItems, note, date, static_cast<float>(velocity));
    return nullptr;
}

void MidiUI::keyOff(double date, int /*channel*/, int note, int velocity) {
    deliver(fKeyOffItems, note, date, static_cast<float>(velocity));
    // The "key" items were given the velocity at note-on; the 0 here marks the release, whatever
    // release velocity came with it.
    deliver(fKeyItems, note, date, 0.0f);
}

void MidiUI::ctrlChange(double date, int /*channel*/, int ctrl, int value) {
    deliver(fCtrlChangeItems, ctrl, date, static_cast<float>(value));
}

void MidiUI::progChange(double date, int /*channel*/, int pgm) {
    // The program number is used up as the lookup key, so a "pgm 5" item is given 1 when program 5
    // is chosen and hears nothing of other programs.
    deliver(fProgChangeItems, pgm, date, 1.0f);
}

void MidiUI::chanPress(double date, int /*channel*/, int press) {
    // Here the pressure itself is the key: a "chanpress 64" item is reached only by a pressure of
    // exactly 64.
    deliver(fChanPressItems, press, date, 1.0f);
}

void MidiUI::keyPress(double date, int /*channel*/, int note, int pressure) {
    deliver(fKeyPressItems, note, date, static_cast<float>(pressure));
}

void MidiUI::pitchWheel(double date, int /*channel*/, int wheel) {
    // The wheel has no number to look up, so every pitch wheel item gets the position as it came,
    // without scaling.
    deliver(fPitchWheelItems, date, static_cast<float>(wheel));
}

void MidiUI::ctrlChange14bits(double /*date*/, int /*channel*/, int /*ctrl*/, int /*value*/) {}

void MidiUI::startSync(double date) {
    // Transport and clock messages bypass deliver and its fDated test, so they have to take the
    // registry lock themselves.
    const RegistryGuard guard(registryLock());
    for (uiMidiStart* item : fStartItems) {
        item->modifyZone(date, 1.0f);
    }
}

void MidiUI::stopSync(double date) {
    const RegistryGuard guard(registryLock());
    for (uiMidiStop* item : fStopItems) {
        // Stop items are given 0 where start items are given 1, so a control declaring both
        // "start" and "stop" receives a different value for each.
        item->modifyZone(date, 0.0f);
    }
}

void MidiUI::clock(double date) {
    const RegistryGuard guard(registryLock());
    for (uiMidiClock* item : fClockItems) {
        // The value is the same 1 at every tick; what differs from one tick to the next is the
        // date.
        item->modifyZone(date, 1.0f);
    }
}
