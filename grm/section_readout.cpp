/*
 * Finds the layer and velocity at a point of a composite section and words them for the status bar
 * or a label. TDEODOM starts from a window position and converts it to graph values, while
 * TDEVELOCITY is given graph values; both pass them to section_lookup. Locals take its answer, so
 * a failed lookup hands no half-made result to the caller.
 */
#include "grm/section_readout.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/interpolation.h"
#include "library/strings.h"
#include "model/layer_model.h"
#include "storage/records/grm_section.h"

namespace tv {

bool section_lookup(float x, float y, const LAYERMODEL& model, const DDSECTION& s, int view, int& layer,
                    float& velocity) {
    const int nt = std::max(0, std::min({model.NTOPO, static_cast<int>(model.XTOPO.size()),
                                         static_cast<int>(model.ZTOPO.size())}));
    // Interfaces are compared as depths, so an elevation is converted first: topography 50 and y
    // 42 give d = 8.
    const float d = (view >= 3 && nt >= 1) ? TERPOL(model.XTOPO.data(), model.ZTOPO.data(), nt, x) - y : y;
    const int np = std::min({s.NP, static_cast<int>(s.DDPOS.size()), s.DDVEL.rows()});
    if (np < 1) return false;
    // The negated form also rejects an x that is not a number.
    if (!(x >= s.DDPOS.front() && x <= s.DDPOS[static_cast<std::size_t>(np - 1)])) return false;
    int j = 0;
    float best = 1.0e20f;
    for (int i = 1; i <= np; ++i) {
        const float dist = std::fabs(x - s.DDPOS[static_cast<std::size_t>(i - 1)]);
        if (dist < best) {
            best = dist;
            j = i;
        }
    }
    if (j < 1 || !(d > 0.0f)) return false;
    const Array2<float>& interfaces = view == 1 ? s.DDTD : s.DDDPTH;
    velocity = s.DDVEL.cols() >= 1 ? s.DDVEL(j, 1) : 0.0f;
    layer = 0;
    // Velocity column 1 belongs to the top layer and column i + 1 to the layer under interface i,
    // hence the one column less.
    const int nl = std::min({s.NR, interfaces.cols(), s.DDVEL.cols() - 1});
    if (j > interfaces.rows()) return true;
    for (int i = 1; i <= nl; ++i) {
        // The loop runs on after a match, so the last interface at or above d wins: interfaces at
        // 5 and 12 with d = 8 give layer 1 and velocity column 2.
        if (interfaces(j, i) <= d) {
            layer = i;
            velocity = s.DDVEL(j, i + 1);
        }
    }
    return true;
}

std::string section_velocity_label(float velocity, const std::string& units) {
    if (!(velocity > 0.0f)) return "";
    std::string text = IFmtWriteF(velocity, 7, 0);
    const std::string_view tail = units_are_feet(units) ? " ft/S" : " m/S";
    const std::size_t point = text.find('.');
    // The unit takes the place of the point, so 1500 reads "1500 m/S".
    if (point != std::string::npos) text.replace(point, 1, tail);
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

}  // namespace tv

void TDEODOM(int mx, int my, const LAYERMODEL& model, const DDSECTION& s, AXISREC& axes, int& layer,
             float& velocity, int view) {
    const float x = XOFPL(tv::page_x_of_window(mx), axes);
    const float y = YOFPL(tv::page_y_of_window(my), axes);
    layer = -1;
    velocity = 0.0f;
    if (!LINGRAPH(x, y, axes)) return;
    if (s.LPRESENT && s.NP >= 2) {
        int l = 0;
        float v = 0.0f;
        if (tv::section_lookup(x, y, model, s, view, l, v)) {
            layer = l;
            velocity = v;
            WindowOutStatusBar(1, IFmtWriteI(l, 5) + ": Layer");
            WindowOutStatusBar(2, IFmtWriteF(v, 7, 0) + ": Velocity");
        }
    } else {
        WindowOutStatusBar(1, "");
        WindowOutStatusBar(2, "");
    }
    WindowOutStatusBar(3, "Dist: " + IFmtWriteF(x, 8, 2));
    WindowOutStatusBar(4, "Depth: " + IFmtWriteF(y, 8, 2));
}

void TDEVELOCITY(float x, float y, std::string& label, const LAYERMODEL& model, const DDSECTION& s, int& layer,
                 float& velocity, const std::string& units, int view) {
    velocity = 0.0f;
    if (s.NP >= 1) {
        int l = 0;
        float v = 0.0f;
        // Without a result the caller's layer keeps its earlier value, while the velocity is
        // already 0 and blanks the label.
        if (tv::section_lookup(x, y, model, s, view, l, v)) {
            layer = l;
            velocity = v;
        }
    }
    label = tv::section_velocity_label(velocity, units);
}
