#include "osc/ClearMessage.h"

#include <lo/lo.h>

#include <cstring>
#include <vector>

std::optional<ClearMessage> clearMessage(const std::string& path, const void* data, std::size_t size) {
    // The path comes first, padded to four bytes: looked at before the whole message is decoded.
    if (size < path.size() + 1 || std::memcmp(data, path.c_str(), path.size() + 1) != 0) {
        return std::nullopt;
    }
    // The decoder takes a writable buffer, and validates what it reads before reading it.
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(data),
                                    static_cast<const unsigned char*>(data) + size);
    int result = 0;
    lo_message message = lo_message_deserialise(copy.data(), copy.size(), &result);
    if (!message) {
        return std::nullopt;
    }
    std::optional<ClearMessage> asked;
    const std::string types = lo_message_get_types(message);
    if (types.empty()) {
        asked = ClearMessage{true, -1};
    } else if (types == "i") {
        const int channel = lo_message_get_argv(message)[0]->i;
        if (channel >= 0 && channel < 64) {
            asked = ClearMessage{false, channel};
        }
    }
    lo_message_free(message);
    return asked;
}
