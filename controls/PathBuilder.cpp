/*
 * Replaces spaces after joining, so group labels are covered too: "My Synth" and "Cut off" give
 * "/My_Synth/Cut_off".
 */
#include "controls/PathBuilder.h"

#include <algorithm>

std::string PathBuilder::buildPath(const std::string& label) const {
    std::string path = "/";
    for (const std::string& group : fGroupLabels) {
        path += group;
        path += '/';
    }
    path += label;
    std::replace(path.begin(), path.end(), ' ', '_');
    return path;
}
