// The mutation run of the readers' memory: real SEG-2, SEG-Y, binary trace
// (SDV) and project (TVL) files with their counts, pointers and byte counts
// spoiled one at a time (repeated and overlapping pointers, counts set to the
// largest values their fields hold or to the file's size), each read by the
// program's reader in a child process. The run reports, per file, how the
// reads ended and the most memory one of them took beyond the child's
// start, against four times the file's size.
//
//   mutate_files [--scan BYTES] [--keep FOLDER] file...
//
// A file's kind comes from its first bytes (SEG-2 identifier, "SONDRAVL",
// "Tarnoval") or else its name (.sgy, .segy: SEG-Y). For every SEG-2 file a
// binary trace file of the same record is written first (by the program's
// own writer) and mutated too. The run makes a SEG-2 file of its own, of the
// most traces (16,383) of 4 samples each, and project files: spreads of many
// shot headers without geophones or of one geophone each (hand-made, the
// counts of the header as large as the file holds), and spreads of one long
// shot among many short ones, written by the program's writer. Of a record
// key met many times (traces, shots) the first three records are mutated
// for the rest; of a SEG-2 file's traces the first 48 and the last. --scan
// sets how far into each file every aligned word is also set to large
// values (default 1024 bytes). With --keep
// the mutated files that break a rule (no message, a crash, more memory than
// allowed) are kept in FOLDER. The exit status is 1 when any read broke a rule.
//
// A read keeps to the rules when it ends with 0 (the file still makes sense)
// or with a refusal that showed at least one message, without crashing, and
// when the most its allocations held at once (every operator new of the
// program is counted) is within four times the file's size plus 1 MiB (the
// small records the readers let through whatever the file; see
// tv::shotrec_fits_file). The most a read added to the child's resident
// memory is shown beside it.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/segy.h"
#include "formats/trace_file_ui.h"
#include "library/message_box.h"
#include "shell/labels.h"
#include "storage/pick_file.h"
#include "storage/project_file.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/trace_file.h"

// ---------------------------------------------------------------- heap accounting
// Every allocation of the program is counted, so a read's peak is the most
// its allocations held at once, whatever pages the system had to hand.
namespace {
std::size_t g_held = 0;  // bytes held by live allocations
std::size_t g_peak = 0;  // the most held at once since the last reset
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    g_held += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_held);
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept {
    if (!p) return;
    g_held -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

enum class Kind { Seg2, Segy, Sdv, Tvl, Unknown };

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Seg2: return "SEG-2";
        case Kind::Segy: return "SEG-Y";
        case Kind::Sdv: return "SDV";
        case Kind::Tvl: return "TVL";
        default: return "?";
    }
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Kind kind_of(const std::string& path, const Bytes& b) {
    if (b.size() >= 2 && ((b[0] == 0x55 && b[1] == 0x3A) || (b[0] == 0x3A && b[1] == 0x55)))
        return Kind::Seg2;
    if (b.size() >= 8 && std::memcmp(b.data(), "SONDRAVL", 8) == 0) return Kind::Sdv;
    if (b.size() >= 8 && std::memcmp(b.data(), "Tarnoval", 8) == 0) return Kind::Tvl;
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".sgy" || ext == ".segy") return Kind::Segy;
    return Kind::Unknown;
}

// ---------------------------------------------------------------- mutations

std::uint64_t get(const Bytes& b, std::size_t at, int width, bool big) {
    std::uint64_t v = 0;
    for (int k = 0; k < width; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(big ? k : width - 1 - k);
        v = v << 8 | (i < b.size() ? b[i] : 0);
    }
    return v;
}

void put(Bytes& b, std::size_t at, std::uint64_t v, int width, bool big) {
    for (int k = 0; k < width; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(big ? width - 1 - k : k);
        if (i < b.size()) b[i] = static_cast<std::uint8_t>(v >> (8 * k));
    }
}

struct Mutation {
    std::string what;
    std::function<void(Bytes&)> apply;
};

// A field set to each of the large values its width holds, and to values
// from the file's size (a count that the file nearly holds).
void large_values(std::vector<Mutation>& out, const std::string& what, std::size_t at, int width,
                  bool big, std::uint64_t file_size) {
    std::vector<std::uint64_t> values;
    if (width == 2) values = {0x7FFF, 0xFFFF, 0x8000, 0x3FFF};
    if (width == 4) values = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x00FFFFFF, 0x10000};
    for (std::uint64_t divisor : {1u, 2u, 4u, 8u, 64u}) values.push_back(file_size / divisor);
    const std::uint64_t limit = width == 2 ? 0xFFFF : 0xFFFFFFFF;
    for (std::uint64_t v : values) {
        v = std::min(v, limit);
        out.push_back({what + " = " + std::to_string(v), [=](Bytes& b) { put(b, at, v, width, big); }});
    }
}

// Every aligned word of the first `scan` bytes set to large values.
void scan_words(std::vector<Mutation>& out, const Bytes& b, std::size_t scan, bool big) {
    const std::size_t end = std::min(scan, b.size());
    for (std::size_t at = 0; at + 4 <= end; at += 2) {
        const std::string where = "word at " + std::to_string(at);
        for (std::uint64_t v : {std::uint64_t{0x7FFFFFFF}, std::uint64_t{b.size() / 4}})
            out.push_back({where + " = " + std::to_string(v), [=](Bytes& x) { put(x, at, v, 4, big); }});
        out.push_back({"short at " + std::to_string(at) + " = 32767",
                       [=](Bytes& x) { put(x, at, 0x7FFF, 2, big); }});
    }
}

void seg2_mutations(std::vector<Mutation>& out, const Bytes& b) {
    const bool big = b[0] == 0x3A;
    const std::uint64_t size = b.size();
    const std::size_t m = get(b, 4, 2, big);
    const std::size_t n = get(b, 6, 2, big);
    large_values(out, "pointer block size", 4, 2, big, size);
    large_values(out, "trace count", 6, 2, big, size);
    out.push_back({"largest pointer block and trace count", [=](Bytes& x) {
                       put(x, 4, 65532, 2, big);
                       put(x, 6, 16383, 2, big);
                   }});
    std::vector<std::uint64_t> pointers;
    for (std::size_t i = 0; i < n && 32 + 4 * i + 4 <= b.size() && 4 * i < m; ++i)
        pointers.push_back(get(b, 32 + 4 * i, 4, big));
    if (pointers.empty()) return;
    out.push_back({"every pointer at trace 1", [=](Bytes& x) {
                       for (std::size_t i = 0; i < pointers.size(); ++i) put(x, 32 + 4 * i, pointers[0], 4, big);
                   }});
    // Each trace of the first 48 (the most the recorders' files hold) and
    // the last stand for the rest.
    auto stands = [&pointers](std::size_t i) { return i < 48 || i + 1 == pointers.size(); };
    for (std::size_t i = 1; i < pointers.size(); ++i) {
        if (!stands(i)) continue;
        out.push_back({"pointer " + std::to_string(i + 1) + " repeats pointer " + std::to_string(i),
                       [=](Bytes& x) { put(x, 32 + 4 * i, pointers[i - 1], 4, big); }});
        for (std::uint64_t into : {4u, 32u, 64u})
            out.push_back({"pointer " + std::to_string(i + 1) + " inside trace " + std::to_string(i) + " +" +
                               std::to_string(into),
                           [=](Bytes& x) { put(x, 32 + 4 * i, pointers[i - 1] + into, 4, big); }});
    }
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        const std::size_t t = pointers[i];
        if (t + 32 > b.size() || !stands(i)) continue;
        const std::string trace = "trace " + std::to_string(i + 1);
        large_values(out, trace + " pointer", 32 + 4 * i, 4, big, size);
        large_values(out, trace + " block size", t + 2, 2, big, size);
        large_values(out, trace + " data size", t + 4, 4, big, size);
        large_values(out, trace + " samples", t + 8, 4, big, size);
        for (std::uint64_t f : {1u, 2u, 3u, 5u})
            out.push_back({trace + " format " + std::to_string(f), [=](Bytes& x) { x[t + 12] = static_cast<std::uint8_t>(f); }});
        large_values(out, trace + " first string length", t + 32, 2, big, size);
    }
    // The pointer block grown to the largest, 16,383 pointers, every one at
    // trace 1's block (the file grows by the pointers only).
    out.push_back({"16,383 pointers at trace 1", [=](Bytes& x) {
                       const std::size_t grown = 4 * 16383;
                       if (m > grown) return;
                       const std::size_t shift = grown - m;
                       Bytes y(x.begin(), x.begin() + 32);
                       put(y, 4, grown, 2, big);
                       put(y, 6, 16383, 2, big);
                       y.resize(32 + grown, 0);
                       for (std::size_t i = 0; i < 16383; ++i) put(y, 32 + 4 * i, pointers[0] + shift, 4, big);
                       y.insert(y.end(), x.begin() + 32 + static_cast<std::ptrdiff_t>(m), x.end());
                       x.swap(y);
                   }});
    // The first trace long, every other empty: a record of the first one's length.
    out.push_back({"every trace but the first without samples", [=](Bytes& x) {
                       for (std::size_t i = 1; i < pointers.size(); ++i)
                           if (pointers[i] + 12 <= x.size()) put(x, pointers[i] + 8, 0, 4, big);
                   }});
    const std::size_t strings = 32 + m;
    large_values(out, "first file string length", strings, 2, big, size);
}

void segy_mutations(std::vector<Mutation>& out, const Bytes& b) {
    // Byte order from the format code (1-based byte 3225), as the reader settles it.
    const bool big = get(b, 3224, 2, true) <= 16;
    const std::uint64_t size = b.size();
    struct Field {
        const char* what;
        std::size_t at;  // 0-based
        int width;
    };
    const Field fields[] = {{"traces per record", 3212, 2}, {"auxiliary traces", 3214, 2},
                            {"sample interval", 3216, 2},   {"samples", 3220, 2},
                            {"format", 3224, 2},            {"extended headers", 3504, 2},
                            {"4-byte sample count", 3268, 4}};
    for (const Field& f : fields) large_values(out, f.what, f.at, f.width, big, size);
    // The first trace headers.
    for (std::size_t t = 0; t < 3; ++t) {
        const std::size_t samples = get(b, 3220, 2, big);
        const int bytes = get(b, 3224, 2, big) == 3 ? 2 : 4;
        const std::size_t at = 3600 + t * (240 + samples * static_cast<std::size_t>(bytes));
        if (at + 240 > b.size()) break;
        large_values(out, "trace " + std::to_string(t + 1) + " samples", at + 114, 2, big, size);
        large_values(out, "trace " + std::to_string(t + 1) + " interval", at + 116, 2, big, size);
    }
}

// The records of a container file (signature, then 20-byte headers).
struct Record {
    std::string key;
    std::size_t at;    // its header
    std::size_t size;  // its data bytes
};
std::vector<Record> records_of(const Bytes& b) {
    std::vector<Record> list;
    std::size_t at = 8;
    while (at + 20 <= b.size()) {
        const std::size_t n = get(b, at + 16, 4, false);
        list.push_back({std::string(reinterpret_cast<const char*>(b.data() + at), 8), at, n});
        if (n > b.size() - at - 20) break;
        at += 20 + n;
    }
    return list;
}

void container_mutations(std::vector<Mutation>& out, const Bytes& b, bool sdv) {
    const std::uint64_t size = b.size();
    const std::vector<Record> records = records_of(b);
    std::map<std::string, int> met;
    for (const Record& r : records) {
        if (++met[r.key] > 3) continue;  // the first traces or shots stand for the rest
        const std::string name = r.key + "@" + std::to_string(r.at);
        large_values(out, name + " byte count", r.at + 16, 4, false, size);
        large_values(out, name + " item", r.at + 12, 4, false, size);
        // The words of the short records: the counts and headers.
        if (r.size <= 1024)
            for (std::size_t w = 0; w + 4 <= r.size; w += 4)
                large_values(out, name + " word " + std::to_string(w / 4), r.at + 20 + w, 4, false, size);
    }
    if (!sdv || records.empty() || records[0].key != "MAINHEAD") return;
    // The header's two counts together, as a damaged header gives them.
    const std::size_t head = records[0].at + 20;
    const std::uint64_t words = size / 4;
    const std::uint64_t pairs[][2] = {{1, words},          {words, 1},          {2, words / 2},
                                      {16, words / 16},    {words / 2, 2},      {0x7FFFFFFF, 0x7FFFFFFF},
                                      {0, words},          {1, 0x7FFFFFFF},     {0x7FFFFFFF, 1}};
    for (const auto& p : pairs)
        out.push_back({"NSAMP " + std::to_string(p[0]) + ", NTRACE " + std::to_string(p[1]), [=](Bytes& x) {
                           put(x, head + 72, p[0], 4, false);
                           put(x, head + 76, p[1], 4, false);
                       }});
}

// ---------------------------------------------------------------- reading in a child

struct Outcome {
    int status = 0;
    int messages = 0;
    long start_kb = 0;       // the child's resident memory at its start
    long peak_kb = 0;        // and at its most, after the read
    std::size_t heap = 0;    // the most the read's allocations held at once
};

long peak_kb_now() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The records of a project, empty.
struct Project {
    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS results;
    DDSECTION section, averaged;
    AXISREC a1{}, a2{}, a3{}, a4{}, a5{}, a6{};
    LABELLIST labels;
    GRMGRID grid;
    tv::ProjectRecords records() {
        return {pf, model, results, section, averaged, a1, a2, a3, a4, a5, a6, labels, grid};
    }
};

int read_file(Kind kind, const std::string& path, int& messages) {
    tv::TraceFileUi ui = tv::silent_trace_file_ui();
    ui.message = [&](std::string_view) { ++messages; };
    ui.warning = [&](std::string_view) { ++messages; };
    tv::set_trace_file_ui(ui);
    const tv::MessageBoxes boxes{[&](std::string_view) { ++messages; }, [&](std::string_view) { ++messages; }};
    switch (kind) {
        case Kind::Seg2: {
            SHOTREC sr;
            return SEG2IN(sr, path);
        }
        case Kind::Segy: {
            SHOTREC sr;
            int record = 0, status = 0;
            SEGYIN(sr, path, record, status);
            return status;
        }
        case Kind::Sdv: {
            SHOTREC sr;
            AXISREC axes{};
            TRPARMS tp{};
            std::string name = path;
            return tv::run_trace_file(sr, axes, tp, "RELOAD", name, boxes, {});
        }
        case Kind::Tvl: {
            Project p;
            return tv::read_project(path, p.records(), boxes);
        }
        default: return -1;
    }
}

// Reads the file in a child; false when the child crashed or was killed.
bool read_in_child(Kind kind, const std::string& path, Outcome& o) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Outcome mine;
        mine.start_kb = peak_kb_now();
        const std::size_t before = g_held;
        g_peak = g_held;
        mine.status = read_file(kind, path, mine.messages);
        mine.heap = g_peak - before;
        mine.peak_kb = peak_kb_now();
        const ssize_t w = write(fds[1], &mine, sizeof mine);
        _exit(w == static_cast<ssize_t>(sizeof mine) ? 0 : 3);
    }
    close(fds[1]);
    const ssize_t r = read(fds[0], &o, sizeof o);
    close(fds[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return r == static_cast<ssize_t>(sizeof o) && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

// The binary trace file of a SEG-2 record, written by the program's writer.
std::string sdv_of(const std::string& seg2, const std::string& folder, int index) {
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    SHOTREC sr;
    if (SEG2IN(sr, seg2) != 0) return {};
    sr.SRNAME = fs::path(seg2).stem().string();
    AXISREC axes{};
    TRPARMS tp{};
    // Numbered: two SEG-2 files of one name (the examples' shortened copies)
    // give two binary trace files.
    std::string name = folder + "/" + std::to_string(index) + "-" + sr.SRNAME + ".SDV";
    const tv::MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    return tv::run_trace_file(sr, axes, tp, "SAVE", name, quiet, {}) == 0 ? name : std::string();
}

// A file as the table names it: its folder's name and its own ("run" for
// the files the run made).
std::string shown_name(const std::string& path) {
    const fs::path p(path);
    const std::string folder = p.parent_path().filename().string();
    return ((folder.rfind("tarnoval-mutations-", 0) == 0 ? std::string("run") : folder) / p.filename()).string();
}

// ---------------------------------------------------------------- the run's own project files

void append_word(Bytes& b, std::uint32_t w) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
}

void append_record(Bytes& b, const char* key, int item, const Bytes& data) {
    b.insert(b.end(), key, key + 8);
    append_word(b, 1);
    append_word(b, static_cast<std::uint32_t>(item));
    append_word(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}

// A spread of `shots` shot headers of `head_bytes` data bytes each, none
// followed by its geophone arrays, whose first word (the geophone count) is
// `geophones`. The spread's widest shot is as wide as the file holds.
Bytes hand_made_spread(int shots, int head_bytes, int geophones) {
    const std::size_t size = 8 + (20 + 120) + (20 + 4 * static_cast<std::size_t>(shots)) +
                             static_cast<std::size_t>(shots) * (20 + static_cast<std::size_t>(head_bytes)) + 20;
    PICKFILE pf;
    pf.PFNAME = "hand made";
    pf.NSHOTS = shots;
    pf.NGEOMAX = std::max(geophones, static_cast<int>(size / 4) - 60);
    pf.UNITS = "(m)";
    const tv::MainHeadImage head = tv::pack_mainhead(pf);
    Bytes b = {'T', 'a', 'r', 'n', 'o', 'v', 'a', 'l'};
    append_record(b, "MAINHEAD", 0, Bytes(head.begin(), head.end()));
    append_record(b, "CALCFLAG", 0, Bytes(4 * static_cast<std::size_t>(shots), 0));
    Bytes shot(static_cast<std::size_t>(head_bytes), 0);
    if (head_bytes >= 4) put(shot, 0, static_cast<std::uint64_t>(geophones), 4, false);
    for (int s = 1; s <= shots; ++s) append_record(b, "SHOTHEAD", s, shot);
    append_record(b, "ENDFILE ", 0, {});
    return b;
}

// A spread of one shot of `long_rows` geophones and `short_shots` shots of
// `short_rows`, written by the program's writer; empty on failure.
std::string long_and_short_spread(const std::string& path, int long_rows, int short_shots, int short_rows) {
    Project p;
    PICKFILE& pf = p.pf;
    pf.PFNAME = "long and short";
    pf.NSHOTS = short_shots + 1;
    pf.NGEOMAX = std::max(long_rows, short_rows);
    pf.UNITS = "(m)";
    int status = 0;
    ALLOCPF(pf, pf.NSHOTS, status);
    if (status != 0) return {};
    for (int s = 1; s <= pf.NSHOTS; ++s) {
        SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        const int n = s == 1 ? long_rows : short_rows;
        ALLOCSH(shot, n, status);
        if (status != 0) return {};
        shot.NGEO = n;
        shot.SHOTNO = s;
        shot.SHOTX = static_cast<float>(s);
        for (int g = 0; g < n; ++g) {
            shot.OFFSETS[static_cast<std::size_t>(g)] = static_cast<float>(g + 1);
            shot.TRTIMES[static_cast<std::size_t>(g)] = 0.5f * static_cast<float>(g + 1);
        }
        shot.GEOMIN = 1.0f;
        shot.GEOMAX = static_cast<float>(n);
    }
    const tv::MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    return tv::write_project(path, p.records(), quiet) == 0 ? path : std::string();
}

// The run's own project files in the scratch folder.
std::vector<std::string> own_projects(const std::string& folder) {
    std::vector<std::string> made;
    struct HandMade {
        const char* name;
        int shots, head_bytes, geophones;
    };
    const HandMade hand_made[] = {
        {"350-empty-shots.TVL", 350, 20, 0},      // headers of five words, no geophone
        {"2500-empty-shots.TVL", 2500, 0, 0},     // headers of 20 bytes, no data at all
        {"1000-one-geophone-shots.TVL", 1000, 4, 1},  // one geophone each, no array records
    };
    for (const HandMade& h : hand_made) {
        const std::string path = folder + "/" + h.name;
        write_bytes(path, hand_made_spread(h.shots, h.head_bytes, h.geophones));
        made.push_back(path);
    }
    struct LongAndShort {
        const char* name;
        int long_rows, short_shots, short_rows;
    };
    const LongAndShort shapes[] = {
        {"1x10000-1000x24.TVL", 10000, 1000, 24},
        {"1x5000-10000x1.TVL", 5000, 10000, 1},
    };
    for (const LongAndShort& l : shapes) {
        const std::string path = long_and_short_spread(folder + "/" + l.name, l.long_rows, l.short_shots, l.short_rows);
        if (!path.empty()) made.push_back(path);
    }
    return made;
}

// The run's own SEG-2 file, written by the program's writer: the most
// traces a file holds, 16,383, of 4 samples each, where what the reader
// keeps of each trace weighs most against the file's size.
std::vector<std::string> own_seg2_files(const std::string& folder) {
    constexpr int kTraces = 16383, kSamples = 4;
    SHOTREC sr;
    sr.NTRACE = kTraces;
    sr.NSAMP = kSamples;
    int status = 0;
    ALLOCSR(sr, status);
    if (status != 0) return {};
    sr.DT = 0.5f;
    for (int j = 1; j <= kTraces; ++j) {
        sr.GEOLOC[static_cast<std::size_t>(j - 1)] = static_cast<float>(j);
        for (int s = 1; s <= kSamples; ++s) sr.TRACES(s, j) = static_cast<float>(j % 100 - s);
    }
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    const std::string path = folder + "/16383x4.sg2";
    return SEG2OUT(sr, path) == 0 ? std::vector<std::string>{path} : std::vector<std::string>{};
}

struct Totals {
    int runs = 0, read = 0, refused = 0, silent = 0, crashed = 0, over = 0;
    std::size_t worst = 0;  // the most one read's allocations held
    long worst_rss_kb = 0;  // the most one read added to the child's resident memory
    std::string worst_what;
};

}  // namespace

int main(int argc, char** argv) {
    std::size_t scan = 1024;
    std::string keep;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scan" && i + 1 < argc) {
            scan = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
            fs::create_directories(keep);
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: mutate_files [--scan BYTES] [--keep FOLDER] file...\n");
        return 2;
    }
    const std::string scratch = fs::temp_directory_path().string() + "/tarnoval-mutations-" + std::to_string(getpid());
    fs::create_directories(scratch);

    // The SEG-2 files' binary trace files join the list, and the run's own
    // SEG-2 and project files.
    std::vector<std::string> files;
    for (const std::string& f : inputs) {
        files.push_back(f);
        if (kind_of(f, read_bytes(f)) == Kind::Seg2) {
            const std::string sdv = sdv_of(f, scratch, static_cast<int>(files.size()));
            if (!sdv.empty()) files.push_back(sdv);
        }
    }
    for (const std::string& f : own_seg2_files(scratch)) files.push_back(f);
    for (const std::string& f : own_projects(scratch)) files.push_back(f);

    std::printf("%-34s %-5s %9s %6s %6s %7s %6s %7s %5s %10s %6s %8s\n", "file", "kind", "bytes", "runs",
                "read", "refused", "silent", "crashed", "over", "peak bytes", "x size", "RSS KB");
    bool broken = false;
    const std::string mutated = scratch + "/mutated";
    struct Worst {
        double beyond = 0.0;
        double ratio = 0.0;
        std::size_t peak = 0, size = 0;
        std::string file;
    };
    std::map<Kind, Worst> worst_of;
    for (const std::string& f : files) {
        const Bytes original = read_bytes(f);
        const Kind kind = kind_of(f, original);
        if (kind == Kind::Unknown || original.size() < 32) {
            std::printf("%-34s skipped: not a file of the four kinds\n", shown_name(f).c_str());
            continue;
        }
        std::vector<Mutation> list;
        switch (kind) {
            case Kind::Seg2: seg2_mutations(list, original); break;
            case Kind::Segy: segy_mutations(list, original); break;
            case Kind::Sdv: container_mutations(list, original, true); break;
            case Kind::Tvl: container_mutations(list, original, false); break;
            default: break;
        }
        scan_words(list, original, scan, kind == Kind::Segy);
        // The file as it is comes first.
        list.insert(list.begin(), Mutation{"the file as it is", [](Bytes&) {}});
        // The SEG-Y reader's name tests see the same extension.
        const std::string target = mutated + fs::path(f).extension().string();
        Totals t;
        const double allowed = 4.0 * static_cast<double>(original.size()) + 1024.0 * 1024.0;
        int shown = 0;
        for (const Mutation& m : list) {
            Bytes b = original;
            m.apply(b);
            if (b == original && &m != &list.front()) continue;
            write_bytes(target, b);
            Outcome o;
            ++t.runs;
            const bool lived = read_in_child(kind, target, o);
            std::string rule;
            if (!lived) {
                ++t.crashed;
                rule = "crashed";
            } else if (o.status == 0) {
                ++t.read;
            } else if (o.messages > 0) {
                ++t.refused;
            } else {
                ++t.silent;
                rule = "refused without a message";
            }
            if (lived && static_cast<double>(o.heap) > allowed) {
                ++t.over;
                rule = "held " + std::to_string(o.heap) + " bytes";
            }
            if (lived && o.heap > t.worst) {
                t.worst = o.heap;
                t.worst_what = m.what;
            }
            if (lived) t.worst_rss_kb = std::max(t.worst_rss_kb, o.peak_kb - o.start_kb);
            if (!rule.empty()) {
                broken = true;
                if (++shown <= 20)
                    std::printf("  BROKEN %s: %s (status %d, %d messages)\n", m.what.c_str(), rule.c_str(), o.status,
                                o.messages);
                if (!keep.empty())
                    write_bytes(keep + "/" + std::to_string(t.runs) + "-" + fs::path(f).filename().string(), b);
            }
        }
        const double ratio = static_cast<double>(t.worst) / static_cast<double>(original.size());
        std::printf("%-34s %-5s %9zu %6d %6d %7d %6d %7d %5d %10zu %6.2f %8ld\n",
                    shown_name(f).c_str(), kind_name(kind), original.size(), t.runs, t.read,
                    t.refused, t.silent, t.crashed, t.over, t.worst, ratio, t.worst_rss_kb);
        if (!t.worst_what.empty()) std::printf("  most memory: %s\n", t.worst_what.c_str());
        std::fflush(stdout);
        // How far beyond four times its file the read held (the rule allows 1 MiB).
        const double beyond = static_cast<double>(t.worst) - 4.0 * static_cast<double>(original.size());
        Worst& w = worst_of[kind];
        if (w.file.empty() || beyond > w.beyond) w = {beyond, ratio, t.worst, original.size(), shown_name(f)};
    }
    // Per kind of file: the read that came nearest the rule's limit.
    std::printf("\n%-5s %10s %10s %8s %12s  %s\n", "kind", "peak bytes", "file bytes", "x size", "beyond 4x",
                "file");
    for (const auto& [kind, w] : worst_of)
        std::printf("%-5s %10zu %10zu %8.2f %12.0f  %s\n", kind_name(kind), w.peak, w.size, w.ratio, w.beyond,
                    w.file.c_str());
    fs::remove_all(scratch);
    return broken ? 1 : 0;
}
