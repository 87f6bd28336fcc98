// Any bytes as an OSC packet to --osc-listen: it asks to clear every channel, one channel 0..63,
// or nothing, and reading it never reads past its end.
#include "osc/ClearMessage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of its own size, so that a read past the end is one the sanitizer sees.
    const std::vector<std::uint8_t> packet(data, data + size);
    const auto asked = clearMessage("/peakwatch/clear", packet.data(), packet.size());
    if (asked && !asked->every && (asked->channel < 0 || asked->channel > 63)) {
        __builtin_trap();
    }
    return 0;
}
