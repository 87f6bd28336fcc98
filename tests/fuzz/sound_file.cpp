// Any bytes as a sound file: the loader builds a resource whose parts lie end to end inside its
// arrays, or none, whatever the header claims; nothing may crash, trip a sanitizer or allocate
// beyond what the bytes can decode to.
#include "sound/LibsndfileReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/dg_fuzz_sound_file_" + std::to_string(getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    LibsndfileReader reader;
    const std::unique_ptr<Soundfile> sound(reader.createSoundfile({path}, kSoundfileMaxChannels));
    if (sound) {
        int offset = 0;
        for (int part = 0; part < kSoundfileParts; part++) {
            if (sound->fOffset[part] != offset || sound->fLength[part] < 0) {
                __builtin_trap();
            }
            offset += sound->fLength[part];
        }
        if (offset > sound->fTotalLength || sound->fChannels < 1) {
            __builtin_trap();
        }
        // Every sample of every slot can be read.
        float sum = 0.0f;
        for (int chan = 0; chan < kSoundfileMaxChannels; chan++) {
            sum += sound->fBuffers[chan][sound->fTotalLength - 1];
        }
        static_cast<void>(sum);
    }
    std::remove(path.c_str());
    return 0;
}
