// Arbitrary message streams through the MIDI hub into bindings of every kind, mixed with zone
// changes and update passes that send MIDI back: nothing may crash or trip a sanitizer, whatever
// the types, channels, data values, dates and zone values.
#include "midi/MidiUI.h"
#include "midi/midi_handler.h"
#include "sync/GUI.h"
#include "tests/midi/BindingsDsp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Reads the input front to back; past its end every read gives zeros.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size) {}

    bool empty() const { return fPos >= fSize; }

    std::uint8_t byte() { return fPos < fSize ? fData[fPos++] : 0; }

    template <class T>
    T raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    // Mostly a byte, as MIDI carries; a whole int when asked, as the public API lets through.
    int number(bool wide) { return wide ? raw<std::int32_t>() : byte(); }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
};

enum Step : std::uint8_t { kSync, kData1, kData2, kZone, kUpdate, kStepCount };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    std::vector<TestControl> controls = everyBindingKind();
    if ((in.byte() & 1) != 0) {
        controls.emplace_back(ControlKind::Button, "dated", 0.0f, 1.0f, MetaList{{"midi", "timestamp"}});
    }
    BindingsDsp processor(controls);
    midi_handler handler("MIDIHandler");
    MidiUI ui(&handler);
    processor.buildUserInterface(&ui);

    double clock = 0.0;
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        const bool wide = (op & 0x40) != 0;
        const double date = (op & 0x80) != 0 ? in.raw<double>() : (clock += 1.0);
        switch (op % kStepCount) {
        case kSync:
            handler.handleSync(date, in.number(wide));
            break;
        case kData1: {
            const int type = in.number(wide);
            const int channel = in.number(wide);
            handler.handleData1(date, type, channel, in.number(wide));
            break;
        }
        case kData2: {
            const int type = in.number(wide);
            const int channel = in.number(wide);
            const int data1 = in.number(wide);
            handler.handleData2(date, type, channel, data1, in.number(wide));
            break;
        }
        case kZone: {
            // The processor or the parameter table writing a zone, any float included.
            const std::size_t index = in.byte() % processor.size();
            processor.zone(index) = in.raw<float>();
            break;
        }
        default:
            GUI::updateAllGuis();
            break;
        }
    }
    GUI::updateAllGuis();
    return 0;
}
