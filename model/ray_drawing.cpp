/*
 * Turns rays and shot symbols into calls on the graph layer; the head-wave legs handed back by
 * TRACELAYER, the direct ray and the symbols all go through the same axis record.
 */
#include "model/ray_drawing.h"

#include "library/axis.h"
#include "library/graph_series.h"
#include "library/plotter.h"

namespace tv {

void GraphRayLegs::leg(const float x[2], const float z[2]) {
    GNPLOT(x, z, 2, false, axes_);
}

bool ModelPlotDrawing::visible(float x) const {
    // With XSTART 10, XSTEP 5 and NX 4 the range is 10 to 30, and both ends count as visible.
    const float xlo = axes_.XSTART;
    const float xhi = xlo + axes_.XSTEP * static_cast<float>(axes_.NX);
    return xlo <= x && x <= xhi;
}

void ModelPlotDrawing::arrival_ray(const LAYERMODEL& model, float xs, float ds, float xg,
                                   int layer) {
    if (!visible(xs) && !visible(xg)) return;
    if (layer >= 1) {
        TRACELAYER(model, xs, xg, ds, layer, &legs_);
        return;
    }
    // A direct ray only from a buried source.
    if (!(ds > 0.1f * geospacing_)) return;
    GN_MOVE(xs, ground_elevation(model, xs) - ds, axes_);
    GN_DRAW(xg, ground_elevation(model, xg), axes_);
}

void ModelPlotDrawing::shot_symbol(const LAYERMODEL& model, float xs, float ds) {
    if (!visible(xs)) return;
    // The rays drawn through legs_ use this same axis record and pen, so both settings are saved
    // before they are changed.
    int colour = 0;
    GET_COL(colour);
    const int shape = axes_.ISYMB;
    axes_.ISYMB = kShotSymbolShape;
    SET_COL(kShotSymbolColour);
    const float x = xs;
    const float z = ground_elevation(model, xs) - ds;
    GNPLOT(&x, &z, 1, true, axes_);
    axes_.ISYMB = shape;
    SET_COL(colour);
}

}  // namespace tv
