// SZMESSAGESTRINGQVM: the names of window messages, the extra event, and "Unknown Message".
#include <qvhooks.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageNames, NamesByNumber) {
    const struct {
        uint16_t message;
        const char* name;
    } cases[] = {
        {0, "WM_NULL"},
        {1, "WM_CREATE"},
        {15, "WM_PAINT"},
        {256, "WM_KEYDOWN"},
        {257, "WM_KEYUP"},
        {260, "WM_SYSKEYDOWN"},
        {264, "WM_KEYLAST"},
        {273, "WM_COMMAND"},
        {512, "WM_MOUSEMOVE"},
        {513, "WM_LBUTTONDOWN"},
        {521, "WM_MBUTTONDBLCLK"},
        {563, "WM_DROPFILES"},
        {927, "WM_COALESCE_LAST"},
        {6000, "Quorvex Extra"},
        {4, "Unknown Message"},
        {9, "Unknown Message"},
        {265, "Unknown Message"},
        {4001, "Unknown Message"},
        {6001, "Unknown Message"},
        {65535, "Unknown Message"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(SZMESSAGESTRINGQVM(c.message), c.name) << c.message;
    }
}

TEST(MessageNames, TheTableHolds134Names) {
    int named = 0;
    for (uint32_t message = 0; message <= 0xFFFF; ++message) {
        named += std::string(SZMESSAGESTRINGQVM(static_cast<uint16_t>(message))) != "Unknown Message";
    }
    EXPECT_EQ(named, 134);
}

TEST(MessageNames, OneBufferServesEveryCall) {
    const char* first = SZMESSAGESTRINGQVM(256);
    const char* second = SZMESSAGESTRINGQVM(4);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Unknown Message");
}

} // namespace
