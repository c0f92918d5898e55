// The lane arithmetic of formats/ibm_ieee.cpp: included there once for each
// width of vector it runs on (so not guarded against a second inclusion),
// each time in a namespace of its own after kLaneBytes (16 or 32) is
// defined, the 32-byte one where the compiler targets AVX2 for it.
//
// IBM word: bit 31 the sign, bits 30-24 the exponent X (excess 64, base 16),
// bits 23-0 the fraction F: value = (-1)^sign * 0.F * 16^(X - 64).

typedef std::uint32_t U __attribute__((vector_size(kLaneBytes)));
typedef std::int32_t I __attribute__((vector_size(kLaneBytes)));
typedef float F __attribute__((vector_size(kLaneBytes)));
typedef unsigned char Bytes __attribute__((vector_size(kLaneBytes)));
constexpr int kLanes = kLaneBytes / 4;

// The bits of v as a To (std::bit_cast, but defined here, so that it is
// compiled for this width's machine too).
template <class To, class From>
To as(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

inline std::uint32_t reversed(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0x0000FF00u) | ((w << 8) & 0x00FF0000u) | (w << 24);
}

// Each lane's four bytes reversed: one byte shuffle where the machine has it
// for this width, else shifts.
inline U reversed(U w) {
    if constexpr (kLaneBytes == 32) {
        Bytes order;
        for (int i = 0; i < kLaneBytes; ++i) order[i] = static_cast<unsigned char>((i & ~3) + 3 - (i & 3));
        return as<U>(__builtin_shuffle(as<Bytes>(w), order));
    } else {
        return (w >> 24) | ((w >> 8) & 0x0000FF00u) | ((w << 8) & 0x00FF0000u) | (w << 24);
    }
}

// IBM bits to IEEE bits without a branch: the 24-bit fraction F converts
// exactly to a float (F < 2^24), whose exponent field is then moved by the IBM
// exponent: value = F * 2^(4 X - 280). An exponent field above 254 gives the
// largest finite float of the sign, 0 or less (and F = 0) gives +0.
template <class W, class S, class R>
W ibm_to_ieee_lanes(W w) {
    const W fraction = w & 0x00FFFFFFu;
    const W sign = w & 0x80000000u;
    const S exponent = as<S>(static_cast<W>((w >> 24) & 0x7Fu));
    R ff;
    if constexpr (std::is_same_v<W, std::uint32_t>) {
        ff = static_cast<R>(static_cast<S>(fraction));
    } else {
        ff = __builtin_convertvector(as<S>(fraction), R);
    }
    const W b = as<W>(ff);
    const S e = as<S>(static_cast<W>(b >> 23)) + 4 * exponent - 280;
    const W r = sign | (as<W>(e) << 23) | (b & 0x007FFFFFu);
    const W big = sign | 0x7F7FFFFFu;
    const W zero = fraction - fraction;
    if constexpr (std::is_same_v<W, std::uint32_t>) {
        const W kept = e > 254 ? big : r;
        return e <= 0 || fraction == 0 ? zero : kept;
    } else {
        const W kept = e > 254 ? big : r;
        return (e <= 0) | (fraction == 0) ? zero : kept;
    }
}

inline std::uint32_t ibm_bits_to_ieee(std::uint32_t w) {
    return ibm_to_ieee_lanes<std::uint32_t, std::int32_t, float>(w);
}

// The magnitudes FINDNX takes, as the bits of positive floats: a sample
// counts unless it is NaN, above 1.0e15 in magnitude or a non-zero magnitude
// below 1.0e-30 (the bits of floats of one sign order as their values do, and
// those of NaN lie above every finite one).
constexpr std::int32_t kMostCounted = std::bit_cast<std::int32_t>(1.0e15f);
constexpr std::int32_t kLeastCounted = std::bit_cast<std::int32_t>(1.0e-30f);

// The range FINDNX finds, over the lanes.
struct Lanes {
    F lo, hi;
    void take(F v) {
        const I a = as<I>(v) & 0x7FFFFFFF;
        const I ok = (a <= kMostCounted) & ((a >= kLeastCounted) | (a == 0));
        lo = ok & (v < lo) ? v : lo;
        hi = ok & (v > hi) ? v : hi;
    }
    void merge(const Lanes& o) {
        for (int j = 0; j < kLanes; ++j) {
            lo[j] = o.lo[j] < lo[j] ? o.lo[j] : lo[j];
            hi[j] = o.hi[j] > hi[j] ? o.hi[j] : hi[j];
        }
    }
};

inline Lanes lanes_from(float lo, float hi) {
    Lanes l;
    for (int j = 0; j < kLanes; ++j) {
        l.lo[j] = lo;
        l.hi[j] = hi;
    }
    return l;
}

// One sample as FINDNX takes it.
inline bool counts(float v) {
    const float a = std::fabs(v);
    return a <= 1.0e15f && (a >= 1.0e-30f || a == 0.0f);
}

// The lanes' range folded into lo and hi as FINDNX's sequential scan leaves
// it: of equal values the first one in the samples. Equal floats differ in
// their bits only as +0 and -0, so only a zero result looks for its first
// occurrence.
inline void fold(const Lanes& l, const float* out, int n, float& lo, float& hi) {
    const float lo0 = lo, hi0 = hi;
    for (int j = 0; j < kLanes; ++j) {
        lo = l.lo[j] < lo ? l.lo[j] : lo;
        hi = l.hi[j] > hi ? l.hi[j] : hi;
    }
    auto first_zero = [&](float start) {
        if (start == 0.0f) return start;  // a zero start was never replaced
        for (int i = 0; i < n; ++i) {
            if (out[i] == 0.0f) return out[i];
        }
        return start;
    };
    if (lo == 0.0f) lo = first_zero(lo0);
    if (hi == 0.0f) hi = first_zero(hi0);
}

// What the words of a file are.
enum class Words { ibm, ieee_reversed, ieee };

template <Words K>
U converted(U w) {
    if constexpr (K == Words::ibm) return ibm_to_ieee_lanes<U, I, F>(reversed(w));
    if constexpr (K == Words::ieee_reversed) return reversed(w);
    return w;
}
template <Words K>
std::uint32_t converted(std::uint32_t w) {
    if constexpr (K == Words::ibm) return ibm_bits_to_ieee(reversed(w));
    if constexpr (K == Words::ieee_reversed) return reversed(w);
    return w;
}

// The n words of in converted into out with the range of the results taken
// as FINDNX does from lo and hi, two vectors at a time (so that the two
// do not wait for one another); each group is loaded before it is stored,
// so in and out may coincide.
template <Words K>
void convert_with_range(const void* in, float* out, int n, float& lo, float& hi) {
    const auto* src = static_cast<const unsigned char*>(in);
    Lanes l = lanes_from(lo, hi), m = l;
    int i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        U a, b;
        std::memcpy(&a, src + 4 * static_cast<std::size_t>(i), kLaneBytes);
        std::memcpy(&b, src + 4 * static_cast<std::size_t>(i) + kLaneBytes, kLaneBytes);
        a = converted<K>(a);
        b = converted<K>(b);
        std::memcpy(out + i, &a, kLaneBytes);
        std::memcpy(out + i + kLanes, &b, kLaneBytes);
        l.take(as<F>(a));
        m.take(as<F>(b));
    }
    l.merge(m);
    for (; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, src + 4 * static_cast<std::size_t>(i), 4);
        const float v = as<float>(converted<K>(w));
        out[i] = v;
        if (counts(v)) {
            l.lo[0] = v < l.lo[0] ? v : l.lo[0];
            l.hi[0] = v > l.hi[0] ? v : l.hi[0];
        }
    }
    fold(l, out, std::max(n, 0), lo, hi);
}

// FINDNX over n samples, with the same result to the bit.
inline void sample_range(const float* a, int n, float& lo, float& hi) {
    Lanes l = lanes_from(lo, hi), m = l;
    int i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        F u, v;
        std::memcpy(&u, a + i, kLaneBytes);
        std::memcpy(&v, a + i + kLanes, kLaneBytes);
        l.take(u);
        m.take(v);
    }
    l.merge(m);
    for (; i < n; ++i) {
        if (!counts(a[i])) continue;
        l.lo[0] = a[i] < l.lo[0] ? a[i] : l.lo[0];
        l.hi[0] = a[i] > l.hi[0] ? a[i] : l.hi[0];
    }
    fold(l, a, std::max(n, 0), lo, hi);
}

inline void ieee_range(const void* in, float* out, int n, bool reverse, float& lo, float& hi) {
    if (reverse) {
        convert_with_range<Words::ieee_reversed>(in, out, n, lo, hi);
    } else {
        convert_with_range<Words::ieee>(in, out, n, lo, hi);
    }
}
