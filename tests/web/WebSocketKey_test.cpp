// The keys a WebSocket upgrade may carry: 16 bytes in base64, as the protocol asks; the handshake
// itself accepted any text of up to 24 characters.
#include "web/WebSocketKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    const char* what;
    std::string key;
    bool valid;
};

class WebSocketKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WebSocketKeys, AreSixteenBytesInBase64) {
    EXPECT_EQ(isWebSocketKey(GetParam().key), GetParam().valid);
}

// Sixteen bytes are 128 bits: 21 base64 digits carry 126 of them, the 22nd carries the last two,
// and == fills up to 24 characters. The low four bits of that 22nd digit must be zero, so Q
// (010000) and w (110000) pass while R (010001) does not. EighteenBytes is also 24 characters long
// but has no padding, so the length alone cannot decide.
INSTANTIATE_TEST_SUITE_P(Keys, WebSocketKeys,
                         testing::Values(KeyCase{"TheProtocolsExample", "dGhlIHNhbXBsZSBub25jZQ==", true},
                                         KeyCase{"AllBitsSet", "/////////////////////w==", true},
                                         KeyCase{"Short", "x", false}, KeyCase{"Empty", "", false},
                                         KeyCase{"WithoutPadding", "dGhlIHNhbXBsZSBub25jZQ", false},
                                         KeyCase{"NotBase64", "dGhlIHNhbXBsZSBub25j!Q==", false},
                                         KeyCase{"BitsBeyondSixteenBytes", "dGhlIHNhbXBsZSBub25jZR==", false},
                                         KeyCase{"EighteenBytes", "dGhlIHNhbXBsZSBub25jZXh4", false},
                                         KeyCase{"TooLong", "dGhlIHNhbXBsZSBub25jZQ===", false}),
                         [](const testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.what); });

} // namespace
