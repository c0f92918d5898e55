// The parser of the kit's resource format (see resources/README.md). Each
// statement is one line of words, numbers and quoted strings; blocks end with
// "end". Faults name the file and line.
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

#include "kit/kit.h"
#include "kit/resources.h"

namespace tv::kit {
namespace {

// Turns resource text into menus, toolbars, string tables, column sets and dialogs, and holds the
// set that the program uses. The text is first split into lines of tokens; a recursive-descent
// parser then walks them with one shared line index, adds definitions to the caller's set and
// stops at the first fault. References from one definition to another are checked after the
// loading of the whole set, so a dialog may name a page or column set that comes later or in
// another text. The first request for the resources triggers the load, and a reload swaps in a new
// set while the old one stays alive.
struct Token {
    // Kept apart from the text because quoting decides the meaning: a quoted "end" or "12" is text
    // and never a keyword or a number.
    bool quoted = false;
    std::string text;
};

// A source line with its tokens. The tokenizer stores a line only when it has at least one token,
// and the parser relies on that when it reads tokens[0] without a check.
struct Line {
    // Counted from 1 over all source lines, blank and comment lines included, so that a message
    // points at the line an editor shows.
    int number = 0;
    std::vector<Token> tokens;
};

// Splits the text into lines of tokens; '#' starts a comment outside strings.
bool tokenize(std::string_view text, std::vector<Line>& lines, int& bad_line, std::string& error) {
    int number = 0;
    std::size_t pos = 0;
    // The test is <= so that an empty text, or the empty rest after a final newline, gets a pass
    // of its own; that pass finds no tokens and adds no line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            // A carriage return counts as a blank, so text with CR LF line ends gives the same
            // tokens as text with LF alone.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                Token t;
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    char d = raw[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash must be followed by a quote or another backslash, and only that
                    // second character is kept: "a\"b" in the source becomes the three characters
                    // a"b. The bounds test comes first because the backslash may be the last
                    // character of the line.
                    if (d == '\\') {
                        if (i >= raw.size() || (raw[i] != '"' && raw[i] != '\\')) {
                            bad_line = number;
                            error = "unknown escape in a string (only \\\" and \\\\ exist)";
                            return false;
                        }
                        d = raw[i++];
                    }
                    t.text.push_back(d);
                }
                if (!closed) {
                    bad_line = number;
                    error = "string not closed on its line";
                    return false;
                }
                line.tokens.push_back(std::move(t));
            } else {
                Token t;
                // A bare word also ends at a quote or a '#', so no blank is needed there: width"x"
                // gives the word width and the string x, and bold#note gives bold followed by a
                // comment.
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r' &&
                       raw[i] != '"' && raw[i] != '#')
                    t.text.push_back(raw[i++]);
                line.tokens.push_back(std::move(t));
            }
        }
        // Blank and comment-only lines are dropped here, which gives the parser its guarantee of a
        // first token on each line.
        if (!line.tokens.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return true;
}

// Numbers are read with the kit's own reader, which takes a point as the
// decimal sign whatever the C library's locale says (Qt sets that from the
// environment, where 1,5 is the custom in much of the world).
bool to_int(const Token& t, int& out) {
    // A quoted number is refused, which lets a caller tell an identifier from a caption by trying
    // to read it: in text "12" the 12 is the caption.
    if (t.quoted || t.text.empty()) return false;
    return IFmtReadI(t.text, out);
}

bool to_real(const Token& t, double& out) {
    if (t.quoted || t.text.empty()) return false;
    return IFmtReadF(t.text, 0, out);
}

bool is_word(const Token& t, std::string_view w) { return !t.quoted && t.text == w; }

// Recursive descent over the lines. A method that reads a block returns with the block's "end"
// line still current, and its caller steps past it; the top-level methods step past their own. A
// method that returns false has already recorded the message through fail, so callers pass the
// false on without adding one.
class Parser {
public:
    // The file name is copied, but the set is held by reference and must outlive the parser.
    Parser(std::vector<Line> lines, std::string_view file, ResourceSet& set)
        : lines_(std::move(lines)), file_(file), set_(set) {}

    // Each top-level method must move at_ past its own "end" when it succeeds, or this loop would
    // not advance. What was stored before a fault stays in the set.
    bool run(std::string& error) {
        while (at_ < lines_.size()) {
            if (!top_level()) {
                error = error_;
                return false;
            }
        }
        return true;
    }

private:
    // Not changed after construction, so references to a line's tokens stay valid while at_ moves
    // on.
    std::vector<Line> lines_;
    std::string file_;
    ResourceSet& set_;
    // Index of the current line in lines_, not a source line number. It may equal lines_.size()
    // only between top-level statements; inside a block it always names a line, as line() needs.
    std::size_t at_ = 0;
    std::string error_;

    // ---- helpers over the current line
    const Line& line() const { return lines_[at_]; }

    // Always returns false, so a caller can record the fault and leave in one statement. The
    // message has the form file:line: text with the current line's number; past the last line it
    // takes the last line's number, or 1 when there are no lines.
    bool fail(const std::string& what) {
        std::ostringstream s;
        int n = at_ < lines_.size() ? lines_[at_].number : (lines_.empty() ? 1 : lines_.back().number);
        s << file_ << ":" << n << ": " << what;
        error_ = s.str();
        return false;
    }

    // The count includes the keyword itself, so a statement with nothing after its keyword has a
    // count of 1.
    bool expect_count(std::size_t n, std::string_view what) {
        if (line().tokens.size() != n) return fail("expected " + std::string(what));
        return true;
    }

    // The index may lie past the end of the line: a missing value gives the same message as a
    // wrong one. Callers therefore pass i + 1 without checking it first.
    bool int_at(std::size_t i, int& out, std::string_view what) {
        if (i >= line().tokens.size() || !to_int(line().tokens[i], out))
            return fail("expected " + std::string(what) + " as a whole number");
        return true;
    }

    bool string_at(std::size_t i, std::string& out, std::string_view what) {
        if (i >= line().tokens.size() || !line().tokens[i].quoted)
            return fail("expected " + std::string(what) + " as a quoted string");
        out = line().tokens[i].text;
        return true;
    }

    bool block_end() const { return is_word(line().tokens[0], "end"); }

    // Moves to the next line; false at the end of the file inside a block.
    bool next_in_block(std::string_view block) {
        // On a missing "end" the index steps back to the last line, so that line() stays valid and
        // the message names the last line with content.
        ++at_;
        if (at_ >= lines_.size()) {
            --at_;
            return fail("\"end\" of " + std::string(block) + " missing");
        }
        return true;
    }

    // ---- top level
    bool top_level() {
        const Token& key = line().tokens[0];
        if (is_word(key, "menu")) return menu();
        if (is_word(key, "toolbar")) return toolbar();
        if (is_word(key, "strings")) return strings();
        if (is_word(key, "dialog")) return dialog();
        if (is_word(key, "columns")) return column_set();
        return fail("unknown resource \"" + key.text + "\" (menu, toolbar, strings, dialog or columns)");
    }

    // Identifiers of menus, toolbars, dialogs and column sets must be above 0. Token 1 holds the
    // number; callers check the token count themselves, since a dialog may carry a title after it.
    bool resource_id(int& id, std::string_view kind) {
        if (!int_at(1, id, std::string(kind) + " number")) return false;
        if (id <= 0) return fail(std::string(kind) + " number must be positive");
        return true;
    }

    // ---- menus
    bool menu() {
        MenuResource m;
        if (!resource_id(m.id, "menu") || !expect_count(2, "menu <number>")) return false;
        // The set is shared by all texts parsed into it, so this also catches a number already
        // used by an earlier file.
        if (set_.menus.count(m.id)) return fail("menu " + std::to_string(m.id) + " defined twice");
        if (!next_in_block("menu") || !menu_entries(m.entries, "menu")) return false;
        if (m.entries.empty()) return fail("menu " + std::to_string(m.id) + " has no entries");
        // Stored only once the whole block has been read, so a faulty menu leaves no partial
        // entry. The key is read before the move takes place, since std::move alone changes
        // nothing.
        set_.menus[m.id] = std::move(m);
        // Steps past "end" without next_in_block, because the end of the text is allowed here.
        ++at_;
        return true;
    }

    // Reads entries up to and including the line "end" (left current).
    bool menu_entries(std::vector<MenuEntry>& out, std::string_view block) {
        // Calls itself for each popup. The inner call stops on the popup's own "end", and the
        // next_in_block at the foot of the loop steps past it, so each "end" closes only the
        // innermost open block.
        while (!block_end()) {
            const Token& key = line().tokens[0];
            MenuEntry e;
            if (is_word(key, "item")) {
                e.kind = MenuEntry::Kind::Item;
                if (!int_at(1, e.id, "item identifier") || !string_at(2, e.text, "item text"))
                    return false;
                if (!hint_tail(3, e.hint)) return false;
            } else if (is_word(key, "separator")) {
                if (!expect_count(1, "\"separator\" alone")) return false;
                e.kind = MenuEntry::Kind::Separator;
            } else if (is_word(key, "popup")) {
                e.kind = MenuEntry::Kind::Popup;
                if (!string_at(1, e.text, "pop-up text")) return false;
                std::size_t i = 2;
                // The identifier of a pop-up is optional, and i follows what was read. For popup
                // "File" id 5 hint "Files" it goes from 2 to 4, and hint_tail then finds "hint" at
                // 4, its text at 5 and the end of the line at 6.
                if (i < line().tokens.size() && is_word(line().tokens[i], "id")) {
                    if (!int_at(i + 1, e.id, "pop-up identifier")) return false;
                    i += 2;
                }
                if (!hint_tail(i, e.hint)) return false;
                if (!next_in_block("popup") || !menu_entries(e.entries, "popup")) return false;
                if (e.entries.empty()) return fail("pop-up \"" + e.text + "\" has no entries");
            } else {
                return fail("unknown menu entry \"" + key.text + "\" (item, separator, popup or end)");
            }
            out.push_back(std::move(e));
            if (!next_in_block(block)) return false;
        }
        if (!expect_count(1, "\"end\" alone")) return false;
        return true;
    }

    // Accepts either the end of the line or exactly hint "<text>". The index i must not exceed the
    // token count; callers ensure it by reading the tokens before i first.
    bool hint_tail(std::size_t i, std::string& hint) {
        const auto& t = line().tokens;
        if (i == t.size()) return true;
        if (!is_word(t[i], "hint")) return fail("unexpected \"" + t[i].text + "\" (expected hint)");
        if (!string_at(i + 1, hint, "hint text")) return false;
        if (i + 2 != t.size()) return fail("unexpected text after the hint");
        return true;
    }

    // ---- toolbars
    bool toolbar() {
        ToolbarResource tb;
        if (!resource_id(tb.id, "toolbar") || !expect_count(2, "toolbar <number>")) return false;
        if (set_.toolbars.count(tb.id)) return fail("toolbar " + std::to_string(tb.id) + " defined twice");
        if (!next_in_block("toolbar")) return false;
        while (!block_end()) {
            ToolbarButton b;
            const Token& key = line().tokens[0];
            if (is_word(key, "separator")) {
                if (!expect_count(1, "\"separator\" alone")) return false;
                b.separator = true;
            } else if (is_word(key, "button")) {
                // The count is checked first, so extra words after the icon file are a fault and
                // are not silently dropped.
                if (!expect_count(3, "button <identifier> \"<icon file>\"") ||
                    !int_at(1, b.id, "button identifier") || !string_at(2, b.icon, "icon file"))
                    return false;
            } else {
                return fail("unknown toolbar entry \"" + key.text + "\" (button, separator or end)");
            }
            tb.buttons.push_back(std::move(b));
            if (!next_in_block("toolbar")) return false;
        }
        if (!expect_count(1, "\"end\" alone")) return false;
        if (tb.buttons.empty()) return fail("toolbar " + std::to_string(tb.id) + " has no buttons");
        set_.toolbars[tb.id] = std::move(tb);
        ++at_;
        return true;
    }

    // ---- string tables
    bool strings() {
        // A string table has no number of its own: several "strings" blocks, also from different
        // files, fill the same table, and an identifier may occur once in all of them.
        if (!expect_count(1, "\"strings\" alone")) return false;
        if (!next_in_block("strings")) return false;
        while (!block_end()) {
            int id = 0;
            std::string text;
            if (!expect_count(2, "<identifier> \"<text>\"") || !int_at(0, id, "string identifier") ||
                !string_at(1, text, "string text"))
                return false;
            if (set_.strings.count(id)) return fail("string " + std::to_string(id) + " defined twice");
            // Stored line by line, unlike the other resources, so the strings ahead of a faulty
            // line remain in the set.
            set_.strings[id] = std::move(text);
            if (!next_in_block("strings")) return false;
        }
        if (!expect_count(1, "\"end\" alone")) return false;
        ++at_;
        return true;
    }

    // ---- grid column sets
    bool column_set() {
        ColumnSet cs;
        if (!resource_id(cs.id, "column set") || !expect_count(2, "columns <number>")) return false;
        if (set_.column_sets.count(cs.id))
            return fail("column set " + std::to_string(cs.id) + " defined twice");
        if (!next_in_block("columns") || !columns_block(cs.columns, "columns")) return false;
        set_.column_sets[cs.id] = std::move(cs);
        ++at_;
        return true;
    }

    // Serves both a numbered column set and the columns written inside a grid control; block only
    // names the block in the message for a missing "end".
    bool columns_block(std::vector<GridColumn>& out, std::string_view block) {
        while (!block_end()) {
            GridColumn c;
            if (!column(c)) return false;
            out.push_back(std::move(c));
            if (!next_in_block(block)) return false;
        }
        if (!expect_count(1, "\"end\" alone")) return false;
        if (out.empty()) return fail("a grid needs at least one column");
        return true;
    }

    bool column(GridColumn& c) {
        const auto& t = line().tokens;
        if (!is_word(t[0], "column")) return fail("unknown column entry \"" + t[0].text + "\" (column or end)");
        static const std::map<std::string, ColumnKind> kinds = {
            {"integer", ColumnKind::Integer}, {"real", ColumnKind::Real},
            {"string", ColumnKind::String},   {"dropdown", ColumnKind::DropDown},
            {"check", ColumnKind::CheckBox},  {"intspin", ColumnKind::IntegerSpin}};
        // Checked before kinds.at, which would throw on an unknown kind. The size test covers the
        // heading too, and the quoted test keeps "real" in quotes from passing as a kind.
        if (t.size() < 3 || t[1].quoted || !kinds.count(t[1].text))
            return fail("expected column <integer|real|string|dropdown|check|intspin> \"<heading>\"");
        c.kind = kinds.at(t[1].text);
        if (!string_at(2, c.heading, "column heading")) return false;
        std::size_t i = 3;
        // Each attribute moves i past itself and its values, and the loop ends at the end of the
        // line. For column real "Mass" width 80 range 0 * the index runs 3, 5, 8, and 8 is the
        // token count. Because c.kind is already known, an attribute that does not fit the kind is
        // refused at once.
        while (i < t.size()) {
            const Token& a = t[i];
            if (is_word(a, "width")) {
                if (!int_at(i + 1, c.width, "width")) return false;
                i += 2;
            } else if (is_word(a, "align")) {
                if (!align_at(i + 1, c.align)) return false;
                i += 2;
            } else if (is_word(a, "readonly")) {
                c.read_only = true;
                ++i;
            } else if (is_word(a, "pattern")) {
                if (c.kind != ColumnKind::Real) return fail("a pattern belongs to real columns");
                if (!pattern_at(i + 1, c.pattern)) return false;
                i += 2;
            } else if (is_word(a, "range")) {
                if (c.kind == ColumnKind::String || c.kind == ColumnKind::CheckBox ||
                    c.kind == ColumnKind::DropDown)
                    return fail("a range belongs to number columns");
                if (!range_at(i + 1, c.range)) return false;
                i += 3;
            } else if (is_word(a, "entries")) {
                if (c.kind != ColumnKind::DropDown) return fail("entries belong to drop-down columns");
                ++i;
                while (i < t.size() && t[i].quoted) c.entries.push_back(t[i++].text);
                if (c.entries.empty()) return fail("expected the entries as quoted strings");
            } else {
                return fail("unknown column attribute \"" + a.text + "\"");
            }
        }
        return true;
    }

    bool align_at(std::size_t i, Align& out) {
        const auto& t = line().tokens;
        if (i < t.size() && is_word(t[i], "left")) out = Align::Left;
        else if (i < t.size() && is_word(t[i], "center")) out = Align::Center;
        else if (i < t.size() && is_word(t[i], "right")) out = Align::Right;
        else return fail("expected align left, center or right");
        return true;
    }

    // A Fortran edit descriptor in parentheses, such as "(F8.1)" or "(1PG11.4)".
    bool pattern_at(std::size_t i, std::string& out) {
        if (!string_at(i, out, "pattern")) return false;
        // A length of at least 3 leaves room for one character between the parentheses. What
        // stands between them is not examined here.
        if (out.size() < 3 || out.front() != '(' || out.back() != ')')
            return fail("a pattern is an edit descriptor in parentheses, such as \"(F8.1)\"");
        return true;
    }

    // "range LOW HIGH": numbers, or "*" for an open side.
    bool range_at(std::size_t i, ValueRange& r) {
        const auto& t = line().tokens;
        if (i + 1 >= t.size()) return fail("expected range <low> <high> (\"*\" for none)");
        // Set even for "range * *", so a range with two open sides can be told from no range at
        // all.
        r.given = true;
        for (int side = 0; side < 2; ++side) {
            const Token& v = t[i + side];
            double value = 0.0;
            // An open side leaves its has_ flag and its value as they were. For "range * 10" only
            // has_high and high are set, and the check of low against high is passed over.
            if (is_word(v, "*")) continue;
            if (!to_real(v, value)) return fail("expected a number or \"*\" in the range, not \"" + v.text + "\"");
            (side == 0 ? r.has_low : r.has_high) = true;
            (side == 0 ? r.low : r.high) = value;
        }
        // Equal ends are accepted, which gives a range of a single value.
        if (r.has_low && r.has_high && r.low > r.high) return fail("range low above high");
        return true;
    }

    // ---- dialogs
    bool dialog() {
        DialogResource d;
        if (!resource_id(d.id, "dialog")) return false;
        // The title is optional: three tokens must end in a quoted title, and any other count must
        // be exactly two.
        if (line().tokens.size() == 3) {
            if (!string_at(2, d.title, "dialog title")) return false;
        } else if (!expect_count(2, "dialog <number> [\"<title>\"]")) {
            return false;
        }
        if (set_.dialogs.count(d.id)) return fail("dialog " + std::to_string(d.id) + " defined twice");
        // Field identifiers seen so far in this dialog. The one set is passed down through rows,
        // groups and button rows, so an identifier is unique in the whole dialog, while other
        // dialogs may use it again.
        std::set<int> ids;
        if (!next_in_block("dialog")) return false;
        while (!block_end()) {
            const Token& key = line().tokens[0];
            if (is_word(key, "size")) {
                if (!expect_count(3, "size <width> <height>") || !int_at(1, d.width, "width") ||
                    !int_at(2, d.height, "height"))
                    return false;
            } else if (is_word(key, "font")) {
                if (!expect_count(3, "font \"<name>\" <size>") || !string_at(1, d.font_name, "font name") ||
                    !int_at(2, d.font_size, "font size"))
                    return false;
            } else if (is_word(key, "nocaption")) {
                if (!expect_count(1, "\"nocaption\" alone")) return false;
                d.caption = false;
            } else if (is_word(key, "buttons")) {
                // A button row is a block inside the dialog. Its "end" is left current, and the
                // next_in_block at the foot of the outer loop steps past it; a second "buttons"
                // block adds to the same list.
                if (!expect_count(1, "\"buttons\" alone") || !next_in_block("buttons")) return false;
                while (!block_end()) {
                    if (!is_word(line().tokens[0], "button"))
                        return fail("only buttons belong in a button row");
                    Control c;
                    if (!control(c, ids)) return false;
                    d.buttons.push_back(std::move(c));
                    if (!next_in_block("buttons")) return false;
                }
                if (!expect_count(1, "\"end\" alone")) return false;
            } else {
                DialogRow row;
                if (!row_or_control(row, ids)) return false;
                d.body.push_back(std::move(row));
            }
            if (!next_in_block("dialog")) return false;
        }
        if (!expect_count(1, "\"end\" alone")) return false;
        set_.dialogs[d.id] = std::move(d);
        ++at_;
        return true;
    }

    // A "row ... end" block, or one control standing on a row of its own.
    bool row_or_control(DialogRow& row, std::set<int>& ids) {
        if (is_word(line().tokens[0], "row")) {
            if (!expect_count(1, "\"row\" alone") || !next_in_block("row")) return false;
            while (!block_end()) {
                // Only a row directly inside a row is refused. A group in a row reads its body
                // through row_or_control again and may hold rows of its own.
                if (is_word(line().tokens[0], "row")) return fail("rows do not nest; use a group");
                Control c;
                if (!control(c, ids)) return false;
                row.items.push_back(std::move(c));
                if (!next_in_block("row")) return false;
            }
            if (!expect_count(1, "\"end\" alone")) return false;
            if (row.items.empty()) return fail("empty row");
            return true;
        }
        Control c;
        if (!control(c, ids)) return false;
        row.items.push_back(std::move(c));
        return true;
    }

    // Reads a control in a fixed order: kind, identifier, caption, attributes, and then the lines
    // of its block when it is a group or a grid with its own columns. Rules that depend on several
    // attributes, such as a tab's pages or a grid's row count, are checked after the attributes.
    bool control(Control& c, std::set<int>& ids) {
        static const std::map<std::string, ControlKind> kinds = {
            {"text", ControlKind::Text},         {"group", ControlKind::Group},
            {"edit", ControlKind::Edit},         {"multiline", ControlKind::MultiLine},
            {"integer", ControlKind::Integer},   {"intspin", ControlKind::IntegerSpin},
            {"real", ControlKind::Real},         {"realspin", ControlKind::RealSpin},
            {"check", ControlKind::CheckBox},    {"radio", ControlKind::Radio},
            {"dropdown", ControlKind::DropDown}, {"trackbar", ControlKind::TrackBar},
            {"progress", ControlKind::Progress}, {"button", ControlKind::Button},
            {"tab", ControlKind::Tab},           {"grid", ControlKind::Grid}};
        const auto& t = line().tokens;
        if (t[0].quoted || !kinds.count(t[0].text))
            return fail("unknown control \"" + t[0].text + "\"");
        c.kind = kinds.at(t[0].text);
        std::size_t i = 1;
        // Only texts and groups may go without an identifier, and for them 0 stands for none.
        const bool id_optional = c.kind == ControlKind::Text || c.kind == ControlKind::Group;
        if (i < t.size() && to_int(t[i], c.id)) {
            ++i;
        } else if (!id_optional) {
            return fail("a " + t[0].text + " needs its field identifier");
        }
        // An identifier of 0 is not entered in ids, so any number of texts and groups may go
        // without one.
        if (c.id < 0 || (c.id == 0 && !id_optional)) return fail("field identifiers are positive");
        if (c.id != 0 && !ids.insert(c.id).second)
            return fail("field " + std::to_string(c.id) + " appears twice in the dialog");
        if (i < t.size() && t[i].quoted) c.text = t[i++].text;
        // A caption is recognised by how far i has moved, not by its text, so an empty caption ""
        // counts as given. For check 12 the index stands at 2, which equals 1 + 1, and the caption
        // is missing; for check 12 "On" it stands at 3.
        if ((c.kind == ControlKind::Text || c.kind == ControlKind::CheckBox ||
             c.kind == ControlKind::Radio || c.kind == ControlKind::Button) &&
            i == 1 + (c.id != 0 ? 1u : 0u))
            return fail("a " + t[0].text + " needs its caption");
        if (!control_attributes(c, i)) return false;
        if (c.kind == ControlKind::Tab && c.pages.empty()) return fail("a tab needs its pages");
        // A group always has a block closed by "end", and the block may be empty. Its controls
        // share the dialog's ids.
        if (c.kind == ControlKind::Group) {
            if (!next_in_block("group")) return false;
            while (!block_end()) {
                DialogRow row;
                if (!row_or_control(row, ids)) return false;
                c.body.push_back(std::move(row));
                if (!next_in_block("group")) return false;
            }
            if (!expect_count(1, "\"end\" alone")) return false;
        }
        if (c.kind == ControlKind::Grid) {
            if (c.rows <= 0) return fail("a grid needs \"rows <maximum>\"");
            // A grid that names a column set with "columns" is complete on its own line. Otherwise
            // its columns must follow as a block, and a grid that names a set must not have an
            // "end" of its own.
            if (c.columns_ref == 0) {
                if (!next_in_block("grid") || !columns_block(c.columns, "grid")) return false;
            }
        }
        return true;
    }

    // Reads the rest of the control's line from token i on. Each branch either moves i past the
    // attribute and its values or returns false, so the loop always ends. c.kind must be set
    // beforehand, because it decides which attributes are allowed.
    bool control_attributes(Control& c, std::size_t i) {
        const auto& t = line().tokens;
        using K = ControlKind;
        auto one_of = [&](std::initializer_list<K> ks) {
            for (K k : ks)
                if (c.kind == k) return true;
            return false;
        };
        const bool number_field = one_of({K::Integer, K::IntegerSpin, K::Real, K::RealSpin});
        while (i < t.size()) {
            const Token& a = t[i];
            std::string name = a.text;
            // For attributes without a value. Both helpers change i and record a fault through
            // references, so a branch only passes on their result in ok.
            auto flag = [&](bool& f, bool allowed) {
                if (!allowed) return fail("\"" + name + "\" does not apply to a " + t[0].text);
                f = true;
                ++i;
                return true;
            };
            auto number = [&](int& v, bool allowed) {
                if (!allowed) return fail("\"" + name + "\" does not apply to a " + t[0].text);
                if (!int_at(i + 1, v, name)) return false;
                i += 2;
                return true;
            };
            // Comes before the names are compared, so a quoted "bold" is not taken for an
            // attribute. A second string after the caption also ends up here.
            if (a.quoted) return fail("unexpected string \"" + a.text + "\"");
            bool ok = true;
            if (name == "label") {
                if (!string_at(i + 1, c.label, "label")) return false;
                i += 2;
            } else if (name == "range") {
                if (!number_field && !one_of({K::TrackBar, K::Progress}))
                    return fail("a range belongs to number fields, track bars and progress bars");
                if (!range_at(i + 1, c.range)) return false;
                i += 3;
            } else if (name == "pattern") {
                if (!one_of({K::Real, K::RealSpin})) return fail("a pattern belongs to real fields");
                if (!pattern_at(i + 1, c.pattern)) return false;
                i += 2;
            } else if (name == "length") {
                ok = number(c.length, one_of({K::Edit, K::MultiLine}));
            } else if (name == "width") {
                ok = number(c.width, true);
            } else if (name == "lines") {
                ok = number(c.lines, c.kind == K::MultiLine);
            } else if (name == "align") {
                if (!align_at(i + 1, c.align)) return false;
                i += 2;
            } else if (name == "wrap") {
                ok = flag(c.wrap, c.kind == K::MultiLine);
            } else if (name == "readonly") {
                ok = flag(c.read_only, number_field || one_of({K::Edit, K::MultiLine, K::Grid}));
            } else if (name == "bold") {
                ok = flag(c.bold, true);
            } else if (name == "checked") {
                ok = flag(c.checked, one_of({K::CheckBox, K::Radio}));
            } else if (name == "first") {
                ok = flag(c.first, c.kind == K::Radio);
            } else if (name == "disabled") {
                ok = flag(c.disabled, true);
            } else if (name == "hidden") {
                ok = flag(c.hidden, true);
            } else if (name == "default") {
                ok = flag(c.default_button, c.kind == K::Button);
            } else if (name == "validating") {
                ok = flag(c.validating, c.kind == K::Button);
            } else if (name == "background") {
                int rgb[3];
                for (int k = 0; k < 3; ++k) {
                    if (!int_at(i + 1 + k, rgb[k], "colour component")) return false;
                    if (rgb[k] < 0 || rgb[k] > 255) return fail("colour components run from 0 to 255");
                }
                c.has_background = true;
                // Packs the components with the first one in the lowest byte: background 255 128 0
                // gives 255 + 256 * 128 + 65536 * 0 = 33023. The range check above keeps one
                // component from spilling into the next.
                c.background = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
                i += 4;
            } else if (name == "steps") {
                if (c.kind != K::TrackBar) return fail("steps belong to track bars");
                for (int k = 0; k < 3; ++k)
                    if (!int_at(i + 1 + k, c.steps[k], "step")) return false;
                i += 4;
            } else if (name == "pages") {
                if (c.kind != K::Tab) return fail("pages belong to tabs");
                ++i;
                int page = 0;
                // Stops at the first token that is not a whole number, which is then read as the
                // next attribute. If no page was given the list stays empty, and control() reports
                // that.
                while (i < t.size() && to_int(t[i], page)) {
                    c.pages.push_back(page);
                    ++i;
                }
            } else if (name == "rows") {
                ok = number(c.rows, c.kind == K::Grid);
            } else if (name == "rowlabels") {
                ok = number(c.row_label_width, c.kind == K::Grid);
            } else if (name == "columns") {
                ok = number(c.columns_ref, c.kind == K::Grid);
            } else {
                return fail("unknown attribute \"" + name + "\"");
            }
            if (!ok) return false;
        }
        return true;
    }
};

// Adds a line to out for each reference that leads nowhere and goes on, so one run reports them
// all. It follows the bodies of groups, where tabs and grids can also stand.
void check_control(const ResourceSet& set, const DialogResource& d, const Control& c,
                   std::ostringstream& out) {
    if (c.kind == ControlKind::Tab)
        for (int page : c.pages)
            if (!set.dialogs.count(page))
                out << "dialog " << d.id << ": tab " << c.id << " lists page " << page
                    << ", which is not a dialog\n";
    if (c.kind == ControlKind::Grid && c.columns_ref != 0 && !set.column_sets.count(c.columns_ref))
        out << "dialog " << d.id << ": grid " << c.id << " takes column set " << c.columns_ref
            << ", which is not defined\n";
    for (const DialogRow& row : c.body)
        for (const Control& inner : row.items) check_control(set, d, inner, out);
}

// Depth first in the order of the text: a group is compared before the controls inside it. The
// pointer leads into rows and is valid only while they live and are not changed.
const Control* find_in_rows(const std::vector<DialogRow>& rows, int id) {
    for (const DialogRow& row : rows)
        for (const Control& c : row.items) {
            if (c.id == id) return &c;
            if (const Control* inner = find_in_rows(c.body, id)) return inner;
        }
    return nullptr;
}

}  // namespace

bool parse_resources(std::string_view text, std::string_view file, ResourceSet& into,
                     std::string& error) {
    std::vector<Line> lines;
    int bad_line = 0;
    std::string what;
    // The whole text is split before any of it is parsed, so an open string or a bad escape
    // anywhere leaves the set untouched. A fault found later by the parser leaves the earlier
    // definitions in it.
    if (!tokenize(text, lines, bad_line, what)) {
        error = std::string(file) + ":" + std::to_string(bad_line) + ": " + what;
        return false;
    }
    Parser parser(std::move(lines), file, into);
    return parser.run(error);
}

// Needs the complete set, since the strings and dialogs referred to may come from any text.
// Returns one line per fault, or an empty string when there are none.
std::string check_resources(const ResourceSet& set) {
    std::ostringstream out;
    for (const auto& [id, tb] : set.toolbars)
        for (const ToolbarButton& b : tb.buttons) {
            if (b.separator) continue;
            if (embedded_resource(b.icon).empty())
                out << "toolbar " << id << ": button " << b.id << " has no image \"" << b.icon << "\"\n";
            // A button's tooltip is the string with the same identifier as the button.
            if (!set.strings.count(b.id))
                out << "toolbar " << id << ": button " << b.id << " has no tooltip string\n";
        }
    for (const auto& [id, d] : set.dialogs) {
        for (const DialogRow& row : d.body)
            for (const Control& c : row.items) check_control(set, d, c, out);
    }
    return out.str();
}

const Control* find_control(const DialogResource& dialog, int id) {
    if (const Control* c = find_in_rows(dialog.body, id)) return c;
    // Buttons of the button row are kept apart from the body and are searched last. Identifiers
    // other than 0 are unique across both in a parsed dialog, so the order does not change the
    // result for them.
    for (const Control& b : dialog.buttons)
        if (b.id == id) return &b;
    return nullptr;
}

namespace {
struct LoadedResources {
    ResourceSet set;
    std::string errors;
};

// A fault ends the reading of its own text only; the others are still parsed into the same set,
// and all messages are collected. An empty extra_file means that there is no extra text, and
// extra_text is then ignored.
LoadedResources load_all(std::string_view extra_file, std::string_view extra_text) {
    LoadedResources r;
    auto parse = [&r](std::string_view text, std::string_view path) {
        std::string error;
        if (!parse_resources(text, path, r.set, error)) r.errors += error + "\n";
    };
    for (const std::string& path : embedded_resource_paths()) {
        // The length test protects the subtraction: with a path shorter than 4 characters,
        // path.size() - 4 would wrap round to a huge position.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".res") != 0) continue;
        parse(embedded_resource(path), path);
    }
    // Read after the embedded files into the same set, so it can add definitions but not override
    // them: a number already in use is reported as defined twice.
    if (!extra_file.empty()) parse(extra_text, extra_file);
    r.errors += check_resources(r.set);
    if (!r.errors.empty()) std::fprintf(stderr, "Resource faults:\n%s", r.errors.c_str());
    return r;
}

// The resources in use, and those a reload for the tests replaced: loaded
// dialogs and menus keep pointers into a set, so a replaced one is kept.
struct ResourceStore {
    // Held by pointer so that moving it to replaced, or the growth of that list, leaves the set
    // itself at the same address.
    std::unique_ptr<LoadedResources> current;
    std::vector<std::unique_ptr<LoadedResources>> replaced;
};
ResourceStore g_store;

const LoadedResources& loaded() {
    // The static exists only for its initializer, which the language runs once, at the first call.
    // The result is read from g_store each time, because a reload may have replaced it since.
    static const bool first = (g_store.current = std::make_unique<LoadedResources>(load_all({}, {})), true);
    (void)first;
    return *g_store.current;
}
}  // namespace

// The reference is to the set current at the time of the call. After a reload it still leads to
// the old set, so code that wants the new one must ask again.
const ResourceSet& resources() { return loaded().set; }
const std::string& resource_load_errors() { return loaded().errors; }

void reload_resources(std::string_view extra_file, std::string_view extra_text) {
    // Makes sure the first load has happened: there is then a current set to keep, and a later
    // call of loaded() cannot run the first load and overwrite the reloaded set.
    loaded();
    g_store.replaced.push_back(std::move(g_store.current));
    // Parses the embedded files again along with the extra text, so the additions of an earlier
    // reload are not carried over.
    g_store.current = std::make_unique<LoadedResources>(load_all(extra_file, extra_text));
}

}  // namespace tv::kit

// Loads the resources if nothing has done so yet, and returns a copy that a later reload does not
// affect. An empty string means that no fault was found.
std::string WResourceFaults() { return tv::kit::resource_load_errors(); }
