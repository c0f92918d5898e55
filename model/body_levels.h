#pragma once
// Nesting of the model's bodies and the body that owns a vertex.

#include "model/layer_model.h"

// Derives from the polygons how deeply each body is nested and which body
// immediately encloses it: ILEVL(i) = 1 + the number of bodies enclosing body
// i, INCLBD(i) = the enclosing body of the highest level (0 when none). Body j
// encloses body i when every vertex of i is also a vertex of j (compared
// exactly), or when the first vertex of i that is not a vertex of j lies
// strictly inside the polygon of j (a point on its outline does not count).
// The enclosing bodies are ranked by the levels the record holds while body i
// is done: bodies numbered above i still carry their level from before, so a
// model whose outer bodies have the higher numbers settles in a second call.
// changed is true when INCLBD changed for some body (ILEVL alone does not
// count). NBOD < 1 writes nothing.
void BOLEVL(LAYERMODEL& model, bool& changed);

// The first body whose vertex run IV1(ib)..IV2(ib) contains the vertex index
// iv, and ipt = iv - IV1(ib) + 1, its place in that run. Both 0 when no body
// contains iv or NBOD < 1.
void FINDIB(const LAYERMODEL& model, int iv, int& ipt, int& ib);
