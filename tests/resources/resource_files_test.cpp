// Every resource file the program embeds parses, and the resources the code
// opens by number exist.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "kit/kit.h"
#include "kit/resources.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/common/decimal_comma.h"
#include "tests/common/testdata.h"

namespace {

TEST(ResourceFiles, EveryFileLoads) {
    int res_files = 0;
    for (const std::string& path : tv::embedded_resource_paths())
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".res") == 0) ++res_files;
    EXPECT_GE(res_files, 3);
    EXPECT_EQ(tv::testing::resource_faults(), "");
}

// Every range of the dialogs' fields and grid columns in a parsed set: the
// dialog or column set, the field or column, and the range's sides.
using RangeRow = std::tuple<std::string, int, bool, double, bool, double, bool>;
void collect_ranges(const std::vector<tv::kit::DialogRow>& rows, const std::string& where,
                    std::vector<RangeRow>& out) {
    for (const auto& row : rows)
        for (const auto& c : row.items) {
            const auto& r = c.range;
            out.emplace_back(where, c.id, r.has_low, r.low, r.has_high, r.high, r.given);
            for (std::size_t k = 0; k < c.columns.size(); ++k) {
                const auto& cr = c.columns[k].range;
                out.emplace_back(where + " grid " + std::to_string(c.id), static_cast<int>(k + 1), cr.has_low,
                                 cr.low, cr.has_high, cr.high, cr.given);
            }
            collect_ranges(c.body, where, out);
        }
}
std::vector<RangeRow> ranges_of(const tv::kit::ResourceSet& set) {
    std::vector<RangeRow> out;
    for (const auto& [id, d] : set.dialogs) {
        collect_ranges(d.body, "dialog " + std::to_string(id), out);
        collect_ranges({tv::kit::DialogRow{d.buttons}}, "dialog " + std::to_string(id), out);
    }
    for (const auto& [id, cs] : set.column_sets)
        for (std::size_t k = 0; k < cs.columns.size(); ++k) {
            const auto& r = cs.columns[k].range;
            out.emplace_back("column set " + std::to_string(id), static_cast<int>(k + 1), r.has_low, r.low,
                             r.has_high, r.high, r.given);
        }
    return out;
}

// Each embedded file parsed on its own, its faults one a line.
tv::kit::ResourceSet parse_every_file(std::string& faults) {
    tv::kit::ResourceSet set;
    for (const std::string& path : tv::embedded_resource_paths()) {
        if (path.size() <= 4 || path.compare(path.size() - 4, 4, ".res") != 0) continue;
        std::string error;
        if (!tv::kit::parse_resources(tv::embedded_resource(path), path, set, error)) faults += error + "\n";
    }
    return set;
}

// Where the desktop writes 1,5 every file still parses, to the same
// resources: the ranges' numbers (0.1, 1.0E-6, 0.34028E+039) are read with
// their point, not cut at it, and the program's start finds no fault.
TEST(ResourceFiles, EveryFileParsesTheSameWhereTheLocaleWritesADecimalComma) {
    ASSERT_TRUE(tv::testing::use_locale("C"));
    std::string c_faults;
    const tv::kit::ResourceSet c_set = parse_every_file(c_faults);
    ASSERT_EQ(c_faults, "");
    tv::testing::restore_locale();

    tv::test::DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    std::string faults;
    const tv::kit::ResourceSet set = parse_every_file(faults);
    EXPECT_EQ(faults, "");
    EXPECT_EQ(ranges_of(set), ranges_of(c_set));
    for (const auto& [id, d] : c_set.dialogs) EXPECT_TRUE(set.dialogs.count(id)) << "dialog " << id;
    // The resources as the program loads them at its start.
    EXPECT_EQ(tv::testing::resource_faults(), "");
    EXPECT_EQ(WResourceFaults(), "");
    EXPECT_EQ(tv::kit::resources().dialogs.size(), c_set.dialogs.size());
}

TEST(ResourceFiles, MainWindowResourcesExist) {
    for (int menu : {30001, 30003, 30015}) EXPECT_TRUE(tv::testing::menu_exists(menu)) << menu;
    // The pop-ups of a right click in the main window and the drag hint.
    for (int menu : {30010, 30016, 30017, 30019, 30024, 30029}) EXPECT_TRUE(tv::testing::menu_exists(menu)) << menu;
    EXPECT_TRUE(tv::testing::dialog_exists(212));
    EXPECT_TRUE(tv::testing::toolbar_exists(30101));
    // Every button of the main toolbar has an image and a tooltip.
    const auto& tb = tv::kit::resources().toolbars.at(30101);
    for (const auto& b : tb.buttons) {
        if (b.separator) continue;
        EXPECT_FALSE(tv::embedded_resource(b.icon).empty()) << b.icon;
        EXPECT_TRUE(tv::testing::string_exists(b.id)) << b.id;
    }
}

// Menu items carry identifiers of the command space only: 40002..40188, or 1
// and 2 (OK and Cancel); nothing in 30001 uses 1 or 2.
TEST(ResourceFiles, MenuIdentifiersInCommandSpace) {
    std::function<void(const std::vector<tv::kit::MenuEntry>&, int)> walk =
        [&](const std::vector<tv::kit::MenuEntry>& entries, int menu) {
            for (const auto& e : entries) {
                if (e.kind == tv::kit::MenuEntry::Kind::Item) {
                    EXPECT_TRUE(e.id == 1 || e.id == 2 || (e.id >= 40002 && e.id <= 40188))
                        << "menu " << menu << " item " << e.id;
                }
                walk(e.entries, menu);
            }
        };
    for (const auto& [id, menu] : tv::kit::resources().menus) walk(menu.entries, id);
}

// resources/command_ids.h names every identifier the menus, pop-ups, toolbars
// and string tables carry, and the dialog buttons that share the command
// numbers (40000..40999); one name a number, one number a name.
TEST(ResourceFiles, EveryCommandIdentifierHasOneName) {
    std::map<int, std::string_view> name_of;
    std::set<std::string_view> names;
    for (const tv::CommandId& c : tv::kCommandIds) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " listed twice";
        const auto [it, fresh] = name_of.emplace(c.id, c.name);
        EXPECT_TRUE(fresh) << c.name << " and " << it->second << " share " << c.id;
    }

    const tv::kit::ResourceSet& set = tv::kit::resources();
    auto expect_named = [&](int id, const std::string& where) {
        EXPECT_TRUE(name_of.count(id)) << where << ": identifier " << id << " has no name";
    };
    std::function<void(const std::vector<tv::kit::MenuEntry>&, int)> walk =
        [&](const std::vector<tv::kit::MenuEntry>& entries, int menu) {
            for (const auto& e : entries) {
                if (e.kind == tv::kit::MenuEntry::Kind::Separator) continue;
                if (e.kind == tv::kit::MenuEntry::Kind::Item || e.id != 0)
                    expect_named(e.id, "menu " + std::to_string(menu) + " \"" + e.text + "\"");
                walk(e.entries, menu);
            }
        };
    for (const auto& [id, menu] : set.menus) walk(menu.entries, id);
    for (const auto& [id, toolbar] : set.toolbars)
        for (const auto& b : toolbar.buttons)
            if (!b.separator) expect_named(b.id, "toolbar " + std::to_string(id) + " " + b.icon);
    for (const auto& [id, text] : set.strings) expect_named(id, "string \"" + text + "\"");
    std::function<void(const std::vector<tv::kit::DialogRow>&, int)> controls =
        [&](const std::vector<tv::kit::DialogRow>& rows, int dialog) {
            for (const auto& row : rows)
                for (const auto& c : row.items) {
                    if (c.kind == tv::kit::ControlKind::Button && c.id >= 40000 && c.id <= 40999)
                        expect_named(c.id, "dialog " + std::to_string(dialog) + " " + c.text);
                    controls(c.body, dialog);
                }
        };
    for (const auto& [id, dialog] : set.dialogs) {
        controls(dialog.body, id);
        for (const auto& b : dialog.buttons)
            if (b.id >= 40000 && b.id <= 40999)
                expect_named(b.id, "dialog " + std::to_string(id) + " " + b.text);
    }

    // Every constant of the header is in the table, with its number, so that
    // the checks above see all of them.
    std::ifstream in(tv::test::fixture_path("../../resources/command_ids.h"));
    ASSERT_TRUE(in) << "resources/command_ids.h not found beside the test data";
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::regex constant(R"(constexpr int (kCmd\w+) = (\d+);)");
    int constants = 0;
    for (std::sregex_iterator m(header.begin(), header.end(), constant), end; m != end; ++m) {
        ++constants;
        const std::string name = (*m)[1];
        const int id = std::stoi((*m)[2]);
        EXPECT_TRUE(name_of.count(id) && name_of.at(id) == name)
            << name << " = " << id << " is missing from kCommandIds";
    }
    EXPECT_EQ(constants, static_cast<int>(std::size(tv::kCommandIds)))
        << "the header defines " << constants << " identifiers, kCommandIds lists "
        << std::size(tv::kCommandIds);
}

}  // namespace
