// A parameter table that shows what it records but no query returns.
#pragma once

#include "controls/APIUI.h"

#include <cstddef>

class ExposedAPIUI : public APIUI {
public:
    using APIUI::fConverters;
    using APIUI::fLabels;
    using APIUI::fMetadata;
    using APIUI::fSteps;
    using APIUI::fTypes;

    std::size_t accControlCount(int axis) const { return fAccControls[axis].size(); }
    std::size_t gyrControlCount(int axis) const { return fGyrControls[axis].size(); }
};
