// The SEG-Y layout: the EBCDIC conversion of the textual header, the
// byte-order maps of the binary and trace headers, the textual header the
// writer builds, and the dialogs the reader and writer ask.

#include <algorithm>
#include <utility>

#include "formats/segy.h"
#include "formats/segy_fields.h"
#include "formats/segy_internal.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/message_box.h"
#include "library/strings.h"

// Converts SEG-Y headers between their file form and the form the program works on, builds the
// textual header one card at a time, and routes the reader's and writer's questions. Cards are
// composed as plain ASCII from fixed texts, record values and binary header fields; turning them
// into EBCDIC is a separate step through ASC2ECD. The header swaps walk the fields by width, so
// bytes outside the mapped fields stay as they are. All dialog calls go through one shared set of
// callables, which starts with defaults and can be replaced member by member or reset.
SEGYSTARTBYTES SEGYNSBYTES;

namespace {

// ASCII code to EBCDIC code; every code not set stays the EBCDIC blank.
struct AsciiToEbcdic {
    std::uint8_t code[256] = {};
    constexpr AsciiToEbcdic() {
        // Filling the whole table first gives a blank to control codes, codes above 127 and
        // characters that no row names, such as &.
        for (auto& c : code) c = 0x40;
        // Needs characters that are consecutive in both codes: 'C' becomes 0xC1 + 2 = 0xC3.
        auto run = [this](char first, char last, int e) {
            for (int a = first; a <= last; ++a) code[a] = static_cast<std::uint8_t>(e + (a - first));
        };
        // EBCDIC letters stand in three separate blocks ('I' is 0xC9 but 'J' is 0xD1), so a single
        // run from A to Z would give wrong codes.
        run('A', 'I', 0xC1);
        run('J', 'R', 0xD1);
        run('S', 'Z', 0xE2);
        run('a', 'i', 0x81);
        run('j', 'r', 0x91);
        run('s', 'z', 0xA2);
        run('0', '9', 0xF0);
        // For characters consecutive in EBCDIC but scattered in ASCII: the position in the string
        // is added to the first code, so the order within each string matters.
        auto row = [this](std::string_view chars, int first) {
            for (std::size_t q = 0; q < chars.size(); ++q)
                code[static_cast<unsigned char>(chars[q])] = static_cast<std::uint8_t>(first + q);
        };
        // '[' gets 0x4A, '.' 0x4B and so on to '!' at 0x4F.
        row("[.<(+!", 0x4A);
        row("]$*);^", 0x5A);
        row("-/", 0x60);
        // The codes the reading conversion (ECD2ASC) maps back: a per cent
        // written as 0x6D would come back as an underscore.
        row("|,%_>?", 0x6A);
        row("'", 0x79);
        row(":#@", 0x7A);
        row("=\"", 0x7E);
        row("{", 0xC0);
        row("}", 0xD0);
        row("\\", 0xE0);
    }
};
constexpr AsciiToEbcdic kToEbcdic;

// Field widths of the trace header's byte-order map, from byte 1: a positive
// count of 32-bit words or a negative count of 16-bit words; 0 skips 2 bytes.
constexpr int kTraceHeaderMap[] = {7, -4, 8, -2, 4, -46, 5, -2, 1, -5, 1, -1, 1, -1, 0, 1};

// Walks h forward through the map, so each width also fixes where all later fields start; one
// wrong entry shifts everything after it. The buffer must be at least as long as the map covers.
void swap_fields(std::uint8_t* h, const int* map, std::size_t n) {
    for (std::size_t f = 0; f < n; ++f) {
        const int m = map[f];
        if (m > 0) {
            F4SWAP(h, m);
            h += 4 * m;
        } else if (m < 0) {
            I2SWAP(h, -m);
            h += 2 * -m;
        } else {
            h += 2;
        }
    }
}

// Places text at 1-based column col of an 80-character card.
void place(std::string& card, int col, std::string_view text) {
    for (std::size_t q = 0; q < text.size(); ++q) {
        const std::size_t at = static_cast<std::size_t>(col - 1) + q;
        if (at < card.size()) card[at] = text[q];
    }
}

// The view does not own its characters; the tables below point it at string literals, which live
// as long as the program.
struct Text {
    int col;
    std::string_view text;
};

// The fixed texts of the built cards (cards 5, 6, 23, 24, 39, 40 add their
// numbers and alternatives in segy_built_card).
constexpr Text kCard1[] = {{1, "C 1 CLIENT"}, {35, "COMPANY"}, {65, "CREW NO"}};
constexpr Text kCard2[] = {{1, "C 2 LINE"}};
constexpr Text kCard3[] = {{1, "C 3 REEL NO"}, {23, "DAY-START OF REEL"}, {45, "YEAR      OBSERVER"}};
constexpr Text kCard4[] = {{1, "C 4 INSTRUMENT:"}};
// The gaps between texts are room for numbers: the first text ends in column 22, and
// segy_built_card puts a 5-character count in 23-27, before the next text at 31.
constexpr Text kCard5[] = {{1, "C 5 DATA TRACES/RECORD"}, {31, "AUXILIARY TRACES/RECORD"},
                           {63, "CDP FOLD"}};
// Numbers go in columns 20-24, 43-47 and 74-78, so moving a text here means checking those columns
// too.
constexpr Text kCard6[] = {{1, "C 6 SAMPLE INTERVAL"}, {29, "SAMPLES/TRACE"}, {49, "BITS/IN"},
                           {62, "BYTES/SAMPLE"}};
constexpr Text kCard7[] = {{1, "C 7 RECORDING FORMAT"}, {29, "FORMAT THIS REEL"},
                           {53, "MEASUREMENT SYSTEM"}};
constexpr Text kCard8[] = {{1, "C 8 SAMPLE CODE: FLOATING PT"}, {34, "FIXED PT     FIXED PT-GAIN"},
                           {66, "CORRELATED"}};
constexpr Text kCard9[] = {{1, "C 9 GAIN TYPE: FIXED     BINARY"}, {38, "FLOATING POINT     OTHER"}};
constexpr Text kCard10[] = {{1, "C10 FILTERS: ALIAS     HZ  NOTCH"}, {38, "HZ  BAND     -     HZ"},
                            {61, "SLOPE    -    DB/OCT"}};
constexpr Text kCard11[] = {{1, "C11 SOURCE:"}};
constexpr Text kCard12[] = {{1, "C12      PATTERN [N] X,Y,Z:"}};
constexpr Text kCard13[] = {{1, "C13 SWEEP: SEE BINARY HEADER"}};
constexpr Text kCard15[] = {{1, "C15 SPREAD: OFFSET"}, {27, "MAX DISTANCE         GROUP INTERVAL"}};
constexpr Text kCard16[] = {{1, "C16 GEOPHONES:"}};
constexpr Text kCard17[] = {{1, "C17      PATTERN [N] X,Y,Z"}};
constexpr Text kCard18[] = {{1, "C18 TRACES SORTED BY: SEE BINARY HEADER"}};
constexpr Text kCard19[] = {{1, "C19 AMPLITUDE RECOVERY: SEE BINARY HEADER"}};
constexpr Text kCard20[] = {{1, "C20 MAP PROJECTION"}, {41, "ZONE ID"}, {55, "COORDINATE UNITS"}};
constexpr Text kCard21[] = {{1, "C21 SEGY JOBID"}};
constexpr std::string_view kCard23Fixed = "C23 SIERRA FILE REC LENGTH:";
constexpr std::string_view kBytes = "BYTES";
constexpr std::string_view kCard39Rev2 = "C39 SEG Y REV2.0";
constexpr int kNoteColumn = 5;
constexpr int kNoteChars = 64;

template <std::size_t N>
void place_all(std::string& card, const Text (&texts)[N]) {
    for (const Text& t : texts) place(card, t.col, t.text);
}

// "C14" .. "C38": the card number alone.
std::string numbered(int k) { return "C" + IFmtWriteI(k, 2); }

// Except for the question, the defaults return 0 without asking. They leave the caller's values as
// passed, save that a format below 2 forces big-endian output.
tv::SegyDialogs default_dialogs() {
    tv::SegyDialogs d;
    d.input_start_bytes = [](SEGYSTARTBYTES&) { return 0; };
    d.output_start_bytes = [](SEGYSTARTBYTES&) { return 0; };
    d.output_parameters = [](int& format, bool& big_endian, bool&) {
        if (format < 2) big_endian = true;
        return 0;
    };
    d.integer = [](std::string_view, int&) { return 0; };
    d.short_header = [](SHOTREC&, int&, int&) { return 0; };
    d.question = [](std::string_view text) {
        // Starts as false, so the answer is no unless WINQUE sets it.
        bool answer = false;
        WINQUE(text, answer);
        return answer;
    };
    return d;
}

// A function-local static is built on first use, so it is ready even if another file's static
// initialisation asks for a dialog. Replacing dialogs is not locked against calls running at the
// same time.
tv::SegyDialogs& installed_dialogs() {
    static tv::SegyDialogs d = default_dialogs();
    return d;
}

// An empty callable is passed over, so the one already installed stays.
template <class F>
void take(F& into, F& from) {
    if (from) into = std::move(from);
}

}  // namespace

// Converts exactly the first n characters, padding a shorter text with blanks first; anything
// beyond n stays ASCII. Must run once only: 'A' becomes 0xC1, and a second pass would turn that
// into a blank.
void ASC2ECD(std::string& text, int n) {
    if (n < 1) return;
    if (text.size() < static_cast<std::size_t>(n)) text.resize(static_cast<std::size_t>(n), ' ');
    // The cast to unsigned char keeps characters above 127 from becoming negative indexes.
    for (int p = 0; p < n; ++p)
        text[p] = static_cast<char>(kToEbcdic.code[static_cast<unsigned char>(text[p])]);
}

// The map covers bytes 1-236: 231-232 are skipped, the pick at 233-236 is swapped as one word, and
// the pick tag at 237-240 is text and keeps its order.
void SWAPTRHEAD(SegyTraceHeader& header) {
    swap_fields(header.data(), kTraceHeaderMap, std::size(kTraceHeaderMap));
}

namespace tv {

// Three 32-bit words cover bytes 1-12 and 24 16-bit words bytes 13-60. Later bytes keep the file's
// order, so fields there must be read with that order given.
void swap_segy_binary_header(SegyBinaryHeader& header) {
    F4SWAP(header.data(), 3);
    I2SWAP(header.data() + 12, 24);
}

// Takes the binary header in machine order, since the fields are read with the short form of get.
// The result is ASCII even when ebcdic is set; that flag only helps choose the wording of card 40.
std::string segy_built_card(int k, const SHOTREC& sr, const SegyBinaryHeader& binary,
                            int bytes_per_sample, bool fixed_length, int record_length,
                            bool revision2, bool ebcdic) {
    using namespace tv::segy;
    std::string card(kCardChars, ' ');
    switch (k) {
    case 1: place_all(card, kCard1); break;
    case 2:
        place_all(card, kCard2);
        place(card, 11, std::string(sr.SRNAME.substr(0, kSrNameChars)));
        break;
    case 3: place_all(card, kCard3); break;
    case 4: place_all(card, kCard4); break;
    case 5:
        place_all(card, kCard5);
        // A number too wide for its 5 columns shows as asterisks instead of running into the next
        // text.
        place(card, 23, iw(get(binary.data(), binary_field::data_traces_per_ensemble), 5));
        break;
    case 6:
        place_all(card, kCard6);
        place(card, 20, iw(get(binary.data(), binary_field::sample_interval), 5));
        place(card, 43, iw(get(binary.data(), binary_field::samples_per_trace), 5));
        place(card, 74, iw(bytes_per_sample, 5));
        break;
    case 7: place_all(card, kCard7); break;
    case 8: place_all(card, kCard8); break;
    case 9: place_all(card, kCard9); break;
    case 10: place_all(card, kCard10); break;
    case 11: place_all(card, kCard11); break;
    case 12: place_all(card, kCard12); break;
    case 13: place_all(card, kCard13); break;
    case 15: place_all(card, kCard15); break;
    case 16: place_all(card, kCard16); break;
    case 17: place_all(card, kCard17); break;
    case 18: place_all(card, kCard18); break;
    case 19: place_all(card, kCard19); break;
    case 20: place_all(card, kCard20); break;
    case 21: place_all(card, kCard21); break;
    case 23:
        if (fixed_length) {
            place(card, 1, kCard23Fixed);
            place(card, 30, iw(record_length, 5));
            place(card, 36, kBytes);
        } else {
            place(card, 1, numbered(k));
        }
        break;
    case 39: place(card, 1, revision2 ? kCard39Rev2 : numbered(k)); break;
    case 40: place(card, 1, ebcdic && !revision2 ? kSegyLastCardEbcdic : kSegyLastCardText); break;
    // Reached by cards 14, 22 and 24-38, which carry only their number.
    default: place(card, 1, numbered(k)); break;
    }
    // Done before the note is placed, so the line name is put in capitals but the note on card 24
    // keeps its own case.
    LCTOUC(card, kCardChars);
    if (k == 24) {
        // The stored length is capped at 64, so a length of 100 gives a note in columns 5-68. The
        // max with 0 below keeps a negative length from turning into a huge unsigned size.
        const int n = std::min(sr.IFSLEN[12], kNoteChars);
        std::string note = sr.FSNOTE.substr(0, static_cast<std::size_t>(std::max(n, 0)));
        note.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
        if (n > 0 && INDSTR(sr.FSNOTE, kNoteChars) > 0) place(card, kNoteColumn, note);
    }
    return card;
}

// Callers can fill in only the dialogs they want to replace; the rest stay as last installed, not
// as the defaults.
void set_segy_dialogs(SegyDialogs dialogs) {
    SegyDialogs& to = installed_dialogs();
    take(to.input_start_bytes, dialogs.input_start_bytes);
    take(to.output_start_bytes, dialogs.output_start_bytes);
    take(to.output_parameters, dialogs.output_parameters);
    take(to.integer, dialogs.integer);
    take(to.short_header, dialogs.short_header);
    take(to.question, dialogs.question);
}

// Replaces the whole set, dropping every callable installed earlier.
void reset_segy_dialogs() { installed_dialogs() = default_dialogs(); }

// This and the following functions only forward to the installed callable; values passed by
// reference carry the caller's proposal in and the answer out.
int segy_input_start_bytes_dialog(SEGYSTARTBYTES& bytes) {
    return installed_dialogs().input_start_bytes(bytes);
}
int segy_output_start_bytes_dialog(SEGYSTARTBYTES& bytes) {
    return installed_dialogs().output_start_bytes(bytes);
}
int segy_output_parameters_dialog(int& format, bool& big_endian, bool& ebcdic) {
    return installed_dialogs().output_parameters(format, big_endian, ebcdic);
}
int segy_integer_dialog(std::string_view prompt, int& value) {
    return installed_dialogs().integer(prompt, value);
}
int segy_short_header_dialog(SHOTREC& sr, int& first_trace, int& format) {
    return installed_dialogs().short_header(sr, first_trace, format);
}
bool segy_question(std::string_view text) { return installed_dialogs().question(text); }

namespace segy {

std::string trimmed(std::string_view text) {
    return std::string(text.substr(0, static_cast<std::size_t>(INDSTR(text, static_cast<int>(text.size())))));
}

std::string iw(long long v, int w) { return IFmtWriteI(v, w); }

// Only the header of first decides the numbering, so both fields must stand in the same header,
// with last not before first.
std::string bytes_of(const Field& first, const Field& last) {
    const int from = first.header == Header::binary ? kTextBytes : 0;
    return std::to_string(from + first.byte) + "-" + std::to_string(from + last.last_byte());
}

std::string place_of(const Field& first, const Field& last) {
    return std::string(first.header == Header::binary ? "binary header bytes " : "trace bytes ") +
           bytes_of(first, last);
}

// Capitals are applied after joining, so the words from place_of are changed along with the name.
std::string named_in_capitals(std::string_view name, const Field& first, const Field& last) {
    std::string text = std::string(name) + " (" + place_of(first, last) + ")";
    LCTOUC(text, static_cast<int>(text.size()));
    return text;
}

}  // namespace segy
}  // namespace tv
