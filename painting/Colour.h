// A straight-alpha RGBA colour with components in 0..1, the painting code's working format.
#pragma once

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// Colour from 8-bit sRGB components, as designers write them.
constexpr Colour rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// Linear mix of the colour components, t = 0 gives `from`; alpha is kept from `from`.
constexpr Colour mix(Colour from, Colour to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a};
}

constexpr Colour withAlpha(Colour c, float a) {
    c.a = a;
    return c;
}
