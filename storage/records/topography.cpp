#include "storage/records/topography.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "library/arrays.h"
#include "library/interpolation.h"
#include "library/numeric.h"

namespace {

constexpr float kNoCoordinate = 1.0e20f;  // XEAST, YNORTH without a value

// The four topography arrays while MAKETOPO works on them, so that the model
// is replaced only when the whole table is built.
struct Surface {
    int n = 0;         // NTOPO
    int capacity = 0;  // entries the table may use, closing points included
    std::vector<float> x, z, east, north;

    // Makes the arrays with `size` entries, filled as a fresh table is, and
    // carries the n surface points over.
    void make(int size) {
        std::vector<float> nx(static_cast<std::size_t>(size), 0.0f);
        std::vector<float> nz(static_cast<std::size_t>(size), 0.0f);
        std::vector<float> ne(static_cast<std::size_t>(size), kNoCoordinate);
        std::vector<float> nn(static_cast<std::size_t>(size), kNoCoordinate);
        std::copy_n(x.begin(), n, nx.begin());
        std::copy_n(z.begin(), n, nz.begin());
        // Imported map coordinates go with their points.
        std::copy_n(east.begin(), std::min<std::size_t>(east.size(), n), ne.begin());
        std::copy_n(north.begin(), std::min<std::size_t>(north.size(), n), nn.begin());
        x.swap(nx);
        z.swap(nz);
        east.swap(ne);
        north.swap(nn);
        capacity = size;
    }

    void offer(float px, float pz) {
        if (!(pz >= tv::kTopoLowest && pz <= tv::kTopoHighest)) return;
        const int p = INSERT(x.data(), n, px);
        if (p == 0) return;
        if (n > 0 && p >= 2 && LNLYEQ(px, x[static_cast<std::size_t>(p - 2)])) return;
        if (n + 1 + 4 > capacity) make(capacity + tv::kTopoChunk);
        ++n;
        INSRTF(x.data(), p, n, px);
        INSRTF(z.data(), p, n, pz);
        INSRTF(east.data(), p, n, kNoCoordinate);
        INSRTF(north.data(), p, n, kNoCoordinate);
    }

    void close() {
        if (n < 1) return;
        const auto at = static_cast<std::size_t>(n);
        if (x.size() < at + 4) {
            // A table handed in without room for its closing points.
            x.resize(at + 4, 0.0f);
            z.resize(at + 4, 0.0f);
            east.resize(std::max(east.size(), at + 4), kNoCoordinate);
            north.resize(std::max(north.size(), at + 4), kNoCoordinate);
        }
        tv::close_outline(x.data(), z.data(), n, tv::kSurfaceFar);
    }
};

}  // namespace

namespace tv {

void close_outline(float* x, float* z, int n, float far) {
    const float first = z[0];
    const float last = z[n - 1];
    x[n] = far;
    z[n] = last;
    x[n + 1] = far;
    z[n + 1] = -far;
    x[n + 2] = -far;
    z[n + 2] = -far;
    x[n + 3] = -far;
    z[n + 3] = first;
}

}  // namespace tv

void MAKETOPO(const PICKFILE& pf, LAYERMODEL& model, bool rebuild, int& status) {
    (void)status;
    try {
        Surface s;
        if (rebuild) {
            s.make(tv::kTopoChunk);
        } else {
            // The table as it stands; its capacity counts as full, so the
            // first point added grows it.
            s.n = std::max(model.NTOPO, 0);
            s.x = model.XTOPO;
            s.z = model.ZTOPO;
            s.east = model.XEAST;
            s.north = model.YNORTH;
            s.capacity = s.n;
            const auto need = static_cast<std::size_t>(s.n);
            if (s.x.size() < need || s.z.size() < need) return;
            s.east.resize(std::max(s.east.size(), need), kNoCoordinate);
            s.north.resize(std::max(s.north.size(), need), kNoCoordinate);
        }
        const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
        for (int i = 0; i < nshots; ++i) {
            const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(i)];
            if (shot.LSHOTMASK || shot.NGEO < 0) continue;
            s.offer(shot.SHOTX, shot.SHOTELEV);
            const int ngeo = std::min(shot.NGEO, tv::shot_capacity(shot));
            for (int j = 0; j < ngeo; ++j)
                s.offer(shot.OFFSETS[static_cast<std::size_t>(j)],
                        shot.GEOLOCZ[static_cast<std::size_t>(j)]);
        }
        s.close();
        model.NTOPO = s.n;
        model.XTOPO = std::move(s.x);
        model.ZTOPO = std::move(s.z);
        model.XEAST = std::move(s.east);
        model.YNORTH = std::move(s.north);
        if (rebuild) {
            model.map_coordinates = false;
        } else {
            // The switch follows the coordinates the merged table holds.
            bool any = false;
            for (int k = 0; k < model.NTOPO; ++k)
                if (model.XEAST[k] < 1.0e10f || model.YNORTH[k] < 1.0e10f) any = true;
            model.map_coordinates = any;
        }
    } catch (const std::bad_alloc&) {
        // The model keeps the topography it had.
    } catch (const std::length_error&) {
    }
}
