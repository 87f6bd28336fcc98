// The contents of a JSON string: what must be escaped gains its escape, every other byte stays.
#pragma once

#include <string>
#include <string_view>

// The text as it stands between the double quotes of a JSON string. '"' and '\' gain a backslash;
// backspace, tab, line feed, form feed and carriage return become \b \t \n \f \r; every other byte
// below 0x20 becomes \u00xx with lowercase hexadecimal digits. All other bytes (UTF-8 sequences
// included) are copied unchanged, so a text without those characters comes back as it was.
std::string escapeJSON(std::string_view text);
