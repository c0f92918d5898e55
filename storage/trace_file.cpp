// The binary trace file: choosing the file, writing a shot record with its
// axis record and trace parameters through the safe container writer, and
// reading one back into fresh records that replace the caller's only when the
// whole file was read.

#include "storage/trace_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/record_header.h"
#include "library/strings.h"

// Record data are little-endian memory images, read and written in place.
static_assert(std::endian::native == std::endian::little,
              "the trace file's arrays are read and written as memory images");

namespace {

// ---- the texts of the routine
constexpr std::string_view kCannotFind = "CANNOT FIND FILE: ";
constexpr std::string_view kCannotOpen = "CANNOT OPEN FILE: ";
constexpr std::string_view kNotReadOnly = " Be sure existing file is not read-only";
constexpr std::string_view kNotTraceFile = "File is not Kestrane Trace file";
constexpr std::string_view kReadError = "READ ERROR OR END OF FILE AT BYTE ";
constexpr std::string_view kWhileReading = " WHILE READING ";
constexpr std::string_view kNewVersion = "SKIPPING NEW VERSION: ";
constexpr std::string_view kUnknownKey = "DON'T KNOW HOW TO READ ";
constexpr std::string_view kLastRead = ". LAST SUCCESSFUL READ WAS ";
constexpr std::string_view kNoMemory = "UNABLE TO ALLOCATE ARRAYS AT BYTE ";
constexpr std::string_view kWriteError = "WRITE ERROR AT BYTE ";
constexpr std::string_view kWriteErrorStatus = ": ";

// ---- the modes, matched in this order over 10 characters
constexpr int kModeChars = 10;
constexpr std::string_view kModeOpen = "Open";
constexpr std::string_view kModeSave = "Save";
constexpr std::string_view kModeSaveAs = "SaveAs";
constexpr std::string_view kModeReload = "RELOAD";

// ---- the keys
constexpr int kVersion = 1;

// The routine's outcomes.
constexpr int kDone = 0;
constexpr int kCancelled = 1;
constexpr int kFailed = -1;
constexpr std::string_view kMainHeadKey = "MAINHEAD";
constexpr std::string_view kTracesKey = "TRACES  ";
constexpr std::string_view kTrParmsKey = "TRPARMS ";
constexpr std::string_view kTrAxesKey = "TRAXES  ";

// One stored per-trace array: its key and how to reach its elements.
struct StoredArray {
    std::string_view key;
    std::size_t width;  // bytes of one element
    void* (*data)(SHOTREC&);
    const void* (*cdata)(const SHOTREC&);
    std::size_t (*size)(const SHOTREC&);
};

template <auto Member>
constexpr StoredArray stored(std::string_view key) {
    using Array = std::remove_reference_t<decltype(std::declval<SHOTREC&>().*Member)>;
    static_assert(std::is_arithmetic_v<typename Array::value_type>);
    return {key, sizeof(typename Array::value_type),
            [](SHOTREC& r) -> void* { return (r.*Member).data(); },
            [](const SHOTREC& r) -> const void* { return (r.*Member).data(); },
            [](const SHOTREC& r) { return (r.*Member).size(); }};
}

// The arrays stored before the traces, and after the trace parameters and
// the axis record, in file order.
constexpr std::array kArraysBeforeTraces = {
    stored<&SHOTREC::GEOLOC>("GEOLOC  "),   stored<&SHOTREC::GEOLOCY>("GEOLOCY "),
    stored<&SHOTREC::SHOTLOCX>("SHOTLOCX"), stored<&SHOTREC::SHOTLOCY>("SHOTLOCY"),
    stored<&SHOTREC::GEOELE>("GEOELE  "),   stored<&SHOTREC::GOFF>("GOFF    "),
    stored<&SHOTREC::TRACEMAX>("TRACEMAX"), stored<&SHOTREC::IBPICK>("IBPICK  "),
    stored<&SHOTREC::IHICUT>("IHICUT  "),   stored<&SHOTREC::ILOCUT>("ILOCUT  "),
    stored<&SHOTREC::INOTCH>("INOTCH  "),   stored<&SHOTREC::IYEAR>("IYEAR   "),
    stored<&SHOTREC::IDAY>("IDAY    "),     stored<&SHOTREC::IHOUR>("IHOUR   "),
    stored<&SHOTREC::IMINUTE>("IMINUTE "),  stored<&SHOTREC::ISECOND>("ISECOND "),
    stored<&SHOTREC::ITBASE>("ITBASE  "),
};
constexpr std::array kArraysAfterAxes = {
    stored<&SHOTREC::IVSTACK>("IVSTACK "),
    stored<&SHOTREC::IFXGAIN>("IFXGAIN "),
};

std::size_t count_of(int n) {
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string trimmed(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view p : parts) text += p;
    return text;
}

// One run of the routine: its message boxes and the container's texts for
// them.
struct Session {
    explicit Session(const tv::MessageBoxes& boxes)
        : boxes(boxes), texts{kReadError,  kWhileReading, kUnknownKey,  kLastRead,
                              kNewVersion, boxes.message, boxes.warning} {}
    void message(std::string_view text) const {
        if (boxes.message) boxes.message(text);
    }
    const tv::MessageBoxes& boxes;
    tv::ContainerMessages texts;
};

std::string cannot_open(std::string_view name) {
    return join({kCannotOpen, trimmed(name), kNotReadOnly});
}

// The record name a chosen file gives: its file name up to the first ".",
// cut to 32 characters.
std::string record_name_of(std::string_view path) {
    std::string name(path);
    FNAMEONLY(name);
    return trimmed(std::string_view(name).substr(0, std::min(name.size(), tv::kSrNameChars)));
}

// ---------------------------------------------------------------- writing

void write_array(tv::ContainerWriter& out, const StoredArray& a, const SHOTREC& sr,
                 std::size_t ntr) {
    const std::size_t n = std::min(ntr, a.size(sr));
    out.record(a.key, kVersion, 0, a.cdata(sr), static_cast<int>(n * a.width));
}

// Writes the file; `name` (when given) is the record name stored in place
// of the record's own.
int write_records(const Session& run, const SHOTREC& sr, const AXISREC& axes, const TRPARMS& tp,
                  const std::string& path, const std::string* name) {
    tv::ContainerWriter out(path, tv::kTraceFileSignature);
    if (!out.is_open()) {
        run.message(tv::with_create_failure_reason(join({kCannotOpen, trimmed(path)}), kNotReadOnly,
                                                   out.failure_reason(), path));
        return kFailed;
    }

    tv::SrHeadImage head = tv::pack_srhead(sr);
    if (name) {
        std::fill_n(head.begin(), tv::kSrNameChars, static_cast<std::uint8_t>(' '));
        std::copy_n(name->begin(), std::min(name->size(), tv::kSrNameChars), head.begin());
    }
    out.record(kMainHeadKey, kVersion, 0, head.data(), static_cast<int>(head.size()));

    // Only what the record holds is written, whatever its counts claim.
    const std::size_t ntr = count_of(sr.NTRACE);
    for (const StoredArray& a : kArraysBeforeTraces) write_array(out, a, sr, ntr);
    const std::size_t traces = std::min(ntr, count_of(sr.TRACES.cols()));
    const std::size_t ns = std::min(count_of(sr.NSAMP), count_of(sr.TRACES.rows()));
    for (std::size_t j = 1; j <= traces && !out.failed(); ++j) {
        const int trace = static_cast<int>(j);
        out.record(kTracesKey, kVersion, trace, sr.TRACES.column(trace), static_cast<int>(ns));
    }
    const tv::TrParmsImage parms = tv::pack_trparms(tp);
    out.record(kTrParmsKey, kVersion, 0, parms.data(), static_cast<int>(parms.size()));
    const tv::AxisImage axis = tv::pack_axisrec(axes);
    out.record(kTrAxesKey, kVersion, 0, axis.data(), static_cast<int>(axis.size()));
    for (const StoredArray& a : kArraysAfterAxes) write_array(out, a, sr, ntr);

    if (!out.finish()) {
        run.message(join({kWriteError, tv::position_text(out.failure_position()), kWriteErrorStatus,
                          std::to_string(out.failure_shortfall()), kNotReadOnly}));
        return kFailed;
    }
    return kDone;
}

int write_file(const Session& run, const SHOTREC& sr, const AXISREC& axes, const TRPARMS& tp,
               const std::string& path, const std::string* name) {
    try {
        return write_records(run, sr, axes, tp, path, name);
    } catch (const std::bad_alloc&) {
        // Out of memory for the little the writer allocates; the file was
        // abandoned on the way out.
        run.message(
            join({kWriteError, tv::position_text(0), kWriteErrorStatus, "-1", kNotReadOnly}));
        return kFailed;
    }
}

// ---------------------------------------------------------------- reading

// What a read builds before it replaces the caller's records.
struct ReadState {
    explicit ReadState(const Session& run) : run(run) {}
    const Session& run;
    SHOTREC sr;  // the leading block and the arrays read
    AXISREC axes;
    TRPARMS tp;
    bool have_head = false;
    std::vector<Logical> trace_read;  // per trace: its samples have come
    std::int64_t file_size = 0;
};

// Counts that a file of this size can hold: its samples, and one array with
// an element per trace, fit in it, and the record the counts make is in
// proportion to it (a damaged 36 MB file once asked for 5.9 GB of per-trace
// arrays while its samples fitted).
bool counts_fit_file(const SHOTREC& sr, std::int64_t file_size) {
    const std::uint64_t ns = count_of(sr.NSAMP);
    const std::uint64_t ntr = count_of(sr.NTRACE);
    const std::uint64_t size = file_size > 0 ? static_cast<std::uint64_t>(file_size) : 0;
    return ntr <= size / 4 && (ntr == 0 || ns <= size / 4 / ntr) &&
           tv::shotrec_fits_file(sr.NSAMP, sr.NTRACE, file_size);
}

bool read_mainhead(tv::RecordReader& r, ReadState& st) {
    const tv::ContainerMessages& texts = st.run.texts;
    if (r.header().IVERSION != kVersion) {
        // Without its header the file cannot be read at all.
        r.skip_new_version(texts);
        return false;
    }
    // A short block fills only the leading bytes; bytes after 136 are skipped.
    tv::SrHeadImage image = tv::pack_srhead(st.sr);
    if (!r.data(image.data(), static_cast<std::int64_t>(image.size()))) return false;
    tv::unpack_srhead(image, st.sr);
    st.sr.LSEGYHDR = false;
    if (!counts_fit_file(st.sr, st.file_size)) {
        r.show_read_error(texts);
        return false;
    }
    int status = 0;
    DEALLOCSR(st.sr, status);
    ALLOCSR(st.sr, status);
    if (status != 0) {
        st.run.message(join({kNoMemory, tv::position_text(r.position()), kWhileReading, r.key()}));
        return false;
    }
    // The stored values, not the fresh record's, of the name, NAUX, LPICKS
    // and SHOTY.
    tv::unpack_srhead(image, st.sr);
    st.trace_read.assign(count_of(st.sr.NTRACE), false);
    st.have_head = true;
    return true;
}

// Arrays read before the header have nowhere to go: the header's allocation
// would replace them anyway. They are skipped.
bool read_array(tv::RecordReader& r, ReadState& st, const StoredArray& a) {
    if (!st.have_head) return true;
    return r.data(a.data(st.sr), static_cast<std::int64_t>(a.size(st.sr) * a.width));
}

// A trace holds exactly the header's samples and comes once: a record of
// other length, or a trace number met twice, means the header and the
// stored samples disagree, and the file is refused rather than read with
// zeros in the samples or traces it lacks.
bool read_trace(tv::RecordReader& r, ReadState& st) {
    if (!st.have_head) return true;
    const int item = r.header().ITEM;
    const auto samples = static_cast<std::int64_t>(st.sr.TRACES.rows());
    if (item < 1 || item > st.sr.TRACES.cols() || r.remaining() != samples * 4 ||
        st.trace_read[static_cast<std::size_t>(item - 1)]) {
        r.show_read_error(st.run.texts);
        return false;
    }
    st.trace_read[static_cast<std::size_t>(item - 1)] = true;
    return r.data(st.sr.TRACES.column(item), samples);
}

template <std::size_t Size, class Record, class Pack, class Unpack>
bool read_image(tv::RecordReader& r, Record& target, Pack pack, Unpack unpack) {
    std::array<std::uint8_t, Size> image = pack(target);
    if (!r.data(image.data(), static_cast<std::int64_t>(Size))) return false;
    unpack(image, target);
    return true;
}

int read_records(const Session& run, tv::RecordReader& reader, SHOTREC& sr, AXISREC& axes,
                 TRPARMS& tp, const std::string& path, const std::string* name) {
    if (path.empty() || !IOsFileExists(path)) {
        run.message(join({kCannotFind, path}));
        return kFailed;
    }
    const tv::ContainerMessages& texts = run.texts;
    switch (reader.open(path, tv::kTraceFileSignature)) {
        case tv::RecordReader::Opened::Ok:
            break;
        case tv::RecordReader::Opened::CannotOpen:
            run.message(cannot_open(path));
            return kFailed;
        case tv::RecordReader::Opened::ReadError:
            reader.show_read_error(texts);
            return kFailed;
        case tv::RecordReader::Opened::WrongSignature:
            run.message(kNotTraceFile);
            return kFailed;
    }

    ReadState st(run);
    st.file_size = IOsFileSize(path);
    tv::unpack_srhead(tv::pack_srhead(sr), st.sr);
    if (name) st.sr.SRNAME = *name;
    st.axes = axes;
    st.tp = tp;

    std::vector<tv::RecordKind> kinds;
    kinds.reserve(kArraysBeforeTraces.size() + kArraysAfterAxes.size() + 4);
    kinds.push_back(
        {kMainHeadKey, tv::kAnyVersion, [&](tv::RecordReader& r) { return read_mainhead(r, st); }});
    for (std::span<const StoredArray> list : {std::span<const StoredArray>(kArraysBeforeTraces),
                                              std::span<const StoredArray>(kArraysAfterAxes)})
        for (const StoredArray& a : list)
            kinds.push_back(
                {a.key, kVersion, [&st, &a](tv::RecordReader& r) { return read_array(r, st, a); }});
    kinds.push_back({kTracesKey, kVersion, [&](tv::RecordReader& r) { return read_trace(r, st); }});
    kinds.push_back({kTrParmsKey, kVersion, [&](tv::RecordReader& r) {
                         return read_image<tv::kTrParmsBytes>(r, st.tp, tv::pack_trparms,
                                                              tv::unpack_trparms);
                     }});
    kinds.push_back({kTrAxesKey, kVersion, [&](tv::RecordReader& r) {
                         return read_image<tv::kAxisImageBytes>(r, st.axes, tv::pack_axisrec,
                                                                tv::unpack_axisrec);
                     }});

    if (tv::read_records(reader, kinds, texts) != tv::ContainerEnd::Complete) return kFailed;
    if (!st.have_head) {
        // A file without its header holds no shot record.
        reader.show_read_error(texts);
        return kFailed;
    }
    if (!std::all_of(st.trace_read.begin(), st.trace_read.end(), [](Logical read) { return bool(read); })) {
        // Fewer traces than the header counts.
        run.message(join({kReadError, tv::position_text(reader.position()), kWhileReading, kTracesKey}));
        return kFailed;
    }

    // Hand everything over; nothing below can fail once the texts have room.
    sr.SRNAME.reserve(tv::kSrNameChars);
    sr.UNITS.reserve(tv::kSrUnitsChars);
    tv::unpack_srhead(tv::pack_srhead(st.sr), sr);
    sr.LSEGYHDR = false;
    tv::swap_shotrec_arrays(sr, st.sr);
    sr.LPICKSAVED = true;
    axes = st.axes;
    tp = st.tp;
    return kDone;
}

int read_file(const Session& run, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, const std::string& path,
              const std::string* name) {
    tv::RecordReader reader;
    try {
        return read_records(run, reader, sr, axes, tp, path, name);
    } catch (const std::bad_alloc&) {
        // Out of memory outside the arrays (which ALLOCSR reports itself);
        // the caller's records are as they were.
        run.message(
            join({kNoMemory, tv::position_text(reader.position()), kWhileReading, reader.key()}));
        return kFailed;
    }
}

}  // namespace

namespace {

int run_modes(const Session& run, SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
              std::string& file_name, const tv::FileChooser& choose) {
    const bool open = LCUQEQ(mode, kModeOpen, kModeChars);
    const bool save = !open && LCUQEQ(mode, kModeSave, kModeChars);
    const bool reload = !open && !save && !LCUQEQ(mode, kModeSaveAs, kModeChars) &&
                        LCUQEQ(mode, kModeReload, kModeChars);

    if (reload) return read_file(run, sr, axes, tp, trimmed(file_name), nullptr);

    const std::string given = trimmed(file_name);
    if (save && !tv::shotrec_unnamed(sr) && !given.empty())
        return write_file(run, sr, axes, tp, given, nullptr);

    // Everything else goes through the dialog, and the choice names the
    // record. The dialog starts with a blank name, in the folder the kit's
    // selections start in.
    std::string chosen;
    if (!choose || !choose(open ? tv::kTraceFileOpenFlags : tv::kTraceFileSaveFlags, chosen))
        return kCancelled;
    chosen = trimmed(chosen);
    const std::string name = record_name_of(chosen);
    const int status = open ? read_file(run, sr, axes, tp, chosen, &name)
                            : write_file(run, sr, axes, tp, chosen, &name);
    if (status == kDone) {
        if (!open) sr.SRNAME = name;
        file_name = chosen;
    }
    return status;
}

}  // namespace

void BIOSNDRV(SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
              std::string& file_name, int& status) {
    status = tv::run_trace_file(sr, axes, tp, mode, file_name, tv::library_message_boxes(),
                                tv::trace_file_dialog());
}

tv::FileChooser tv::trace_file_dialog() { return file_dialog(kTraceFileFilter, kTraceFileTitle); }

int tv::run_trace_file(SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
                       std::string& file_name, const MessageBoxes& messages,
                       const FileChooser& choose) {
    const Session run(messages);
    try {
        return run_modes(run, sr, axes, tp, mode, file_name, choose);
    } catch (const std::bad_alloc&) {
        // The reads and writes report their own shortage of memory; this is
        // one of the few bytes around them (names, the dialog's answer).
        run.message(join({kNoMemory, tv::position_text(0), kWhileReading, "NOTHING "}));
        return kFailed;
    }
}
