#pragma once
// The free parameters of the inversion: which quantities of the layered model
// it may change, in which order they form the parameter vector, how far each
// is perturbed for the derivatives and how far one application may move it.
//
// Parameter order, the same in every routine here: for each vertex iv = 1 to
// IV2(NBOD), its x when LXFIX(iv) is set, then its z when LZFIX(iv) is set,
// then VVRT(iv) when LVVFIX(iv) is set; then for ib = 0 to NBOD with LVFIX(ib)
// set, VBKG (ib = 0) or VBOD(ib).
//
// Per parameter (DXMIN the smallest mean geophone spacing of a shot):
//   vertex x or z      PAR the coordinate  DPAR 0.05 DXMIN  PSTEP DXMIN
//   vertex velocity    PAR VVRT(iv)        DPAR 0.05 v      PSTEP 150
//   body velocity      PAR VBKG or VBOD    DPAR 0.05 v      (changes by at most 1500)
// No application takes a velocity below half of what it was, so a velocity
// never reaches 0 or turns negative.
//
// Locking: a vertex iv with IPOINT(iv) != iv follows vertex IPOINT(iv); its x
// and z must not be free (its velocity may be). GETPAR and PARPNT repair a
// locked vertex with a free coordinate by clearing both flags.

#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "storage/pick_file.h"

namespace tv {

// Messages of the parameter routines.
inline constexpr std::string_view kLockedFree = " LOCKED VERTICES MUST NOT BE FREE.";
inline constexpr std::string_view kLockedIllegal =
    " WARNING!!  VERTEX IS LOCKED TO AN ILLEGAL VALUE.";
inline constexpr std::string_view kTooManyParameters = "TOO MANY PARAMETERS IN PARHND";
inline constexpr std::string_view kPointLockedFree = "LOCKED VERTICES MUST NOT BE FREE!!";
inline constexpr std::string_view kPointTooMany = "TOO MANY PARAMETERS";

// The largest change of a body velocity in one application, and of a vertex
// velocity.
inline constexpr float kBodyVelocityStep = 1500.0f;
inline constexpr float kVertexVelocityStep = 150.0f;

// The model quantities an inversion step may change, as they were when the
// iteration started: putting them back by copying restores the model bit for
// bit, which applying the old parameter vector through the step limits and
// crossing checks cannot promise.
struct ModelSnapshot {
    std::vector<float> XVRT, ZVRT, VVRT, VBOD;
    std::vector<int> ILEVL, INCLBD;
    float VBKG = 0.0f;

    // Takes the quantities of model (the vectors keep their storage, so a
    // second take allocates nothing).
    void take(const LAYERMODEL& model);
    // Puts them back into model.
    void restore(LAYERMODEL& model) const;
    // Whether model holds these quantities bit for bit: an inversion run,
    // or anything after it that moves only these, left it as it was.
    bool same_as(const LAYERMODEL& model) const;
};

// The work state of one inversion iteration, shared by the parameter
// routines, the iteration and the damping search. Vectors are 0-based: entry
// [k - 1] is entry k of the description.
struct InversionWork {
    std::vector<float> PAR, DPAR, PSTEP;  // MAXPAR entries: the parameter vector
    std::vector<float> RESID;             // NDATA: observed minus synthetic time
    std::vector<float> SYNBEST;           // NDATA: synthetic times of the best model so far
    std::vector<Logical> COUNTED;         // NDATA: the point takes part in the fit
    std::vector<float> JAC;               // NDATA x NPAR, column by column
    std::vector<float> ATA;               // NPAR x NPAR, column by column
    std::vector<float> ATR;               // NPAR
    std::vector<float> PARBEST;           // NPAR: the vector of the best trial
    std::vector<float> WPREV, WDIAG, WNEXT;  // NPAR: smoothing weights
    std::vector<float> ATAP;              // NPAR x (NPAR + 1): the damped system of a trial
    std::vector<float> PARSAVE;           // NPAR: PAR kept across a trial
    int NDATA = 0;
    float AVGBEST = 0.0f;                 // average error of the best model so far
    ModelSnapshot start;                  // the model when the iteration began
};

// The scalars the inversion keeps between iterations.
struct InversionScalars {
    int MAXPAR = 0;   // capacity of the vector, counted from the free flags
    int NPAR = 0;     // parameters GETPAR collected, 0..MAXPAR
    float DXMIN = 0.0f;
    float BESTRMS = 0.0f;  // best rms error of the current iteration
    int IB = 0;       // the body PARPNT gave the smoothing weights last
};
InversionScalars& inversion_scalars();
// Puts the scalars back to their start values (for tests).
void reset_inversion_scalars();

// The number of set free flags among LXFIX, LZFIX and LVVFIX of vertices 1 to
// IV2(NBOD) and LVFIX(0) to LVFIX(NBOD): the capacity an iteration gives the
// vector. 0 for a model without bodies.
int count_free_flags(const LAYERMODEL& model);

// The smallest mean geophone spacing |OFFSETS(NGEO) - OFFSETS(1)| / (NGEO - 1)
// over the shots; shots of one geophone or of zero span are passed over. When
// no shot gives a spacing, the spread's GEOSPACE when it is positive and
// finite, else 1.0.
float smallest_spacing(const PICKFILE& pf);

}  // namespace tv

// Collects the free quantities of model into work.PAR, DPAR and PSTEP (which
// must hold MAXPAR entries) and sets NPAR and DXMIN. Repairs locks as it goes,
// with a message through WINMSG once per vertex concerned.
void GETPAR(LAYERMODEL& model, const PICKFILE& pf, tv::InversionWork& work);
// n in: a parameter number; out: the vertex it belongs to, or 0 for a vertex
// that other vertices are locked to and for a body velocity. ib: the body of
// that vertex (0 when none, or 0 for a locked-to vertex); left alone for a
// body velocity or a number beyond the vertex parameters.
void PARPNT(LAYERMODEL& model, int& n, int& ib);
// Applies the whole vector work.PAR to model through PARCHG and the body
// velocity limit, then runs BOLEVL. PAR is not written: a value applied in
// part keeps the wanted value there.
void PUTPAR(LAYERMODEL& model, const tv::InversionWork& work);
// Moves one quantity of vertex iv toward value by at most maxstep: kind 0 x,
// 1 z (every vertex locked to iv moves along; a move that makes boundaries
// cross is halved, up to 8 tries, after which nothing moves), 2 its velocity
// (no crossing test, never below half its value).
void PARCHG(LAYERMODEL& model, float value, float maxstep, int iv, int kind);
