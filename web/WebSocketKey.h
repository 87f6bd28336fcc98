// Whether a Sec-WebSocket-Key is what the protocol asks of a client: 16 random bytes in base64,
// that is 22 characters and "==". The library's handshake only bounds its length.
#pragma once

#include <string_view>

bool isWebSocketKey(std::string_view key);
