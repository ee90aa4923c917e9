// The marker that tells an ordinary program from a compiled one: where it sits in the built file and
// how start-up reads it.
#include "app/compiled_marker.h"
#include "resources/app_strings.h"

#include "support/temp_dir.h"

#include <qvplatform/resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kOrdinaryText = "QVMDO" + std::string(94, '-');

std::vector<std::size_t> occurrences(const std::string& haystack, const std::string& needle) {
    std::vector<std::size_t> found;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        found.push_back(at);
    }
    return found;
}

TEST(CompiledMarker, BuiltProgramHoldsTheConstantAndThenTheSlot) {
    const std::string program = qvtest::TempDir::read(QUORVEX_BUILD_DIR "/app/quorvex");
    ASSERT_FALSE(program.empty());
    const auto found = occurrences(program, "QVMDO");
    ASSERT_EQ(found.size(), 2u);
    // First the constant the start-up check compares with, then the slot with its length byte.
    EXPECT_EQ(program.substr(found[0], 6), std::string("QVMDO", 6));
    ASSERT_GT(found[1], found[0]);
    EXPECT_EQ(static_cast<unsigned char>(program[found[1] - 1]), 99);
    EXPECT_EQ(program.substr(found[1], 99), kOrdinaryText);
    EXPECT_NE(program[found[1] + 99], '-');
}

TEST(CompiledMarker, OrdinaryProgramReadsItsOwnSlot) {
    EXPECT_EQ(LoadCompiledMarker(), kOrdinaryText);
    EXPECT_FALSE(IsCompiledMarker(LoadCompiledMarker()));
}

TEST(CompiledMarker, PatchedSlotIsReadAtRunTime) {
    const CompiledMarkerSlot saved = g_compiledMarkerSlot;
    std::memcpy(g_compiledMarkerSlot.bytes + 1, "123456------------", 18);
    const std::string marker = LoadCompiledMarker();
    g_compiledMarkerSlot = saved;
    EXPECT_EQ(marker.size(), 99u);
    EXPECT_TRUE(IsCompiledMarker(marker));
    EXPECT_EQ(ParseCompiledOffset(marker), 123456);
}

TEST(CompiledMarker, StringTableHoldsTheTitleAndTheMarker) {
    RegisterAppStrings();
    char text[256] = {};
    EXPECT_EQ(LoadString(nullptr, IDS_APP_TITLE, text, sizeof(text)), 36);
    EXPECT_STREQ(text, "Ostrel Calvento Recorder and Player ");
    EXPECT_EQ(LoadString(nullptr, IDS_COMPILED_MARKER, text, sizeof(text)), 99);
    EXPECT_EQ(std::string(text), kOrdinaryText);
}

struct MarkerCase {
    const char* text;
    bool compiled;
    int32_t offset;
};

TEST(CompiledMarker, KindAndOffsetOfMarkerTexts) {
    const MarkerCase cases[] = {
        {"QVMDO-----", false, 0},
        {"QVMDOanything", false, 0},
        {"qvmdo-----", true, 0},
        {"QVMD", true, 0},
        {"", true, 0},
        {"4096------------", true, 4096},
        {"2147483647---", true, INT32_MAX},
        {"no digits---", true, 0},
        {"77", true, 77},
        {"12x34-", true, 12},
    };
    for (const MarkerCase& c : cases) {
        EXPECT_EQ(IsCompiledMarker(c.text), c.compiled) << c.text;
        if (c.compiled) {
            EXPECT_EQ(ParseCompiledOffset(c.text), c.offset) << c.text;
        }
    }
}

TEST(CompiledMarker, OversizedNumbersAreNoUsableOffset) {
    EXPECT_EQ(ParseCompiledOffset("4294967296----"), 0);
    EXPECT_EQ(ParseCompiledOffset(std::string(300, '9')), 0);
}

} // namespace
