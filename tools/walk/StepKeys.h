// The keys of a stepped walk, read one byte at a time, as the commands they stand for.
#pragma once

#include <string>

struct StepCommand {
    enum class Kind { none, next, previous, jump, quit };
    Kind kind = Kind::none;
    int number = 0; // for jump: the speaker's number as typed
};

class StepKeys {
public:
    // Enter or Space: next; Backspace: previous, or the last digit typed when one is pending; digits
    // and Enter: jump to that number; q: quit. Every other byte is ignored.
    StepCommand take(char byte);

private:
    std::string fDigits; // typed since the last command; a few at most
};
