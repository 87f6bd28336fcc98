// Any text as a sound control's resource text: read as a list of names (or one name), each name
// resolved and loaded. Every zone gets a resource, and at most 256 names are ever opened.
#include "sound/SoundUI.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SoundUI loader{SoundUI::getBinaryPath("")};
    Soundfile* first = nullptr;
    Soundfile* second = nullptr;
    loader.addSoundfile("sound", text.c_str(), &first);
    loader.addSoundfile("again", text.c_str(), &second);
    if (!first || !second || first->fChannels < 1) {
        __builtin_trap();
    }
    return 0;
}
