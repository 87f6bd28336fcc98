// A sensor curve: maps a motion-sensor reading onto a control through three points, and can be
// reshaped and switched on or off while the system runs.
#pragma once

#include "controls/ValueConverter.h"

class UpdatableValueConverter : public ValueConverter {
public:
    ~UpdatableValueConverter() override = default;

    // amin, amid, amax are the sensor's low, middle and high readings; min, init, max the processor
    // value's low, middle and high points. Reshaping leaves the on/off flag alone.
    virtual void setMappingValues(double amin, double amid, double amax, double min, double init,
                                  double max) = 0;
    virtual void getMappingValues(double& amin, double& amid, double& amax) = 0;

    void setActive(bool on) { fActive = on; }
    bool getActive() const { return fActive; }

protected:
    bool fActive = true;
};
