#include "QrPicture.h"

#include "ChildProcess.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kColours = "\x1b[97;40m";

// A cell's two modules, light (true) or dark, from its character; false for anything else.
bool cellModules(const std::string& line, std::size_t& at, bool& top, bool& bottom) {
    if (line.compare(at, 1, " ") == 0) {
        top = bottom = false;
        at += 1;
        return true;
    }
    for (const auto& [glyph, lightTop, lightBottom] :
         {std::tuple{"\u2588", true, true}, std::tuple{"\u2580", true, false},
          std::tuple{"\u2584", false, true}}) {
        if (line.compare(at, 3, glyph) == 0) {
            top = lightTop;
            bottom = lightBottom;
            at += 3;
            return true;
        }
    }
    return false;
}

} // namespace

bool writeTerminalCode(const std::string& text, const std::filesystem::path& path, int scale) {
    std::vector<std::vector<bool>> rows; // light modules
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find(kColours);
        if (start == std::string::npos) {
            if (!rows.empty()) {
                break; // the block has ended
            }
            continue;
        }
        std::vector<bool> top, bottom;
        std::size_t at = start + std::string(kColours).size();
        for (bool t, b; cellModules(line, at, t, b);) {
            top.push_back(t);
            bottom.push_back(b);
        }
        rows.push_back(top);
        rows.push_back(bottom);
    }
    // A code is square: a block with fewer rows than columns is not all written yet. Its rows
    // come in twos, one more than an odd count of columns.
    if (rows.empty() || (rows.size() != rows.front().size() && rows.size() != rows.front().size() + 1)) {
        return false;
    }
    const std::size_t width = rows.front().size() * static_cast<std::size_t>(scale);
    const std::size_t height = rows.size() * static_cast<std::size_t>(scale);
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n";
    for (const std::vector<bool>& row : rows) {
        std::string pixels;
        for (std::size_t x = 0; x < rows.front().size(); ++x) {
            pixels.append(static_cast<std::size_t>(scale), x < row.size() && row[x] ? '\xff' : '\0');
        }
        for (int i = 0; i < scale; ++i) {
            out << pixels;
        }
    }
    return static_cast<bool>(out);
}

std::optional<std::string> readQrCodes(const std::filesystem::path& picture) {
    ChildProcess zbar(
        {ZBARIMG_PROGRAM, "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", picture.string()});
    const auto status = zbar.waitForExit(20000);
    if (!status || *status != 0) {
        return std::nullopt;
    }
    return zbar.output();
}
