// Paints the program's icon for desktop menus: the dome seen from above, its speakers lit in the
// meter's band colours.
#pragma once

#include "tools/make_images/Canvas.h"

inline constexpr int kAppIconSize = 128;

Canvas makeAppIcon();
