#pragma once
// The settings file's sections from "[Files]" on, as one table bound to the
// records their values live in: the writer walks it in order, the reader
// tests every line against its keys. "[Directories]" and "[Windows]" have
// layouts of their own (the folder, and the sixteen window records).

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct TRPARMS;
struct GRMPARMS;

namespace tv::ini {

// How a value is written and read.
enum class Kind {
    Integer,      // Iw
    Real,         // Fw.d
    Logical,      // L1
    Text,         // Aw: padded to w, a longer text written whole; read as the
                  // first w characters of the rest of the line
    WholeText,    // Aw: padded to w, a longer text written whole; read as the
                  // whole rest of the line without trailing blanks
    Pair,         // Fw.d ", " Fw.d; read as two words, commas taken as blanks
    Colours,      // ten Iw on one line; read as up to ten words
    RemoveDelay,  // Iw of -1 or 0; read as on (1) for any value but 0
    OldAngle,     // read only: T sets IAngle 1, F sets 2
};

using Target = std::variant<int*, float*, bool*, std::string*, std::array<float, 2>*,
                            std::array<int, 10>*>;

struct Entry {
    std::string_view key;
    Kind kind;
    int w;
    int d;
    Target value;
    bool written = true;  // false for the keys the reader alone accepts
};

struct Section {
    std::string_view header;
    std::vector<Entry> entries;
    bool separator_after = true;
};

// The sections "[Files]" to "[Data Input]" in the file's order, bound to the
// run's records, to tp and gp, and to last_file (the "Last File=" value).
std::vector<Section> settings_layout(TRPARMS& tp, GRMPARMS& gp, std::string& last_file);

// The key text a line is searched for: the key without a trailing blank
// ("IGSPACE= " is found as "IGSPACE=").
std::string_view search_key(std::string_view key);

// The fields of the "[Windows]" section: five integers per window, two per
// dialog (position only), all I5.
inline constexpr int kWindowFieldWidth = 5;

}  // namespace tv::ini
