// A pair of mappings between an interface-side value (a normalised position, a MIDI value, a sensor
// reading) and the processor-side value held in a control zone.
#pragma once

class ValueConverter {
public:
    virtual ~ValueConverter() = default;

    virtual double ui2morva(double x) = 0;
    virtual double morva2ui(double x) = 0;
};
