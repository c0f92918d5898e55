// MAVREL travel-time files: writer, reader and the trimmed export.
#include "reports/mavrel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/arrays.h"
#include "library/binary_file.h"
#include "library/interpolation.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/strings.h"
#include "model/survey_plan.h"
#include "reports/file_common.h"
#include "storage/pick_out_options.h"
#include "storage/records/topography.h"

using tv::reports::line_number_field;
using tv::reports::surface_elevation;

namespace {

struct MavrelState {
    bool overwrite_answer = false;  // the last answer to the overwrite question
};
MavrelState state;

constexpr std::size_t kLineWidth = 256;
constexpr int kWordWidth = 20;
constexpr int kTopoRoom = 1000;

std::string padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

bool contains_shot_label(std::string_view line) { return line.find("SHOT:") != std::string_view::npos; }

bool is_blank(std::string_view s) { return INDSTR(s, static_cast<int>(s.size())) == 0; }

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A row's time word that marks a trace without a pick: the pick export's
// dead-trace text as the run holds it, or its start value, which every run
// writes until the user changes it.
bool dead_trace_word(std::string_view word) {
    const std::string_view w = trimmed(word);
    if (w.empty()) return false;
    static const std::string start = PICKOUTOPTS{}.dead_text;
    return w == trimmed(tv::pick_out_options.dead_text) || w == trimmed(start);
}

// ---------------------------------------------------------------- writing

// The geophones of a shot that its arrays hold.
int rows_of(const SHOTTIMES& shot, const std::vector<float>& times) {
    return std::clamp(shot.NGEO, 0, static_cast<int>(std::min(shot.OFFSETS.size(), times.size())));
}

int shots_of(const PICKFILE& pf) { return std::min<int>(pf.NSHOTS, static_cast<int>(pf.SHOTS.size())); }

bool in_trim_range(float x, float before, float after) { return before <= x && x <= after; }

// Which shots and rows a writer puts into its file, and with which times.
struct Selection {
    bool synthetic = false;
    bool trimmed = false;  // masked shots left out, rows only within [before, after]
    float before = 0.0f, after = 0.0f;

    const std::vector<float>& times(const SHOTTIMES& shot) const { return synthetic ? shot.SYNTIMES : shot.TRTIMES; }
    bool shot_written(const SHOTTIMES& shot) const { return !trimmed || !shot.LSHOTMASK; }
    bool row_written(float x) const { return !trimmed || in_trim_range(x, before, after); }
};

// Shows the refusal of the first number of the selection's lines that its
// field cannot hold; false when every number fits.
bool refused_for_fields(const PICKFILE& pf, const LAYERMODEL& model, const Selection& sel) {
    tv::MavrelFieldCheck check;
    for (int s = 1; s <= shots_of(pf) && check.fits(); ++s) {
        const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        if (!sel.shot_written(shot)) continue;
        const std::string name = "shot " + std::to_string(s);
        check.shot_line(name, s, shot.SHOTX, surface_elevation(model, shot.SHOTX));
        const std::vector<float>& times = sel.times(shot);
        const int n = rows_of(shot, times);
        for (int i = 0; i < n && check.fits(); ++i) {
            const float x = shot.OFFSETS[static_cast<std::size_t>(i)];
            if (sel.row_written(x))
                check.row(name, i + 1, x, times[static_cast<std::size_t>(i)], surface_elevation(model, x));
        }
    }
    if (check.fits()) return false;
    WINMSG(check.refusal());
    return true;
}

// A number as the refusal shows it: with the field's decimals, or in
// exponent form when it is too large for that.
std::string value_text(float v, int d) {
    std::string t = IFmtWriteF(static_cast<double>(v), 40, d);
    if (t.find('*') != std::string::npos) t = IFmtWriteE(static_cast<double>(v), 16, 6);
    const std::size_t first = t.find_first_not_of(' ');
    return first == std::string::npos ? t : t.substr(first);
}

void write_head(tv::TextLineWriter& out, const PICKFILE& pf) {
    out.line(tv::mavrel_header_line(pf));
    for (int i = 0; i < 5; ++i) out.line("");
}

void write_shot_head(tv::TextLineWriter& out, const LAYERMODEL& model, int s, const SHOTTIMES& shot) {
    out.line(tv::mavrel_shot_line(s, shot.SHOTX, surface_elevation(model, shot.SHOTX)));
    out.line(tv::kMavrelColumnHeading);
}

// Shows the write failure of a MAVREL file.
void report_write_failure(const tv::TextLineWriter& out) {
    WINMSG(std::string(tv::kWriteErrorAtLine) + line_number_field(out.failed_line(), 8));
}

// Writes a MAVREL file: the head, then each shot through write_shot (which
// may leave a shot out), then the safe finish. Status 0 written, -1 failed
// (message shown).
template <typename WriteShot>
void write_shots(const std::string& name, const PICKFILE& pf, int& status, WriteShot write_shot) {
    tv::TextLineWriter out(name);
    if (!out.is_open()) {
        WINMSG(std::string(tv::kCannotOpenFileSemi) + name);
        status = -1;
        return;
    }
    write_head(out, pf);
    int line = out.lines();
    for (int s = 1; s <= shots_of(pf); ++s) write_shot(out, s, pf.SHOTS[static_cast<std::size_t>(s - 1)], line);
    if (out.finish() != 0) {
        report_write_failure(out);
        status = -1;
        return;
    }
    status = 0;
}

// Writes the selection's shots into the file `name`.
void write_selection(const std::string& name, const PICKFILE& pf, const LAYERMODEL& model, const Selection& sel,
                     int& status) {
    write_shots(name, pf, status, [&](tv::TextLineWriter& out, int s, const SHOTTIMES& shot, int& line) {
        if (!sel.shot_written(shot)) return;
        write_shot_head(out, model, s, shot);
        const std::vector<float>& times = sel.times(shot);
        if (sel.trimmed)
            TRIMSHTOUT(out, model, shot.OFFSETS.data(), times.data(), rows_of(shot, times), line, sel.before,
                       sel.after);
        else
            SHTOUT(out, model, shot.OFFSETS.data(), times.data(), rows_of(shot, times), line);
    });
}

void write_mavrel(PICKFILE& pf, const LAYERMODEL& model, int& status, bool synthetic) {
    Selection sel;
    sel.synthetic = synthetic;
    if (refused_for_fields(pf, model, sel)) {
        status = -1;
        return;
    }
    std::string name;
    if (tv::reports::choose_output_file(tv::kMavrelFilter, tv::kMavrelTitle, state.overwrite_answer, name) != 0) {
        status = 1;
        return;
    }
    write_selection(name, pf, model, sel, status);
}

// ---------------------------------------------------------------- reading

// The model's new topography while it is read.
struct TopoBuild {
    std::vector<float> x, z;
    std::vector<float> east, north;  // no map coordinates, made by complete()
    int n = 0;

    void reserve_room(std::size_t room) {
        if (x.size() >= room) return;
        x.resize(room, tv::kTableEnd);
        z.resize(room, tv::kTableEnd);
    }
    // Inserts (xv, zv) in order of position; an exact equal, or a point nearly
    // equal to the one below its place, is not inserted.
    void insert(float xv, float zv) {
        const int k = INSERT(x.data(), n, xv);
        if (n == 0) {
            reserve_room(kTopoRoom);
            x[0] = xv;
            z[0] = zv;
            n = 1;
            return;
        }
        if (k == 0) return;
        if (k >= 2 && LNLYEQ(xv, x[k - 2])) return;
        if (n >= static_cast<int>(x.size())) reserve_room(x.size() + kTopoRoom);
        ++n;
        if (k >= n) {
            x[n - 1] = xv;
            z[n - 1] = zv;
        } else {
            INSRTF(x.data(), k, n, xv);
            INSRTF(z.data(), k, n, zv);
        }
    }
    // The completion after reading: a single point gets a second 5 units to
    // its right; of two nearly equal neighbours the later stays; then the four
    // closing points, and map coordinates that say none for every entry.
    void complete() {
        if (n == 1) {
            reserve_room(2);
            x[1] = x[0] + 5.0f;
            z[1] = z[0];
            n = 2;
        }
        int i = 1;
        while (i < n) {
            if (LNLYEQ(x[i - 1], x[i])) {
                SHIFTF(&x[i - 1], n - i + 1, -1);
                SHIFTF(&z[i - 1], n - i + 1, -1);
                --n;
                i = std::max(1, i - 1);
            } else {
                ++i;
            }
        }
        if (static_cast<int>(x.size()) < n + 4) reserve_room(x.size() + kTopoRoom);
        if (n >= 1) tv::close_outline(x.data(), z.data(), n, tv::kSurfaceFar);
        east.assign(x.size(), tv::kTableEnd);
        north.assign(x.size(), tv::kTableEnd);
    }
};

// What the counting pass finds: the SHOT lines and, per block, an upper
// bound of its rows (the triples on its row lines).
struct Census {
    std::vector<int> rows;  // per SHOT line
    int capacity = 0;       // the largest
    bool read_error = false;
};

int triples_on(std::string_view line) {
    int words = 0;
    bool in_word = false;
    for (char c : line) {
        if (c == ' ') {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            ++words;
        }
    }
    return (words + 2) / 3;
}

Census count_blocks(tv::TextLineReader& in) {
    Census c;
    enum class Where { Between, Heading, Rows } where = Where::Between;
    std::string raw;
    for (;;) {
        const auto r = in.next(raw);
        if (r == tv::TextLineReader::Result::Error) {
            c.read_error = true;
            break;
        }
        if (r == tv::TextLineReader::Result::End) break;
        const std::string line = tv::reports::words_line(raw, kLineWidth);
        switch (where) {
            case Where::Between:
                if (contains_shot_label(line)) {
                    c.rows.push_back(0);
                    where = Where::Heading;
                }
                break;
            case Where::Heading:
                where = Where::Rows;
                break;
            case Where::Rows:
                if (is_blank(line)) {
                    where = Where::Between;
                } else {
                    c.rows.back() += triples_on(line);
                }
                break;
        }
    }
    for (int r : c.rows) c.capacity = std::max(c.capacity, r);
    return c;
}

// Reads words 2, 4, 6 and 8 of a SHOT line. A label's colon ends its word:
// a number that fills its field follows the label without a blank
// ("LOCATION:12345.50", "SHOT:10000").
bool read_shot_line(const std::string& text, int& number, float& x, float& z, float& depth) {
    std::string line;
    for (char c : text) {
        line += c;
        if (c == ':') line += ' ';
    }
    int p = 1;
    std::string word;
    std::string words[8];
    for (std::string& w : words) {
        NXTWRD(line, static_cast<int>(line.size()), p, word, kWordWidth);
        w = word;
    }
    return tv::reports::read_int_word(words[1], number) && tv::reports::read_real_word(words[3], x) &&
           tv::reports::read_real_word(words[5], z) && tv::reports::read_real_word(words[7], depth);
}

// How the rows of a block are spelled, and how a refusal names the line.
struct RowSpelling {
    std::string_view invalid;  // the message of a line that does not read
    int width;                 // the line number's field in the messages
    // Words: any number of position, time and elevation triples on a line,
    // the offending word shown under the message. Else one row a line of
    // three 13-character fields.
    bool words;
};
constexpr RowSpelling kWordRows{tv::kInvalidLine, 5, true};
constexpr RowSpelling kFieldRows{tv::kInvalidLineOld, 16, false};

// The rows of one block as they are kept.
struct BlockRows {
    float* positions;
    float* times;
    float* elevations;
    int room;
    int kept = 0;
};

// What one line of a block gave.
enum class LineTaken { Rows, BlockEnd, Refused };

// Shows the refusal of line `line` (with the word that does not read) and
// answers Refused.
LineTaken refuse_line(const RowSpelling& how, int line, std::string_view word = {}, std::string_view note = {}) {
    std::string text = std::string(how.invalid) + line_number_field(line, how.width);
    if (!note.empty())
        text += "\r\n" + std::string(note);
    else if (how.words)
        text += "\r\n" + padded(word, 20);
    WINMSG(text);
    return LineTaken::Refused;
}

// Keeps a row; false after the message when the arrays are full.
bool keep_row(BlockRows& rows, const RowSpelling& how, int line, float x, float t, float e) {
    if (rows.kept >= rows.room) {
        WINMSG(std::string(tv::kDataArrayFull) + line_number_field(line, how.width));
        return false;
    }
    rows.positions[rows.kept] = x;
    rows.times[rows.kept] = t;
    rows.elevations[rows.kept] = e;
    ++rows.kept;
    return true;
}

// A line of words: a blank line ends the block. Of its triples, one whose
// time is the dead-trace text, or 0 or less at a position other than 0, is
// a trace without a pick; position 0 with a time of 0 or less ends the
// line's rows. A triple whose words run out after its position or its time
// is a row cut short (a file cut inside it): its line is refused, as a
// word that is no number is, rather than read with the missing numbers as
// 0.
LineTaken take_word_line(const std::string& raw, BlockRows& rows, const RowSpelling& how, int line) {
    const std::string text = tv::reports::words_line(raw, kLineWidth);
    if (is_blank(text)) return LineTaken::BlockEnd;
    const int n = static_cast<int>(text.size());
    int p = 1;
    std::string word;
    for (;;) {
        float v[3] = {0.0f, 0.0f, 0.0f};
        bool dead = false;  // the time is the dead-trace text
        int words = 0;      // of the triple, before the line's words ran out
        for (int w = 0; w < 3; ++w) {
            NXTWRD(text, n, p, word, kWordWidth);
            if (!is_blank(word) && words == w) ++words;
            if (tv::reports::read_real_word(word, v[w])) continue;
            if (w == 1 && dead_trace_word(word)) {
                dead = true;
                continue;
            }
            return refuse_line(how, line, word);
        }
        const float x = v[0], t = v[1], e = v[2];
        if (words == 0) return LineTaken::Rows;  // the line's words ran out
        if (!dead && x == 0.0f && t <= 0.0f) return LineTaken::Rows;
        if (words < 3) return refuse_line(how, line, {}, tv::kGrmRowCutShort);
        if (dead) continue;  // a trace without a pick
        if (x != 0.0f && t <= 0.0f) continue;
        if (!keep_row(rows, how, line, x, t, e)) return LineTaken::Refused;
    }
}

// A line of three fields, kept whatever its time; position 0 with a time of
// 0 or less (a blank line too) ends the block.
LineTaken take_field_line(const std::string& raw, BlockRows& rows, const RowSpelling& how, int line) {
    float x = 0.0f, t = 0.0f, e = 0.0f;
    if (!IFmtRead(tv::kMavrelRowPattern, raw, {&x, &t, &e})) return refuse_line(how, line);
    if (x == 0.0f && t <= 0.0f) return LineTaken::BlockEnd;
    return keep_row(rows, how, line, x, t, e) ? LineTaken::Rows : LineTaken::Refused;
}

// The block's rows up to its end as SHOTPAIRSIN and SHOTIN read them: count
// in, the room, out, the rows kept; line raised per line, -1 after a refusal
// (shown). A file that ends before the block's empty line has ended early.
void read_block_rows(tv::TextLineReader& in, float* positions, float* times, float* elevations, int& count, int& line,
                     const RowSpelling& how) {
    BlockRows rows{positions, times, elevations, count};
    ++line;
    std::string raw;
    for (;;) {
        const auto r = in.next(raw);
        if (r == tv::TextLineReader::Result::Error) {
            refuse_line(how, line);
            line = -1;
            break;
        }
        // Every block ends with its empty line: a file that ends before it,
        // or inside a line of the block (a row cut short, or cut in its
        // leading blanks, which would read as the empty line), has lost
        // what followed. The line named is the first the file lacks.
        if (r == tv::TextLineReader::Result::End || !in.line_ended()) {
            const int lacked = r == tv::TextLineReader::Result::End ? line : line + 1;
            WINMSG(std::string(tv::kPrematureEnd) + line_number_field(lacked, how.width));
            line = -1;
            break;
        }
        const LineTaken taken =
            how.words ? take_word_line(raw, rows, how, line) : take_field_line(raw, rows, how, line);
        if (taken == LineTaken::Refused) {
            line = -1;
            break;
        }
        if (taken == LineTaken::BlockEnd) break;
        ++line;
    }
    count = rows.kept;
}

// The header line's fields that the reader uses.
struct MavrelHead {
    std::string name, code;
    float scale = 1.0f;  // the positions' factor
};

// Reads the header line (a file without lines has an empty one). False after
// the message.
bool read_head(tv::TextLineReader& in, MavrelHead& head) {
    std::string header, text;
    float r2 = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f;
    const auto hr = in.next(header);
    if (hr == tv::TextLineReader::Result::Error ||
        (hr == tv::TextLineReader::Result::Line &&
         !IFmtRead(tv::kMavrelHeaderPattern, header,
                   {&head.name, &head.code, &head.scale, &r2, &r3, &r4, &r5, &text}))) {
        WINMSG(std::string(tv::kReadErrorAtLine) + line_number_field(1, 8));
        return false;
    }
    CHR_CHK(head.name, static_cast<int>(head.name.size()));
    if (!(head.scale > 0.0f)) head.scale = 1.0f;
    return true;
}

// Makes the new spread from pf's fields with one empty shot for each block
// the census found, each with room for the block's rows; the elevations'
// work array and the topography's first room. False after the message.
bool make_spread(const PICKFILE& pf, const Census& census, PICKFILE& np, TopoBuild& topo, std::vector<float>& work) {
    try {
        np = pf;
        int st = 0;
        DEALLOCPF(np, st);
        st = 0;
        const int nblocks = static_cast<int>(census.rows.size());
        ALLOCPF(np, nblocks, st);
        if (st != 0) throw std::bad_alloc();
        for (int s = 0; s < nblocks; ++s) {
            SHOTTIMES& shot = np.SHOTS[s];
            st = 0;
            ALLOCSH(shot, census.rows[s], st);
            if (st != 0) throw std::bad_alloc();
            shot.SRFILE.clear();
        }
        work.assign(static_cast<std::size_t>(census.capacity), 0.0f);
        topo.reserve_room(kTopoRoom);
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kCannotAllocateGrmio);
        return false;
    }
    np.NGEOMAX = census.capacity;
    np.NSHOTS = 0;
    return true;
}

// The spread's name from the header, or else from the file name `name`, and
// its units from the header's code.
void name_spread(PICKFILE& np, const MavrelHead& head, const std::string& name) {
    const std::string name8 = padded(head.name, 8);
    if (!is_blank(name8)) {
        np.PFNAME = name8.substr(0, static_cast<std::size_t>(INDSTR(name8, 8)));
    } else {
        std::string base = name;
        FNAMEONLY(base);
        base = base.substr(0, std::min<std::size_t>(base.size(), 32));
        base.resize(static_cast<std::size_t>(INDSTR(base, static_cast<int>(base.size()))));
        np.PFNAME = base.empty() ? std::string(tv::kNewSpreadName) : base;
    }
    if (head.code.find('F') != std::string::npos)
        np.UNITS = "(ft)";
    else if (head.code.find('M') != std::string::npos)
        np.UNITS = "(m)";
}

// The message of a line the reading pass cannot take.
void refuse_at(std::string_view text, int at) {
    WINMSG(std::string(text) + line_number_field(at, text == tv::kReadErrorAtLine ? 8 : 5));
}

// Takes a block's SHOT line `text` into shot, its point into the topography,
// and passes over the column heading after it, raising line by one. False
// after the message: a file that ends or breaks off at the heading has lost
// this shot's rows.
bool take_block_head(tv::TextLineReader& in, const std::string& text, float scale, SHOTTIMES& shot, TopoBuild& topo,
                     int& line) {
    int number = 0;
    float sx = 0.0f, sz = 0.0f, sd = 0.0f;
    if (!read_shot_line(text, number, sx, sz, sd)) {
        refuse_at(tv::kReadErrorAtLine, line);
        return false;
    }
    shot.SHOTNO = number;
    shot.SHOTX = sx * scale;
    shot.SHOTELEV = sz;
    shot.SHOTDEPTH = sd;
    topo.insert(sx * scale, sz);
    ++line;
    std::string heading;
    const auto h = in.next(heading);
    if (h != tv::TextLineReader::Result::Line) {
        refuse_at(h == tv::TextLineReader::Result::End ? tv::kPrematureEnd : tv::kReadErrorAtLine, line);
        return false;
    }
    return true;
}

// Completes a shot of `count` rows read: the positions scaled, the
// elevations from the rows, the stations at the positions, no offline, no
// mask; each geophone's point into the topography.
void complete_shot(SHOTTIMES& shot, const std::vector<float>& elevations, int count, float scale, TopoBuild& topo) {
    shot.NGEO = count;
    for (int g = 0; g < count; ++g) {
        shot.OFFSETS[g] *= scale;
        shot.GEOLOCZ[g] = elevations[g];
        topo.insert(shot.OFFSETS[g], elevations[g]);
    }
    shot.GEOMIN = tv::kNoGeoMin;
    shot.GEOMAX = tv::kNoGeoMax;
    FINDNX(shot.OFFSETS.data(), count, shot.GEOMIN, shot.GEOMAX);
    for (int g = 0; g < count; ++g) {
        shot.GEOLOCE[g] = shot.OFFSETS[g];
        shot.GEOLOC[g] = shot.OFFSETS[g];
        shot.OFFLINES[g] = 0.0f;
        shot.LMASK[g] = Logical(false);
    }
}

// The reading pass: each block's SHOT line and rows into the next shot of
// np, up to the blocks the census counted, then the spread cut to the shots
// read and the topography completed. A line that cannot be taken ends the
// read with its message and changes nothing: a spread of the shots before
// it would pass for the file's. False after the message.
bool read_blocks(tv::TextLineReader& in, float scale, PICKFILE& np, TopoBuild& topo, std::vector<float>& work) {
    const int nblocks = static_cast<int>(np.SHOTS.size());
    int line = 0;
    int i = 0;
    std::string raw;
    for (;;) {
        ++line;
        const auto r = in.next(raw);
        if (r == tv::TextLineReader::Result::End) break;
        if (r == tv::TextLineReader::Result::Error) {
            refuse_at(tv::kReadErrorAtLine, line);
            return false;
        }
        const std::string text = tv::reports::words_line(raw, kLineWidth);
        if (!contains_shot_label(text)) continue;
        if (i >= nblocks) break;
        ++i;
        SHOTTIMES& shot = np.SHOTS[i - 1];
        if (!take_block_head(in, text, scale, shot, topo, line)) return false;
        std::fill(work.begin(), work.end(), 0.0f);
        int count = tv::shot_capacity(shot);
        SHOTPAIRSIN(in, shot.OFFSETS.data(), shot.TRTIMES.data(), work.data(), count, line);
        if (line < 0) return false;  // its message shown
        complete_shot(shot, work, count, scale, topo);
        np.NSHOTS = i;
    }
    if (np.NSHOTS < 1) {
        WINMSG(tv::kNoDataFound);
        return false;
    }
    np.SHOTS.resize(static_cast<std::size_t>(np.NSHOTS));
    np.CALCFLAG.resize(static_cast<std::size_t>(np.NSHOTS));
    topo.complete();
    return true;
}

// Swaps in the spread and the topography (without map coordinates or
// faults), allocating nothing; the survey plan offers the largest geophone
// count read next time.
void swap_in(PICKFILE& np, TopoBuild& topo, PICKFILE& pf, LAYERMODEL& model) {
    pf = std::move(np);
    model.NTOPO = topo.n;
    model.XTOPO = std::move(topo.x);
    model.ZTOPO = std::move(topo.z);
    model.XEAST = std::move(topo.east);
    model.YNORTH = std::move(topo.north);
    model.NFAULTS = 0;
    model.map_coordinates = false;
    int most = 0;
    for (int s = 0; s < std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size())); ++s)
        most = std::max(most, pf.SHOTS[static_cast<std::size_t>(s)].NGEO);
    if (most > 0) plan_parms.NGEOPLAN = most;
}

// Asks for the file and checks that it is there; -1 after the message, 1
// cancelled.
int choose_mavrel(std::string& name) {
    if (!tv::reports::select_file(tv::kMavrelFilter, FILE_OPEN, tv::kMavrelTitle, name)) return 1;
    if (!IOsFileExists(name)) {
        WINMSG(std::string(tv::kFileNotFound) + name);
        return -1;
    }
    return 0;
}

// Reads a MAVREL file in two passes: the counting pass sizes the new spread,
// the reading pass fills it; both are swapped in only when a shot was read.
void read_mavrel(PICKFILE& pf, LAYERMODEL& model, int& status) {
    std::string name;
    status = choose_mavrel(name);
    if (status != 0) return;
    status = -1;
    const tv::ReadOnlyFile file(name);
    if (!file.is_open()) {
        WINMSG(std::string(tv::kCannotOpenFileSemi) + name);
        return;
    }
    tv::TextLineReader in(file.handle());

    MavrelHead head;
    if (!read_head(in, head)) return;
    const Census census = count_blocks(in);
    if (census.rows.empty() || census.capacity <= 0) {
        WINMSG(tv::kNoDataFound);
        return;
    }
    if (!in.rewind()) {
        WINMSG(std::string(tv::kCannotOpenFileSemi) + name);
        return;
    }
    PICKFILE np;
    TopoBuild topo;
    std::vector<float> work;
    if (!make_spread(pf, census, np, topo, work)) return;
    name_spread(np, head, name);
    try {
        if (!read_blocks(in, head.scale, np, topo, work)) return;
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kCannotAllocateGrmio);
        return;
    }
    swap_in(np, topo, pf, model);
    status = 0;
}

}  // namespace

namespace tv {

std::string mavrel_header_line(const PICKFILE& pf) {
    const std::string name8 = padded(pf.PFNAME, 8);
    const bool feet = padded(pf.UNITS, 8) == "(ft)    ";
    const std::string code = feet ? "f   " : "m   ";
    const std::string blanks(8, ' ');
    return IFmtWrite(kMavrelHeaderPattern, {name8, code, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, blanks});
}

std::string mavrel_shot_line(int s, float x, float z) { return IFmtWrite(kMavrelShotPattern, {s, x, z}); }

float mavrel_row_time(float t) { return isMissingGE(t) ? 0.0f : t; }

std::string mavrel_row(float x, float t, float z) { return IFmtWrite(kMavrelRowPattern, {x, mavrel_row_time(t), z}); }

void MavrelFieldCheck::real(std::string_view shot, std::string_view what, float v, int w, int d, bool blank_before,
                            std::string_view range) {
    if (!fits()) return;
    // The field as written: asterisks, a text for a value that is not
    // finite, or a full field that glues to the number before it do not
    // read back.
    const std::string field = IFmtWriteF(static_cast<double>(v), w, d);
    if (std::isfinite(v) && field.find('*') == std::string::npos && (!blank_before || field[0] == ' ')) return;
    refusal_ = std::string(kGrmNotWritten) + std::string(shot) + ", " + std::string(what) + " " + value_text(v, d) +
               std::string(kGrmDoesNotFit) + std::string(range) + ")";
}

void MavrelFieldCheck::shot_line(std::string_view shot, int number, float x, float z, const float* depth) {
    if (fits() && IFmtWriteI(number, 5).find('*') != std::string::npos)
        refusal_ = std::string(kGrmNotWritten) + std::string(shot) + ", number " + std::to_string(number) +
                   std::string(kGrmDoesNotFit) + std::string(kGrmShotNumberRange) + ")";
    real(shot, "location", x, 8, 2, false, kGrmShotLineRange);
    real(shot, "elevation", z, 8, 2, false, kGrmShotLineRange);
    if (depth) real(shot, "depth", *depth, 8, 2, false, kGrmShotLineRange);
}

void MavrelFieldCheck::row(std::string_view shot, int g, float x, float t, float z) {
    checked_row(shot, g, x, t, z, !isMissingGE(t));
}

void MavrelFieldCheck::row_without_time(std::string_view shot, int g, float x, float z) {
    checked_row(shot, g, x, 0.0f, z, false);
}

void MavrelFieldCheck::checked_row(std::string_view shot, int g, float x, float t, float z, bool picked) {
    const std::string geophone = "geophone " + std::to_string(g) + " ";
    real(shot, geophone + "position", x, 13, 4, true, kGrmRowRange);
    const float time = mavrel_row_time(t);
    real(shot, geophone + "travel time", time, 13, 4, true, kGrmRowRange);
    // A time that its field writes as 0 or below (a pick before the shot,
    // from a negative delay; a pick at the shot instant) would read back as
    // no pick: the geophone would be lost without a word. Only a geophone
    // without a pick is written with the layout's 0.
    if (fits() && picked && std::isfinite(time)) {
        const std::string field = IFmtWriteF(static_cast<double>(time), 13, 4);
        const double written = std::strtod(field.c_str(), nullptr);
        if (written <= 0.0)
            refusal_ = std::string(kGrmNotWritten) + std::string(shot) + ", " + geophone + "travel time " +
                       value_text(time, 4) + std::string(written < 0.0 ? kGrmBeforeShot : kGrmAtShot);
    }
    real(shot, geophone + "elevation", z, 13, 4, true, kGrmRowRange);
}

void reset_mavrel_state() { state = MavrelState(); }

bool mavrel_dead_text_reads_back(std::string_view text) {
    const std::string line = reports::words_line(text, kLineWidth);
    const std::string_view word = trimmed(line);
    float value = 0.0f;
    return !word.empty() && word.find(' ') == std::string_view::npos && !reports::read_real_word(word, value) &&
           !contains_shot_label(line);
}

}  // namespace tv

void GRMIO(PICKFILE& pf, LAYERMODEL& model, std::string_view mode, int& status, bool synthetic) {
    if (LCUQEQ(mode, "Read      ", 10))
        read_mavrel(pf, model, status);
    else
        write_mavrel(pf, model, status, synthetic);
}

void SHTOUT(tv::TextLineWriter& out, const LAYERMODEL& model, const float* positions, const float* times,
            int count, int& line) {
    for (int i = 0; i < count; ++i) {
        ++line;
        out.line(tv::mavrel_row(positions[i], times[i], surface_elevation(model, positions[i])));
    }
    out.line("");
}

void TRIMSHTOUT(tv::TextLineWriter& out, const LAYERMODEL& model, const float* positions,
                const float* times, int count, int& line, float before, float after) {
    for (int i = 0; i < count; ++i) {
        if (!in_trim_range(positions[i], before, after)) continue;
        ++line;
        out.line(tv::mavrel_row(positions[i], times[i], surface_elevation(model, positions[i])));
    }
    out.line("");
}

void SHOTPAIRSIN(tv::TextLineReader& in, float* positions, float* times, float* elevations, int& count,
                 int& line) {
    read_block_rows(in, positions, times, elevations, count, line, kWordRows);
}

void SHOTIN(tv::TextLineReader& in, float* positions, float* times, float* elevations, int& count,
            int& line) {
    read_block_rows(in, positions, times, elevations, count, line, kFieldRows);
}

void TRIMGRMOUT(PICKFILE& pf, const LAYERMODEL& model, int& status) {
    float before = 0.0f, after = 0.0f;
    if (!tv::load_dialog(223)) {
        status = -1;
        return;
    }
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    const bool ok = WInfoDialog(DIALOG_INFO_BUTTON) == 1;
    if (ok) {
        WDialogGetReal(1378, before);
        WDialogGetReal(1377, after);
    }
    WDialogUnload();
    if (!ok || !(before < after)) {
        status = 1;
        return;
    }
    Selection sel;
    sel.trimmed = true;
    sel.before = before;
    sel.after = after;
    if (refused_for_fields(pf, model, sel)) {
        status = -1;
        return;
    }
    // An existing file is replaced after the questions, as the other GRM
    // writers replace it: the file dialog asks, and then the run's overwrite
    // question (the safe save keeps the old file until the new one is
    // whole).
    std::string name;
    if (tv::reports::choose_output_file(tv::kMavrelFilter, tv::kMavrelTitle, state.overwrite_answer, name) != 0) {
        status = 1;
        return;
    }
    write_selection(name, pf, model, sel, status);
}
