#include "library/normal_equations.h"

#include <cstddef>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "library/task_pool.h"

namespace tv {
namespace {

constexpr int kBlock = 4;

// sums[jj][ii] = sum over k of ci[ii][k] * cj[jj][k], each in rising k.
void block_sums(const float* const ci[kBlock], const float* const cj[kBlock], int ndata,
                float sums[kBlock][kBlock]) {
    int k = 0;
#if defined(__SSE2__)
    // Four rows at a time: the four i columns' values of a row form one
    // vector (a 4 x 4 transpose), which is multiplied by each j column's
    // value of that row; each lane adds in rising k like a scalar sum.
    __m128 a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps(),
           a3 = _mm_setzero_ps();
    for (; k + 4 <= ndata; k += 4) {
        __m128 r0 = _mm_loadu_ps(ci[0] + k);
        __m128 r1 = _mm_loadu_ps(ci[1] + k);
        __m128 r2 = _mm_loadu_ps(ci[2] + k);
        __m128 r3 = _mm_loadu_ps(ci[3] + k);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        const __m128 b0 = _mm_loadu_ps(cj[0] + k);
        const __m128 b1 = _mm_loadu_ps(cj[1] + k);
        const __m128 b2 = _mm_loadu_ps(cj[2] + k);
        const __m128 b3 = _mm_loadu_ps(cj[3] + k);
#define TV_ROW(r, lane)                                                                          \
    a0 = _mm_add_ps(a0,                                                                          \
                    _mm_mul_ps(r, _mm_shuffle_ps(b0, b0, _MM_SHUFFLE(lane, lane, lane, lane)))); \
    a1 = _mm_add_ps(a1,                                                                          \
                    _mm_mul_ps(r, _mm_shuffle_ps(b1, b1, _MM_SHUFFLE(lane, lane, lane, lane)))); \
    a2 = _mm_add_ps(a2,                                                                          \
                    _mm_mul_ps(r, _mm_shuffle_ps(b2, b2, _MM_SHUFFLE(lane, lane, lane, lane)))); \
    a3 = _mm_add_ps(a3, _mm_mul_ps(r, _mm_shuffle_ps(b3, b3, _MM_SHUFFLE(lane, lane, lane, lane))));
        TV_ROW(r0, 0)
        TV_ROW(r1, 1)
        TV_ROW(r2, 2)
        TV_ROW(r3, 3)
#undef TV_ROW
    }
    _mm_storeu_ps(sums[0], a0);
    _mm_storeu_ps(sums[1], a1);
    _mm_storeu_ps(sums[2], a2);
    _mm_storeu_ps(sums[3], a3);
#else
    for (int jj = 0; jj < kBlock; ++jj)
        for (int ii = 0; ii < kBlock; ++ii) sums[jj][ii] = 0.0f;
#endif
    for (; k < ndata; ++k) {
        for (int jj = 0; jj < kBlock; ++jj) {
            const float b = cj[jj][k];
            for (int ii = 0; ii < kBlock; ++ii) sums[jj][ii] += ci[ii][k] * b;
        }
    }
}

// Columns j0 .. j0 + 3 (those below npar): their entries of the upper half
// and of atr.
void column_block(const float* jac, const float* resid, int ndata, int npar, int j0, float* ata,
                  float* atr) {
    const auto n = static_cast<std::size_t>(ndata);
    const auto np = static_cast<std::size_t>(npar);
    // Columns past npar read column 0; their sums are not stored.
    auto column = [&](int c) { return jac + (c < npar ? static_cast<std::size_t>(c) * n : 0); };
    const float* cj[kBlock];
    for (int jj = 0; jj < kBlock; ++jj) cj[jj] = column(j0 + jj);

    float r[kBlock] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < n; ++k) {
        for (int jj = 0; jj < kBlock; ++jj) r[jj] += cj[jj][k] * resid[k];
    }
    for (int jj = 0; jj < kBlock && j0 + jj < npar; ++jj) atr[j0 + jj] = r[jj];

    for (int i0 = 0; i0 <= j0; i0 += kBlock) {
        const float* ci[kBlock];
        for (int ii = 0; ii < kBlock; ++ii) ci[ii] = column(i0 + ii);
        float sums[kBlock][kBlock];
        block_sums(ci, cj, ndata, sums);
        for (int jj = 0; jj < kBlock && j0 + jj < npar; ++jj) {
            const int j = j0 + jj;
            float* col = ata + static_cast<std::size_t>(j) * np;
            for (int ii = 0; ii < kBlock && i0 + ii <= j; ++ii) col[i0 + ii] = sums[jj][ii];
        }
    }
}

}  // namespace

void normal_equations(const float* jac, const float* resid, int ndata, int npar, float* ata,
                      float* atr, TaskPool* pool) {
    if (npar < 1) return;
    const auto np = static_cast<std::size_t>(npar);
    if (ndata < 1) {
        for (std::size_t i = 0; i < np * np; ++i) ata[i] = 0.0f;
        for (std::size_t i = 0; i < np; ++i) atr[i] = 0.0f;
        return;
    }
    const int blocks = (npar + kBlock - 1) / kBlock;
    // The blocks of the last columns hold the most entries: they go first.
    auto task = [&](int t, int) {
        column_block(jac, resid, ndata, npar, (blocks - 1 - t) * kBlock, ata, atr);
    };
    if (pool) {
        pool->run(blocks, task);
    } else {
        for (int t = 0; t < blocks; ++t) task(t, 0);
    }
    for (std::size_t j = 0; j < np; ++j) {
        for (std::size_t i = 0; i < j; ++i) ata[i * np + j] = ata[j * np + i];
    }
}

}  // namespace tv
