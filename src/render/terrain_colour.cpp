#include "render/terrain_colour.h"

#include <algorithm>

namespace brevane {

const Colour waterColour{135, 155, 226, 0};

namespace {

constexpr int kLandHue = 24;
constexpr int kLandSaturation = 224;

// One third and two thirds as the original stores them: rounded to 32-bit
// floats, and used at exactly those values in double-precision arithmetic.
constexpr double kOneThird = static_cast<float>(1.0 / 3.0);
constexpr double kTwoThirds = static_cast<float>(2.0 / 3.0);

float ChannelValue(float t, float p, float q) {
    if (t < 0) {
        t = static_cast<float>(t + 1.0);
    }
    if (t > 1) {
        t = static_cast<float>(t - 1.0);
    }
    if (6.0 * t < 1.0) {
        return static_cast<float>((static_cast<double>(q) - p) * 6.0 * t + p);
    }
    if (2.0 * t < 1.0) {
        return q;
    }
    if (3.0 * t < 2.0) {
        return static_cast<float>((static_cast<double>(q) - p) * (kTwoThirds - t) * 6.0 + p);
    }
    return p;
}

std::uint8_t ChannelByte(float v) {
    // Truncated, not rounded. The product stays within int for any float a
    // channel can hold from integer inputs on this scale, but clamp first so
    // that no input makes the conversion undefined.
    const double product = std::clamp(static_cast<double>(v) * 255.0, -1.0, 256.0);
    const int n = static_cast<int>(product);
    return static_cast<std::uint8_t>(std::max(std::min(n, 255), 0));
}

}  // namespace

Colour HslToRgb(int hue, int saturation, int lightness) {
    const float h = static_cast<float>(hue / 239.0);
    const float s = static_cast<float>(saturation / 239.0);
    const float l = static_cast<float>(lightness / 239.0);
    float temp3[3];
    if (s == 0) {
        temp3[0] = temp3[1] = temp3[2] = l;
    } else {
        const float q = l < 0.5 ? static_cast<float>((static_cast<double>(s) + 1.0) * l)
                                : static_cast<float>((static_cast<double>(l) + s) - static_cast<double>(l) * s);
        const float p = static_cast<float>(static_cast<double>(l) * 2.0 - q);
        temp3[0] = static_cast<float>(h + kOneThird);
        temp3[1] = h;
        temp3[2] = static_cast<float>(h - kOneThird);
        for (float& channel : temp3) {
            channel = ChannelValue(channel, p, q);
        }
    }
    Colour col;
    col.r = ChannelByte(temp3[0]);
    col.g = ChannelByte(temp3[1]);
    col.b = ChannelByte(temp3[2]);
    col.a = 0;
    return col;
}

Colour HeightColour(std::uint16_t height) {
    if (height == 0) {
        return waterColour;
    }
    if (height < 8) {
        return HslToRgb(kLandHue, kLandSaturation, 200);
    }
    if (height < 1024) {
        return HslToRgb(kLandHue, kLandSaturation, 178 - height / 8);
    }
    return HslToRgb(kLandHue, kLandSaturation, 40);
}

}  // namespace brevane
