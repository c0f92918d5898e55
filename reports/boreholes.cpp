// Borehole data files.
#include "reports/boreholes.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/dialog_values.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/strings.h"
#include "reports/file_common.h"
#include "reports/mavrel.h"
#include "library/text_lines.h"
#include "reports/xyz_results.h"

namespace {

struct BoreholeState {
    tv::BoreholeColumns columns;
    bool overwrite_answer = false;
    std::function<void()> shown_hook;
};
BoreholeState state;

constexpr int kLineChars = 80;
constexpr int kWordChars = 20;

struct Borehole {
    float position = 0.0f;
    float depth = 0.0f;
    int well = 0;
};

// One line of the file: true with its values when its three columns read.
bool parse_line(const std::string& raw, const tv::BoreholeColumns& c, Borehole& b) {
    if (c.distance < 1 || c.depth < 1 || c.well < 1) return false;
    std::string line = raw.substr(0, std::min<std::size_t>(raw.size(), kLineChars));
    const int n = static_cast<int>(line.size());
    CHR_CHK(line, n);
    RPLCHR(line, n, ',', ' ');
    if (INDSTR(line, n) == 0) return false;
    const int highest = std::max({c.distance, c.depth, c.well});
    std::vector<std::string> words(static_cast<std::size_t>(highest));
    int p = 1;
    for (std::string& w : words) {
        NXTWRD(line, n, p, w, kWordChars);
        if (INDSTR(w, kWordChars) == 0) return false;  // fewer words than the columns
    }
    const std::string& wd = words[static_cast<std::size_t>(c.distance - 1)];
    const std::string& wz = words[static_cast<std::size_t>(c.depth - 1)];
    const std::string& ww = words[static_cast<std::size_t>(c.well - 1)];
    return IFmtReadF(wd, 0, b.position) && IFmtReadF(wz, 0, b.depth) && IFmtReadI(ww.substr(0, 5), b.well);
}

std::string read_error(int line) { return std::string(tv::kReadErrorAtLine) + tv::reports::line_number_field(line, 20); }

void read_boreholes(PICKFILE& pf, int& status) {
    std::string name;
    if (!tv::reports::select_file(tv::kBoreholeFilter, FILE_OPEN, tv::kBoreholeTitle, name)) {
        status = 1;
        return;
    }
    if (!IOsFileExists(name)) {
        WINMSG(std::string(tv::kFileNotFound) + name);
        status = -1;
        return;
    }
    tv::BoreholeColumns& c = state.columns;
    int st = 0;
    BHCOL(name, c.distance, c.depth, c.well, st);
    if (st != 0) {
        status = st;
        return;
    }
    status = -1;
    const int handle = IOPNRLY(name);
    if (handle < 0) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        return;
    }
    struct Closer {
        int h;
        ~Closer() { ICLSFIL(h); }
    } closer{handle};
    tv::TextLineReader in(handle);
    std::string raw;
    Borehole b;
    // First pass: the usable lines.
    int used = 0, line = 0;
    for (;;) {
        ++line;
        const auto r = in.next(raw);
        if (r == tv::TextLineReader::Result::End) break;
        if (r == tv::TextLineReader::Result::Error) {
            WINMSG(read_error(line));
            return;
        }
        if (parse_line(raw, c, b)) ++used;
    }
    if (used == 0) {
        WINMSG(tv::kBoreholeNoData);
        return;
    }
    std::vector<Borehole> holes;
    try {
        holes.reserve(static_cast<std::size_t>(used));
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kBoreholeNoArrays);
        return;
    }
    // Second pass, bounded by the first pass's count.
    if (!in.rewind()) {
        WINMSG(read_error(1));
        return;
    }
    line = 0;
    while (static_cast<int>(holes.size()) < used) {
        ++line;
        const auto r = in.next(raw);
        if (r == tv::TextLineReader::Result::End) break;
        if (r == tv::TextLineReader::Result::Error) {
            WINMSG(read_error(line));
            return;
        }
        if (parse_line(raw, c, b)) holes.push_back(b);
    }
    // Ascending by position; equal positions keep their file order.
    std::stable_sort(holes.begin(), holes.end(),
                     [](const Borehole& a, const Borehole& z) { return a.position < z.position; });
    std::vector<float> pos, depth;
    std::vector<int> well;
    try {
        pos.reserve(holes.size());
        depth.reserve(holes.size());
        well.reserve(holes.size());
    } catch (const std::bad_alloc&) {
        WINMSG(tv::kBoreholeNoArrays);
        return;
    }
    for (const Borehole& h : holes) {
        pos.push_back(h.position);
        depth.push_back(h.depth);
        well.push_back(h.well);
    }
    pf.NBH = static_cast<int>(holes.size());
    pf.BHPOS = std::move(pos);
    pf.BHDEPTH = std::move(depth);
    pf.NUMBERBH = std::move(well);
    status = 0;
}

void write_boreholes(const PICKFILE& pf, int& status) {
    std::string name;
    if (tv::reports::choose_output_file(tv::kBoreholeFilter, tv::kBoreholeTitle, state.overwrite_answer, name) != 0) {
        status = 1;
        return;
    }
    tv::TextLineWriter out(name);
    if (!out.is_open()) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    out.line(tv::kBoreholeHeading);
    const int n = std::min({pf.NBH, static_cast<int>(pf.BHPOS.size()), static_cast<int>(pf.BHDEPTH.size()),
                            static_cast<int>(pf.NUMBERBH.size())});
    for (int k = 0; k < n; ++k)
        out.line(IFmtWrite("(F11.1,I5,F11.2)", {pf.BHPOS[k], pf.NUMBERBH[k], pf.BHDEPTH[k]}));
    if (out.finish() != 0) {
        WINMSG(std::string(tv::kWriteErrorAtLine) + tv::reports::line_number_field(out.failed_line(), 20));
        status = -1;
        return;
    }
    status = 0;
}

}  // namespace

namespace tv {

BoreholeColumns borehole_columns() { return state.columns; }
void reset_borehole_state() {
    auto hook = std::move(state.shown_hook);
    state = BoreholeState();
    state.shown_hook = std::move(hook);
}
void set_borehole_dialog_shown_hook(std::function<void()> hook) { state.shown_hook = std::move(hook); }

}  // namespace tv

void BHIO(std::string_view mode, PICKFILE& pf, int& status) {
    if (LCUQEQ(mode, "Read      ", 10))
        read_boreholes(pf, status);
    else
        write_boreholes(pf, status);
}

void BHCOL(const std::string& name, int& distance, int& depth, int& well, int& status) {
    const std::int64_t size = IOsFileSize(name);
    if (size < 1) {
        WINMSG(std::string(tv::kFileHasNoLength) + name);
        status = -1;
        return;
    }
    const int handle = IOPNRLY(name);
    if (handle < 0) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    // Only what the preview shows is read.
    const int n = static_cast<int>(std::min<std::int64_t>(size, tv::kBoreholePreviewChars));
    std::string text;
    try {
        text.assign(static_cast<std::size_t>(n), ' ');
    } catch (const std::bad_alloc&) {
        ICLSFIL(handle);
        WINMSG(tv::kCannotAllocateBhcol);
        status = -1;
        return;
    }
    const int shortfall = IREDFIL(handle, text.data(), n);
    ICLSFIL(handle);
    if (shortfall > n) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    text.resize(static_cast<std::size_t>(n - shortfall));

    if (!tv::load_dialog(tv::kBoreholeColumnsDialog)) {
        status = -1;
        return;
    }
    PUTDLGSTRING(tv::kBoreholePreview, text, static_cast<int>(text.size()));
    WDialogPutInteger(tv::kBoreholeDistanceColumn, distance);
    WDialogPutInteger(tv::kBoreholeDepthColumn, depth);
    WDialogPutInteger(tv::kBoreholeWellColumn, well);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    if (state.shown_hook) state.shown_hook();
    status = 1;
    for (;;) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        if (type != MSG_PUSH_BUTTON || msg.win != tv::kBoreholeColumnsDialog) continue;
        if (msg.value1 == 1) {
            WDialogSelect(tv::kBoreholeColumnsDialog);
            WDialogGetInteger(tv::kBoreholeDistanceColumn, distance);
            WDialogGetInteger(tv::kBoreholeDepthColumn, depth);
            WDialogGetInteger(tv::kBoreholeWellColumn, well);
            status = 0;
            break;
        }
        if (msg.value1 == 2 || msg.value1 == 0) break;  // Cancel, the close box or Esc
    }
    WDialogSelect(tv::kBoreholeColumnsDialog);
    WDialogUnload();
    WMessageEnable(MSG_FIELD_CHANGED, 0);
}
