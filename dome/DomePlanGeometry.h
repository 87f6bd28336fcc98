// The dome plan's geometry: the plan is the dome seen from above, its top at the plan's centre,
// and a speaker lower on the dome sits further out on the plan's ellipse.
#pragma once

#include <array>

// The centre is the middle speaker (channel 2) on the row through y = 222; the layout's extent
// (about 300 by 225 pixels from there) is one unit of the plan's ellipse.
inline constexpr float kPlanCentreX = 307.0f;
inline constexpr float kPlanCentreY = 222.0f;
inline constexpr float kPlanUnitX = 300.0f;
inline constexpr float kPlanUnitY = 225.0f;

// The rings the layout's speakers sit on, in units of the plan's ellipse, innermost first.
inline constexpr std::array<float, 6> kPlanRings = {0.18f, 0.42f, 0.57f, 0.80f, 1.04f, 1.32f};
