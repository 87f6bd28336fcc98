// A control zone that a sensor reading can drive; this base drives nothing.
#pragma once

class ZoneControl {
public:
    explicit ZoneControl(float* zone) : fZone(zone) {}
    virtual ~ZoneControl() = default;

    // Writes the zone from a sensor reading (control thread; the audio thread reads the zone).
    virtual void update(double /*v*/) {}

    virtual void setMappingValues(int /*curve*/, double /*amin*/, double /*amid*/, double /*amax*/,
                                  double /*min*/, double /*init*/, double /*max*/) {}
    virtual void getMappingValues(double& /*amin*/, double& /*amid*/, double& /*amax*/) {}

    virtual void setActive(bool /*on*/) {}
    virtual bool getActive() { return false; }

    // The selected curve number, -1 when there is none.
    virtual int getCurve() { return -1; }

    float* getZone() { return fZone; }

protected:
    float* fZone; // owned by the processor
};
