#include "painting/Preview.h"

#include "dome/MeterLayout.h"
#include "painting/BandStyles.h"

#include <cmath>

Canvas makePreview(const Canvas& background, std::span<const Canvas> marks) {
    Canvas preview = background;
    for (std::size_t n = 0; n < kMeterLayout.size(); ++n) {
        const std::size_t band = (n * 3) % marks.size();
        const int d = kBandStyles[band].offset;
        // Where the display puts the sprite: top-left at (x - d, y - d).
        preview.draw(marks[band], static_cast<int>(std::lround(kMeterLayout[n].x)) - d,
                     static_cast<int>(std::lround(kMeterLayout[n].y)) - d);
    }
    return preview;
}
