// Any text: the decoder reads what it can, and its replay drives a writer whose text reads again.
#include "json/JSONUI.h"
#include "json/JSONUIDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSONUIDecoder decoder(text);
    JSONUI writer(decoder.fNumIns, decoder.fNumOuts);
    decoder.metadata(&writer);
    decoder.buildUserInterface(&writer);
    decoder.resetUserInterface();
    const JSONUIDecoder again(writer.JSON(false));
    return 0;
}
