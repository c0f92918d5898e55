// The binary trace file: a record written and read back field for field, the
// file's layout record by record, hand-made files of older or foreign make,
// files that must be refused with the record left as it was, read-only files,
// failed writes, and the modes with their file dialog.
#include "storage/trace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kit/testing.h"
#include "library/binary_file.h"
#include "library/record_header.h"
#include "tests/common/testdata.h"
#include "tests/storage/alloc_failure.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- records with every value distinct

SHOTREC sample_record(int ns, int ntr) {
    SHOTREC sr;
    // The counts come first because ALLOCSR takes the extents from them, and the other header
    // fields come after it because it resets SRNAME, NAUX, LPICKS, SHOTY and LSEGYHDR. A name set
    // before the call would end up as "NewRecord*", and saving such a record opens the file
    // dialog.
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    sr.SRNAME = "LINE 4 SHOT 12";
    sr.DT = 0.125f;
    sr.IRESERVED1 = static_cast<int>(0xDEADBEEFu);
    sr.DELAY = -4.0f;
    sr.UPHOLE = 1.5f;
    sr.SHOTX = -20.0f;
    sr.SHOTDEPTH = 0.5f;
    sr.SHOTELEV = 312.25f;
    sr.GEOSPACE = 4.0f;
    sr.AMPMIN = -7.0f;
    sr.AMPMAX = 9.5f;
    sr.ISHOT = 2001;
    sr.UNITS = "m";
    sr.LPICKS = true;
    sr.SHOTY = 3.75f;
    sr.LRADAR = true;
    sr.IFORMAT = 9;
    sr.NMOT0 = 12.0f;
    sr.NMOVEL = 1500.0f;
    sr.NAUX = 2;
    sr.REFT0 = 8.0f;
    sr.REFVEL = 2500.0f;
    sr.IRESERVED2 = 0x01020304;
    sr.HYPX0 = 46.0f;
    sr.IRESERVED3 = -5;
    for (int j = 1; j <= ntr; ++j) {
        // j numbers the traces from 1, as TRACES(i, j) does; t is the zero-based index of the same
        // trace in the per-trace vectors.
        const auto t = static_cast<std::size_t>(j - 1);
        // The thousands carry the trace and the decimals the sample: trace 2, sample 3 gets about
        // 2000.003. Swapped traces or shifted samples therefore show in the small records the
        // tests use.
        for (int i = 1; i <= ns; ++i) sr.TRACES(i, j) = 1000.0f * j + 0.001f * i;
        sr.GEOLOC[t] = 4.0f * (j - 1);
        sr.GEOLOCY[t] = 0.25f * j;
        sr.SHOTLOCX[t] = -20.0f + j;
        sr.SHOTLOCY[t] = 0.5f * j;
        sr.GEOELE[t] = 300.0f + j;
        sr.GOFF[t] = 20.0f + 4.0f * (j - 1);
        // Set from the formula for the last sample, not by a search: 1000.006 for trace 1 of a
        // record of 6 samples. It keeps that value when the special bit patterns are put into
        // trace 1 below.
        sr.TRACEMAX[t] = 1000.0f * j + 0.001f * ns;
        sr.IBPICK[t] = 10 * j;
        sr.IHICUT[t] = static_cast<std::int16_t>(250 + j);
        // Negative values check that a 16-bit field keeps its sign on the way through the file.
        sr.ILOCUT[t] = static_cast<std::int16_t>(-j);
        sr.INOTCH[t] = static_cast<std::int16_t>(50 + j);
        sr.IYEAR[t] = 2001;
        sr.IDAY[t] = static_cast<std::int16_t>(100 + j);
        sr.IHOUR[t] = 13;
        sr.IMINUTE[t] = static_cast<std::int16_t>(j);
        sr.ISECOND[t] = static_cast<std::int16_t>(59 - j);
        sr.ITBASE[t] = 2;
        sr.IVSTACK[t] = 3 + j;
        sr.IFXGAIN[t] = 24 + j;
        // Not stored in the file:
        sr.TRCOMMENT[t] = "comment";
        sr.SOURCETEXT[t] = "Hammer";
        sr.ICHANNEL[t] = j;
        sr.LDEADTR[t] = true;
    }
    // The patterns take samples 1 to 4 of trace 1, so records with fewer samples or without traces
    // go without them. The 3 x 9, 3 x 2 and 2 x 2 records in the tests below therefore hold plain
    // numbers.
    if (ns >= 4 && ntr >= 1) {
        // Bit patterns a conversion would change.
        sr.TRACES(1, 1) = std::bit_cast<float>(0x7FC12345u);  // NaN with a payload
        sr.TRACES(2, 1) = -0.0f;
        sr.TRACES(3, 1) = std::numeric_limits<float>::denorm_min();
        sr.TRACES(4, 1) = std::numeric_limits<float>::infinity();
    }
    return sr;
}

AXISREC sample_axes() {
    AXISREC a;
    a.XORIG = 1.5f;
    a.YORIG = 1.0f;
    a.XLEN = 1.2f;
    a.YLEN = -0.9f;
    a.XSTART = 0.0f;
    a.YSTART = 500.0f;
    a.XSTEP = 4.0f;
    a.YSTEP = -50.0f;
    a.XOFF = 0.25f;
    a.YOFF = 3.5f;
    a.XSCALE = 0.3f;
    a.YSCALE = -0.018f;
    a.TICKMAX = 0.1f;
    a.EXTXMIN = -0.5f;
    a.EXTXMAX = 9.0f;
    a.EXTYMIN = -0.75f;
    a.XCLIP1 = 0.01f;
    a.XCLIP2 = 8.4f;
    a.YCLIP1 = 0.02f;
    a.YCLIP2 = 6.3f;
    a.NX = 7;
    a.NY = -8;
    a.KXDEC = 4;
    a.KYDEC = 5;
    a.ISYMB = 3;
    // Four different bytes with the top bit set: a changed byte order or a conversion to a signed
    // or floating value would alter the packed image.
    a.YRES1 = 0xCAFEF00Du;
    a.YRES2 = 0x00000007u;
    a.LXLOG = false;
    a.LYLOG = true;
    a.LTICKMAX = true;
    a.LDIAMOND = false;
    a.LNOBREAK = true;
    a.LSINGLE = false;
    a.LBOTTOM = true;
    a.LLEFT = true;
    a.LRIGHT = false;
    // LTOP is kept out of the packed image. The 36 values set above it take four bytes each, which
    // gives the 144 bytes of the TRAXES record, so tests must compare LTOP separately.
    a.LTOP = true;
    return a;
}

// Apart from LPLOTPICKS, the ten stored fields differ from the start values of a fresh TRPARMS, so
// a read that did nothing would be noticed. Those ten words make the 40-byte TRPARMS record; the
// last four fields set here exist in memory alone.
TRPARMS sample_params() {
    TRPARMS tp;
    tp.TRCLIP = 3.5f;
    tp.TRWIDTH = 1.25f;
    tp.AGCLEN = 0.15f;
    tp.IGAIN = 3;
    tp.ITIMELINES = 1;
    tp.LVERTICAL = false;
    tp.LVARAREA = false;
    tp.LPLOTPICKS = true;
    tp.LGEOPOS = true;
    tp.PIXSCALE = 0.5f;
    tp.IFIRSTTR = 5;
    tp.ILASTTR = 40;
    tp.LFIXMAX = true;
    tp.FIXMAX = 123.0f;
    return tp;
}

// The stored part of a record, compared byte for byte: the leading block and
// the stored arrays, samples by their bits.
struct StoredImage {
    tv::SrHeadImage head;
    Bytes arrays;
    Bytes samples;
    // Comparing bytes rather than floats lets a NaN equal itself and tells -0.0 from 0.0; both
    // occur in the first trace of the sample records.
    bool operator==(const StoredImage&) const = default;
};

// Takes the raw memory of the elements, so T must be a plain fixed-size value, not a string. The
// allocator is a parameter of its own so that the sample storage is accepted whatever allocator it
// uses. An empty vector adds nothing.
template <class T, class A>
void append(Bytes& out, const std::vector<T, A>& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
    out.insert(out.end(), p, p + v.size() * sizeof(T));
}

// Takes whole arrays, not just the first NTRACE elements. A record whose NTRACE was lowered below
// its extents therefore gives another image than the one read back from its file; compare such
// records over the counted traces, as the layout test does.
StoredImage stored_image(const SHOTREC& sr) {
    StoredImage s{tv::pack_srhead(sr), {}, {}};
    append(s.arrays, sr.GEOLOC);
    append(s.arrays, sr.GEOLOCY);
    append(s.arrays, sr.SHOTLOCX);
    append(s.arrays, sr.SHOTLOCY);
    append(s.arrays, sr.GEOELE);
    append(s.arrays, sr.GOFF);
    append(s.arrays, sr.TRACEMAX);
    append(s.arrays, sr.IBPICK);
    append(s.arrays, sr.IHICUT);
    append(s.arrays, sr.ILOCUT);
    append(s.arrays, sr.INOTCH);
    append(s.arrays, sr.IYEAR);
    append(s.arrays, sr.IDAY);
    append(s.arrays, sr.IHOUR);
    append(s.arrays, sr.IMINUTE);
    append(s.arrays, sr.ISECOND);
    append(s.arrays, sr.ITBASE);
    append(s.arrays, sr.IVSTACK);
    append(s.arrays, sr.IFXGAIN);
    append(s.samples, sr.TRACES.storage());
    return s;
}

// Everything of a record, its axes and its parameters that a refused file
// must leave alone.
struct Snapshot {
    StoredImage stored;
    // The samples alone do not fix the shape: a 4 x 2 and a 2 x 4 record both hold 32 bytes of
    // them.
    int rows, cols;
    bool arrays, segy, saved;
    // Trace comments are not in the file, and a new allocation resets them, so they reveal a
    // record whose arrays were replaced even where the stored values agree.
    std::vector<std::string> comments;
    tv::AxisImage axes;
    bool ltop;
    TRPARMS tp;
};

// The values fill the struct by position, so their order has to follow the order of Snapshot's
// members. The snapshot holds copies and stays as it was when the record is changed afterwards.
Snapshot snapshot(const SHOTREC& sr, const AXISREC& axes, const TRPARMS& tp) {
    return {stored_image(sr), sr.TRACES.rows(), sr.TRACES.cols(),       sr.LARRAYS, sr.LSEGYHDR,
            sr.LPICKSAVED,    sr.TRCOMMENT,     tv::pack_axisrec(axes), axes.LTOP,  tp};
}

// Call it with a snapshot taken before the run. The parameters are compared by their packed image,
// which leaves out the memory-only fields; ILASTTR is therefore checked by itself, as LTOP is for
// the axes.
void expect_unchanged(const Snapshot& before, const SHOTREC& sr, const AXISREC& axes,
                      const TRPARMS& tp) {
    const Snapshot now = snapshot(sr, axes, tp);
    EXPECT_TRUE(now.stored == before.stored);
    EXPECT_EQ(now.rows, before.rows);
    EXPECT_EQ(now.cols, before.cols);
    EXPECT_EQ(now.arrays, before.arrays);
    EXPECT_EQ(now.segy, before.segy);
    EXPECT_EQ(now.saved, before.saved);
    EXPECT_EQ(now.comments, before.comments);
    EXPECT_EQ(now.axes, before.axes);
    EXPECT_EQ(now.ltop, before.ltop);
    EXPECT_EQ(tv::pack_trparms(now.tp), tv::pack_trparms(before.tp));
    EXPECT_EQ(now.tp.ILASTTR, before.tp.ILASTTR);
}

// ---- files

Bytes read_bytes(const std::string& path) {
    // Binary mode keeps the bytes unconverted. A file that cannot be opened gives an empty vector,
    // not an error, so callers see the difference in the comparison that follows.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const Bytes& b) {
    // Truncating matters where a loop writes its cases to one path: a short file would otherwise
    // keep the tail of a longer one before it and no longer be cut where the case wants it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01. The four bytes must already exist:
// the function overwrites and does not extend the vector.
void put_word(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
std::int32_t get_word(const Bytes& b, std::size_t at) {
    // The bytes are joined in an unsigned word, where shifting into the top bit is well defined,
    // and converted at the end: F0 FF FF FF gives -16.
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(b[at + k]) << (8 * k);
    return static_cast<std::int32_t>(v);
}

// A container made by hand.
struct Sdv {
    // The container is an 8-byte signature followed by records. A record is a 20-byte header (8
    // characters of key, then version, item and byte count as 4-byte words) with its data directly
    // behind it.
    Bytes bytes;
    explicit Sdv(std::string_view signature = "SONDRAVL") { text(signature); }
    void text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // The key is written as it is given, without padding, so callers must pass exactly 8
    // characters, blanks included. A shorter key would shift the three words after it. The count n
    // may be set independently of the data that follows.
    void header(std::string_view key, int version, int item, int n) {
        text(key);
        for (int w : {version, item, n}) {
            bytes.resize(bytes.size() + 4);
            put_word(bytes, bytes.size() - 4, static_cast<std::uint32_t>(w));
        }
    }
    // The count in the header is the size of the data in bytes, not in elements: three floats give
    // 12.
    void record(std::string_view key, int version, int item, const Bytes& data) {
        header(key, version, item, static_cast<int>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    template <class T>
    void array(std::string_view key, const std::vector<T>& v, int version = 1, int item = 0) {
        // Trace j is written with version 1 and item j; the other arrays use item 0.
        Bytes data;
        append(data, v);
        record(key, version, item, data);
    }
    // The closing record is a bare 20-byte header with no data behind it.
    void end() { header("ENDFILE ", 1, 0, 0); }
};

// One record header of a written file.
struct Head {
    std::string key;
    int version, item, n;
    bool operator==(const Head&) const = default;
};
// With this operator a failed comparison of header lists prints readable keys and counts instead
// of raw object bytes.
std::ostream& operator<<(std::ostream& os, const Head& h) {
    return os << '"' << h.key << "\" v" << h.version << " item " << h.item << " n " << h.n;
}

// The headers of a container file; it must end exactly after "ENDFILE ".
std::vector<Head> heads_of(const Bytes& b) {
    std::vector<Head> heads;
    EXPECT_GE(b.size(), 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "SONDRAVL");
    // Starts behind the signature. A step covers the 20 header bytes and the n bytes of data:
    // MAINHEAD at 8 with n = 136 puts the next header at 8 + 20 + 136 = 164.
    std::size_t at = 8;
    while (at + 20 <= b.size()) {
        Head h{std::string(b.begin() + at, b.begin() + at + 8), get_word(b, at + 8),
               get_word(b, at + 12), get_word(b, at + 16)};
        heads.push_back(h);
        at += 20 + static_cast<std::size_t>(h.n);
        // Stopping here makes the size check below catch both faults: bytes after the closing
        // record leave the position short of the end, and a record whose count runs past the end
        // leaves it beyond.
        if (h.key == "ENDFILE ") break;
    }
    EXPECT_EQ(at, b.size());
    return heads;
}

// ---- the message boxes and the file dialog

// The boxes shown, in order.
struct Shown {
    // Tells which of the two callbacks was used: true for a warning, false for a plain message.
    bool warning;
    std::string text;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& m) {
    return os << (m.warning ? "warning \"" : "message \"") << m.text << '"';
}

// A file dialog that answers from a script (a file, or nullopt for Cancel)
// and records the flags it was shown with.
struct Dialog {
    // Answers are used up from the front, one for each dialog opened, so a test queues them in the
    // order in which it expects the dialogs.
    std::vector<std::optional<std::string>> answers;
    std::vector<int> asked;
    tv::FileChooser chooser() {
        // The function returned refers to this object, so the Dialog has to outlive it and stay
        // where it is.
        return [this](int flags, std::string& path) {
            asked.push_back(flags);
            EXPECT_FALSE(answers.empty()) << "file dialog not expected";
            // Without a queued answer the dialog acts as cancelled. The failure is already
            // recorded above, and calling front() on an empty vector would be undefined.
            if (answers.empty()) return false;
            // Copied, not referenced, because erasing the first element would leave a reference to
            // it pointing at something else.
            const std::optional<std::string> a = answers.front();
            answers.erase(answers.begin());
            // On Cancel the path stays as it came in, which lets the tests check that the caller's
            // file name survives.
            if (a) path = *a;
            return a.has_value();
        };
    }
};

// One run of the routine with its boxes and dialog recorded.
struct Runner {
    // Boxes pile up over the calls made with one Runner and are not cleared between them. A test
    // that checks the exact list uses a new Runner for each case or expects the earlier runs to
    // show nothing.
    std::vector<Shown> shown;
    Dialog dialog;
    int operator()(SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
                   std::string& name) {
        // The order is fixed by MessageBoxes: the plain message first, the warning second. Both
        // store a copy of the text because the view passed in need not outlive the call.
        const tv::MessageBoxes boxes{[this](std::string_view t) {
                                              shown.push_back({false, std::string(t)});
                                          },
                                          [this](std::string_view t) {
                                              shown.push_back({true, std::string(t)});
                                          }};
        // The result is 0 for success, -1 for a refusal or failure and 1 for a cancelled dialog.
        // The routine may also change name, to the path chosen in the dialog.
        return tv::run_trace_file(sr, axes, tp, mode, name, boxes, dialog.chooser());
    }
    // The texts of the boxes shown.
    std::vector<std::string> messages() const {
        // Drops the kind of box; tests to which the kind matters compare shown itself.
        std::vector<std::string> texts;
        for (const Shown& m : shown) texts.push_back(m.text);
        return texts;
    }
};

class TraceFile : public ::testing::Test {
  protected:
    void SetUp() override { dir = tv::test::temp_dir(); }
    // The write budget is state outside the fixture. Lifting it here keeps a test that ends early
    // on a failed ASSERT from making the writes of the tests after it fail.
    void TearDown() override { tv::fail_writes_after(-1); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Serves tests with a single sequence of runs. Several tests declare a local Runner of the
    // same name, which hides this one, to start with no recorded boxes or answers.
    Runner run;

    // Saves the sample record (ns x ntr) under `name`; the saved record.
    SHOTREC save_sample(const std::string& name, int ns = 6, int ntr = 4) {
        SHOTREC sr = sample_record(ns, ntr);
        AXISREC axes = sample_axes();
        TRPARMS tp = sample_params();
        std::string file = path(name);
        // A Runner of its own keeps this save out of the fixture's record, so a test can
        // afterwards compare run.messages() with just what its own calls showed.
        Runner run;
        EXPECT_EQ(run(sr, axes, tp, "SAVE", file), 0);
        EXPECT_TRUE(run.shown.empty());
        return sr;
    }

    std::string dir;
};

// ---------------------------------------------------------------- round trip

TEST_F(TraceFile, WrittenAndReadBackFieldForField) {
    SHOTREC sr = sample_record(6, 4);
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    std::string file = path("line 4.SDV");
    ASSERT_EQ(run(sr, axes, tp, "SAVE", file), 0);
    // With a file name given and a record name without an asterisk, SAVE opens no dialog and
    // changes neither name.
    EXPECT_EQ(file, path("line 4.SDV"));
    EXPECT_EQ(sr.SRNAME, "LINE 4 SHOT 12");

    // Read back over a record, axes and parameters holding other values.
    SHOTREC back = sample_record(3, 9);
    // The target starts with another shape (3 x 9 against 6 x 4) and opposite flags, so a field
    // the read missed keeps a value that the checks below can tell apart.
    back.SRNAME = "OTHER";
    back.NAUX = 7;
    back.LPICKS = false;
    back.SHOTY = -1.0f;
    back.LSEGYHDR = true;
    back.LPICKSAVED = false;
    back.FSNOTE = "note of the record read into";
    back.SEGYBIN.fill(0x5A);
    AXISREC back_axes;
    // The saved axes have LTOP true; false here shows later whether the read left the field alone
    // or set it.
    back_axes.LTOP = false;
    TRPARMS back_tp;
    back_tp.ILASTTR = 17;
    back_tp.FIXMAX = 2.0f;
    std::string name = file;
    ASSERT_EQ(run(back, back_axes, back_tp, "RELOAD", name), 0);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_EQ(name, file);

    // The header's leading block (reserved words, name, NAUX, LPICKS and SHOTY
    // included), the stored arrays and the samples, bit for bit.
    EXPECT_TRUE(stored_image(back) == stored_image(sr));
    // These fields are covered by the image above too. They are checked by name because ALLOCSR
    // resets them, so a read that unpacked the header before allocating would lose them.
    EXPECT_EQ(back.SRNAME, "LINE 4 SHOT 12");
    EXPECT_EQ(back.NAUX, 2);
    EXPECT_TRUE(back.LPICKS);
    EXPECT_EQ(back.SHOTY, 3.75f);
    // Compared by its bits, because a NaN is unequal to itself as a float and its payload would go
    // unchecked.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.TRACES(1, 1)), 0x7FC12345u);
    EXPECT_EQ(back.TRACES.rows(), 6);
    EXPECT_EQ(back.TRACES.cols(), 4);
    EXPECT_FALSE(back.LSEGYHDR);
    EXPECT_TRUE(back.LPICKSAVED);
    // Arrays the file does not hold start afresh; header fields outside the
    // leading block stay.
    EXPECT_EQ(back.TRCOMMENT, std::vector<std::string>(4, std::string(60, '\0')));
    // These are the initial values ALLOCSR gives: 60 null characters for a comment, 30 blanks for
    // a source text, zero for a channel.
    EXPECT_EQ(back.SOURCETEXT, std::vector<std::string>(4, std::string(30, ' ')));
    EXPECT_EQ(back.ICHANNEL, std::vector<int>(4, 0));
    EXPECT_FALSE(back.LDEADTR[0]);
    EXPECT_EQ(back.FSNOTE, "note of the record read into");
    EXPECT_EQ(back.SEGYBIN[0], 0x5A);

    EXPECT_EQ(tv::pack_axisrec(back_axes), tv::pack_axisrec(axes));
    EXPECT_FALSE(back_axes.LTOP);  // not stored: kept
    EXPECT_EQ(tv::pack_trparms(back_tp), tv::pack_trparms(tp));
    EXPECT_EQ(back_tp.ILASTTR, 17);  // memory-only fields kept
    EXPECT_EQ(back_tp.FIXMAX, 2.0f);
}

// The records in their order, each with its version, item and byte count;
// only the first NTRACE elements of each array are written.
TEST_F(TraceFile, LayoutRecordByRecord) {
    struct Case {
        int ns, ntr, ntrace;
    };
    // The second case has arrays for 4 traces of which 2 count; the third has 7 samples but no
    // trace, so the array records are present with 0 bytes and there is no TRACES record.
    for (const Case c : {Case{5, 3, 3}, Case{5, 4, 2}, Case{7, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ns << " x " << c.ntr << ", NTRACE " << c.ntrace);
        SHOTREC sr = sample_record(c.ns, c.ntr);
        // Lowered after the allocation, so the arrays keep their ntr elements while the file must
        // follow the count.
        sr.NTRACE = c.ntrace;
        AXISREC axes = sample_axes();
        TRPARMS tp = sample_params();
        std::string file = path("layout.SDV");
        ASSERT_EQ(run(sr, axes, tp, "SAVE", file), 0);

        const int m = c.ntrace;
        std::vector<Head> expected = {{"MAINHEAD", 1, 0, 136}};
        for (const char* key : {"GEOLOC  ", "GEOLOCY ", "SHOTLOCX", "SHOTLOCY", "GEOELE  ",
                                "GOFF    ", "TRACEMAX", "IBPICK  "})
            expected.push_back({key, 1, 0, 4 * m});
        // These nine arrays hold 16-bit elements, hence 2 bytes a trace against 4 for the eight
        // before them.
        for (const char* key : {"IHICUT  ", "ILOCUT  ", "INOTCH  ", "IYEAR   ", "IDAY    ",
                                "IHOUR   ", "IMINUTE ", "ISECOND ", "ITBASE  "})
            expected.push_back({key, 1, 0, 2 * m});
        // The item is the trace number, counted from 1, and the byte count covers one trace: 5
        // samples give 20 bytes. The number of these records follows NTRACE, not the extent.
        for (int j = 1; j <= m; ++j) expected.push_back({"TRACES  ", 1, j, 4 * c.ns});
        expected.push_back({"TRPARMS ", 1, 0, 40});
        expected.push_back({"TRAXES  ", 1, 0, 144});
        expected.push_back({"IVSTACK ", 1, 0, 4 * m});
        expected.push_back({"IFXGAIN ", 1, 0, 4 * m});
        expected.push_back({"ENDFILE ", 1, 0, 0});

        const Bytes b = read_bytes(file);
        EXPECT_EQ(heads_of(b), expected);
        // The leading block right after its header; trace 1's samples after
        // the sixteen arrays before them.
        const tv::SrHeadImage head = tv::pack_srhead(sr);
        // 28 is the 8-byte signature plus the 20-byte header of MAINHEAD.
        EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin() + 28));
        if (m > 0) {
            // For three traces: 28 + 136 + 8 x 32 + 9 x 26 + 20 = 674. The last 20 skip the header
            // of the first TRACES record, so the offset points at its samples.
            const std::size_t first_trace = 28 + 136 + 8 * (20 + 4 * m) + 9 * (20 + 2 * m) + 20;
            EXPECT_EQ(std::memcmp(b.data() + first_trace, sr.TRACES.column(1), 4 * c.ns), 0);
        }

        // Read back: extents equal the counts, present even when empty.
        SHOTREC back;
        AXISREC back_axes;
        TRPARMS back_tp;
        ASSERT_EQ(run(back, back_axes, back_tp, "RELOAD", file), 0);
        EXPECT_TRUE(back.LARRAYS);
        EXPECT_EQ(back.TRACES.cols(), m);
        EXPECT_EQ(back.GEOLOC.size(), static_cast<std::size_t>(m));
        // Runs over the elements read back, so the traces of the source beyond NTRACE are left out
        // of the comparison.
        EXPECT_TRUE(std::equal(back.IBPICK.begin(), back.IBPICK.end(), sr.IBPICK.begin()));
    }
}

// ---------------------------------------------------------------- hand-made files

// An old header of 124 bytes, an array record before the header, an unknown
// record, a newer version of a known one, records out of order and per-trace
// arrays longer or shorter than their targets.
TEST_F(TraceFile, HandMadeOldFile) {
    // Supplies NSAMP = 2, NTRACE = 2 and REFVEL = 2500; all three lie within the first 124 bytes,
    // so the cut below does not touch them.
    SHOTREC header_source = sample_record(2, 2);
    header_source.SRNAME = "OLD";
    const tv::SrHeadImage image = tv::pack_srhead(header_source);

    Sdv f;
    f.array("GEOLOC  ", std::vector<float>{9.0f, 9.0f});  // before the header: lost
    f.record("MAINHEAD", 1, 0, Bytes(image.begin(), image.begin() + 124));
    // The key has a control character as its fifth byte; the warning expected below shows a blank
    // in its place, while the file itself holds the byte 1.
    f.record("XTRA\x01REC", 1, 0, Bytes(12, 0xEE));
    f.array("GEOLOC  ", std::vector<float>{5.0f, 6.0f}, 2);              // new version: skipped
    f.array("GOFF    ", std::vector<float>{1.0f, 2.0f, 3.0f});           // one too many: cut
    f.array("IHICUT  ", std::vector<std::int16_t>{77});                  // one too few
    // A trace goes to the column its item names, not to the next free one, so the order in the
    // file does not matter.
    f.array("TRACES  ", std::vector<float>{21.0f, 22.0f}, 1, 2);         // trace 2 first
    f.array("TRACES  ", std::vector<float>{11.0f, 12.0f}, 1, 1);
    // Zeros everywhere except at offsets 0 and 12. The third word and the others left at zero are
    // still stored values, which is why ITIMELINES ends as 0 and not as the 1 it had before.
    Bytes parms(20, 0);
    put_word(parms, 0, std::bit_cast<std::uint32_t>(7.5f));  // trace clip
    put_word(parms, 12, 1);                                  // gain method
    f.record("TRPARMS ", 1, 0, parms);                       // the first five words only
    f.end();
    const std::string file = path("old.SDV");
    write_bytes(file, f.bytes);

    SHOTREC sr;
    sr.IRESERVED2 = 41;  // bytes 124 to 135 are not in the file
    sr.HYPX0 = 42.0f;
    sr.IRESERVED3 = 43;
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    const tv::AxisImage axes_before = tv::pack_axisrec(axes);
    Runner run;
    std::string name = file;
    ASSERT_EQ(run(sr, axes, tp, "RELOAD", name), 0);
    // The boxes come in the order of the records, one for the unknown key and one for the version.
    // Neither stops the read, which returns 0. The GEOLOC record ahead of the header raises no
    // box.
    EXPECT_EQ(run.shown,
              (std::vector<Shown>{
                  {true, "DON'T KNOW HOW TO READ XTRA REC. LAST SUCCESSFUL READ WAS MAINHEAD"},
                  {false, "SKIPPING NEW VERSION: GEOLOC  "}}));

    EXPECT_EQ(sr.SRNAME, "OLD");
    EXPECT_EQ(sr.NSAMP, 2);
    EXPECT_EQ(sr.NTRACE, 2);
    EXPECT_EQ(sr.REFVEL, 2500.0f);
    EXPECT_EQ(sr.IRESERVED2, 41);
    EXPECT_EQ(sr.HYPX0, 42.0f);
    EXPECT_EQ(sr.IRESERVED3, 43);
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{0.0f, 0.0f}));
    // Three values came for two traces and the third is dropped. In the array below one value
    // came, and the second trace keeps the initial 0.
    EXPECT_EQ(sr.GOFF, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(sr.IHICUT, (std::vector<std::int16_t>{77, 0}));
    // The storage runs trace by trace, so the two samples of trace 1 come first although trace 2
    // was read first.
    EXPECT_EQ(sr.TRACES.storage(), (decltype(sr.TRACES)::Storage{11.0f, 12.0f, 21.0f, 22.0f}));
    EXPECT_EQ(sr.IVSTACK, (std::vector<int>{1, 1}));  // not in the file: initial values
    EXPECT_TRUE(sr.LPICKSAVED);
    EXPECT_EQ(tp.TRCLIP, 7.5f);
    EXPECT_EQ(tp.IGAIN, 1);
    EXPECT_EQ(tp.ITIMELINES, 0);
    EXPECT_FALSE(tp.LVERTICAL);  // word 6 onwards kept
    EXPECT_TRUE(tp.LGEOPOS);
    EXPECT_EQ(tp.PIXSCALE, 0.5f);
    EXPECT_EQ(tv::pack_axisrec(axes), axes_before);  // no axis record in the file
}

// ---------------------------------------------------------------- refused files

// A file written by the routine, to cut and spoil.
struct GoodFile {
    Bytes bytes;
    int ns, ntr;
    // Offsets of the first TRACES header and of the TRPARMS header.
    std::size_t first_trace, trparms;
};

GoodFile good_file(const std::string& dir) {
    SHOTREC sr = sample_record(5, 3);
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    std::string file = dir + "/good.SDV";
    Runner run;
    EXPECT_EQ(run(sr, axes, tp, "SAVE", file), 0);
    // 28 + 136 + 8 x 32 + 9 x 26 = 654 is where the header of the first TRACES record starts.
    // Three traces of 20 + 20 bytes then put the TRPARMS header at 774. Both numbers hold for 5
    // samples and 3 traces alone.
    const std::size_t first = 28 + 136 + 8 * (20 + 12) + 9 * (20 + 6);
    return {read_bytes(file), 5, 3, first, first + 3 * (20 + 20)};
}

TEST_F(TraceFile, RefusedFilesLeaveTheRecordAsItWas) {
    const GoodFile good = good_file(dir);
    const std::size_t end = good.bytes.size();

    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    std::vector<Case> cases;
    // Applies a change to a copy, so a case starts from the good file and not from the damage of
    // the one before.
    auto spoiled = [&](auto change) {
        Bytes b = good.bytes;
        change(b);
        return b;
    };
    cases.push_back(
        {"foreign file", spoiled([](Bytes& b) { b[0] = 'X'; }), "File is not Kestrane Trace file"});
    // The position is right-aligned in 8 columns and the key takes 8 characters, so before a
    // record is read the text ends in blanks. The spaces are part of the expected message.
    cases.push_back({"empty file", Bytes{},
                     "READ ERROR OR END OF FILE AT BYTE        0 WHILE READING         "});
    // The cut falls between two records: the position is 774, where the next header should start,
    // and the key is that of the last record read.
    cases.push_back({"cut after the last trace",
                     Bytes(good.bytes.begin(), good.bytes.begin() + good.trparms),
                     "READ ERROR OR END OF FILE AT BYTE " + tv::position_text(good.trparms) +
                         " WHILE READING TRACES  "});
    // The header is whole but just 10 of the 20 sample bytes are there. The position reported is
    // the start of the data, 654 + 20, not the place where the bytes run out.
    cases.push_back({"cut inside a trace",
                     Bytes(good.bytes.begin(), good.bytes.begin() + good.first_trace + 30),
                     "READ ERROR OR END OF FILE AT BYTE " +
                         tv::position_text(good.first_trace + 20) + " WHILE READING TRACES  "});
    cases.push_back({"cut before ENDFILE", Bytes(good.bytes.begin(), good.bytes.end() - 20),
                     "READ ERROR OR END OF FILE AT BYTE " + tv::position_text(end - 20) +
                         " WHILE READING IFXGAIN "});
    // The counts lie at 72 and 76 in the leading block, which starts at byte 28. The refusal is
    // reported at 164, right after the block, before a further record is read.
    cases.push_back({"huge counts", spoiled([](Bytes& b) {
                         put_word(b, 28 + 72, 100000);  // NSAMP
                         put_word(b, 28 + 76, 100000);  // NTRACE
                     }),
                     "READ ERROR OR END OF FILE AT BYTE      164 WHILE READING MAINHEAD"});
    // With 0 samples the traces themselves would need no sample bytes, so this case shows that the
    // trace count is checked on its own account.
    cases.push_back({"trace count beyond the file", spoiled([](Bytes& b) {
                         put_word(b, 28 + 72, 0);
                         put_word(b, 28 + 76, 2000000);
                     }),
                     "READ ERROR OR END OF FILE AT BYTE      164 WHILE READING MAINHEAD"});
    // The GEOLOC header starts at 164 and its byte count is 16 bytes into it. The position
    // reported, 184, is where its data begins.
    cases.push_back({"byte count beyond the file",
                     spoiled([](Bytes& b) { put_word(b, 164 + 16, 0x7FFFFFFF); }),
                     "READ ERROR OR END OF FILE AT BYTE      184 WHILE READING GEOLOC  "});
    // Read as a signed word this is -16. It must be refused as a count and not turned into a huge
    // unsigned size.
    cases.push_back({"negative byte count",
                     spoiled([](Bytes& b) { put_word(b, 164 + 16, 0xFFFFFFF0u); }),
                     "READ ERROR OR END OF FILE AT BYTE      184 WHILE READING GEOLOC  "});
    // Traces that disagree with the header's counts: the samples a trace
    // holds, and the traces there are.
    const std::size_t trace_bytes = 20 + 4 * static_cast<std::size_t>(good.ns);
    // Four and then six samples where the header says five. Unlike a per-trace array, which is cut
    // or left partly at its initial values when its length differs, a trace of the wrong length
    // refuses the file.
    for (int samples : {good.ns - 1, good.ns + 1}) {
        Sdv f;
        // Replaces the signature the constructor wrote, since the copied start of the file already
        // contains one.
        f.bytes.assign(good.bytes.begin(), good.bytes.begin() + good.first_trace);
        f.array("TRACES  ", std::vector<float>(static_cast<std::size_t>(samples), 1.0f), 1, 1);
        f.bytes.insert(f.bytes.end(), good.bytes.begin() + good.first_trace + trace_bytes, good.bytes.end());
        cases.push_back({"a trace of another length than the header's samples", f.bytes,
                         "READ ERROR OR END OF FILE AT BYTE " +
                             tv::position_text(good.first_trace + 20) + " WHILE READING TRACES  "});
    }
    // The item is 12 bytes into a record header, after the key and the version. The number of
    // TRACES records is still right, so counting them is not enough: the refusal comes at the
    // second one, at 654 + 40 + 20 = 714.
    cases.push_back({"every trace numbered 1", spoiled([&](Bytes& b) {
                         for (int j = 2; j <= good.ntr; ++j)
                             put_word(b, good.first_trace + (j - 1) * trace_bytes + 12, 1);
                     }),
                     "READ ERROR OR END OF FILE AT BYTE " +
                         tv::position_text(good.first_trace + trace_bytes + 20) + " WHILE READING TRACES  "});
    {
        // Keeps trace 1 and drops traces 2 and 3, then goes on with TRPARMS. The gap shows when
        // the file has been read to its end, so the position is the file's size, yet the message
        // names TRACES.
        Bytes b(good.bytes.begin(), good.bytes.begin() + good.first_trace + trace_bytes);
        b.insert(b.end(), good.bytes.begin() + good.first_trace + good.ntr * trace_bytes, good.bytes.end());
        cases.push_back({"traces missing", b,
                         "READ ERROR OR END OF FILE AT BYTE " + tv::position_text(b.size()) +
                             " WHILE READING TRACES  "});
    }
    // Valid numbers are 1 to 3 here: zero and four are the nearest outside, and 0x80000000 is
    // negative as a signed word.
    for (std::uint32_t item : {0u, 4u, 0x80000000u})
        cases.push_back({"trace number out of range",
                         spoiled([&](Bytes& b) { put_word(b, good.first_trace + 12, item); }),
                         "READ ERROR OR END OF FILE AT BYTE " +
                             tv::position_text(good.first_trace + 20) + " WHILE READING TRACES  "});
    // The version is 8 bytes into the header that starts at byte 8. An unknown version elsewhere
    // is skipped and the read goes on; for MAINHEAD it ends in a refusal, with the notice as the
    // sole message.
    cases.push_back({"header of a newer version", spoiled([](Bytes& b) { put_word(b, 8 + 8, 2); }),
                     "SKIPPING NEW VERSION: MAINHEAD"});
    // 8 bytes of signature, 20 + 4 for GEOLOC and 20 for the closing record make the 52 in the
    // message: the lack of a header is found at the end.
    Sdv headless;
    headless.array("GEOLOC  ", std::vector<float>{1.0f});
    headless.end();
    cases.push_back({"no header", headless.bytes,
                     "READ ERROR OR END OF FILE AT BYTE       52 WHILE READING ENDFILE "});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runner run;
        const std::string file = path("spoiled.SDV");
        write_bytes(file, c.bytes);
        SHOTREC sr = sample_record(4, 2);
        // The opposite of what a successful read leaves behind, so a flag set before the file was
        // accepted would show in the snapshot.
        sr.LPICKSAVED = false;
        sr.LSEGYHDR = true;
        AXISREC axes = sample_axes();
        TRPARMS tp = sample_params();
        const Snapshot before = snapshot(sr, axes, tp);
        std::string name = file;
        EXPECT_EQ(run(sr, axes, tp, "RELOAD", name), -1);
        // Compared as a whole list: a refusal shows exactly one box, not a second one on the way
        // out.
        EXPECT_EQ(run.messages(), std::vector<std::string>{c.message});
        expect_unchanged(before, sr, axes, tp);
    }

    // A missing file, and a blank name.
    for (const std::string& missing : {path("none.SDV"), std::string()}) {
        // RELOAD does not fall back to the file dialog for a blank name. No answer is queued, so
        // opening one would fail the test.
        Runner run;
        SHOTREC sr = sample_record(4, 2);
        AXISREC axes;
        TRPARMS tp;
        const Snapshot before = snapshot(sr, axes, tp);
        std::string name = missing;
        EXPECT_EQ(run(sr, axes, tp, "RELOAD", name), -1);
        EXPECT_EQ(run.messages(), std::vector<std::string>{"CANNOT FIND FILE: " + missing});
        expect_unchanged(before, sr, axes, tp);
    }
}

// A damaged header whose counts still fit the samples in the file but make
// a record of per-trace arrays out of all proportion to it: refused as the
// counts a file cannot hold, before any large allocation is tried.
TEST_F(TraceFile, CountsOutOfProportionToTheFileAreRefusedBeforeTheyAreAllocated) {
    // One trace of 250,000 samples: a file of 1 MB.
    save_sample("long.SDV", 250000, 1);
    Bytes bytes = read_bytes(path("long.SDV"));
    struct Case {
        const char* what;
        std::uint32_t ns, ntr;
    };
    // Both cases keep the product at 250,000 samples, or 1,000,000 bytes, which the file does
    // hold. The per-trace arrays are what grows: the 240-byte SEG-Y headers alone would take
    // 60,000,000 and 30,000,000 bytes, both above the 16 MB watched for below.
    const Case cases[] = {
        {"250,000 traces of one sample", 1, 250000},
        {"125,000 traces of two samples", 2, 125000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both words are overwritten in each pass, so the shared buffer carries nothing over from
        // the case before.
        put_word(bytes, 28 + 72, c.ns);   // NSAMP
        put_word(bytes, 28 + 76, c.ntr);  // NTRACE
        const std::string file = path("spoiled.SDV");
        write_bytes(file, bytes);
        Runner run;
        SHOTREC sr = sample_record(4, 2);
        AXISREC axes = sample_axes();
        TRPARMS tp = sample_params();
        const Snapshot before = snapshot(sr, axes, tp);
        std::string name = file;
        int status = 0;
        bool tried = false;
        {
            // Used as a probe: it would fail the first allocation of 16 MB or more, and fired()
            // then tells that one was asked for. The record, the snapshot and the file are made
            // before it so that their allocations do not count.
            tv::test::FailAllocation big(1, std::size_t{16} << 20);
            status = run(sr, axes, tp, "RELOAD", name);
            tried = big.fired();
        }
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(tried) << "an allocation of 16 MB or more was asked for";
        EXPECT_EQ(run.messages(), std::vector<std::string>{
                                      "READ ERROR OR END OF FILE AT BYTE      164 WHILE READING MAINHEAD"});
        expect_unchanged(before, sr, axes, tp);
    }
}

TEST_F(TraceFile, AllocationFailureAfterTheHeader) {
    SHOTREC big = sample_record(2000, 12);
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    std::string file = path("big.SDV");
    ASSERT_EQ(run(big, axes, tp, "SAVE", file), 0);

    SHOTREC sr = sample_record(4, 2);
    // Small and of another shape than the file, so an assignment made before the allocation
    // succeeded would be visible.
    const Snapshot before = snapshot(sr, axes, tp);
    int status = 0;
    bool fired = false;
    {
        // The samples, 2000 x 12 x 4 bytes, are the only allocation that large.
        tv::test::FailAllocation fail(1, 2000 * 12 * 4);
        status = run(sr, axes, tp, "RELOAD", file);
        fired = fail.fired();
    }
    // Checked so that the test cannot pass for another reason: without a failed allocation the
    // status and message below would prove nothing about memory.
    EXPECT_TRUE(fired);
    EXPECT_EQ(status, -1);
    // The wording separates lack of memory from a damaged file, although both are reported at byte
    // 164, after the header.
    EXPECT_EQ(run.messages(),
              std::vector<std::string>{
                  "UNABLE TO ALLOCATE ARRAYS AT BYTE      164 WHILE READING MAINHEAD"});
    expect_unchanged(before, sr, axes, tp);
}

// ---------------------------------------------------------------- file permissions

TEST_F(TraceFile, ReadOnlyFileIsReadAndNotReplaced) {
    const SHOTREC saved = save_sample("locked.SDV");
    const std::string file = path("locked.SDV");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const Bytes on_disk = read_bytes(file);

    SHOTREC sr;
    AXISREC axes;
    TRPARMS tp;
    std::string name = file;
    ASSERT_EQ(run(sr, axes, tp, "RELOAD", name), 0);
    EXPECT_TRUE(stored_image(sr) == stored_image(saved));

    // Writing over it is refused before anything is written.
    sr.SRNAME = "LOCKED";
    // The new name makes the record differ from the one on disk, so an overwrite would show in the
    // comparison of bytes. On POSIX, replacing a file by a rename depends on the folder's
    // permissions, so the file's mode would not by itself prevent that.
    EXPECT_EQ(run(sr, axes, tp, "SAVE", name), -1);
    EXPECT_EQ(run.messages(), std::vector<std::string>{"CANNOT OPEN FILE: " + file +
                                                       " Be sure existing file is not read-only"});
    EXPECT_EQ(read_bytes(file), on_disk);
}

TEST_F(TraceFile, FailedWriteLeavesTheOldFile) {
    save_sample("kept.SDV");
    const std::string file = path("kept.SDV");
    const Bytes on_disk = read_bytes(file);

    struct Case {
        std::int64_t budget;
        std::string message;
    };
    // After the signature and the first header, the header's 136 bytes fail;
    // later, a trace's samples.
    for (const Case& c : {Case{100, "WRITE ERROR AT BYTE       28: 137"},
                          Case{1000, "WRITE ERROR AT BYTE      "}}) {
        SCOPED_TRACE(c.budget);
        Runner run;
        SHOTREC sr = sample_record(20, 3);
        sr.SRNAME = "NEWER";
        AXISREC axes;
        TRPARMS tp;
        // Set directly before the save and lifted directly after it, so that the limit affects no
        // other write of the test.
        tv::fail_writes_after(c.budget);
        std::string name = file;
        EXPECT_EQ(run(sr, axes, tp, "SAVE", name), -1);
        tv::fail_writes_after(-1);
        const std::vector<std::string> shown = run.messages();
        ASSERT_EQ(shown.size(), 1u);
        // A search backwards from position 0 can match at the start alone, so this tests for a
        // prefix. In the second case the six blanks leave at most three digits of the 8-column
        // position, which places the failure below byte 1000.
        EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
        EXPECT_TRUE(shown[0].ends_with(" Be sure existing file is not read-only")) << shown[0];
        EXPECT_EQ(read_bytes(file), on_disk);
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
}

// ---------------------------------------------------------------- modes and the file dialog

TEST_F(TraceFile, ModesAndTheSaveDialog) {
    const std::string other = tv::test::temp_dir();
    struct Case {
        const char* mode;
        const char* record_name;
        const char* given;  // the file-name argument, "" blank
        bool dialog;
    };
    // The first three cases save without a dialog, trailing blanks and the single letter S
    // included. The others open the save dialog: for an unnamed record, a blank file name, SAVEAS
    // in either spelling, and also for LOAD and the lower-case save, which here write a file too.
    for (const Case c :
         {Case{"SAVE", "LINE1", "given.SDV", false},
          Case{"Save      ", "LINE1", "given.SDV", false}, Case{"S", "LINE1", "given.SDV", false},
          Case{"SAVE", "NewRecord*", "given.SDV", true}, Case{"SAVE", "LINE1", "", true},
          Case{"SAVEAS", "LINE1", "given.SDV", true}, Case{"SaveAs", "LINE1", "given.SDV", true},
          Case{"LOAD", "LINE1", "given.SDV", true}, Case{"save", "LINE1", "given.SDV", true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.mode << " " << c.record_name << " '" << c.given << "'");
        Runner run;
        // Both places are cleared in each pass, so the existence checks below speak of this save
        // and not of an earlier one.
        fs::remove_all(other);
        fs::create_directories(other);
        fs::remove(path("given.SDV"));
        SHOTREC sr = sample_record(3, 2);
        sr.SRNAME = c.record_name;
        AXISREC axes;
        TRPARMS tp;
        // Two points in the name settle which one ends the record's name: the first gives "A", the
        // last would give "A.B".
        const std::string chosen = other + "/A.B.SDV";
        // Queued just where a dialog is expected; in the other cases an unexpected one fails the
        // test through the empty list.
        if (c.dialog) run.dialog.answers.push_back(chosen);
        std::string name = *c.given ? path(c.given) : std::string();
        const std::string passed = name;
        ASSERT_EQ(run(sr, axes, tp, c.mode, name), 0);
        EXPECT_TRUE(run.shown.empty());
        if (c.dialog) {
            EXPECT_EQ(run.dialog.asked, std::vector<int>{tv::kTraceFileSaveFlags});
            EXPECT_TRUE(fs::exists(chosen));
            EXPECT_FALSE(fs::exists(path("given.SDV")));
            EXPECT_EQ(name, chosen);    // the full path of the choice
            EXPECT_EQ(sr.SRNAME, "A");  // its name up to the first point
        } else {
            EXPECT_TRUE(run.dialog.asked.empty());
            EXPECT_TRUE(fs::exists(passed));
            EXPECT_FALSE(fs::exists(chosen));
            EXPECT_EQ(name, passed);
            EXPECT_EQ(sr.SRNAME, c.record_name);
        }
        // What was written holds the name the record now has.
        SHOTREC back;
        // A copy, since the routine takes the name by reference. RELOAD reads the file of that
        // name without asking, so no further answer is needed.
        std::string written = name;
        ASSERT_EQ(run(back, axes, tp, "RELOAD", written), 0);
        EXPECT_EQ(back.SRNAME, sr.SRNAME);
    }
}

TEST_F(TraceFile, OpenDialogReadsAFileInAnotherFolder) {
    const std::string other = tv::test::temp_dir();
    SHOTREC saved = sample_record(5, 2);
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    std::string target = other + "/LINE1.SDV";
    ASSERT_EQ(run(saved, axes, tp, "SAVE", target), 0);

    SHOTREC sr;
    AXISREC read_axes;
    TRPARMS read_tp;
    run.dialog.answers.push_back(target);
    // Open asks in spite of the name given and replaces it with the path chosen.
    std::string name = "ignored.SDV";
    ASSERT_EQ(run(sr, read_axes, read_tp, "Open", name), 0);
    EXPECT_EQ(run.dialog.asked, std::vector<int>{tv::kTraceFileOpenFlags});
    EXPECT_EQ(name, target);
    EXPECT_TRUE(stored_image(sr) == stored_image(saved));
    EXPECT_EQ(sr.SRNAME, "LINE 4 SHOT 12");  // the name stored in the file
    EXPECT_EQ(tv::pack_axisrec(read_axes), tv::pack_axisrec(axes));
}

TEST_F(TraceFile, CancelledDialogChangesNothing) {
    struct Case {
        const char* mode;
        int flags;
    };
    for (const Case c :
         {Case{"Open", tv::kTraceFileOpenFlags}, Case{"SaveAs", tv::kTraceFileSaveFlags}}) {
        const char* mode = c.mode;
        SCOPED_TRACE(mode);
        Runner run;
        SHOTREC sr = sample_record(3, 2);
        AXISREC axes = sample_axes();
        TRPARMS tp = sample_params();
        const Snapshot before = snapshot(sr, axes, tp);
        // An empty optional stands for Cancel.
        run.dialog.answers.push_back(std::nullopt);
        std::string name = path("kept name.SDV");
        // Cancel gives 1, apart from the -1 of a failure, and shows no message box, so a caller
        // can pass over it silently.
        EXPECT_EQ(run(sr, axes, tp, mode, name), 1);
        EXPECT_EQ(run.dialog.asked, std::vector<int>{c.flags});
        EXPECT_EQ(name, path("kept name.SDV"));
        EXPECT_TRUE(run.shown.empty());
        expect_unchanged(before, sr, axes, tp);
        EXPECT_EQ(sr.SRNAME, "LINE 4 SHOT 12");
        // The folder starts out empty, so a count of zero shows that neither the target nor a
        // temporary file was created.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
    }
}

}  // namespace

// ---------------------------------------------------------------- the program's boxes and dialog

namespace {

// BIOSNDRV through the kit's harness: the dialog's choice of a file in
// another folder is written and read by its full path, a Cancel gives 1, and
// the messages come in the library's boxes.
TEST_F(TraceFile, ProgramDialogAndMessageBoxes) {
    tv::testing::start();
    const std::string other = tv::test::temp_dir();
    const std::string chosen = other + "/LINE2.V1.SDV";
    SHOTREC sr = sample_record(4, 3);
    // The asterisk marks the record as unnamed, so SAVE opens the dialog although the mode is not
    // SaveAs.
    sr.SRNAME = "NewRecord*";
    AXISREC axes = sample_axes();
    TRPARMS tp = sample_params();
    // A value the routine does not return in these tests, so a call that left the status unset
    // would be noticed.
    int status = 99;

    // The answer has to be queued before the call, because BIOSNDRV opens the dialog and returns
    // when it is done.
    tv::testing::answer_file(chosen);
    std::string name;
    BIOSNDRV(sr, axes, tp, "SAVE", name, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(sr.SRNAME, "LINE2");
    EXPECT_TRUE(fs::exists(chosen));

    SHOTREC back;
    tv::testing::answer_file(chosen);
    std::string opened;
    BIOSNDRV(back, axes, tp, "Open", opened, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(opened, chosen);
    EXPECT_TRUE(stored_image(back) == stored_image(sr));

    tv::testing::answer_cancel();
    std::string kept = "kept";
    BIOSNDRV(back, axes, tp, "SaveAs", kept, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(kept, "kept");

    // A warning for an unknown record, a notice for a missing file.
    Sdv f;
    // An all-zero block means 0 samples and 0 traces, so the file is complete without array or
    // TRACES records, and the unknown record is the one thing to report.
    f.record("MAINHEAD", 1, 0, Bytes(tv::kSrHeadBytes, 0));
    f.record("EXTRA   ", 1, 0, Bytes(4, 0));
    f.end();
    std::string odd = path("odd.SDV");
    write_bytes(odd, f.bytes);
    tv::testing::answer_message_box(MB_RESULT_OK);
    BIOSNDRV(back, axes, tp, "RELOAD", odd, status);
    // The warning about the unknown record does not fail the read; the missing file below gives
    // -1.
    EXPECT_EQ(status, 0);
    std::string missing = path("missing.SDV");
    tv::testing::answer_message_box(MB_RESULT_OK);
    BIOSNDRV(back, axes, tp, "RELOAD", missing, status);
    EXPECT_EQ(status, -1);

    const auto& log = tv::testing::modal_log();
    // Three dialogs and two boxes in the order of the calls. The exact count also shows that the
    // successful reads and saves raised no box of their own, and the ASSERT protects the indexing
    // below.
    ASSERT_EQ(log.size(), 5u);
    const int flags[] = {tv::kTraceFileSaveFlags, tv::kTraceFileOpenFlags, tv::kTraceFileSaveFlags};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(log[k].kind, tv::testing::ModalRequest::Kind::SelectFile);
        EXPECT_EQ(log[k].flags, flags[k]);
        EXPECT_EQ(log[k].filter, "Sondravel Binary File|*.SDV|");
        EXPECT_EQ(log[k].title, "Sondravel Binary File");
        EXPECT_EQ(log[k].name, "");
    }
    EXPECT_EQ(log[3].kind, tv::testing::ModalRequest::Kind::MessageBox);
    // A warning is shown with the exclamation icon and a plain message with the information icon.
    EXPECT_EQ(log[3].icon, MB_ICON_EXCLAMATION);
    EXPECT_EQ(log[3].title, "Kestrane Library Message");
    EXPECT_EQ(log[3].text, "DON'T KNOW HOW TO READ EXTRA   . LAST SUCCESSFUL READ WAS MAINHEAD");
    EXPECT_EQ(log[4].icon, MB_ICON_INFORMATION);
    EXPECT_EQ(log[4].text, "CANNOT FIND FILE: " + missing);
}

}  // namespace
