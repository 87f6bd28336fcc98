// The frequency of a MIDI pitch in equal temperament.
#pragma once

// 440 * 2^((pitch - 69) / 12) in double precision: pitch 69 is 440 Hz, 12 steps double it.
double midiToFreq(double pitch);
