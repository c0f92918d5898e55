#pragma once
// The normal equations of a linearised least-squares problem J s = r, for
// the inversion: the cross products of the columns of J with each other and
// with r.

namespace tv {

class TaskPool;

// J is ndata x npar, held column by column (column j at jac + j * ndata).
// Fills ata (npar x npar, column by column) with ata(i, j) = sum over k of
// J(k, i) J(k, j), and atr (npar) with atr(j) = sum over k of J(k, j) r(k).
// Every entry is XTY's sum to the bit: single precision, each product rounded
// first, added in rising k. The blocks of the upper half are formed once,
// in blocks that read four columns against four, and mirrored into the lower
// half; the blocks are shared out as tasks on pool (null: all on the calling
// thread), which changes no bit, as each entry is summed by one task in one
// order.
void normal_equations(const float* jac, const float* resid, int ndata, int npar, float* ata,
                      float* atr, TaskPool* pool);

}  // namespace tv
