// The damping search: the damping factors it tries for scripted trial
// errors, its progress values and its ends; and the damped system of a trial.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "model/inversion.h"

namespace {

namespace t = tv::testing;

struct SearchCase {
    const char* name;
    std::vector<float> errors;  // the trial errors in call order
    // The factors tried, as powers of R applied to lambda max (exponent) or
    // lambda min (exponent + 100): see factor() below.
    std::vector<int> tried;
    std::vector<int> progress;
};

class DampingSearch : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WDialogLoad(tv::kInversionDialog);
    }
    static std::vector<int> progress_values() {
        std::vector<int> v;
        for (const t::ProgressValue& p : t::progress_log()) {
            if (p.dialog == tv::kInversionDialog && p.field == tv::kInversionProgress)
                v.push_back(p.value);
        }
        return v;
    }
};

TEST_F(DampingSearch, FactorsTriedForScriptedErrors) {
    const float lmax = 2.0e4f;
    const float lmin = lmax / 10000.0f;
    const float r = std::pow(10.0f, std::log10(lmin / lmax) / 3.0f);
    // Exponent e: lmax * r^e; e >= 100: lmin * r^(e - 100); 50: sqrt(X2 X3),
    // 51: the geometric mean of that and X3.
    auto factor = [&](int e) {
        if (e >= 100) return lmin * std::pow(r, static_cast<float>(e - 100));
        const float x2 = lmax * r;
        const float x3 = lmax * r * r;
        const float t1 = std::sqrt(std::fabs(x2 * x3) + 1.0e-30f);
        if (e == 50) return t1;
        if (e == 51) return std::sqrt(std::fabs(t1 * x3) + 1.0e-30f);
        return lmax * std::pow(r, static_cast<float>(e));
    };
    const SearchCase cases[] = {
        // E(1..4) = 10, 9.5, 9.2, 9.1: none below 90 % of 10, so k = 1 and the
        // next trial is lmax / R; then 11 there makes k = 3, which is flat.
        {"k = 1, then flat", {9.1f, 9.5f, 9.2f, 10.0f, 11.0f}, {100, 1, 2, 0, -1},
         {0, 16, 16, 33, 66, 82}},
        // Falling errors: k = 4 each time, the table moves toward less damping.
        {"k = 4", {1.0f, 8.0f, 4.0f, 10.0f, 0.5f, 0.2f}, {100, 1, 2, 0, 101, 102},
         {0, 16, 16, 33, 66, 82, 98}},
        // 10, 8, 8.5, 7.5: k = 2 (8 < 9; 8.5 and 7.5 not below 7.2), flat.
        {"k = 2, flat", {7.5f, 8.0f, 8.5f, 10.0f}, {100, 1, 2, 0}, {0, 16, 16, 33, 66}},
        // 30, 10, 16, 20: k = 2, not flat: the next trial lies between X(2)
        // and X(3); there 5 makes k = 3, and the next lies between it and X(3).
        {"k = 2 then k = 3, inserted", {20.0f, 10.0f, 16.0f, 30.0f, 5.0f, 6.0f},
         {100, 1, 2, 0, 50, 51}, {0, 16, 16, 33, 66, 82, 98}},
    };
    for (const SearchCase& c : cases) {
        t::start();
        WDialogLoad(tv::kInversionDialog);
        std::vector<float> lambdas;
        float lo = -lmin;
        float hi = -lmax;
        const int status = tv::damping_search(
            lo, hi,
            [&](float lambda, bool& cancelled) {
                cancelled = false;
                const std::size_t i = lambdas.size();
                lambdas.push_back(lambda);
                return i < c.errors.size() ? c.errors[i] : 100.0f;
            },
            [] { return false; });
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(lo, lmin) << c.name;
        EXPECT_EQ(hi, lmax) << c.name;
        ASSERT_EQ(lambdas.size(), c.tried.size()) << c.name;
        for (std::size_t i = 0; i < lambdas.size(); ++i) {
            EXPECT_NEAR(lambdas[i], factor(c.tried[i]), 1.0e-4f * factor(c.tried[i]))
                << c.name << " trial " << i + 1;
        }
        EXPECT_EQ(progress_values(), c.progress) << c.name;
    }
    // The first four trials with lmin = lmax / 10000: lmax / 10000, / 21.5,
    // / 464, then lmax itself.
    EXPECT_NEAR(r, 0.0464159f, 1.0e-6f);
}

TEST_F(DampingSearch, NoTrialWhenTheRangeIsEmptyAndCancelStopsAtTheNextCheck) {
    int calls = 0;
    auto trial = [&](float, bool& cancelled) {
        cancelled = false;
        ++calls;
        return 1.0f;
    };
    float lo = 5.0f;
    float hi = 5.0f;
    EXPECT_EQ(tv::damping_search(lo, hi, trial, [] { return false; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(progress_values().empty());
    // A cancel seen after the k-th trial ends the search there.
    for (int k = 1; k <= 5; ++k) {
        calls = 0;
        lo = 1.0f;
        hi = 1.0e4f;
        const int status = tv::damping_search(
            lo, hi,
            [&](float, bool& cancelled) {
                ++calls;
                cancelled = calls == k;
                return 1.0f;
            },
            [] { return false; });
        EXPECT_EQ(status, 1) << k;
        EXPECT_EQ(calls, k) << k;
    }
}

TEST_F(DampingSearch, DampedSystemAddsTheWeightsAsWritten) {
    tv::InversionWork w;
    const int n = 3;
    w.ATA = {4.0f, 1.0f, 0.5f, 1.0f, 3.0f, 0.25f, 0.5f, 0.25f, 2.0f};
    w.ATR = {1.0f, -2.0f, 0.5f};
    w.PAR = {10.0f, 20.0f, 30.0f};
    w.WPREV = {0.0f, -0.5f, -0.5f};
    w.WDIAG = {0.5f, 1.0f, 0.5f};
    w.WNEXT = {-0.5f, -0.5f, 0.0f};
    const float lam = 0.3f;
    std::vector<float> a;
    tv::damped_system(w, n, lam, a);
    ASSERT_EQ(a.size(), 12u);
    // Column j is equation j: a(i, j) at [j n + i], the right-hand side after.
    std::vector<float> want = w.ATA;
    std::vector<float> b = w.ATR;
    for (int j = 0; j < n; ++j) {
        want[j * n + j] += lam * w.WDIAG[j];
        if (j > 0) {
            want[j * n + j - 1] += lam * w.WPREV[j];
            b[j] -= lam * lam * w.WPREV[j] * w.PAR[j - 1];
        }
        if (j < n - 1) {
            want[j * n + j + 1] += lam * w.WNEXT[j];
            b[j] += lam * w.WNEXT[j] * w.PAR[j + 1];
        }
    }
    for (int k = 0; k < 9; ++k) EXPECT_EQ(a[k], want[k]) << k;
    for (int j = 0; j < n; ++j) EXPECT_EQ(a[9 + j], b[j]) << j;
    // By hand for equation 2: 1 - 0.09 * -0.5 * 10 ... that is -2 + 0.45 - 3.0.
    EXPECT_FLOAT_EQ(a[10], -2.0f + 0.45f - 0.15f * 30.0f);
    EXPECT_FLOAT_EQ(a[4], 3.0f + 0.3f);
    EXPECT_FLOAT_EQ(a[3], 1.0f - 0.15f);
    EXPECT_FLOAT_EQ(a[5], 0.25f - 0.15f);
}

}  // namespace
