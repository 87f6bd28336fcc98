#include "tools/walk/StepKeys.h"

namespace {

// No speaker has a number this long: more digits are not kept, so no typing overflows.
constexpr std::size_t kMostDigits = 4;

} // namespace

StepCommand StepKeys::take(char byte) {
    using Kind = StepCommand::Kind;
    if (byte >= '0' && byte <= '9') {
        if (fDigits.size() < kMostDigits) {
            fDigits += byte;
        }
        return {};
    }
    // Terminals send DEL (0x7f) for Backspace, some ^H.
    if (byte == 0x7f || byte == '\b') {
        if (!fDigits.empty()) {
            fDigits.pop_back();
            return {};
        }
        return {Kind::previous, 0};
    }
    if (byte == '\r' || byte == '\n') {
        if (fDigits.empty()) {
            return {Kind::next, 0};
        }
        const int number = std::stoi(fDigits);
        fDigits.clear();
        return {Kind::jump, number};
    }
    if (byte == ' ') {
        fDigits.clear();
        return {Kind::next, 0};
    }
    if (byte == 'q' || byte == 'Q') {
        return {Kind::quit, 0};
    }
    return {};
}
