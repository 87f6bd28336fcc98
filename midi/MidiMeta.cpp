#include "midi/MidiMeta.h"

#include "controls/MapUI.h"
#include "processing/dsp.h"
#include "json/JSONUI.h"

#include <cctype>
#include <climits>
#include <string>

namespace {

// The leading decimal integer of a text: blanks skipped, an optional sign, then digits up to the
// first other character; 0 without digits. Saturates instead of overflowing on very long numbers.
long long leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        if (value <= INT_MAX) { // beyond INT_MAX the exact value no longer matters
            value = value * 10 + (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

} // namespace

void MidiMeta::declare(const char* key, const char* value) {
    (*this)[key] = value;
}

std::string MidiMeta::get(const char* key, const char* def) const {
    const auto it = find(key);
    return it != end() ? it->second : std::string(def);
}

void MidiMeta::analyse(dsp* processor, bool& midi_sync, int& nvoices) {
    // Only the controls are walked, not the global metadata: the words are looked for in the
    // controls' labels and per-control metadata.
    JSONUI jsonui;
    processor->buildUserInterface(&jsonui);
    const std::string json = jsonui.JSON(false);
    const auto contains = [&json](const char* word) { return json.find(word) != std::string::npos; };
    midi_sync = contains("midi") &&
                (contains("start") || contains("stop") || contains("clock") || contains("timestamp"));

    MidiMeta meta;
    processor->metadata(&meta);
    const long long count = leadingInteger(meta.get("nvoices", "0"));
    nvoices = count < 0 ? 0 : static_cast<int>(count < INT_MAX ? count : INT_MAX);
}

bool MidiMeta::checkPolyphony(dsp* processor) {
    MapUI map;
    processor->buildUserInterface(&map);
    bool freq = false;
    bool gate = false;
    bool gain = false;
    for (const auto& [address, zone] : map.getMap()) {
        freq = freq || MapUI::endsWith(address, "/freq");
        gate = gate || MapUI::endsWith(address, "/gate");
        gain = gain || MapUI::endsWith(address, "/gain");
    }
    return freq && gate && gain;
}
