/*
 * Parses a JSON description once, gives its controls float zones and replays it to visitors. The
 * constructor does the reading: it fills the item list, moves the header keys into their own
 * members and sizes the zone arrays. Constructor, replay and reset then walk the items in the same
 * order with the same kind of running counter, so the nth input item owns the nth input zone in
 * all three. A change to one walk must be made in the others too.
 */
#include "json/JSONUIDecoder.h"

#include "controls/ZoneAccess.h"
#include "json/CLocale.h"
#include "json/JSONGrammar.h"
#include "json/ReadingPrimitives.h"

#include <climits>
#include <cstdlib>

namespace {

// Leading blanks, an optional sign and decimal digits, 0 without a number. Unlike atoi it is
// defined for every text: values beyond the int range are clamped to it.
int toInt(const std::string& text) {
    // Where long has 64 bits the tests below clamp, so "3000000000" gives INT_MAX; where it has 32
    // bits strtol has already saturated and they never fire.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Moves the entry out of the map into target, if it is there.
template <typename Map, typename Value>
bool take(Map& map, const char* key, Value& target) {
    const auto it = map.find(key);
    if (it == map.end()) {
        return false;
    }
    target = std::move(it->second);
    // Once erased, a header key taken from fGlobalMeta is no longer declared by metadata().
    map.erase(it);
    return true;
}

// -1 means the key was absent; an entry that is present but holds no number gives 0.
int takeInt(std::map<std::string, std::string>& map, const char* key) {
    std::string text;
    return take(map, key, text) ? toInt(text) : -1;
}

} // namespace

JSONUIDecoder::JSONUIDecoder(const std::string& json) : fText(json) {
    const char* p = fText.c_str();
    std::map<std::string, std::vector<std::string>> lists;
    parseJson(p, fGlobalMeta, lists, fItems);

    take(fGlobalMeta, "name", fProcName);
    take(fGlobalMeta, "filename", fProcFile);
    take(fGlobalMeta, "version", fProcVersion);
    take(fGlobalMeta, "compile_options", fCompileFlags);
    take(lists, "library_list", fLibraries);
    take(lists, "include_pathnames", fIncludeDirs);
    fProcSize = takeInt(fGlobalMeta, "size");
    fNumIns = takeInt(fGlobalMeta, "inputs");
    fNumOuts = takeInt(fGlobalMeta, "outputs");

    for (const itemInfo& item : fItems) {
        fInZoneCount += isInput(item.type) ? 1 : 0;
        fOutZoneCount += isOutput(item.type) ? 1 : 0;
        fSoundZoneCount += isSoundfile(item.type) ? 1 : 0;
    }
    // Sized before any address is taken: the path maps, and later the visitors, hold pointers into
    // these arrays, which a resize could leave dangling.
    fInZones.assign(static_cast<std::size_t>(fInZoneCount), 0.0f);
    fOutZones.assign(static_cast<std::size_t>(fOutZoneCount), 0.0f);
    fSoundZones.assign(static_cast<std::size_t>(fSoundZoneCount), nullptr);

    std::size_t in = 0;
    std::size_t out = 0;
    for (const itemInfo& item : fItems) {
        if (isInput(item.type)) {
            float* zone = &fInZones[in++];
            if (!item.address.empty()) {
                // When two items share an address the later one takes the map entry; the earlier
                // keeps its zone but can no longer be found by address.
                fInputPaths.insert_or_assign(item.address, std::make_pair(toInt(item.index), zone));
            }
            *zone = STR2REAL(item.init);
        } else if (isOutput(item.type)) {
            float* zone = &fOutZones[out++];
            if (!item.address.empty()) {
                fOutputPaths.insert_or_assign(item.address, std::make_pair(toInt(item.index), zone));
            }
        }
    }
}

JSONUIDecoder::~JSONUIDecoder() = default;

bool JSONUIDecoder::isInput(const std::string& type) {
    return type == "vslider" || type == "hslider" || type == "nentry" || type == "button" ||
           type == "checkbox";
}

bool JSONUIDecoder::isOutput(const std::string& type) {
    return type == "hbargraph" || type == "vbargraph";
}

bool JSONUIDecoder::isSoundfile(const std::string& type) {
    return type == "soundfile";
}

void JSONUIDecoder::buildUserInterface(UI* ui) {
    // Visitors may format or read numbers during the replay; only this thread's locale changes.
    const ScopedClassicLocale classic;
    std::size_t in = 0;
    std::size_t out = 0;
    std::size_t sound = 0;
    for (const itemInfo& item : fItems) {
        const float init = STR2REAL(item.init);
        const float min = STR2REAL(item.min);
        const float max = STR2REAL(item.max);
        const float step = STR2REAL(item.step);
        const char* label = item.label.c_str();
        const std::string& type = item.type;

        float* zone = nullptr;
        if (isInput(type)) {
            zone = &fInZones[in++];
        } else if (isOutput(type)) {
            zone = &fOutZones[out++];
        }
        // Visitors may hand the zones to other threads, which read and write them meanwhile.
        if (zone != nullptr) {
            // Stored before the control is added, so a visitor that reads the zone while adding it
            // finds the initial value.
            storeZone(zone, init);
        }
        // Metadata goes out before its control, because a visitor such as MidiUI collects it and
        // applies it to the next control added. Groups and sound files have no float zone and
        // declare with a null one.
        for (const auto& [key, value] : item.meta) {
            ui->declare(zone, key.c_str(), value.c_str());
        }

        if (type == "hgroup") {
            ui->openHorizontalBox(label);
        } else if (type == "vgroup") {
            ui->openVerticalBox(label);
        } else if (type == "tgroup") {
            ui->openTabBox(label);
        } else if (type == "vslider") {
            ui->addVerticalSlider(label, zone, init, min, max, step);
        } else if (type == "hslider") {
            ui->addHorizontalSlider(label, zone, init, min, max, step);
        } else if (type == "nentry") {
            ui->addNumEntry(label, zone, init, min, max, step);
        } else if (type == "button") {
            ui->addButton(label, zone);
        } else if (type == "checkbox") {
            ui->addCheckButton(label, zone);
        } else if (type == "hbargraph") {
            ui->addHorizontalBargraph(label, zone, min, max);
        } else if (type == "vbargraph") {
            ui->addVerticalBargraph(label, zone, min, max);
        } else if (type == "soundfile") {
            ui->addSoundfile(label, item.url.c_str(), &fSoundZones[sound++]);
        } else if (type == "close") {
            ui->closeBox();
        }
    }
}

void JSONUIDecoder::metadata(Meta* m) {
    for (const auto& [key, value] : fGlobalMeta) {
        m->declare(key.c_str(), value.c_str());
    }
}

void JSONUIDecoder::resetUserInterface() {
    std::size_t in = 0;
    for (const itemInfo& item : fItems) {
        if (isInput(item.type)) {
            // The counter moves for input items only; bargraph zones keep what was last written to
            // them.
            storeZone(&fInZones[in++], STR2REAL(item.init));
        }
    }
}
