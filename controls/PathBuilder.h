// Control addresses: "/" + every open group label + "/" ... + the label, spaces turned into underscores.
#pragma once

#include "controls/RuntimeExport.h"

#include <string>
#include <vector>

class DOMEGAUGE_API PathBuilder {
public:
    PathBuilder() = default;
    virtual ~PathBuilder() = default;

    // The address of a control with this label in the current group context.
    std::string buildPath(const std::string& label) const;

protected:
    // Every derived visitor appends the label in each of its open*Box operations and removes the
    // last one in closeBox (doing nothing when no group is open).
    std::vector<std::string> fGroupLabels; // outermost first
};
