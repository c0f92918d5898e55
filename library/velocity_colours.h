#pragma once
// The velocity colour range and the velocity palette shared by the colour
// fills of the model view and of the GRM sections and by their colour bar.
//
// The range is two run-wide reals in velocity units (low 0, high 20000 at
// start); the View Properties dialogs, Autoscale Velocity Colors and the
// composite section set them, and the settings file does not keep them.
//
// The palette occupies colour numbers 16..255: entry e has the hue e + 104
// degrees at the lightness and saturation of the display flags. A velocity v
// takes the index c = NINT((v - low) * 239 / (high - low)) and the colour
// 16 + c (255 - c with LBlueToRed), held within 16..255.

extern float VELCOLORMIN;
extern float VELCOLORMAX;

namespace tv {

inline constexpr float kVelColourMinStart = 0.0f;
inline constexpr float kVelColourMaxStart = 20000.0f;
inline constexpr int kFirstVelocityColour = 16;
inline constexpr int kLastVelocityColour = 255;

// Both limits back to their start values.
void reset_velocity_colours();

// Defines palette entries 16..255 with the given lightness and saturation.
void define_velocity_palette(int lightness, int saturation);

// The colour number of velocity v between low and high: 16 for a range of
// zero or negative width, -1 (no colour) for a velocity that is not finite.
int velocity_colour(float v, float low, float high, bool blue_to_red);

}  // namespace tv
