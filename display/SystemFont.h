// A font of the system's, found through fontconfig as desktop programs find theirs.
#pragma once

#include <optional>
#include <string>

// The file of the installed font that best matches `pattern` (a fontconfig pattern such as
// "DejaVu Sans"), when one of that family is installed; fontconfig's nearest other family is not
// taken, as the panels are laid out for this one.
std::optional<std::string> findFontFile(const std::string& family);
