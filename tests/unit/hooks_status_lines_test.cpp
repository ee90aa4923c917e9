// The stored texts of the five status lines (no window needed): PRINTMSG and QVHOOKSLINETEXT.
#include <engine_state.h>
#include <qvhooks.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string line(int index) {
    return QVHOOKSLINETEXT(static_cast<int16_t>(index));
}

class StatusLinesTest : public testing::Test {
protected:
    void SetUp() override { qv::hooks::resetEngine(); }
    void TearDown() override { qv::hooks::resetEngine(); }
};

TEST_F(StatusLinesTest, AllLinesStartEmpty) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(line(i), "") << i;
    }
}

TEST_F(StatusLinesTest, TextsAreStoredUnchangedAndCutAt127Characters) {
    const struct {
        std::string text;
        std::string stored;
    } cases[] = {
        {"Saving:\t12 events", "Saving:\t12 events"},   {"100% done %d %s %%", "100% done %d %s %%"},
        {std::string(127, 'a'), std::string(127, 'a')}, {std::string(128, 'b'), std::string(127, 'b')},
        {std::string(500, 'c'), std::string(127, 'c')}, {"", ""},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_NE(PRINTMSG(static_cast<int16_t>(i), c.text.c_str()), 0);
            EXPECT_EQ(line(i), c.stored) << i;
        }
    }
}

TEST_F(StatusLinesTest, AWriteToAnotherLineEmptiesTheErrorLine) {
    for (int other = 0; other < 4; ++other) {
        PRINTMSG(4, "No Memory Available");
        PRINTMSG(4, "Error Open file!");
        EXPECT_EQ(line(4), "Error Open file!");
        PRINTMSG(static_cast<int16_t>(other), "next");
        EXPECT_EQ(line(4), "") << other;
        EXPECT_EQ(line(other), "next");
    }
}

TEST_F(StatusLinesTest, LinesOutsideThePanelAreIgnored) {
    PRINTMSG(4, "error");
    for (const int16_t outside : {-1, 5, 200}) {
        EXPECT_NE(PRINTMSG(outside, "x"), 0);
        EXPECT_EQ(QVHOOKSLINETEXT(outside), nullptr);
    }
    EXPECT_EQ(line(4), "error");
}

TEST_F(StatusLinesTest, ANullTextEmptiesTheLine) {
    PRINTMSG(2, "text");
    PRINTMSG(2, nullptr);
    EXPECT_EQ(line(2), "");
}

} // namespace
