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
#include "library/import_rows.h"
#include "library/interpolation.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/missing.h"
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

// The reasons a line is passed over, in the order the message lists them.
enum Skip { kNoNumbers, kFewerWords, kNotNumber, kDecimalCommas, kMissingValue, kSamePosition };

tv::SkippedLines skipped_lines() {
    return tv::SkippedLines{tv::kLinesNoNumbers,     tv::kLinesFewerWords, tv::kLinesNotNumber,
                            tv::kLinesDecimalCommas, tv::kTopoNoValue,     tv::kTopoSamePosition};
}

// A surface point and the line it came from (0 for a point the model held).
struct Point {
    float x, z, east, north;
    int line;
};

// How the chosen words of a line read.
enum class LineRead { Point, Text, FewerWords, NotNumber, TooLarge };

LineRead read_point(std::string& line, const tv::TopographyChoice& c, int highest, std::vector<std::string>& words,
                    float v[4], std::string& too_large) {
    tv::clean_words(line, ",");
    for (int i = 0; i < 4; ++i) v[i] = tv::kFlatNoValue;  // position, easting, northing, elevation
    const int columns[4] = {c.position, c.easting, c.northing, c.elevation};
    const int found = tv::split_row(line, highest, words);
    int numbers = 0;
    bool short_of_words = false, not_number = false;
    for (int i = 0; i < 4; ++i) {
        if (columns[i] < 1) continue;
        if (columns[i] > found) {
            short_of_words = true;
            continue;
        }
        const std::string& w = words[static_cast<std::size_t>(columns[i] - 1)];
        switch (tv::read_real_word(w, v[i])) {
            case tv::WordRead::Number: ++numbers; break;
            case tv::WordRead::NotNumber: not_number = true; break;
            case tv::WordRead::TooLarge: too_large = w; return LineRead::TooLarge;
        }
    }
    // A line with no number in the chosen columns is a heading or a note;
    // one with some is a row of data that lacks a value.
    if (numbers == 0 && (short_of_words || not_number)) return LineRead::Text;
    if (short_of_words) return LineRead::FewerWords;
    if (not_number) return LineRead::NotNumber;
    return LineRead::Point;
}

// The capacity the arrays have after n points were taken: made with kChunk
// entries (on top of `base`, the points an appended table held) and grown
// by kChunk while fewer than five places were free.
std::size_t capacity_for(int n, int base) {
    int cap = base + kChunk;
    while (n + 4 > cap) cap += kChunk;
    return static_cast<std::size_t>(cap);
}

void close_surface(std::vector<float>& x, std::vector<float>& z, int n) {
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

// Orders the points by position and keeps one point a position: a point the
// model held wins over the file's, and of the file's the first line; the
// others are counted as merged. Distinct positions are all kept. O(n log n).
std::vector<Point> merged(std::vector<Point> points, tv::SkippedLines& skipped) {
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    std::vector<Point> kept;
    kept.reserve(points.size());
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t j = i;
        bool held = false;
        for (; j < points.size() && points[j].x == points[i].x; ++j)
            if (points[j].line == 0) held = true;
        bool first = true;
        for (std::size_t k = i; k < j; ++k) {
            const Point& p = points[k];
            if (p.line == 0 || (!held && first)) {
                kept.push_back(p);
                if (p.line != 0) first = false;
            } else {
                skipped.count(kSamePosition, p.line);
            }
        }
        i = j;
    }
    return kept;
}

}  // namespace

namespace tv {

std::string topography_taken_text(int points) {
    return std::to_string(points) + (points == 1 ? " topography point was" : " topography points were") +
           " taken from the file. Not taken:";
}

int read_topography(const std::string& name, const TopographyChoice& choice, bool replace, LAYERMODEL& model,
                    TextImportProgress* progress) {
    // Every message comes after the progress dialog has gone.
    auto say = [progress](const std::string& text) {
        if (progress) progress->close();
        WINMSG(text);
    };
    const int handle = IOPNRLY(name);
    if (handle < 0) {
        say(std::string(kFlatCannotOpen) + name);
        return -1;
    }
    struct Closer {
        int h;
        ~Closer() { ICLSFIL(h); }
    } closer{handle};
    const std::int64_t total = IOsFileSize(name);
    try {
        // The surface as it was, for the vertex shift.
        const int old_n = std::max(0, std::min({model.NTOPO, static_cast<int>(model.XTOPO.size()),
                                                static_cast<int>(model.ZTOPO.size())}));
        const std::vector<float> old_x(model.XTOPO.begin(), model.XTOPO.begin() + old_n);
        const std::vector<float> old_z(model.ZTOPO.begin(), model.ZTOPO.begin() + old_n);
        const bool append = !replace && old_n > 0;

        std::vector<Point> points;
        // Appended to, the model's points go first and keep their places.
        int distinct = 0;  // positions held, counted up to two
        float first_x = 0.0f;
        if (append) {
            points.reserve(static_cast<std::size_t>(old_n));
            for (int k = 0; k < old_n; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const float e = i < model.XEAST.size() ? model.XEAST[i] : kFlatNoValue;
                const float no = i < model.YNORTH.size() ? model.YNORTH[i] : kFlatNoValue;
                points.push_back({old_x[i], old_z[i], e, no, 0});
            }
            distinct = old_n >= 2 ? 2 : 1;
            first_x = old_x[0];
        }

        SkippedLines skipped = skipped_lines();
        const int highest = std::max({choice.position, choice.easting, choice.northing, choice.elevation, 0});
        TextLineReader in(handle);
        std::string line, too_large;
        std::vector<std::string> words;
        int number = 0;
        float v[4];
        int rows = 0;          // rows that gave a point, taken or not
        bool data = false;     // a row of data was met: text lines count from here
        int ended_at = 0;      // the text line that ended the reading
        int unread = 0;        // lines not blank after it
        TextLineReader::Result r;
        while ((r = in.next(line)) == TextLineReader::Result::Line) {
            ++number;
            if (progress && progress->cancelled(in.consumed(), total)) return 1;
            const RowUse use = row_use(line, number, choice.start_row, choice.stop_row);
            if (use == RowUse::Skip) continue;
            if (use == RowUse::Stop) break;
            // After the text that ended the data: the lines left unread, up
            // to the stop row.
            if (ended_at > 0) {
                ++unread;
                continue;
            }
            if (has_decimal_commas(line)) {
                skipped.count(kDecimalCommas, number);
                data = true;
                continue;
            }
            switch (read_point(line, choice, highest, words, v, too_large)) {
                case LineRead::TooLarge:
                    say(number_too_large_text(number, too_large, kRealField));
                    return -1;
                case LineRead::Text:
                    // A heading is passed over; text once two positions are
                    // held ends the data, and text among the data is counted.
                    if (distinct >= 2) ended_at = number;
                    else if (data) skipped.count(kNoNumbers, number);
                    continue;
                case LineRead::FewerWords:
                    skipped.count(kFewerWords, number);
                    data = true;
                    continue;
                case LineRead::NotNumber:
                    skipped.count(kNotNumber, number);
                    data = true;
                    continue;
                case LineRead::Point:
                    break;
            }
            data = true;
            if (isMissingLib(v[0]) || isMissingLib(v[3])) {
                skipped.count(kMissingValue, number);
                continue;
            }
            ++rows;
            points.push_back({v[0], v[3], v[1], v[2], number});
            if (distinct == 0) {
                distinct = 1;
                first_x = v[0];
            } else if (distinct == 1 && v[0] != first_x) {
                distinct = 2;
            }
        }
        if (progress) progress->close();

        std::vector<Point> kept;
        if (rows > 0) kept = merged(std::move(points), skipped);
        std::string report = skipped.text();
        auto add = [&report](const std::string& note) {
            if (!report.empty()) report += '\n';
            report += note;
        };
        if (ended_at > 0 && unread > 0) add(reading_ended_text(ended_at, unread));
        if (r == TextLineReader::Result::Error) add(unreadable_from_text(number + 1));
        if (rows == 0) {
            say(std::string(kTopoNoValues) + (report.empty() ? "" : "\n" + report));
            return -1;
        }

        const int n = static_cast<int>(kept.size());
        const std::size_t size =
            append && n == old_n ? static_cast<std::size_t>(n) + 4 : capacity_for(n, append ? old_n : 0);
        std::vector<float> x(size, 0.0f), z(size, 0.0f), east(size, kFlatNoValue), north(size, kFlatNoValue);
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            x[i] = kept[i].x;
            z[i] = kept[i].z;
            east[i] = kept[i].east;
            north[i] = kept[i].north;
        }
        close_surface(x, z, n);

        // The vertices follow the change of the surface at their position.
        std::vector<float> zv = model.ZVRT;
        if (model.NBOD > 0 && static_cast<int>(model.IV2.size()) >= model.NBOD) {
            const int nv = std::min({model.IV2[static_cast<std::size_t>(model.NBOD - 1)],
                                     static_cast<int>(model.XVRT.size()), static_cast<int>(zv.size())});
            for (int j = 0; j < nv; ++j) {
                const float xv = model.XVRT[static_cast<std::size_t>(j)];
                float dz = TERPOL(x.data(), z.data(), n, xv);
                if (old_n > 0) dz -= TERPOL(old_x.data(), old_z.data(), old_n, xv);
                zv[static_cast<std::size_t>(j)] += dz;
            }
        }
        model.NTOPO = n;
        model.XTOPO.swap(x);
        model.ZTOPO.swap(z);
        model.XEAST.swap(east);
        model.YNORTH.swap(north);
        model.ZVRT.swap(zv);
        model.map_coordinates = choice.easting > 0 && choice.northing > 0;
        if (!report.empty()) say(topography_taken_text(n - (append ? old_n : 0)) + '\n' + report);
        return 0;
    } catch (const std::bad_alloc&) {
        say(std::string(kTopoNoArrays));
        return -1;
    } catch (const std::length_error&) {
        say(std::string(kTopoNoArrays));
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
    if (WInfoDialog(DIALOG_INFO_BUTTON) == 1) {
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
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1 || INDSTR(name, static_cast<int>(name.size())) == 0) {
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
    tv::TextImportProgress progress;
    status = tv::read_topography(name, c, replace, model, &progress);
}
