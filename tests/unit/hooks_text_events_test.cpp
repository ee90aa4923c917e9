// The text form of the event list: TXTEXPORTRECORDEDMSGS and TXTIMPORTRECORDEDMSGS, the exact
// output, the line grammar of the import, refusals and damaged input.
#include <engine_state.h>
#include <qvhooks.h>
#include <qvplatform/journal_memory.h>

#include "support/event_printing.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using qv::hooks::engine;
using qvtest::TempDir;
using Events = std::vector<EventRecord>;

Events listed() {
    Events events;
    for (std::size_t i = 0; i < engine().list().size(); ++i) {
        events.push_back(engine().list()[i]);
    }
    return events;
}

std::string line(int index) {
    return QVHOOKSLINETEXT(static_cast<int16_t>(index));
}

class TextEventsTest : public testing::Test {
protected:
    void SetUp() override { qv::hooks::resetEngine(); }
    void TearDown() override { qv::hooks::resetEngine(); }

    static void appendAll(const Events& events) {
        for (const EventRecord& event : events) {
            ASSERT_TRUE(engine().append(event));
        }
    }
    // Imports text into an empty list and returns what it held.
    Events imported(const std::string& text, int16_t expectedResult = 1) {
        qv::hooks::resetEngine();
        const std::string path = m_dir.write("in.txt", text);
        EXPECT_EQ(TXTIMPORTRECORDEDMSGS(path.c_str()), expectedResult);
        EXPECT_EQ(TempDir::read(path), text) << "the file is only read";
        return listed();
    }

    qv::journal::MemoryBackend m_backend{2000};
    TempDir m_dir;
};

TEST_F(TextEventsTest, ExportWritesTheExactLines) {
    appendAll({{256, 7745, 1, 1520400}, {257, 7745, 1, 1520510}, {0xFFFF, 0, 0xFFFF, 0x80000000u}});
    const std::string path = m_dir.file("out.txt");
    ASSERT_EQ(TXTEXPORTRECORDEDMSGS(path.c_str(), 1), 1);
    EXPECT_EQ(TempDir::read(path), "# Quorvex macro event list\r\n"
                                   "# Message, Time, ParamL, ParamH\r\n"
                                   "256\t1520400\t7745\t1\r\n"
                                   "257\t1520510\t7745\t1\r\n"
                                   "65535\t-2147483648\t0\t65535\r\n");
    EXPECT_EQ(line(0), "Export:\t" + path);
    EXPECT_EQ(line(3), "Saving:\t3 events");
    ASSERT_EQ(TXTEXPORTRECORDEDMSGS(path.c_str(), 0), 1);
    EXPECT_EQ(TempDir::read(path), "256\t1520400\t7745\t1\r\n"
                                   "257\t1520510\t7745\t1\r\n"
                                   "65535\t-2147483648\t0\t65535\r\n");
}

TEST_F(TextEventsTest, ListsSurviveAnExportAndAnImport) {
    Events many;
    for (uint32_t i = 0; i < 20000; ++i) {
        many.push_back(
            {static_cast<uint16_t>(i * 31), static_cast<uint16_t>(i * 7), static_cast<uint16_t>(~i), i * 214748u});
    }
    const std::vector<Events> cases = {
        {{256, 65, 1, 0}},
        {{0, 0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF}, {1, 2, 3, 0x7FFFFFFF}, {4, 5, 6, 0x80000000u}},
        {{EXTRA_EVENT, EXTRA_SOUND, 0, 12}, {EXTRA_EVENT, EXTRA_VIDEO, 0, 4000000000u}},
        many,
    };
    const std::string path = m_dir.file("round.txt");
    for (const Events& events : cases) {
        for (const int16_t header : {0, 1}) {
            qv::hooks::resetEngine();
            appendAll(events);
            ASSERT_EQ(TXTEXPORTRECORDEDMSGS(path.c_str(), header), 1);
            DELETEMSG();
            ASSERT_EQ(TXTIMPORTRECORDEDMSGS(path.c_str()), 1);
            EXPECT_EQ(listed(), events);
            EXPECT_EQ(engine().timeBase, events.front().time);
        }
    }
}

TEST_F(TextEventsTest, ImportStatusTexts) {
    EXPECT_EQ(imported("256 1000 65 1\n257 -16 65 1\n").size(), 2u);
    EXPECT_EQ(line(0), "Import:\t" + m_dir.file("in.txt"));
    EXPECT_EQ(line(1), "Time:\t\t-16");
    EXPECT_EQ(line(2), "Message:\tWM_KEYUP");
    EXPECT_EQ(line(3), "Loading: \t2 events");
    EXPECT_EQ(line(4), "");
}

TEST_F(TextEventsTest, LineGrammar) {
    struct Case {
        const char* text;
        Events events;
    };
    const EventRecord key{256, 65, 1, 1000};
    const Case cases[] = {
        {"256, 1000, 65, 1\n", {key}},
        {"256\t1000\t65\t1\n", {key}},
        {"256 ,, 1000 65\t1\n", {key}},
        {"256 1000 65 1", {key}},
        {"256 1000 65 1\r\n", {key}},
        {",, 256 1000 65 1 ,\n", {key}},
        {"256 1000 65 1 999 junk\n", {key}},
        {"+256 +1000 +65 +1\n", {key}},
        {"-1 -1 -1 -1\n", {{65535, 65535, 65535, 0xFFFFFFFF}}},
        {"65536 4294967296 65601 65537\n", {{0, 65, 1, 0}}},
        {"65535 4294967295 65535 65535\n", {{65535, 65535, 65535, 0xFFFFFFFF}}},
        {"256x 1000ms 65; 1.5\n", {key}},
        {"abc def - +\n", {{0, 0, 0, 0}}},
        {"  #1 2 3 4\n", {{0, 3, 4, 2}}},
        {"#256 1000 65 1\n", {}},
        {"# Quorvex macro event list\r\n# Message, Time, ParamL, ParamH\r\n", {}},
        {"", {}},
        {"\n\n\r\n", {}},
        {" , \t ,\n", {}},
        {"256 1000 65\n", {}},
        {"256\n1000\n65\n1\n", {}},
        {"256 1000 65 1\n\n257 1100 65 1\n", {key, {257, 65, 1, 1100}}},
        {"256 1000 65 1\r\r\n", {key}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imported(c.text), c.events) << testing::PrintToString(std::string(c.text));
    }
}

TEST_F(TextEventsTest, LongLinesAreReadInPiecesOf98Characters) {
    const std::string event = "256 1000 65 1";
    const std::string padded = event + std::string(98 - event.size(), ' ');
    struct Case {
        std::string text;
        Events events;
    };
    const EventRecord key{256, 65, 1, 1000};
    const Case cases[] = {
        {padded + "\n", {key}},
        {padded + "257 2000 66 2\n", {key, {257, 66, 2, 2000}}},
        {padded + "#257 2000 66 2\n", {key, {0, 66, 2, 2000}}},
        {"#" + std::string(97, 'c') + "\n" + event + "\n", {key}},
        {std::string(300, ' ') + event + "\n", {key}},
        {std::string(5000, '7') + "\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imported(c.text), c.events) << c.text.size();
    }
}

TEST_F(TextEventsTest, BinaryJunkNeverStopsTheImport) {
    std::mt19937 random(12345);
    std::string junk(1 << 20, '\0');
    for (char& c : junk) {
        c = static_cast<char>(random());
    }
    imported(junk);
    using namespace std::string_literals;
    EXPECT_EQ(imported("256 1000\0 65 1\n"s), Events{}) << "the text ends at a NUL";
    EXPECT_EQ(imported("256 1000 65 1\n\0\0\0\n257 1 1 1\n"s).size(), 2u);
}

TEST_F(TextEventsTest, ImportAppendsAndKeepsTheTimeBase) {
    appendAll({{256, 1, 1, 50}});
    const std::string path = m_dir.write("in.txt", "257 60 2 2\n");
    ASSERT_EQ(TXTIMPORTRECORDEDMSGS(path.c_str()), 1);
    EXPECT_EQ(listed(), (Events{{256, 1, 1, 50}, {257, 2, 2, 60}}));
    EXPECT_EQ(engine().timeBase, 50u);
}

TEST_F(TextEventsTest, Refusals) {
    const std::string path = m_dir.write("in.txt", "256 1000 65 1\n");
    engine().hooks[HOOK_PLAYBACK].active = true;
    EXPECT_EQ(TXTIMPORTRECORDEDMSGS(path.c_str()), 0);
    EXPECT_EQ(line(3), "Skipping Loading during Playback");
    engine().hooks[HOOK_PLAYBACK].active = false;
    EXPECT_TRUE(engine().listEmpty());

    PRINTMSG(3, "");
    for (const std::string& name : {m_dir.file("missing.txt"), m_dir.path()}) {
        EXPECT_EQ(TXTIMPORTRECORDEDMSGS(name.c_str()), 0) << name;
        EXPECT_EQ(line(0), "Import:\t" + name);
        EXPECT_EQ(line(3), "");
        EXPECT_EQ(line(4), "");
    }

    const std::string out = m_dir.file("out.txt");
    EXPECT_EQ(TXTEXPORTRECORDEDMSGS(out.c_str(), 1), 0) << "empty list";
    EXPECT_EQ(line(3), "No recorded Events to Save or Record in Progress");
    appendAll({{256, 1, 1, 1}});
    engine().hooks[HOOK_RECORD].active = true;
    EXPECT_EQ(TXTEXPORTRECORDEDMSGS(out.c_str(), 1), 0) << "recording";
    EXPECT_EQ(line(3), "No recorded Events to Save or Record in Progress");
    engine().hooks[HOOK_RECORD].active = false;
    EXPECT_FALSE(std::filesystem::exists(out));
    PRINTMSG(3, "");
    EXPECT_EQ(TXTEXPORTRECORDEDMSGS(m_dir.file("no/such/dir.txt").c_str(), 1), 0);
    EXPECT_EQ(line(3), "");
}

TEST_F(TextEventsTest, ImportStopsWhereMemoryRunsOut) {
    const std::string path = m_dir.write("in.txt", "1 1 1 1\n2 2 2 2\n3 3 3 3\n4 4 4 4\n");
    engine().setEventLimit(3);
    EXPECT_EQ(TXTIMPORTRECORDEDMSGS(path.c_str()), 0);
    EXPECT_EQ(line(4), "No Memory Available");
    EXPECT_EQ(line(3), "Loading: \t3 events");
    EXPECT_EQ(listed(), (Events{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}));
}

TEST_F(TextEventsTest, AFailingExportLeavesTheOldFile) {
    const std::string path = m_dir.write("out.txt", "old content\n");
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_TRUE(engine().append({256, 1, 1, i}));
    }
    {
        const qvtest::FileSizeLimit full(4096);
        EXPECT_EQ(TXTEXPORTRECORDEDMSGS(path.c_str(), 1), 0);
    }
    EXPECT_EQ(TempDir::read(path), "old content\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1) << "no temporary file left";
}

} // namespace
