#pragma once
// The fault positions of the layered model drawn as vertical lines across a
// graph of the sections and of the velocity analysis.

struct AXISREC;
struct LAYERMODEL;

// Draws every fault that lies within the x axis range (ends included) as a
// line in colour KFAULT from the y start to the y end of the axis range. The
// caller has set the graph's origin and scale factors. Without faults nothing
// is drawn and the colour stays as it was; otherwise it stays KFAULT.
void MARKLINES(const LAYERMODEL& model, AXISREC& axes);
