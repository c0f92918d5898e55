// The dialogs of the layer edits driven through the harness: what they show,
// their ranges, what OK hands back and the Cancel signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/layer_edit_dialogs.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/numbers.h"

namespace {

namespace t = tv::testing;

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class LayerEditDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override { WindowClose(); }
    // Inside a responder: typing `bad` into the field and pressing OK shows
    // the range message and keeps the dialog up; then `good` is typed.
    static void refused_then(int dialog, int field, const char* bad, const char* good,
                             std::string& message) {
        t::answer_message_box(1);
        EXPECT_TRUE(t::type_text(dialog, field, bad));
        EXPECT_TRUE(t::click_button(dialog, 1));
        message = t::modal_log().back().text;
        EXPECT_TRUE(t::dialog_visible(dialog));
        EXPECT_TRUE(t::type_text(dialog, field, good));
    }
};

TEST_F(LayerEditDialogs, AddLayerShowsTheProposalsAndReadsBackOnOk) {
    struct Case {
        int pos, nmax, shown;
    };
    for (const Case c : {Case{0, 5, 5}, Case{7, 5, 5}, Case{3, 5, 3}, Case{-2, 1, 1}}) {
        t::start();
        std::string text;
        t::answer_dialog(tv::kAddLayerDialog, 2, [&] {
            EXPECT_EQ(t::dialog_title(tv::kAddLayerDialog), "Add Layer");
            text = t::dialog_field(tv::kAddLayerDialog, tv::kAddLayerField).text;
        });
        int pos = c.pos;
        float vel = 3750.0f;
        float thick = 30.0f;
        ADDPARMS(pos, c.nmax, vel, thick);
        EXPECT_EQ(trimmed(text), std::to_string(c.shown)) << c.pos;
        EXPECT_EQ(pos, 0) << c.pos;  // Cancel
        EXPECT_EQ(vel, 3750.0f);
        EXPECT_EQ(thick, 30.0f);
        EXPECT_FALSE(t::dialog_loaded(tv::kAddLayerDialog));
    }

    std::string range, velocity_range;
    t::FieldView vel_field, thick_field, layer_field;
    t::answer_dialog(tv::kAddLayerDialog, 1, [&] {
        layer_field = t::dialog_field(tv::kAddLayerDialog, tv::kAddLayerField);
        vel_field = t::dialog_field(tv::kAddLayerDialog, tv::kAddVelocityField);
        thick_field = t::dialog_field(tv::kAddLayerDialog, tv::kAddThicknessField);
        EXPECT_TRUE(t::grab_dialog_png(tv::kAddLayerDialog,
                                       ::testing::TempDir() + "add_layer_dialog.png"));
        refused_then(tv::kAddLayerDialog, tv::kAddLayerField, "4", "2", range);
        refused_then(tv::kAddLayerDialog, tv::kAddVelocityField, "0", "1234.5", velocity_range);
        EXPECT_TRUE(t::type_text(tv::kAddLayerDialog, tv::kAddThicknessField, "7.25"));
        EXPECT_TRUE(t::click_button(tv::kAddLayerDialog, 1));
    });
    int pos = 0;
    float vel = 3750.0f;
    float thick = 30.0f;
    ADDPARMS(pos, 3, vel, thick);
    EXPECT_EQ(layer_field.label, "Layer:");
    EXPECT_EQ(vel_field.label, "Velocity:");
    EXPECT_EQ(thick_field.label, "Thickness:");
    EXPECT_EQ(tv::test::leading_float(vel_field.text), 3750.0f);
    EXPECT_EQ(tv::test::leading_float(thick_field.text), 30.0f);
    EXPECT_EQ(range, "Value must be between 1 and 3");
    EXPECT_EQ(velocity_range, "Value must be at least 1E-09");  // the top is the largest real
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(vel, 1234.5f);
    EXPECT_EQ(thick, 7.25f);
}

TEST_F(LayerEditDialogs, DeleteAndSplitLayerChooseABodyOrSignalCancel) {
    // Delete Layer.
    std::string shown, label, range;
    t::answer_dialog(tv::kDeleteLayerDialog, 1, [&] {
        EXPECT_EQ(t::dialog_title(tv::kDeleteLayerDialog), "Delete Layer");
        shown = t::dialog_field(tv::kDeleteLayerDialog, tv::kDeleteLayerField).text;
        label = t::dialog_field(tv::kDeleteLayerDialog, tv::kDeleteLayerField).label;
        EXPECT_TRUE(t::grab_dialog_png(tv::kDeleteLayerDialog,
                                       ::testing::TempDir() + "delete_layer_dialog.png"));
        refused_then(tv::kDeleteLayerDialog, tv::kDeleteLayerField, "0", "1", range);
        EXPECT_TRUE(t::click_button(tv::kDeleteLayerDialog, 1));
    });
    int pos = 9;
    DELPARMS(pos, 4);
    EXPECT_EQ(trimmed(shown), "4");
    EXPECT_EQ(label, "Layer to delete:");
    EXPECT_EQ(range, "Value must be between 1 and 4");
    EXPECT_EQ(pos, 1);
    t::answer_dialog(tv::kDeleteLayerDialog, 2);
    pos = 2;
    DELPARMS(pos, 4);
    EXPECT_EQ(pos, 0);

    // Split Layer.
    t::answer_dialog(tv::kSplitLayerDialog, 1, [&] {
        EXPECT_EQ(t::dialog_title(tv::kSplitLayerDialog), "Split Layer");
        shown = t::dialog_field(tv::kSplitLayerDialog, tv::kSplitLayerField).text;
        label = t::dialog_field(tv::kSplitLayerDialog, tv::kSplitLayerField).label;
        EXPECT_TRUE(t::grab_dialog_png(tv::kSplitLayerDialog,
                                       ::testing::TempDir() + "split_layer_dialog.png"));
        refused_then(tv::kSplitLayerDialog, tv::kSplitLayerField, "3", "2", range);
        EXPECT_TRUE(t::click_button(tv::kSplitLayerDialog, 1));
    });
    pos = 0;
    int status = 7;
    SPLPARMS(pos, 2, status);
    EXPECT_EQ(trimmed(shown), "2");
    EXPECT_EQ(label, "Layer to Split:");
    EXPECT_EQ(range, "Value must be between 1 and 2");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(status, 0);
    t::answer_dialog(tv::kSplitLayerDialog, 2);
    pos = 1;
    SPLPARMS(pos, 2, status);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(t::dialog_loaded(tv::kSplitLayerDialog));
}

TEST_F(LayerEditDialogs, ResampleLayersKeepsTheNumberOnCancel) {
    std::string shown, range, high;
    t::answer_dialog(tv::kResampleDialog, 1, [&] {
        EXPECT_EQ(t::dialog_title(tv::kResampleDialog), "Resample Layers");
        shown = t::dialog_field(tv::kResampleDialog, tv::kResampleField).text;
        EXPECT_TRUE(t::grab_dialog_png(tv::kResampleDialog,
                                       ::testing::TempDir() + "resample_layers_dialog.png"));
        refused_then(tv::kResampleDialog, tv::kResampleField, "1", "100001", range);
        refused_then(tv::kResampleDialog, tv::kResampleField, "100001", "25", high);
        EXPECT_TRUE(t::click_button(tv::kResampleDialog, 1));
    });
    int n = 11;
    RESPARMS(n);
    EXPECT_EQ(trimmed(shown), "11");
    EXPECT_EQ(range, "Value must be between 2 and 100000");
    EXPECT_EQ(high, "Value must be between 2 and 100000");
    EXPECT_EQ(n, 25);
    t::answer_dialog(tv::kResampleDialog, 2, [] {
        EXPECT_TRUE(t::type_text(tv::kResampleDialog, tv::kResampleField, "40"));
    });
    RESPARMS(n);
    EXPECT_EQ(n, 25);
}

TEST_F(LayerEditDialogs, InstalledHooksShowTheDialogs) {
    tv::ModelDialogs d;
    tv::install_layer_edit_dialogs(d);
    ASSERT_TRUE(d.add_layer && d.delete_layer && d.split_layer && d.resample_layers);
    t::answer_dialog(tv::kAddLayerDialog, 1);
    t::answer_dialog(tv::kDeleteLayerDialog, 1);
    t::answer_dialog(tv::kSplitLayerDialog, 1);
    t::answer_dialog(tv::kResampleDialog, 1);
    int layer = 0;
    float v = 100.0f, th = 2.0f;
    d.add_layer(layer, 3, v, th);
    EXPECT_EQ(layer, 3);
    layer = 0;
    d.delete_layer(layer, 2);
    EXPECT_EQ(layer, 2);
    int status = 7;
    layer = 1;
    d.split_layer(layer, 2, status);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(status, 0);
    int n = 9;
    d.resample_layers(n);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(t::pending_responders(), 0);
}

}  // namespace
