#include "controls/ZoneReader.h"

#include "controls/ZoneAccess.h"

int ZoneReader::getValue() const {
    if (fZone == nullptr) {
        return 127;
    }
    const double scaled = fInterpolator(static_cast<double>(loadZone(fZone)));
    // Converting NaN to int is undefined, and NaN passes the interpolator's clamp.
    if (!(scaled >= 0.0)) {
        return 0;
    }
    return scaled < 255.0 ? static_cast<int>(scaled) : 255;
}
