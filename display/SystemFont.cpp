/*
 * Fontconfig completes the parsed name and picks its nearest font; the file is returned only if
 * that font's first family name equals the given string exactly.
 */
#include "display/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

std::optional<std::string> findFontFile(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return std::nullopt;
    }
    std::optional<std::string> file;
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (wanted && FcConfigSubstitute(config, wanted.get(), FcMatchPattern)) {
        // Both substitutions must come before FcFontMatch, which expects a completed pattern.
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        Pattern found(FcFontMatch(config, wanted.get(), &result));
        FcChar8* foundFamily = nullptr;
        FcChar8* path = nullptr;
        if (found && result == FcResultMatch &&
            FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
            family == reinterpret_cast<const char*>(foundFamily) &&
            FcPatternGetString(found.get(), FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to the found pattern, so it is copied into the string before that
            // pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
    }
    FcConfigDestroy(config);
    return file;
}
