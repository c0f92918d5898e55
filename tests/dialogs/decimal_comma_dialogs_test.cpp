// The dialogs where the desktop's locale writes 1,5 (de_DE.UTF-8): every one
// loads, shows the numbers put into it with a point and reads typed numbers
// by the same rule as anywhere else (a point; "1,5" is no number), and the
// range check of OK takes the ranges with their decimals.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
#include "kit/testing.h"
#include "tests/common/decimal_comma.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The real fields a dialog lays out itself (its groups included; the fields
// of its tab pages are walked with the page's own dialog).
void real_fields(const std::vector<tv::kit::DialogRow>& rows, std::vector<int>& out) {
    for (const auto& row : rows)
        for (const auto& c : row.items) {
            if ((c.kind == tv::kit::ControlKind::Real || c.kind == tv::kit::ControlKind::RealSpin) && c.id != 0)
                out.push_back(c.id);
            real_fields(c.body, out);
        }
}

// What each dialog shows and reads, field by field: loaded or not, then per
// real field the text a put value shows and the values typed texts read as.
std::map<int, std::string> walk_dialogs(const std::vector<int>& ids) {
    std::map<int, std::string> seen;
    t::start();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
    WSetEmptyValues(-999, -999.0f);
    for (int id : ids) {
        std::string& out = seen[id];
        InfoError(1);
        WDialogLoad(id);
        if (InfoError(1) != KIT_ERR_NONE || !t::dialog_loaded(id)) {
            out = "not loaded";
            continue;
        }
        out = "loaded";
        const auto it = tv::kit::resources().dialogs.find(id);
        std::vector<int> fields;
        if (it != tv::kit::resources().dialogs.end()) real_fields(it->second.body, fields);
        for (int f : fields) {
            if (!t::dialog_field(id, f, id).present) continue;
            out += "; " + std::to_string(f) + ":";
            WDialogPutReal(f, 1234.5f);
            out += " put [" + t::dialog_field(id, f, id).text + "]";
            // Typed with a point, with a comma (a spin field takes no comma
            // at all), with an exponent.
            const std::pair<const char*, const char*> typed[] = {{"point", "2.25"}, {"comma", "2,25"},
                                                                 {"exponent", "-1.5E-3"}};
            for (const auto& [name, text] : typed) {
                t::type_text(id, f, text);
                float v = 0.0f;
                WDialogGetReal(f, v);
                out += std::string(" ") + name + " " + trimmed(IFmtWriteG(v, 14, 6));
            }
        }
        WDialogUnload();
    }
    WindowClose();
    return seen;
}

// Every dialog of the resources, under the C locale and under the
// decimal-comma one: the same dialogs load and show and read the same.
TEST(DecimalCommaDialogs, EveryDialogLoadsAndShowsAndReadsItsNumbersAsUnderTheCLocale) {
    ASSERT_TRUE(t::use_locale("C"));
    t::reload_resources();
    std::vector<int> ids;
    for (const auto& [id, d] : tv::kit::resources().dialogs) ids.push_back(id);
    const std::map<int, std::string> c_seen = walk_dialogs(ids);
    t::restore_locale();
    t::reload_resources();
    for (const auto& [id, what] : c_seen) ASSERT_NE(what, "not loaded") << "dialog " << id;

    DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    const std::map<int, std::string> seen = walk_dialogs(ids);
    for (const auto& [id, what] : c_seen) {
        EXPECT_EQ(seen.at(id), what) << "dialog " << id;
        EXPECT_EQ(seen.at(id).find(','), std::string::npos) << "dialog " << id << ": " << seen.at(id);
    }
    // A comma is no decimal sign: "2,25" typed into a real field reads as no
    // number (the empty value), with a point as 2.25.
    EXPECT_NE(seen.at(223).find("1378: put [1234.5] point 2.25000 comma -999.000"), std::string::npos)
        << seen.at(223);
}

// OK of dialogs whose ranges have decimals (the GRM fit limit 0.1 .. 100, the
// trim distances 0 .. 0.34028E+039): a comma is refused with the message
// that the decimal sign is a point, a value below the range with the range,
// written with a point, and a number with a point is taken.
TEST(DecimalCommaDialogs, OkChecksTypedNumbersAgainstRangesWithDecimals) {
    DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    constexpr int kGrmParameters = 155, kPoints = 1032, kFitLimit = 1033;
    constexpr int kTrim = 223, kTrimBefore = 1378;
    struct Case {
        int dialog, field;
        const char* typed;
        const char* message;  // "" when OK is taken
    };
    const Case cases[] = {
        {kGrmParameters, kFitLimit, "1,5", DIALOG_DECIMAL_POINT},
        {kGrmParameters, kFitLimit, "0.05", "Value must be between 0.1 and 100"},
        {kTrim, kTrimBefore, "2,5", DIALOG_DECIMAL_POINT},
        {kTrim, kTrimBefore, "-0.5", "Value must be at least 0"},
        {kTrim, kTrimBefore, "2.5", ""},
    };
    t::start();
    WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in dialog " + std::to_string(c.dialog));
        WDialogLoad(c.dialog);
        ASSERT_TRUE(t::dialog_loaded(c.dialog));
        WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
        if (c.dialog == kGrmParameters) {
            ASSERT_TRUE(t::type_text(c.dialog, kPoints, "5"));
        }
        ASSERT_TRUE(t::type_text(c.dialog, c.field, c.typed));
        const std::size_t asked = t::modal_log().size();
        if (*c.message) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(t::click_button(c.dialog, 1));
        if (*c.message) {
            ASSERT_EQ(t::modal_log().size(), asked + 1);
            EXPECT_EQ(t::modal_log().back().text, c.message);
            EXPECT_TRUE(t::dialog_visible(c.dialog));
        } else {
            EXPECT_EQ(t::modal_log().size(), asked);
            float v = 0.0f;
            WDialogGetReal(c.field, v);
            EXPECT_EQ(v, 2.5f);
        }
        WDialogUnload();
    }
    WindowClose();
}

}  // namespace
}  // namespace tv::test
