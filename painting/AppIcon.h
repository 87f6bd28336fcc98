// Paints the program's icon for desktop menus: the dome seen from above, its speakers lit in the
// meter's band colours.
#pragma once

#include "painting/Canvas.h"

inline constexpr int kAppIconSize = 128;

Canvas makeAppIcon();
