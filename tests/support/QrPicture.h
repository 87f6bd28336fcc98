// Reading QR codes back as a phone would: a code drawn in a terminal turned into a picture, and any
// picture's codes read by zbarimg.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The first block of lines drawn by terminalQrCode() in `text` (a program's terminal output, "\r\n"
// or "\n" line ends), as a grey-scale PGM file at `path`, each module `scale` pixels wide; false
// when the text holds no such block.
bool writeTerminalCode(const std::string& text, const std::filesystem::path& path, int scale = 4);

// What zbarimg reads from the picture's QR codes, one line each; nothing when it finds none.
std::optional<std::string> readQrCodes(const std::filesystem::path& picture);
