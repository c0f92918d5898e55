// The GRM window's pictures after a run and the composite section, on the
// flat and on the dipping two-layer spread, against reference images in
// tests/data/grm/ (made once and checked by eye). The comparison allows a
// few pixels to differ, so that a change of text rendering does not fail
// it while a moved line or a lost fill does. With TARNOVAL_WRITE_REFERENCE
// set the grabs replace the references instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "tests/common/testdata.h"
#include "dialogs/grm_section_dialogs.h"
#include "tests/grm/grm_pictures.h"
#include "tests/grm/grm_window_fixture.h"

namespace {

namespace t = tv::testing;

// The share of pixels that may differ from the reference.
constexpr double kTolerance = 0.002;

}  // namespace

namespace tv::test {

// Compares a grab with reference tests/data/grm/<name>.png.
void expect_grab_like_reference(const std::string& grab, const std::string& name) {
    const std::string reference = fixture_path("grm/" + name + ".png");
    if (std::getenv("TARNOVAL_WRITE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::filesystem::copy_file(grab, reference, std::filesystem::copy_options::overwrite_existing);
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<int> want, got;
    ASSERT_TRUE(t::read_png(reference, w1, h1, want)) << reference;
    ASSERT_TRUE(t::read_png(grab, w2, h2, got)) << grab;
    ASSERT_EQ(w1, w2) << name;
    ASSERT_EQ(h1, h2) << name;
    ASSERT_EQ(want.size(), got.size()) << name;
    std::size_t differing = 0;
    for (std::size_t k = 0; k < want.size(); ++k)
        if (want[k] != got[k]) ++differing;
    EXPECT_LE(static_cast<double>(differing), kTolerance * static_cast<double>(want.size()))
        << name << ": " << differing << " pixels differ from " << reference << " (grab: " << grab << ")";
}

}  // namespace tv::test

namespace {

// Grabs the window's drawing and compares it with its reference.
void expect_picture(int window, const std::string& name) {
    const std::string grab = tv::test::temp_dir() + "/" + name + ".png";
    ASSERT_TRUE(t::grab_surface_png(window, grab)) << name;
    tv::test::expect_grab_like_reference(grab, name);
}

// The same for a dialog while it is shown.
void expect_dialog_picture(int dialog, const std::string& name) {
    const std::string grab = tv::test::temp_dir() + "/" + name + ".png";
    ASSERT_TRUE(t::grab_dialog_png(dialog, grab)) << name;
    tv::test::expect_grab_like_reference(grab, name);
}

class FlatPictures : public tv::test::GrmWindowFixture {};

class DippingPictures : public tv::test::GrmWindowFixture {
protected:
    DippingPictures() : GrmWindowFixture(tv::test::dipping_two_layer(5.0f)) {}
};

TEST_F(FlatPictures, SixViews) {
    const char* names[] = {"flat_time_depth",           "flat_depth",           "flat_elevation",
                           "flat_time_depth_composite", "flat_depth_composite", "flat_elevation_composite"};
    for (std::size_t k = 0; k < tv::test::kViews.size(); ++k) {
        command(tv::test::kViews[k]);
        expect_picture(0, names[k]);
    }
}

TEST_F(FlatPictures, DepthCompositeWithArcsErrorBarsAndSplit) {
    command(tv::kCmdGrmDepthComposite);
    command(tv::kCmdDrawArcs);
    ASSERT_TRUE(display_flags.LARCS);
    expect_picture(0, "flat_depth_composite_arcs");
    command(tv::kCmdDrawArcs);
    command(tv::kCmdErrorBars);
    ASSERT_TRUE(display_flags.LEBars);
    expect_picture(0, "flat_depth_composite_error_bars");
    command(tv::kCmdErrorBars);
    command(tv::kCmdSplitWindow);
    ASSERT_TRUE(tv::window_open(child_windows.IWINSPLIT));
    expect_picture(0, "flat_depth_composite_split_section");
    expect_picture(child_windows.IWINSPLIT, "flat_depth_composite_split_velocity");
}

TEST_F(DippingPictures, Composites) {
    command(tv::kCmdGrmDepthComposite);
    expect_picture(0, "dipping_depth_composite");
    command(tv::kCmdGrmElevationComposite);
    expect_picture(0, "dipping_elevation_composite");
    command(tv::kCmdGrmTimeDepthComposite);
    expect_picture(0, "dipping_time_depth_composite");
}

}  // namespace

namespace {

TEST_F(FlatPictures, TimeDepthEditorAndTheSectionDialogs) {
    command(tv::kCmdGrmDepthComposite);
    ASSERT_TRUE(flat.section.LPRESENT);
    tv::TimeDepthEditor editor;
    ASSERT_TRUE(tv::open_time_depth_editor(flat.section, editor));
    const std::string grab = tv::test::temp_dir() + "/time_depth_editor.png";
    EXPECT_TRUE(t::grab_window_png(editor.window, grab));
    tv::test::expect_grab_like_reference(grab, "time_depth_editor");
    tv::close_time_depth_editor(editor);
    // The depth-section and XYZ dialogs as they first show, then cancelled.
    t::answer_dialog(tv::kDepthSectionDialog, 2, [] { expect_dialog_picture(tv::kDepthSectionDialog, "dialog_160"); });
    int status = 0;
    DEPSECTDLG(status);
    EXPECT_EQ(status, -1);
    t::answer_dialog(tv::kXyzDialog, 2, [] { expect_dialog_picture(tv::kXyzDialog, "dialog_169"); });
    XYZDLG(status);
    EXPECT_EQ(status, -1);
}

}  // namespace
