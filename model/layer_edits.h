#pragma once
// The layer edits of the model's Tools commands: add, delete, split and
// resample layers.
//
// Every body of the model has NV = IV2(1) vertices, its boundary points and
// four closing vertices, and vertex k of every body is the counterpart of
// vertex k of body 1. Each edit keeps that layout and leaves every layer body
// closed exactly by (1.0e10, z of its last boundary point), (1.0e10, -1.0e10),
// (-1.0e10, -1.0e10), (-1.0e10, z of its first boundary point). The node
// velocities VVRT and their flags LVVFIX follow the layers: (NBOD + 1) blocks
// of NV entries, block 0 for the surface layer and block i for body i; a new
// layer's block holds its velocity with the flags clear.
//
// The dialogs come through tv::model_dialogs(). Each edit remembers its last
// dialog choice: it starts at 0, is proposed by the next dialog (replaced by
// a valid default when out of range) and becomes 0 after a Cancel or a
// failure. A failure leaves the model exactly as it was.
//
// Status of each edit: 0 done (ending with BOLEVL); 1 cancelled, nothing
// changed; -1 refused or failed, the message shown, nothing changed. After
// each, also after a Cancel, the program runs the forward calculation, marks
// the project changed and redraws.

#include <string_view>

#include "model/layer_model.h"

namespace tv {

inline constexpr std::string_view kAddLayerNoMemory = "CANNOT ALLOCATE ARRAYS IN ADDLAYER";
inline constexpr std::string_view kSplitLayerNoMemory = "Cannot allocate arrays in SPLLAYER";
inline constexpr std::string_view kDeleteLayerNoMemory = "CANNOT ALLOCATE ARRAYS IN DELLAYER";
inline constexpr std::string_view kResampleNoMemory = "CANNOT ALLOCATE ARRAYS IN RESLAYER";
inline constexpr std::string_view kResampleOnePoint =
    "Cannot resample layers: the boundaries have one point";
// The refusal on a model without bodies (the text of Invert Model).
inline constexpr std::string_view kLayerEditNoLayers = "Model contains no layers";
// The most bodies a model takes: the layer table, Layer Velocities and
// Refraction Layer Parameters hold 40 boundaries, so 41 layers with the
// surface layer. Add Layer and Split Layer refuse a body beyond them (with
// these texts, before any dialog), as a velocity no dialog could show
// would be beyond the user's reach.
inline constexpr int kMostBodies = 40;
inline constexpr std::string_view kAddLayerTooMany = "Cannot add a layer: a model holds at most 41 layers";
inline constexpr std::string_view kSplitLayerTooMany = "Cannot split a layer: a model holds at most 41 layers";

// Adds a layer at the position chosen in the Add Layer dialog (1..NBOD + 1),
// with the velocity and thickness confirmed there. Proposed: the remembered
// position, a velocity of 1.25 VBOD(NBOD) and a thickness of 1.5 times the
// height between the first vertices of the two deepest bodies (one body: of
// the ground above its first vertex, 0 without topography). The new body
// takes body 1's x and flags and the z of the old body at its place (at
// NBOD + 1, the deepest body's z lowered by the thickness); every old body
// from that place on moves down by the thickness. Its velocity is free, it
// is a layer body, and every vertex lock is released.
int add_layer(LAYERMODEL& model);

// Deletes body `body` when it lies in 1..NBOD (remembered, no dialog), else
// the body chosen in the Delete Layer dialog (proposed: the remembered body,
// or NBOD). The deepest body only lowers NBOD (locks into it are released);
// a middle one moves the later bodies up in the arrays and releases every
// lock. No array but the node velocities shrinks; LVFIX(0) never moves.
int delete_layer(LAYERMODEL& model, int body);

// Redraws every boundary through the number of equally spaced points chosen
// in the Resample Layers dialog, all bodies on body 1's x range, z read off
// the old boundaries by linear interpolation. x is fixed everywhere, z free
// at the boundary points; every lock is released. The same number, or a
// Cancel, changes nothing.
int resample_layers(LAYERMODEL& model);

// Splits the layer above body `body` (1..NBOD, remembered, no dialog; else
// the Split Layer dialog) by a new body halfway between boundary L - 1 (the
// ground, or elevation 0 without topography, for L = 1) and boundary L, with
// body 1's x and flags and the mean velocity of the two layers.
int split_layer(LAYERMODEL& model, int body);

// Closes every layer body (of five vertices or more) exactly as the record
// describes, its outer closing vertices following its first and last boundary
// points.
void close_layer_bodies(LAYERMODEL& model);

// The remembered choices, and their reset to 0 (for tests).
struct LayerEditMemory {
    int add = 0;
    int del = 0;
    int split = 0;
};
LayerEditMemory layer_edit_memory();
void reset_layer_edits();

}  // namespace tv

// The program's entries (the status above is dropped: the caller redraws in
// every case).
void ADDLAYER(LAYERMODEL& model);
void DELLAYER(LAYERMODEL& model, int body);
void RESLAYER(LAYERMODEL& model);
void SPLLAYER(LAYERMODEL& model, int ibody);
