// Recursive-descent readers for the JSON descriptions and for lists of sound file names. Each reads
// one construct at a read position into a NUL-terminated text and advances past it.
#pragma once

#include <string>
#include <vector>

// A reader that fails leaves the position where it started or just after the blanks it skipped,
// unless it says otherwise. Blanks are the "C" locale's white space; bytes 0x80-0xFF never are.
// None of them keeps state, so threads may read different texts at the same time.

void skipBlank(const char*& p);

// Skips blanks, then reads c if it comes next.
bool tryChar(const char*& p, char c);
bool parseChar(const char*& p, char c);

// Skips blanks, then reads the characters of word literally (no test for where a word ends).
bool parseWord(const char*& p, const char* word);

// A string between two quote characters, replacing text. Between double quotes the JSON escapes
// (\" \\ \/ \b \f \n \r \t and \uXXXX, surrogate pairs included, as UTF-8) are decoded, because the
// writer escapes every string; a backslash before any other character, or before a malformed \u
// sequence, stays an ordinary character, and an unpaired surrogate becomes U+FFFD. Between single
// quotes every character is taken as it is. On failure (no opening quote, or the text ends first)
// the text is unchanged.
bool parseString(const char*& p, char quote, std::string& text);
bool parseSQString(const char*& p, std::string& text);
bool parseDQString(const char*& p, std::string& text);

// An optional sign, then decimal digits with an optional fraction; no exponent. On failure value is
// unchanged and the position is just after the blanks.
bool parseDouble(const char*& p, double& value);

// 'name' : number, and 'name' alone. On failure the position goes back to where they started.
bool parseMenuItem(const char*& p, std::string& name, double& value);
bool parseMenuItem2(const char*& p, std::string& name);

// { item ; item ... } with at least one item. On success the lists are replaced by the items read;
// on failure they are unchanged and the position goes back to where the list started.
bool parseMenuList(const char*& p, std::vector<std::string>& names, std::vector<double>& values);
// The same with names only. On failure, with report set, says on standard error which text it
// could not read.
bool parseMenuList2(const char*& p, std::vector<std::string>& names, bool report);

// [ "text", "text" ... ] with at least one string, each appended to list as soon as it is read.
// A missing string takes the position back to where the list started; the strings read stay.
bool parseList(const char*& p, std::vector<std::string>& list);

// Says on standard error what could not be read and where; the position does not move.
bool parseError(const char*& p, const char* message);

// The number at the start of text as a 32-bit float, 0 when there is none. The decimal point is
// always '.', whatever the locale of the process or of the calling thread.
float STR2REAL(const std::string& text);

// The file's bytes up to its first NUL; the empty text when it cannot be opened or read.
std::string pathToContent(const std::string& path);
