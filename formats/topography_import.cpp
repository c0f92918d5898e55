// The topography import.
#include "formats/topography_import.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

#include "formats/flat_files.h"
#include "formats/import_settings.h"
#include "kit/kit.h"
#include "library/arrays.h"
#include "library/binary_file.h"
#include "library/dialog_values.h"
#include "library/interpolation.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "library/strings.h"
#include "library/text_lines.h"

namespace {

// Dialog 167's fields.
constexpr int kPositionField = 1240;
constexpr int kElevationField = 1239;
constexpr int kEastingField = 1334;
constexpr int kNorthingField = 1335;

constexpr int kChunk = 1000;  // entries the arrays are made with and grow by
constexpr float kFar = 1.0e11f;

bool missing(float v) { return v > 1.0e10f; }

// The topography while it is read, so that the model is replaced only by a
// complete table.
struct Surface {
    int n = 0;
    int capacity = 0;
    std::vector<float> x, z, east, north;

    // Makes the arrays with `size` entries, filled as a fresh table is, and
    // carries the n points over.
    void make(int size) {
        std::vector<float> nx(static_cast<std::size_t>(size), 0.0f), nz(static_cast<std::size_t>(size), 0.0f);
        std::vector<float> ne(static_cast<std::size_t>(size), tv::kFlatNoValue);
        std::vector<float> nn(static_cast<std::size_t>(size), tv::kFlatNoValue);
        const auto keep = static_cast<std::ptrdiff_t>(n);
        std::copy(x.begin(), x.begin() + keep, nx.begin());
        std::copy(z.begin(), z.begin() + keep, nz.begin());
        std::copy(east.begin(), east.begin() + keep, ne.begin());
        std::copy(north.begin(), north.begin() + keep, nn.begin());
        x.swap(nx);
        z.swap(nz);
        east.swap(ne);
        north.swap(nn);
        capacity = size;
    }

    void add(float px, float pz, float pe, float pn) {
        if (n == 0) {
            if (capacity < 5) make(capacity + kChunk);
            x[0] = px;
            z[0] = pz;
            east[0] = pe;
            north[0] = pn;
            n = 1;
            return;
        }
        const int k = INSERT(x.data(), n, px);
        if (k == 0) return;
        if (k >= 2 && LNLYEQ(px, x[static_cast<std::size_t>(k - 2)])) return;
        // Room for the new point and the four closing entries.
        if (n >= capacity - 4) make(capacity + kChunk);
        ++n;
        INSRTF(x.data(), k, n, px);
        INSRTF(z.data(), k, n, pz);
        INSRTF(east.data(), k, n, pe);
        INSRTF(north.data(), k, n, pn);
    }

    void close() {
        const auto at = static_cast<std::size_t>(n);
        x[at] = kFar;
        z[at] = z[at - 1];
        x[at + 1] = kFar;
        z[at + 1] = -kFar;
        x[at + 2] = -kFar;
        z[at + 2] = -kFar;
        x[at + 3] = -kFar;
        z[at + 3] = z[0];
    }
};

enum class RowRead { Point, Bad, Skip };

RowRead read_point(std::string& line, const tv::TopographyChoice& c, int highest, std::vector<std::string>& words,
                   float v[4]) {
    tv::clean_row(line, ",");
    for (int i = 0; i < 4; ++i) v[i] = tv::kFlatNoValue;  // position, easting, northing, elevation
    const int columns[4] = {c.position, c.easting, c.northing, c.elevation};
    if (tv::split_row(line, highest, words) < highest) return RowRead::Bad;
    for (int k = 1; k <= highest; ++k) {
        for (int i = 0; i < 4; ++i) {
            if (columns[i] != k) continue;
            if (!IFmtReadF(words[static_cast<std::size_t>(k - 1)], 0, v[i])) return RowRead::Bad;
            break;
        }
    }
    if (missing(v[0]) || missing(v[3])) return RowRead::Skip;
    return RowRead::Point;
}

}  // namespace

namespace tv {

int read_topography(const std::string& name, const TopographyChoice& choice, bool replace, LAYERMODEL& model) {
    const int handle = IOPNRLY(name);
    if (handle < 0) {
        WINMSG(std::string(kFlatCannotOpen) + name);
        return -1;
    }
    struct Closer {
        int h;
        ~Closer() { ICLSFIL(h); }
    } closer{handle};
    try {
        // The surface as it was, for the vertex shift.
        const int old_n = std::max(0, std::min({model.NTOPO, static_cast<int>(model.XTOPO.size()),
                                                static_cast<int>(model.ZTOPO.size())}));
        const std::vector<float> old_x(model.XTOPO.begin(), model.XTOPO.begin() + old_n);
        const std::vector<float> old_z(model.ZTOPO.begin(), model.ZTOPO.begin() + old_n);

        Surface s;
        if (replace || old_n == 0) {
            s.make(kChunk);
        } else {
            // A copy of the model's table; its capacity counts as full, so
            // the first point added grows it.
            s.n = old_n;
            s.x = old_x;
            s.z = old_z;
            s.east.assign(model.XEAST.begin(), model.XEAST.begin() + std::min<std::ptrdiff_t>(old_n, model.XEAST.size()));
            s.north.assign(model.YNORTH.begin(), model.YNORTH.begin() + std::min<std::ptrdiff_t>(old_n, model.YNORTH.size()));
            s.east.resize(static_cast<std::size_t>(old_n), kFlatNoValue);
            s.north.resize(static_cast<std::size_t>(old_n), kFlatNoValue);
            s.capacity = old_n;
        }

        const int highest = std::max({choice.position, choice.easting, choice.northing, choice.elevation, 0});
        TextLineReader in(handle);
        std::string line;
        std::vector<std::string> words;
        int number = 0;
        float v[4];
        int points = 0;  // rows that gave a point, taken or not
        while (in.next(line) == TextLineReader::Result::Line) {
            ++number;
            const RowUse use = row_use(line, number, choice.start_row, choice.stop_row);
            if (use == RowUse::Skip) continue;
            if (use == RowUse::Stop) break;
            const RowRead r = read_point(line, choice, highest, words, v);
            if (r == RowRead::Bad) {
                if (s.n >= 2) break;
                continue;
            }
            if (r == RowRead::Skip) continue;
            ++points;
            s.add(v[0], v[3], v[1], v[2]);
        }
        if (points == 0) {
            WINMSG(kTopoNoValues);
            return -1;
        }
        if (static_cast<int>(s.x.size()) < s.n + 4) s.make(s.n + 4);
        s.close();

        // The vertices follow the change of the surface at their position.
        std::vector<float> zv = model.ZVRT;
        if (model.NBOD > 0 && static_cast<int>(model.IV2.size()) >= model.NBOD) {
            const int nv = std::min({model.IV2[static_cast<std::size_t>(model.NBOD - 1)],
                                     static_cast<int>(model.XVRT.size()), static_cast<int>(zv.size())});
            for (int j = 0; j < nv; ++j) {
                const float xv = model.XVRT[static_cast<std::size_t>(j)];
                float dz = TERPOL(s.x.data(), s.z.data(), s.n, xv);
                if (old_n > 0) dz -= TERPOL(old_x.data(), old_z.data(), old_n, xv);
                zv[static_cast<std::size_t>(j)] += dz;
            }
        }
        model.NTOPO = s.n;
        model.XTOPO.swap(s.x);
        model.ZTOPO.swap(s.z);
        model.XEAST.swap(s.east);
        model.YNORTH.swap(s.north);
        model.ZVRT.swap(zv);
        model.map_coordinates = choice.easting > 0 && choice.northing > 0;
        return 0;
    } catch (const std::bad_alloc&) {
        WINMSG(kTopoNoArrays);
        return -1;
    } catch (const std::length_error&) {
        WINMSG(kTopoNoArrays);
        return -1;
    }
}

}  // namespace tv

void GTCOLSTOPO(int& position_column, int& easting_column, int& northing_column, int& elevation_column,
                int& start_row, int& stop_row, const std::string& name, int& status) {
    tv::FlatPreview preview;
    if (tv::read_flat_preview(name, tv::kTopoPreviewMemory, preview) != 0) {
        status = -1;
        return;
    }
    if (!tv::load_dialog(tv::kTopoColumnsDialog)) {
        status = -1;
        return;
    }
    PUTDLGSTRING(tv::kFieldPreview, preview.text, static_cast<int>(preview.text.size()));
    WDialogPutInteger(kPositionField, position_column);
    WDialogPutInteger(kEastingField, easting_column);
    WDialogPutInteger(kNorthingField, northing_column);
    WDialogPutInteger(kElevationField, elevation_column);
    tv::put_row_fields(start_row, stop_row);
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    WDialogSelect(tv::kTopoColumnsDialog);
    if (WInfoDialog(1) == 1) {
        WDialogGetInteger(kPositionField, position_column);
        WDialogGetInteger(kEastingField, easting_column);
        WDialogGetInteger(kNorthingField, northing_column);
        WDialogGetInteger(kElevationField, elevation_column);
        tv::get_row_fields(start_row, stop_row);
        status = 0;
    } else {
        status = 1;
    }
    WDialogUnload();
}

void IMPORTTOPO(LAYERMODEL& model, bool replace, int& status) {
    std::string name;
    WSelectFile(tv::kTopoFilter, FILE_OPEN, name, tv::kTopoTitle);
    if (WInfoDialog(4) != 1 || INDSTR(name, static_cast<int>(name.size())) == 0) {
        status = 1;
        return;
    }
    if (!IOsFileExists(name)) {
        WINMSG(std::string(tv::kFlatFileNotFound) + name);
        status = -1;
        return;
    }
    tv::TopographyColumns& cols = tv::topography_columns;
    tv::TopographyChoice c{cols.XTopo, cols.ETopo, cols.NTopo, cols.ZTopo, tv::topography_rows.start,
                           tv::topography_rows.stop};
    int st = 0;
    GTCOLSTOPO(c.position, c.easting, c.northing, c.elevation, c.start_row, c.stop_row, name, st);
    if (st != 0) {
        status = st;
        return;
    }
    cols.XTopo = c.position;
    cols.ETopo = c.easting;
    cols.NTopo = c.northing;
    cols.ZTopo = c.elevation;
    tv::topography_rows = {c.start_row, c.stop_row};
    status = tv::read_topography(name, c, replace, model);
}
