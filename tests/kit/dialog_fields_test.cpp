// Dialog fields: put and get of every field kind, patterns and their
// overflow, typed text, byte-exact read back, empty values, missing fields,
// spin arrows, field states and tab pages.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

// Dialog 901 of resources/dialogs/kit_tests.res holds a field of every kind.
constexpr int kFields = 901;
constexpr int kStatic = 3001, kName = 3003, kPrompt = 3004, kPreview = 3005, kLong = 3023;
constexpr int kCount = 3006, kLayers = 3007, kVelocity = 3008, kPlainReal = 3009, kNoise = 3010;
constexpr int kUsePower = 3011, kTicked = 3012, kFirst = 3013, kThird = 3014, kSecond = 3015;
constexpr int kLeft = 3017, kRight = 3016, kColour = 3018, kTrack = 3019, kProgress = 3020;
constexpr int kApply = 3021;

class DialogFields : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WDialogLoad(kFields);
        ASSERT_EQ(InfoError(1), KIT_ERR_NONE);
    }
    void TearDown() override { WindowClose(); }

    static std::string shown(int field) { return t::dialog_field(kFields, field).text; }
    static std::string text_of(int field) {
        std::string s;
        WDialogGetString(field, s);
        return s;
    }
    static float real_of(int field) {
        float v = -1.0f;
        WDialogGetReal(field, v);
        return v;
    }
    static int integer_of(int field) {
        int v = -1;
        WDialogGetInteger(field, v);
        return v;
    }
};

TEST_F(DialogFields, EveryKindRoundTrips) {
    // Texts of every text-carrying kind, captions included.
    struct TextCase {
        int field;
        std::string put, shows;
    };
    const TextCase texts[] = {
        {kName, "Survey A", "Survey A"},
        {kStatic, "Center of Spread^", "Center of Spread^"},
        {kApply, "Filter Traces", "Filter Traces"},
        {kUsePower, "Use Power", "Use Power"},
        {kPreview, "line 1\r\nline 2\rline 3\n\r\nend", "line 1\nline 2\nline 3\n\nend"},
        {kLong, std::string(200, 'x') + "   ", std::string(200, 'x')},
        {kVelocity, "Unknown", "Unknown"},
    };
    for (const TextCase& c : texts) {
        WDialogPutString(c.field, c.put);
        EXPECT_EQ(shown(c.field), c.shows) << c.field;
        // The bytes come back as put (trailing blanks trimmed on the way in).
        EXPECT_EQ(text_of(c.field), c.put.substr(0, c.put.find_last_not_of(' ') + 1)) << c.field;
    }

    WDialogPutInteger(kCount, -42);
    EXPECT_EQ(shown(kCount), "-42");
    EXPECT_EQ(integer_of(kCount), -42);
    WDialogPutInteger(kLayers, 7);
    EXPECT_EQ(integer_of(kLayers), 7);

    for (int state : {1, 0, 5}) {
        WDialogPutCheckBox(kUsePower, state);
        int got = -1;
        WDialogGetCheckBox(kUsePower, got);
        EXPECT_EQ(got, state > 0 ? 1 : 0);
    }
    int ticked = -1;
    WDialogGetCheckBox(kTicked, ticked);
    EXPECT_EQ(ticked, 1) << "checked in the resource";

    const std::string colours[] = {"Black", "Light Cyan", "Magenta"};
    WDialogPutMenu(kColour, colours, 3, 2);
    int selected = -1;
    WDialogGetMenu(kColour, selected);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(t::dialog_field(kFields, kColour).entries, std::vector<std::string>(colours, colours + 3));
    EXPECT_EQ(shown(kColour), "Light Cyan");
    WDialogPutMenu(kColour, colours, 3, 0);
    WDialogGetMenu(kColour, selected);
    EXPECT_EQ(selected, 0);

    for (auto [put, got] : {std::pair{46, 46}, {0, 0}, {150, 100}, {-3, 0}}) {
        WDialogPutTrackBar(kTrack, put);
        int position = -1;
        WDialogGetTrackBar(kTrack, position);
        EXPECT_EQ(position, got) << put;
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

// The index of a radio group comes through any member, in the order the
// resource lists the buttons, not by identifier.
TEST_F(DialogFields, RadioIndexThroughAnyMember) {
    struct Case {
        int put;
        int index;
    };
    for (const Case& c : {Case{kFirst, 1}, Case{kSecond, 2}, Case{kThird, 3}}) {
        WDialogPutRadioButton(c.put);
        for (int member : {kFirst, kSecond, kThird}) {
            int index = -1;
            WDialogGetRadioButton(member, index);
            EXPECT_EQ(index, c.index) << "put " << c.put << " read through " << member;
        }
        EXPECT_EQ(t::dialog_field(kFields, c.put).value, 1);
    }
    // The other group keeps its own state; nothing checked reads 0.
    int index = -1;
    WDialogGetRadioButton(kRight, index);
    EXPECT_EQ(index, 1) << "Left is checked in the resource";
    WDialogPutRadioButton(kRight);
    WDialogGetRadioButton(kLeft, index);
    EXPECT_EQ(index, 2);
    WDialogGetRadioButton(kThird, index);
    EXPECT_EQ(index, 3);

    WDialogLoad(kFields);  // fresh: the first group starts with nothing checked
    WDialogGetRadioButton(kSecond, index);
    EXPECT_EQ(index, 0);
}

TEST_F(DialogFields, RealsInPatternsWithOverflow) {
    struct Case {
        int field;
        float value;
        const char* pattern;
        const char* shows;
        float reads;  // what the shown text reads back as
    };
    const Case cases[] = {
        {kVelocity, 1234.56f, "", "1234.6", 1234.6f},             // the table's "(F8.1)"
        {kVelocity, 1234.56f, "(F8.3)", "1234.560", 1234.56f},     // the routine's pattern wins
        {kVelocity, 1.0e10f, "", "********", 0.0f},                // too wide: asterisks, read as empty
        {kPlainReal, 99999.5f, "(F8.0)", "100000.", 100000.0f},
        {kPlainReal, -5.0e10f, "(F9.0)", "*********", 0.0f},
        {kPlainReal, 0.05f, "(1PE8.1)", "5.0E-02", 0.05f},
        {kPlainReal, 1234.5f, "(1PG11.4)", "1235.", 1235.0f},
        {kPlainReal, 0.000123f, "(1PG11.4)", "1.2300E-04", 0.000123f},
        {kPlainReal, 3.5f, "(F)", "3.5000000", 3.5f},
        {kPlainReal, -2.25f, "(f7.1)", "-2.3", -2.3f},
        {kPlainReal, 12.3f, "(1pf11.1)", "12.3", 12.3f},           // 1P does not scale F editing
        {kPlainReal, 0.456f, "", "0.456", 0.456f},                 // the default form
        {kPlainReal, 1500.0f, "", "1500.0", 1500.0f},
        {kPlainReal, 1.0e20f, "", "1.0E+20", 1.0e20f},
        {kPlainReal, -0.1f, "", "-0.1", -0.1f},
        {kPlainReal, 0.5f, "(Q9)", "0.5", 0.5f},                   // an unreadable pattern: default form
        {kNoise, 12.5f, "", "12.50", 12.5f},                       // a spin field's table pattern
    };
    for (const Case& c : cases) {
        WDialogPutReal(c.field, c.value, c.pattern);
        InfoError(1);
        EXPECT_EQ(shown(c.field), c.shows) << c.value << " " << c.pattern;
        EXPECT_FLOAT_EQ(real_of(c.field), c.reads) << c.value << " " << c.pattern;
    }
}

TEST_F(DialogFields, TypedTextIsReadAsTypedAndNeverReformatted) {
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    struct Case {
        int field;
        const char* typed;
        float real;
        int integer;
    };
    const Case cases[] = {
        {kVelocity, "1234.5678", 1234.5678f, 0},
        {kVelocity, " 1 5 0 0 ", 1500.0f, 1500},
        {kVelocity, "1.5D2", 150.0f, 0},
        {kVelocity, "2.5e-3", 0.0025f, 0},
        {kVelocity, "15", 15.0f, 15},       // no implied decimals from the pattern
        {kVelocity, "1,5", 0.0f, 0},        // unreadable: the empty values
        {kCount, "  12", 12.0f, 12},
        {kLayers, "abc", 0.0f, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t::type_text(kFields, c.field, c.typed)) << c.typed;
        ASSERT_TRUE(t::focus_field(kFields, kName));
        EXPECT_EQ(shown(c.field), c.typed) << "typed text stays as typed";
        EXPECT_FLOAT_EQ(real_of(c.field), c.real) << c.typed;
        EXPECT_EQ(integer_of(c.field), c.integer) << c.typed;
    }
    // A read-only field takes no typing.
    EXPECT_FALSE(t::type_text(kFields, kPrompt, "x"));
}

// Bytes that are not UTF-8 show as Latin-1 and come back byte for byte;
// control bytes show as symbols and never cut the text.
TEST_F(DialogFields, BytesComeBackAsPut) {
    const std::string latin1 = "Gel\xe4nde \xb0" "C";
    WDialogPutString(kLong, latin1);
    EXPECT_EQ(text_of(kLong), latin1);
    EXPECT_EQ(shown(kLong), "Gel\xc3\xa4nde \xc2\xb0" "C");  // as the widget shows it, in UTF-8
    // A field's length cuts what it shows; the read back is what it shows.
    WDialogPutString(kName, "ABCDEFGHIJ");
    EXPECT_EQ(text_of(kName), "ABCDEFGH");

    const std::string raw("A\0B\x01\xff\r\nnext", 11);
    WDialogPutString(kPreview, raw);
    EXPECT_EQ(text_of(kPreview), raw);
    EXPECT_EQ(shown(kPreview), "A\xe2\x90\x80" "B\xe2\x90\x81\xc3\xbf\nnext");

    // A 35,767-byte preview is taken whole.
    std::string big;
    while (big.size() < 35767) big += "0123456789 file bytes\r\n";
    big.resize(35767);
    WDialogPutString(kPreview, big);
    EXPECT_EQ(text_of(kPreview), big.substr(0, big.find_last_not_of(' ') + 1));

    // What the user types comes back as UTF-8.
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    ASSERT_TRUE(t::type_text(kFields, kLong, "Gr\xc3\xbcn"));
    EXPECT_EQ(text_of(kLong), "Gr\xc3\xbcn");
}

TEST_F(DialogFields, EmptyValuesBeforeAndAfterSetting) {
    WDialogPutString(kCount, "");
    WDialogPutString(kPlainReal, "   ");
    WDialogPutString(kVelocity, "Unknown");
    EXPECT_EQ(integer_of(kCount), 0);
    EXPECT_EQ(real_of(kPlainReal), 0.0f);
    EXPECT_EQ(real_of(kVelocity), 0.0f);

    WSetEmptyValues(200000000, 1.0e20f);
    EXPECT_EQ(integer_of(kCount), 200000000);
    EXPECT_EQ(real_of(kPlainReal), 1.0e20f);
    EXPECT_EQ(real_of(kVelocity), 1.0e20f);
    EXPECT_EQ(integer_of(9999), 200000000) << "a missing field gives the empty value too";
    InfoError(1);
    // The setting outlives dialogs and holds until the kit closes.
    WDialogUnload();
    WDialogLoad(kFields);
    WDialogPutString(kCount, "");
    EXPECT_EQ(integer_of(kCount), 200000000);
    WindowClose();
    WDialogLoad(kFields);
    WDialogPutString(kCount, "");
    EXPECT_EQ(integer_of(kCount), 0);
}

TEST_F(DialogFields, MissingFieldsAndWrongKindsAreRecordedAndIgnored) {
    WDialogPutString(kName, "kept");
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {"put into a missing field", [] { WDialogPutString(1243, "DEAD"); }, KIT_ERR_NO_FIELD},
        {"integer from a missing field", [] { int v = 5; WDialogGetInteger(1244, v); EXPECT_EQ(v, 0); },
         KIT_ERR_NO_FIELD},
        {"radio from a check box", [] { int v = 5; WDialogGetRadioButton(kUsePower, v); EXPECT_EQ(v, 0); },
         KIT_ERR_BAD_ARGUMENT},
        {"check box put on a radio", [] { WDialogPutCheckBox(kFirst, 1); }, KIT_ERR_BAD_ARGUMENT},
        {"text into a track bar", [] { WDialogPutString(kTrack, "x"); }, KIT_ERR_BAD_ARGUMENT},
        {"integer range on a real", [] { WDialogRangeInteger(kVelocity, 1, 2); }, KIT_ERR_BAD_ARGUMENT},
        {"range low above high", [] { WDialogRangeReal(kVelocity, 2.0f, 1.0f); }, KIT_ERR_BAD_ARGUMENT},
        {"field state 4", [] { WDialogFieldState(kName, 4); }, KIT_ERR_BAD_ARGUMENT},
        {"progress mode 1", [] { WDialogPutProgressBar(kProgress, 5, 1); }, KIT_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(InfoError(1), c.error) << c.what;
    }
    // None of them disturbed the dialog or made another one current.
    EXPECT_EQ(t::current_dialog(), kFields);
    EXPECT_EQ(text_of(kName), "kept");

    // A dialog that cannot be loaded or selected leaves none current: the
    // calls meant for it reach no other dialog.
    const Case absent[] = {
        {"unknown resource", [] { WDialogLoad(201201); }, KIT_ERR_NO_RESOURCE},
        {"select what is not loaded", [] { WDialogSelect(555); }, KIT_ERR_NO_DIALOG},
    };
    for (const Case& c : absent) {
        c.call();
        EXPECT_EQ(InfoError(1), c.error) << c.what;
        EXPECT_EQ(t::current_dialog(), 0) << c.what;
        WDialogPutString(kName, "meant for the other dialog");
        WDialogHide();
        EXPECT_EQ(InfoError(1), KIT_ERR_NO_DIALOG) << c.what;
        WDialogSelect(kFields);
        EXPECT_EQ(text_of(kName), "kept") << c.what;
    }
    WDialogUnload();
    std::string s = "x";
    WDialogGetString(kName, s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_DIALOG);
}

TEST_F(DialogFields, SpinArrowsKeepToTheRange) {
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    struct Case {
        int field;
        const char* start;
        int steps;
        const char* shows;
    };
    const Case cases[] = {
        {kLayers, "3", 1, "4"},
        {kLayers, "3", -5, "2"},           // range 2 upwards
        {kLayers, "", 1, "3"},             // blank starts at the low end
        {kLayers, "0", 0, "0"},            // no step, no change: a put outside the range stays
        {kNoise, "12.50", 1, "12.51"},     // 1 in the last decimal shown
        {kNoise, "12.5", -3, "12.2"},
        {kNoise, "12", 2, "14"},
        {kNoise, "99.95", 10, "100.00"},   // range 0..100
        {kNoise, "0.01", -5, "0.00"},
    };
    for (const Case& c : cases) {
        WDialogPutString(c.field, c.start);
        ASSERT_TRUE(t::step_spin(kFields, c.field, c.steps));
        EXPECT_EQ(shown(c.field), c.shows) << c.start << " " << c.steps;
    }
    // A run-time range replaces the table's.
    WDialogRangeInteger(kLayers, 2, 4);
    WDialogPutInteger(kLayers, 3);
    t::step_spin(kFields, kLayers, 5);
    EXPECT_EQ(integer_of(kLayers), 4);
}

TEST_F(DialogFields, StatesOfFieldsAndTheirLabels) {
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    struct Case {
        int field, state;
        bool typable;
    };
    const Case cases[] = {
        {kName, FIELD_DISABLED, false}, {kName, FIELD_READ_ONLY, false}, {kName, FIELD_HIDDEN, false},
        {kName, FIELD_ENABLED, true},   {kPrompt, FIELD_ENABLED, true},  {kLayers, FIELD_READ_ONLY, false},
    };
    for (const Case& c : cases) {
        WDialogFieldState(c.field, c.state);
        const t::FieldView v = t::dialog_field(kFields, c.field);
        EXPECT_EQ(v.state, c.state);
        EXPECT_EQ(t::type_text(kFields, c.field, "12"), c.typable) << c.field << " state " << c.state;
    }
    // Buttons and single radio buttons take states too; a disabled one takes no click.
    WDialogFieldState(kApply, FIELD_DISABLED);
    EXPECT_FALSE(t::click_button(kFields, kApply));
    WDialogFieldState(kSecond, FIELD_DISABLED);
    EXPECT_FALSE(t::click_button(kFields, kSecond));
    EXPECT_TRUE(t::click_button(kFields, kThird));
    WDialogFieldState(kApply, FIELD_ENABLED);
    EXPECT_TRUE(t::click_button(kFields, kApply));
    // A static text shows its states too.
    WDialogFieldState(kStatic, FIELD_READ_ONLY);
    EXPECT_EQ(t::dialog_field(kFields, kStatic).state, FIELD_READ_ONLY);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

TEST_F(DialogFields, ProgressBarsKeepEveryValue) {
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WDialogRangeProgressBar(kProgress, 0, 12);
    for (int i = 0; i <= 12; ++i) WDialogPutProgressBar(kProgress, i);
    WDialogPutProgressBar(kProgress, 20);
    const t::FieldView v = t::dialog_field(kFields, kProgress);
    EXPECT_EQ(v.low, 0);
    EXPECT_EQ(v.high, 12);
    EXPECT_EQ(v.value, 12) << "the bar stops at its end";
    const auto& log = t::progress_log();
    ASSERT_EQ(log.size(), 14u);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(log[i].dialog, kFields);
        EXPECT_EQ(log[i].field, kProgress);
        EXPECT_EQ(log[i].value, i);
    }
    EXPECT_EQ(log.back().value, 20);
}

// A drop-down list takes the width its entries need whenever they are put,
// before the show or while it is shown, and gives it back when shorter ones
// replace them; an entry too long for any dialog shows cut, and the list
// still ends inside its dialog with its arrow whole.
TEST_F(DialogFields, DropDownListsFitTheirEntriesWithTheArrowWhole) {
    const std::vector<std::string> short_entries = {"Red"};
    WDialogPutMenu(kColour, short_entries.data(), 1, 1);
    WDialogShow(-1, -1, 0, DIALOG_MODELESS);
    const int short_width = t::dialog_field(kFields, kColour).width;
    WDialogHide();

    struct Case {
        const char* what;
        std::vector<std::string> entries;
        bool while_shown;
        bool whole;  // every entry shows whole
    };
    const std::string long_entry = "The reversed shots of the second refractor, late";
    const Case cases[] = {
        {"colour names", {"Black", "Light Magenta", "White"}, false, true},
        {"a long entry", {"Red", long_entry}, false, true},
        {"a long entry put while shown", {long_entry, "Red"}, true, true},
        {"no entries", {}, false, true},
        {"an entry longer than any dialog", {std::string(300, 'W')}, false, false},
        {"an entry longer than any dialog put while shown", {std::string(300, 'W')}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.while_shown) WDialogShow(-1, -1, 0, DIALOG_MODELESS);
        WDialogPutMenu(kColour, c.entries.data(), static_cast<int>(c.entries.size()), 1);
        if (!c.while_shown) WDialogShow(-1, -1, 0, DIALOG_MODELESS);
        const t::FieldView v = t::dialog_field(kFields, kColour);
        EXPECT_EQ(v.entries, c.entries);
        EXPECT_EQ(v.cut, 0) << "the list ends inside its dialog, arrow included";
        EXPECT_LE(v.x + v.width, t::dialog_size(kFields).first);
        if (c.whole) EXPECT_GE(v.room, 0) << "every entry shows whole";
        else EXPECT_LT(t::dialog_size(kFields).first, 1024) << "the dialog stays on a small screen";
        WDialogHide();
        // Shorter entries give the width back at the next show.
        WDialogPutMenu(kColour, short_entries.data(), 1, 1);
        WDialogShow(-1, -1, 0, DIALOG_MODELESS);
        EXPECT_EQ(t::dialog_field(kFields, kColour).width, short_width);
        WDialogHide();
    }
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
}

// A progress bar's percentage is written in the program's digits whatever
// digits and signs the desktop's locale uses (Qt formats it by the locale).
TEST(DialogProgress, PercentageInTheProgramsDigitsUnderEveryLocale) {
    struct RestoreLocale {
        ~RestoreLocale() { t::restore_locale(); }
    } restore;
    for (const char* locale : {"de_DE", "ar_EG", "fa_IR"}) {
        SCOPED_TRACE(locale);
        t::start();
        t::use_qt_locale(locale);
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WDialogLoad(kFields);
        WDialogRangeProgressBar(kProgress, 0, 200);
        WDialogPutProgressBar(kProgress, 100);
        EXPECT_EQ(t::dialog_field(kFields, kProgress).text, "50%");
        WindowClose();
    }
}

// Tab pages are dialogs of their own; their fields are reached after
// selecting the page, and two pages may use the same identifiers.
TEST(DialogTabs, PagesSelectShowAndKeepTheirFields) {
    t::start();
    WDialogLoad(903);
    int page = 0;
    WDialogGetTab(3201, page);
    EXPECT_EQ(page, 904) << "the first page shows first";
    WDialogPutReal(3202, 1.0f);
    EXPECT_EQ(InfoError(1), KIT_ERR_NO_FIELD) << "the dialog itself lacks the page's field";

    WDialogSelect(904);
    EXPECT_EQ(t::current_dialog(), 903);
    EXPECT_EQ(t::current_dialog_page(), 904);
    WDialogPutReal(3202, 12.345f);  // "(F7.2)" of page 904
    WDialogPutRadioButton(3204);
    WDialogSelect(905);
    WDialogPutReal(3202, 7.5f);  // page 905's own field of that number
    WDialogPutCheckBox(3205, 1);
    // The tab control is reached from a page too.
    WDialogSetTab(3201, 905);
    WDialogGetTab(3201, page);
    EXPECT_EQ(page, 905);

    WDialogSelect(904);
    std::string s;
    WDialogGetString(3202, s);
    EXPECT_EQ(s, "12.35");
    int index = 0;
    WDialogGetRadioButton(3203, index);
    EXPECT_EQ(index, 2);
    WDialogSelect(905);
    WDialogGetString(3202, s);
    EXPECT_EQ(s, "7.5");
    WDialogSelect(903);
    EXPECT_EQ(t::current_dialog_page(), 903);
    WDialogSetTab(3201, 222);
    EXPECT_EQ(InfoError(1), KIT_ERR_BAD_ARGUMENT) << "not a page of the tab";
    EXPECT_TRUE(t::choose_tab(903, 3201, 904));
    WDialogGetTab(3201, page);
    EXPECT_EQ(page, 904);
    WindowClose();
}

}  // namespace
