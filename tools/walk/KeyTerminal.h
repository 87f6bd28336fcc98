// Standard input read key by key: a terminal is switched to unbuffered input without echo for as
// long as the object lives, and restored after.
#pragma once

#include <termios.h>

#include <string>

class KeyTerminal {
public:
    KeyTerminal();
    ~KeyTerminal();
    KeyTerminal(const KeyTerminal&) = delete;
    KeyTerminal& operator=(const KeyTerminal&) = delete;

    // The bytes that arrived within timeoutMs (maybe none). False once standard input has ended.
    bool read(int timeoutMs, std::string& bytes);

private:
    bool fRestore = false; // standard input is a terminal whose settings were changed
    termios fSaved{};
};
