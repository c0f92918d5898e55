// The resource format: menus, toolbars, string tables, dialogs with their
// validation tables, grids and column sets; faults reported by file and line.
#include <gtest/gtest.h>

#include "kit/resources.h"

namespace {
using namespace tv::kit;

// Parses a text that is meant to be valid and gives back the set by value. The check is EXPECT
// rather than ASSERT because GoogleTest's fatal assertions only work in functions returning void.
// After a failed parse the caller therefore still runs, with whatever the set holds, so callers
// guard sizes and pointers with ASSERT before they index or dereference.
ResourceSet parse_ok(std::string_view text) {
    ResourceSet set;
    std::string error;
    EXPECT_TRUE(parse_resources(text, "test.res", set, error)) << error;
    return set;
}

// The raw string needs its own delimiter "res": the caption "&Next Shot (N)" contains a
// parenthesis followed by a quote, which would end a plain raw string. Backslashes also reach the
// parser untouched, so the escapes in the hint are undone by the parser and not by the C++
// compiler.
TEST(ResourceParser, MenuWithPopupsSeparatorsAndHints) {
    ResourceSet set = parse_ok(R"res(
# a comment line
menu 30008
  popup "&File"
    item 50058 "&Next Shot (N)" hint "Close this shot and open next shot"
    separator
    popup "Export" id 50024 hint "Processing and Interpretation"   # trailing comment
      item 50176 "Export to SEG-2"
    end
  end
  popup "&Help"
    item 50103 "&Contents" hint "Display \"Help\" Contents \\ now"
  end
end
menu 30027
  item 50169 "&New Fault"
  separator
  item 50170 "&Cancel" hint "Cancel"
end
)res");
    ASSERT_EQ(set.menus.size(), 2u);
    // at() throws for a missing number, where operator[] on a map would insert an empty menu and
    // hide the mistake.
    const MenuResource& m = set.menus.at(30008);
    ASSERT_EQ(m.entries.size(), 2u);
    const MenuEntry& file = m.entries[0];
    EXPECT_EQ(file.kind, MenuEntry::Kind::Popup);
    EXPECT_EQ(file.text, "&File");
    // Item, separator and inner popup make three. The item inside "Export" counts in that popup's
    // own entries, not here.
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[0].id, 50058);
    EXPECT_EQ(file.entries[0].hint, "Close this shot and open next shot");
    EXPECT_EQ(file.entries[1].kind, MenuEntry::Kind::Separator);
    // An identifier and a hint are optional on a popup: "Export" carries both, while "&File" has
    // neither. The comment after the hint on the same line must not become part of it.
    EXPECT_EQ(file.entries[2].id, 50024);
    EXPECT_EQ(file.entries[2].hint, "Processing and Interpretation");
    EXPECT_EQ(file.entries[2].entries.at(0).text, "Export to SEG-2");
    EXPECT_EQ(m.entries[1].entries[0].hint, "Display \"Help\" Contents \\ now");
    // The separator counts as an entry: item, separator, item.
    EXPECT_EQ(set.menus.at(30027).entries.size(), 3u);
}

TEST(ResourceParser, ToolbarAndStrings) {
    ResourceSet set = parse_ok(R"res(
toolbar 30104
  button 1 "icons/ok.png"
  separator
  button 2 "icons/cancel.png"
end
strings
  1 "Close Pair Display Window"
  50103 "Help"
end
)res");
    const ToolbarResource& tb = set.toolbars.at(30104);
    // A toolbar separator takes a place in the button list, so button 2 is at index 2 and not 1.
    ASSERT_EQ(tb.buttons.size(), 3u);
    EXPECT_EQ(tb.buttons[0].id, 1);
    EXPECT_EQ(tb.buttons[0].icon, "icons/ok.png");
    EXPECT_TRUE(tb.buttons[1].separator);
    EXPECT_EQ(set.strings.at(1), "Close Pair Display Window");
    EXPECT_EQ(set.strings.at(50103), "Help");
}

// Dialog 148 of the design: spin fields with open ranges, a track bar with
// its row of steps, radio groups, a button row.
TEST(ResourceParser, DialogFieldsAndValidationTable) {
    ResourceSet set = parse_ok(R"res(
dialog 148 "Model Estimation Parameters"
  size 220 150
  font "MS Sans Serif" 8
  intspin 1002 label "Number of Layers:" range 2 *
  row
    text "Don't Follow Topography"
    trackbar 1004 range 0 100 steps 10 1 10
    text "Follow Topography"
  end
  group "Units:"
    radio 1127 "Meters" first checked
    radio 1128 "Feet"
  end
  group 1232 "Spacing:"
    row
      radio 1338 "Smallest" first
      radio 1340 "Most Common"
    end
  end
  real 1226 "0.0000" pattern "(1PG11.4)" range 1.0e-9 3.4028e38 align right
  edit 1245 "DEAD" length 8
  multiline 1043 readonly lines 6
  check 1225 "Use Global Max of:" bold background 224 224 224 disabled
  buttons
    button 1 "OK" default
    button 1037 "Repick Now" validating
    button 2 "Cancel"
  end
end
)res");
    const DialogResource& d = set.dialogs.at(148);
    EXPECT_EQ(d.title, "Model Estimation Parameters");
    EXPECT_EQ(d.width, 220);
    EXPECT_EQ(d.font_name, "MS Sans Serif");
    EXPECT_EQ(d.font_size, 8);
    // The eight are the intspin, the row, the two groups, the real, the edit, the multiline and
    // the check. Size and font lines set fields of the dialog, and the button row is kept apart in
    // d.buttons, so none of them counts here.
    ASSERT_EQ(d.body.size(), 8u);
    const Control* layers = find_control(d, 1002);
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->kind, ControlKind::IntegerSpin);
    EXPECT_EQ(layers->label, "Number of Layers:");
    // "range 2 *" closes only the low side: the star leaves has_high false, so a reader must test
    // the flag before using the limit. The limits are floating-point even for an integer field.
    EXPECT_TRUE(layers->range.has_low);
    EXPECT_FALSE(layers->range.has_high);
    EXPECT_EQ(layers->range.low, 2.0);
    // A row is itself a control in the body, at index 1 after the intspin, and its text, track bar
    // and text are its items.
    ASSERT_EQ(d.body[1].items.size(), 3u);
    const Control& bar = d.body[1].items[1];
    EXPECT_EQ(bar.kind, ControlKind::TrackBar);
    EXPECT_EQ(bar.steps[0], 10);
    EXPECT_EQ(bar.steps[1], 1);
    EXPECT_EQ(bar.steps[2], 10);
    // A control written without an identifier gets 0, so 0 does not single out a control.
    EXPECT_EQ(d.body[1].items[0].id, 0);
    const Control* meters = find_control(d, 1127);
    ASSERT_NE(meters, nullptr);
    EXPECT_TRUE(meters->first);
    EXPECT_TRUE(meters->checked);
    const Control* common = find_control(d, 1340);  // inside a row inside a group
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->text, "Most Common");
    // A group's identifier is optional; with one, as here, the group can be looked up like a
    // field, while "Units:" has only its caption.
    const Control* group = find_control(d, 1232);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, ControlKind::Group);
    const Control* gmax = find_control(d, 1226);
    EXPECT_EQ(gmax->text, "0.0000");
    EXPECT_EQ(gmax->pattern, "(1PG11.4)");
    // The limit is compared as a float, with GoogleTest's tolerance of a few units in the last
    // place. 3.4028e38 lies just below the largest float, so the cast stays finite.
    EXPECT_FLOAT_EQ(static_cast<float>(gmax->range.high), 3.4028e38f);
    EXPECT_EQ(gmax->align, Align::Right);
    EXPECT_EQ(find_control(d, 1245)->length, 8);
    EXPECT_TRUE(find_control(d, 1043)->read_only);
    EXPECT_EQ(find_control(d, 1043)->lines, 6);
    const Control* cb = find_control(d, 1225);
    EXPECT_TRUE(cb->bold);
    EXPECT_TRUE(cb->disabled);
    // The three components are packed into one integer, one byte each: 224 + 57344 + 14680064 =
    // 14737632.
    EXPECT_EQ(cb->background, 224 + 256 * 224 + 65536 * 224);
    ASSERT_EQ(d.buttons.size(), 3u);
    EXPECT_TRUE(d.buttons[0].default_button);
    EXPECT_TRUE(d.buttons[1].validating);
    // The lookup also covers the button row, although those buttons are not in the body.
    EXPECT_EQ(find_control(d, 2)->text, "Cancel");
    // An empty string means the cross-check found nothing to report.
    EXPECT_EQ(check_resources(set), "");
}

// Dialog 157 (grids with inline columns), a grid taking a column set, a tab
// with its pages; the cross-check finds pages and column sets that are missing.
TEST(ResourceParser, GridsColumnSetsAndTabs) {
    ResourceSet set = parse_ok(R"res(
dialog 157 "Refraction Layer Parameters"
  real 1217 label "Surface Velocity" pattern "(F8.1)"
  group "Refractor Parameters:"
    row
      grid 1002 rows 40
        column real "Velocities" width 60 pattern "(F8.1)"
      end
      grid 1004 rows 40 rowlabels 0
        column real "Depths" pattern "(F8.1)" range 0 *
      end
    end
  end
end
columns 117
  column integer "Number" width 35 readonly align right
  column real "Inline" width 60
  column dropdown "Color" width 80 entries "Color" "Red"
  column intspin "Refractor" range 0 10
end
dialog 116 "Shot Header Editor"
  grid 1107 rows 10000 columns 117
  tab 1036 pages 103 104
end
dialog 103 "Simple Pick Parameters"
  real 1025 pattern "(F7.0)"
end
)res");
    const DialogResource& d = set.dialogs.at(157);
    const Control* vel = find_control(d, 1002);
    ASSERT_NE(vel, nullptr);
    EXPECT_EQ(vel->kind, ControlKind::Grid);
    EXPECT_EQ(vel->rows, 40);
    ASSERT_EQ(vel->columns.size(), 1u);
    EXPECT_EQ(vel->columns[0].heading, "Velocities");
    EXPECT_EQ(vel->columns[0].pattern, "(F8.1)");
    // The width 0 is written out in the text for this grid; grid 1002 leaves the attribute away.
    EXPECT_EQ(find_control(d, 1004)->row_label_width, 0);
    EXPECT_TRUE(find_control(d, 1004)->columns[0].range.has_low);
    const ColumnSet& cs = set.column_sets.at(117);
    ASSERT_EQ(cs.columns.size(), 4u);
    EXPECT_EQ(cs.columns[0].kind, ColumnKind::Integer);
    EXPECT_TRUE(cs.columns[0].read_only);
    EXPECT_EQ(cs.columns[2].kind, ColumnKind::DropDown);
    EXPECT_EQ(cs.columns[2].entries, (std::vector<std::string>{"Color", "Red"}));
    EXPECT_EQ(cs.columns[3].kind, ColumnKind::IntegerSpin);
    const Control* grid = find_control(set.dialogs.at(116), 1107);
    // A grid naming a column set keeps only the number. Its own columns stay empty, so code that
    // needs them must look up set.column_sets.
    EXPECT_EQ(grid->columns_ref, 117);
    EXPECT_TRUE(grid->columns.empty());
    EXPECT_EQ(find_control(set.dialogs.at(116), 1036)->pages, (std::vector<int>{103, 104}));
    // References are not resolved while parsing: page 103 is defined after the tab that lists it,
    // and the missing page 104 still parses. Only this check over the finished set reports it,
    // with a newline ending the finding. Column set 117 exists, so the grid adds no line.
    EXPECT_EQ(check_resources(set),
              "dialog 116: tab 1036 lists page 104, which is not a dialog\n");
}

// One faulty text and the complete message expected for it. The pointers refer to string literals,
// which live for the whole run, so copying a case is harmless.
struct BadCase {
    const char* text;
    const char* error;
};

class ResourceParserFaults : public ::testing::TestWithParam<BadCase> {};

// The message is compared whole, so any change of wording in the parser needs the same change in
// the table. Each case starts with an empty set, so a "defined twice" fault can only come from
// within its own text.
TEST_P(ResourceParserFaults, NameTheFileLineAndFault) {
    ResourceSet set;
    std::string error;
    EXPECT_FALSE(parse_resources(GetParam().text, "bad.res", set, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResourceParserFaults,
    ::testing::Values(
        BadCase{"menu 1\n  item 50002 \"&Open\n", "bad.res:2: string not closed on its line"},
        BadCase{"menu 1\n  item 50002 \"a\\n\"\nend\n",
                "bad.res:2: unknown escape in a string (only \\\" and \\\\ exist)"},
        BadCase{"menu 30001\n  popup \"&File\"\n    item 50002 \"&Open\"\n  end\n",
                "bad.res:4: \"end\" of menu missing"},
        BadCase{"menu 30001\n  item x \"&Open\"\nend\n",
                "bad.res:2: expected item identifier as a whole number"},
        BadCase{"menu 30001\n  entry 1 \"a\"\nend\n",
                "bad.res:2: unknown menu entry \"entry\" (item, separator, popup or end)"},
        BadCase{"menu 30001\n  item 1 \"a\" tip \"b\"\nend\n",
                "bad.res:2: unexpected \"tip\" (expected hint)"},
        BadCase{"menu 5\n  item 1 \"a\"\nend\nmenu 5\n  item 1 \"a\"\nend\n",
                "bad.res:4: menu 5 defined twice"},
        BadCase{"menu 5\nend\n", "bad.res:2: menu 5 has no entries"},
        BadCase{"window 5\n", "bad.res:1: unknown resource \"window\" (menu, toolbar, strings, dialog or columns)"},
        BadCase{"toolbar 30101\n  button 50002\nend\n",
                "bad.res:2: expected button <identifier> \"<icon file>\""},
        BadCase{"strings\n  50002 \"Open\"\n  50002 \"Again\"\nend\n",
                "bad.res:3: string 50002 defined twice"},
        BadCase{"dialog 0 \"x\"\nend\n", "bad.res:1: dialog number must be positive"},
        BadCase{"dialog 101 \"x\"\n  real \"0.0\"\nend\n",
                "bad.res:2: a real needs its field identifier"},
        BadCase{"dialog 101 \"x\"\n  real 1015\n  check 1015 \"a\"\nend\n",
                "bad.res:3: field 1015 appears twice in the dialog"},
        BadCase{"dialog 101 \"x\"\n  real 1015 range 100 1\nend\n", "bad.res:2: range low above high"},
        BadCase{"dialog 101 \"x\"\n  real 1015 range 1 lots\nend\n",
                "bad.res:2: expected a number or \"*\" in the range, not \"lots\""},
        BadCase{"dialog 101 \"x\"\n  real 1015 pattern \"F8.1\"\nend\n",
                "bad.res:2: a pattern is an edit descriptor in parentheses, such as \"(F8.1)\""},
        BadCase{"dialog 101 \"x\"\n  integer 1015 pattern \"(F8.1)\"\nend\n",
                "bad.res:2: a pattern belongs to real fields"},
        BadCase{"dialog 101 \"x\"\n  check 1001 \"a\" first\nend\n",
                "bad.res:2: \"first\" does not apply to a check"},
        BadCase{"dialog 101 \"x\"\n  check 1001\nend\n", "bad.res:2: a check needs its caption"},
        BadCase{"dialog 101 \"x\"\n  real 1015 colour 1\nend\n", "bad.res:2: unknown attribute \"colour\""},
        BadCase{"dialog 101 \"x\"\n  slider 1015\nend\n", "bad.res:2: unknown control \"slider\""},
        BadCase{"dialog 101 \"x\"\n  grid 1107\nend\n", "bad.res:2: a grid needs \"rows <maximum>\""},
        BadCase{"dialog 101 \"x\"\n  grid 1107 rows 5\n  end\nend\n",
                "bad.res:3: a grid needs at least one column"},
        BadCase{"dialog 101 \"x\"\n  tab 1036\nend\n", "bad.res:2: a tab needs its pages"},
        BadCase{"dialog 101 \"x\"\n  row\n    row\n  end\nend\n", "bad.res:3: rows do not nest; use a group"},
        BadCase{"dialog 101 \"x\"\n  buttons\n    real 1\n  end\nend\n",
                "bad.res:3: only buttons belong in a button row"},
        BadCase{"columns 117\n  column float \"x\"\nend\n",
                "bad.res:2: expected column <integer|real|string|dropdown|check|intspin> \"<heading>\""},
        BadCase{"dialog 101 \"x\"\n  check 1 \"a\" background 300 0 0\nend\n",
                "bad.res:2: colour components run from 0 to 255"}));

TEST(ResourceParser, FaultKeepsEarlierResources) {
    ResourceSet set;
    std::string error;
    EXPECT_FALSE(parse_resources("menu 1\n  item 2 \"a\"\nend\nmenu 3\n  item x \"b\"\nend\n", "f.res",
                                 set, error));
    EXPECT_EQ(set.menus.count(1), 1u);
    EXPECT_EQ(set.menus.count(3), 0u);
}

}  // namespace
