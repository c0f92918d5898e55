#pragma once
// The drawing of the forward calculation: the ray of every arrival with an
// observed time and a symbol at every shot, into the model plot, while the
// model's draw_rays switch is set (only the main-window redraw and the
// inversion's step redraw set it, around their own forward calculation,
// having chosen the pen colour of the rays).
//
// Arrival ray, drawn only when the shot or the geophone lies within the plot's
// x range XSTART .. XSTART + XSTEP * NX (ends included): a head wave (layer
// n >= 1) is traced along the top boundary of body n with TRACELAYER, whose
// legs become two-point lines of the graph layer; a direct wave (layer 0) is
// one straight line from the source (XS, ZS(XS) - DS) to the geophone
// (XG, ZS(XG)), drawn only for a buried source, DS > 0.1 GEOSPACE.
//
// Shot symbol, drawn only when the shot lies within the x range: symbol
// shape 8 in pen colour 7 at the source (XS, ZS(XS) - DS); the axis record's
// symbol shape and the pen colour are restored afterwards, so the rays that
// follow keep the caller's colour.

#include "model/layer_model.h"
#include "model/travel_times.h"

struct AXISREC;

namespace tv {

// The symbol shape and pen colour of the shot symbols.
inline constexpr int kShotSymbolShape = 8;
inline constexpr int kShotSymbolColour = 7;

// What the forward calculation draws, while the model's draw_rays switch is
// set.
class ForwardDrawing {
public:
    virtual ~ForwardDrawing() = default;
    // The ray of an arrival with an observed time, from the shot at xs and
    // depth ds below the ground to the geophone at xg, along the top boundary
    // of body `layer` (0: the direct wave).
    virtual void arrival_ray(const LAYERMODEL& model, float xs, float ds, float xg, int layer) = 0;
    // The symbol of an unmasked shot, after its geophones.
    virtual void shot_symbol(const LAYERMODEL& model, float xs, float ds) = 0;
};

// Ray legs as two-point lines of the graph layer (GNPLOT, no symbols) in the
// graph units of axes and the current pen colour.
class GraphRayLegs : public RayLegSink {
public:
    explicit GraphRayLegs(AXISREC& axes) : axes_(axes) {}
    void leg(const float x[2], const float z[2]) override;

private:
    AXISREC& axes_;
};

// The rays and shot symbols in the model plot of axes (see above);
// geospacing is the spread's geophone spacing (GEOSPACE).
class ModelPlotDrawing : public ForwardDrawing {
public:
    ModelPlotDrawing(AXISREC& axes, float geospacing)
        : axes_(axes), geospacing_(geospacing), legs_(axes) {}
    void arrival_ray(const LAYERMODEL& model, float xs, float ds, float xg, int layer) override;
    void shot_symbol(const LAYERMODEL& model, float xs, float ds) override;

private:
    bool visible(float x) const;

    AXISREC& axes_;
    float geospacing_;
    GraphRayLegs legs_;
};

}  // namespace tv
