// The range of a MIDI data byte, which note pitches and velocities come in.
#pragma once

// Anything else comes from a caller's mistake or a corrupt message: a note with it is refused.
constexpr bool isNoteValue(int value) {
    return value >= 0 && value <= 127;
}
