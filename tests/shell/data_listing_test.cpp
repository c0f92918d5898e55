// File > Print > Print Data Listing of lines at every geophone spacing, in
// metres and in feet: the "Observed Travel Times" table has one row per
// geophone position, each time under its own position, and the stations as
// many decimals as the spacing needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/print_tie_dialogs.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "reports/report.h"
#include "resources/command_ids.h"
#include "tests/reports/reports_fixture.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kPrintDataListing = 1051;  // the selection's check box
constexpr float kStationX = 0.5f, kShot1X = 2.8f, kShot2X = 3.8f;

// A printed row of the table: its station and the cells of shots 1 and 2
// ("" where the row has none).
struct Row {
    std::string station, shot1, shot2;
    bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "[" << r.station << " | " << r.shot1 << " | " << r.shot2 << "]";
}

std::string trimmed_text(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class DataListing : public CalculateTest {
  protected:
    // A line of n geophones from 3 spacings on, the spacing written as
    // decimal text: shot 1 at one spacing before the first geophone with
    // each position the last one plus the spacing, as Create Geometry lays
    // them out; shot 2 beyond the last geophone with the same layout made
    // from 1 unit further on and moved back by 1, so its positions differ
    // from shot 1's in their last bits. Shot 1's times are 10 + k ms, shot
    // 2's 100 + k ms (k = 0..n-1).
    void open_line(const std::string& units, const char* spacing_text, int n) {
        const float spacing = std::stof(spacing_text);
        std::vector<float> p1, p2, t1, t2;
        float x = 3.0f * spacing, y = 3.0f * spacing + 1.0f;
        for (int k = 0; k < n; ++k) {
            p1.push_back(x);
            p2.push_back(y - 1.0f);
            t1.push_back(10.0f + static_cast<float>(k));
            t2.push_back(100.0f + static_cast<float>(k));
            x += spacing;
            y += spacing;
        }
        std::vector<SHOTTIMES> shots = {make_shot(2.0f * spacing, p1, t1),
                                        make_shot(3.0f * spacing + static_cast<float>(n) * spacing, p2, t2)};
        shots[0].SHOTNO = 1;
        shots[1].SHOTNO = 2;
        OwnedProject p;
        p.pf = make_spread("line", units, shots);
        const std::string path = work + "/line.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        ASSERT_EQ(write_project(path, p.records(), quiet), 0);
        open_project(path);
    }

    // The table's rows as File > Print > Print Data Listing prints them, page
    // after page, top to bottom.
    std::vector<Row> printed() {
        const std::string pdf = work + "/listing" + std::to_string(++prints_) + ".pdf";
        const std::size_t before = t::hardcopy_log().size();
        print_select = PRINTSELECT();  // the selection of the last print is offered again: nothing ticked
        t::answer_hardcopy_options(1, pdf);
        t::answer_dialog(kPrintSelectionDialog, 1, [] { t::click_button(kPrintSelectionDialog, kPrintDataListing); });
        choose(kCmdPrint);
        EXPECT_EQ(t::hardcopy_log().size(), before + 1);
        std::vector<Row> rows;
        if (t::hardcopy_log().size() != before + 1) return rows;
        for (const t::HardcopyPage& page : t::hardcopy_log().back().pages) {
            struct Text {
                float x, y;
                std::string text;
            };
            std::vector<Text> texts;
            for (const auto& d : page.primitives)
                if (d.kind == "text") texts.push_back({d.values[0], d.values[1], trimmed_text(d.text)});
            std::vector<Text> stations;
            for (const Text& x : texts)
                if (x.x == kStationX && !x.text.empty() && x.text != "STATION" && x.text[0] != '(')
                    stations.push_back(x);
            std::stable_sort(stations.begin(), stations.end(), [](const Text& a, const Text& b) { return a.y > b.y; });
            for (const Text& s : stations) {
                Row r{s.text, "", ""};
                for (const Text& x : texts) {
                    if (std::fabs(x.y - s.y) > 1.0e-3f) continue;
                    if (std::fabs(x.x - kShot1X) < 1.0e-4f) r.shot1 = x.text;
                    if (std::fabs(x.x - kShot2X) < 1.0e-4f) r.shot2 = x.text;
                }
                rows.push_back(r);
            }
        }
        return rows;
    }
    int prints_ = 0;
};

// Spacings from 1 cm to 10 m in metres and from 0.05 ft to 33 ft in feet:
// a row for shot 1, one per geophone with both shots' times, one for shot 2;
// the station written with the decimals its spacing needs.
TEST_F(DataListing, OneRowPerGeophoneAtEverySpacing) {
    struct Case {
        const char* units;
        const char* spacing;
        int decimals;  // of the stations
        int geophones;
    };
    const Case cases[] = {
        {"(m)", "0.01", 2, 24},  {"(m)", "0.0133333", 4, 64}, {"(m)", "0.025", 3, 24}, {"(m)", "0.05", 2, 24},
        {"(m)", "0.1", 2, 24},   {"(m)", "0.5", 2, 24},       {"(m)", "2", 2, 24},     {"(m)", "10", 2, 24},
        {"(ft)", "0.05", 2, 24}, {"(ft)", "0.125", 3, 24},    {"(ft)", "1", 2, 24},    {"(ft)", "3.28", 2, 24},
        {"(ft)", "33", 2, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spacing << " " << c.units);
        ASSERT_NO_FATAL_FAILURE(open_line(c.units, c.spacing, c.geophones));
        // The stations as decimals: k spacings from the first.
        const double spacing = std::stod(c.spacing);
        const auto station = [&](int k) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", c.decimals, spacing * (3 + k));
            return std::string(text);
        };
        const auto time = [](float ms) { return trimmed_text(IFmtWriteF(ms, 8, 2)); };
        std::vector<Row> want = {{station(-1), "SHOT", ""}};
        for (int k = 0; k < c.geophones; ++k)
            want.push_back({station(k), time(10.0f + static_cast<float>(k)), time(100.0f + static_cast<float>(k))});
        want.push_back({station(c.geophones), "", "SHOT"});
        EXPECT_EQ(printed(), want);
    }
}

}  // namespace
}  // namespace tv::test
