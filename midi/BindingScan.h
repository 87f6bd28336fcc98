// Reads the "midi" metadata values that name a message and a number, such as "ctrl 7".
#pragma once

#include <string>

// True when the value starts with the word, followed by any white space (none included), then a
// decimal number with an optional sign; what follows the number is ignored. The number is taken
// modulo 2^32 into an int, so "ctrl -1" names controller -1, which no message carries.
bool scanBinding(const std::string& value, const std::string& word, int& number);
