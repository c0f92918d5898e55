#include <gtest/gtest.h>

#include "reports/shot_type.h"

namespace {

TEST(ShotType, ClassesAgainstTheEndGeophones) {
    struct Case {
        float x;
        const char* name;
        char letter;
    };
    const Case cases[] = {
        {0.0f, "Left End", 'A'},        {-3.4f, "Left End", 'A'},       {-3.5f, "Left Off-End", 'C'},
        {-10.0f, "Left Off-End", 'C'},  {57.5f, "Interior", 'E'},       {115.0f, "Right End", 'B'},
        {118.49f, "Right End", 'B'},    {118.5f, "Right Off-End", 'D'}, {1.0e30f, "Right Off-End", 'D'},
    };
    for (const Case& c : cases) {
        std::string name(c.name);
        name.resize(20, ' ');
        EXPECT_EQ(CSHOTTYPE(c.x, 0.0f, 115.0f), name) << c.x;
        EXPECT_EQ(CSHOTTYPE(c.x, 115.0f, 0.0f), name) << c.x;  // either order
        EXPECT_EQ(CSHTYP(c.x, 0.0f, 115.0f), c.letter) << c.x;
    }
    // CSHTYP takes its ends as given: with left 115 and right 0 nothing is interior.
    for (float x : {-50.0f, 0.0f, 57.5f, 115.0f, 116.0f, 200.0f}) EXPECT_NE(CSHTYP(x, 115.0f, 0.0f), 'E') << x;
    EXPECT_EQ(CSHTYP(57.5f, 115.0f, 0.0f), 'C');
    // Equal ends: the left side is tested first.
    EXPECT_EQ(CSHTYP(10.0f, 10.0f, 10.0f), 'A');
}

}  // namespace
