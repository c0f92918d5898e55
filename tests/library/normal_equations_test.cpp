// The normal equations of the inversion against the library's dot product:
// every entry to the bit, for sizes that fill the blocks and sizes that
// leave a remainder of rows or columns, on the calling thread and on several.
#include "library/normal_equations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "library/numeric.h"
#include "library/task_pool.h"

namespace {

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NormalEquations, EveryEntryIsTheDotProductsSumToTheBit) {
    struct Size {
        int ndata;
        int npar;
    } sizes[] = {{0, 3}, {1, 1}, {3, 5}, {4, 4}, {5, 7}, {8, 2}, {17, 9}, {101, 13}, {1003, 33}};
    std::mt19937 rng(11);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::uniform_int_distribution<int> scale(-20, 20);
    tv::TaskPool pool(3);
    for (const Size& z : sizes) {
        const std::size_t nd = static_cast<std::size_t>(z.ndata);
        const std::size_t np = static_cast<std::size_t>(z.npar);
        // Values of mixed magnitude, with zero rows and zero columns, so that
        // a different order of the sums would change bits.
        std::vector<float> jac(nd * np), resid(nd);
        for (std::size_t c = 0; c < np; ++c) {
            for (std::size_t k = 0; k < nd; ++k) {
                const bool zero = c == 1 || k % 7 == 3;
                jac[c * nd + k] = zero ? 0.0f : std::ldexp(normal(rng), scale(rng));
            }
        }
        for (float& r : resid) r = std::ldexp(normal(rng), scale(rng));
        for (tv::TaskPool* p : {static_cast<tv::TaskPool*>(nullptr), &pool}) {
            std::vector<float> ata(np * np, -7.0f), atr(np, -7.0f);
            tv::normal_equations(jac.data(), resid.data(), z.ndata, z.npar, ata.data(), atr.data(),
                                 p);
            for (std::size_t j = 0; j < np; ++j) {
                const float want_r = XTY(jac.data() + j * nd, 1, resid.data(), 1, z.ndata);
                EXPECT_TRUE(same_bits(atr[j], want_r))
                    << z.ndata << "x" << z.npar << " atr " << j << ": " << atr[j] << " " << want_r;
                for (std::size_t i = 0; i < np; ++i) {
                    // The upper half as the iteration formed it, i <= j.
                    const std::size_t a = std::min(i, j), b = std::max(i, j);
                    const float want = XTY(jac.data() + a * nd, 1, jac.data() + b * nd, 1, z.ndata);
                    EXPECT_TRUE(same_bits(ata[j * np + i], want))
                        << z.ndata << "x" << z.npar << " (" << i << ", " << j
                        << "): " << ata[j * np + i] << " " << want << (p ? " threads" : "");
                }
            }
        }
    }
}

}  // namespace
