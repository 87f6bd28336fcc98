// Which speaker a point of the scene (mouse position mapped into the 601x451 scene) is on.
#pragma once

#include "dome/MeterPlacement.h"

#include <array>
#include <cstddef>
#include <optional>

// The nearest speaker whose mark, at the band it shows (0: none), reaches the point; a speaker
// with a small mark or none is still found within a few pixels of its symbol. Inputs without a
// speaker are never found.
std::optional<std::size_t> speakerAt(float x, float y, const std::array<int, 64>& bands,
                                     const MeterPlacement& placement);
