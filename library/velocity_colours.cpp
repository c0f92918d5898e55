#include "library/velocity_colours.h"

#include <cmath>

#include "kit/kit.h"

float VELCOLORMIN = tv::kVelColourMinStart;
float VELCOLORMAX = tv::kVelColourMaxStart;

namespace tv {

void reset_velocity_colours() {
    VELCOLORMIN = kVelColourMinStart;
    VELCOLORMAX = kVelColourMaxStart;
}

void define_velocity_palette(int lightness, int saturation) {
    for (int e = kFirstVelocityColour; e <= kLastVelocityColour; ++e) IGrPaletteHLS(e, e + 104, lightness, saturation);
}

int velocity_colour(float v, float low, float high, bool blue_to_red) {
    if (!std::isfinite(v)) return -1;
    // A range of no width gives every velocity the first colour.
    if (!(high > low)) return kFirstVelocityColour;
    int c = 0;
    {
        const float q = (v - low) * 239.0f / (high - low);
        // Far outside the range the index only needs to land beyond either end.
        c = static_cast<int>(std::round(std::fmax(-1000.0f, std::fmin(1000.0f, q))));
    }
    int colour = blue_to_red ? kLastVelocityColour - c : kFirstVelocityColour + c;
    if (colour < kFirstVelocityColour) colour = kFirstVelocityColour;
    if (colour > kLastVelocityColour) colour = kLastVelocityColour;
    return colour;
}

}  // namespace tv
