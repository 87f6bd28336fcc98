// A client name as one part of an OSC address. OSC gives meaning to some characters in an address
// (patterns, the separator), and a receiver may refuse an address that is not UTF-8, so a name
// that carries them would be sent as another address, or as none.
#pragma once

#include <string>
#include <string_view>

// `name` with each of space # * , / ? [ ] { } and each byte of invalid UTF-8 replaced by '_'.
std::string oscAddressPart(std::string_view name);
