#pragma once
// One axis of an axis record on a tab page of the View Properties dialogs:
// the caption with its height and offset (inch and cm fields side by side),
// the number of major and minor divisions, the start value and the increment.
// The main window's View Properties and the GRM shot-pair window's use them.

#include <initializer_list>
#include <string>
#include <string_view>

#include "library/axis.h"

namespace tv {

// The field numbers of one axis tab page.
struct AxisPageFields {
    int page;       // the tab page's resource number
    int start;      // start value
    int increment;  // increment per major division
    int caption;    // caption text
    int height_in, height_cm;
    int offset_in, offset_cm;
    int major;      // number of major divisions
    int minor;      // number of minor divisions
};

// The pages: Station (the x axis), Travel Time and Velocity (the upper plot's
// y axis), Time Depth, Depth and Elevation (the lower plot's y axis).
inline constexpr AxisPageFields kStationPage{171, 1260, 1261, 1269, 1100, 1101, 1102, 1103, 1112, 1113};
inline constexpr AxisPageFields kTravelTimePage{172, 1140, 1141, 1270, 1091, 1092, 1093, 1099, 1081, 1082};
inline constexpr AxisPageFields kVelocityPage{184, 1140, 1141, 1270, 1091, 1092, 1093, 1099, 1081, 1082};
inline constexpr AxisPageFields kTimeDepthPage{170, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1272, 1271};
inline constexpr AxisPageFields kDepthPage{173, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1272, 1271};
inline constexpr AxisPageFields kElevationPage{174, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1272, 1271};

// The radio buttons of the units (inches first) shared by the dialogs.
inline constexpr int kUnitsInches = 1116;
inline constexpr int kUnitsCm = 1118;
inline constexpr float kCmPerInch = 2.54f;

// Where the View Properties dialogs were last closed (screen pixels; -1 lets
// the kit place a dialog). One place for the main window's and the pair
// window's dialogs, for the run only.
struct DialogPlace {
    int x = -1;
    int y = -1;
};
DialogPlace& view_properties_place();

// Whether the increments the user typed on these pages of `dialog` can make
// an axis: an increment of 0 is refused with a warning, its page and field
// brought forward, and false returned (the dialog then stays up).
bool axis_increments_sound(int dialog, std::initializer_list<const AxisPageFields*> pages);

}  // namespace tv

// Fills a page with the y axis of `axes` (start and increment "(F11.1)", the
// major and minor division counts), the caption (at most caption_length
// characters) and its height and offset in inches, times 2.54 in the cm fields.
void PUTLINAXISY(const tv::AxisPageFields& f, const AXISREC& axes, std::string_view caption, float height,
                 float offset, int caption_length);
// The same with the x axis.
void PUTLINAXISX(const tv::AxisPageFields& f, const AXISREC& axes, std::string_view caption, float height,
                 float offset, int caption_length);
// Reads a page back into the y axis of `axes` (start, increment, major and
// minor divisions), the caption, and the height and offset: from the inch
// fields when `inches` is set (the cm fields then show them times 2.54),
// otherwise from the cm fields divided by 2.54 (shown in the inch fields).
void GETLINAXISY(const tv::AxisPageFields& f, AXISREC& axes, std::string& caption, float& height, float& offset,
                 bool inches, int caption_length);
// The same into the x axis.
void GETLINAXISX(const tv::AxisPageFields& f, AXISREC& axes, std::string& caption, float& height, float& offset,
                 bool inches, int caption_length);
// Enables the inch fields and disables the cm fields of a page when `inches`
// is set, the reverse when not.
void INCHORCMAX(const tv::AxisPageFields& f, bool inches);
