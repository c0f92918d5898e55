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

struct TDRESULTS;

// Highlights GRM segment k (1..NSEGS) in the time-depth panel: its line
// through (XPOS, TDEP) in colour 1 in exclusive-or drawing, so a second call
// with the same segment removes it. The exclusive-or switch is restored;
// nothing is remembered. A segment number outside the records draws nothing.
void LIGHTSEGMENT(const TDRESULTS& results, int k, AXISREC& axes);

// A colour test panel: "TEST" in each colour number 0..16 (16 is no colour
// and repeats 15) down the page, then the message "X".
void PLOTCOLORS();
