#include "web/WebSocketKey.h"

#include <algorithm>

bool isWebSocketKey(std::string_view key) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The 22nd character carries the last byte's two high bits and four bits that must be zero.
    constexpr std::string_view kLastOfSixteenBytes = "AQgw";
    return key.size() == 24 && key.ends_with("==") &&
           std::all_of(key.begin(), key.begin() + 21,
                       [&](char c) { return kAlphabet.find(c) != std::string_view::npos; }) &&
           kLastOfSixteenBytes.find(key[21]) != std::string_view::npos;
}
