// The macro file: SAVERECORDEDMSGS and LOADRECORDEDMSGS, the byte layout, the start offset, the
// version check, templates, refusals, damaged files and file safety.
#include <engine_state.h>
#include <qvhooks.h>
#include <qvplatform/journal_memory.h>

#include "support/event_printing.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/without_privileges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qv::hooks::engine;
using qvtest::TempDir;

std::vector<EventRecord> listed() {
    std::vector<EventRecord> events;
    for (std::size_t i = 0; i < engine().list().size(); ++i) {
        events.push_back(engine().list()[i]);
    }
    return events;
}

void appendAll(const std::vector<EventRecord>& events) {
    for (const EventRecord& event : events) {
        ASSERT_TRUE(engine().append(event));
    }
}

std::string line(int index) {
    return QVHOOKSLINETEXT(static_cast<int16_t>(index));
}

void putLE(std::string& bytes, std::size_t offset, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void putText(std::string& bytes, std::size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, std::strlen(text) + 1);
}

// A macro file built from the layout alone: header fields at their offsets, then the records.
std::string handMadeFile(uint16_t version, const std::vector<EventRecord>& events, const char* magic = "QVME") {
    std::string bytes(3834, '\0');
    std::memcpy(bytes.data(), magic, 4);
    putLE(bytes, 4, version, 2);
    putText(bytes, 6, "Quorvex keyboard and mouse macro, recorded event file");
    putText(bytes, 134, "Tipe description here!");
    putText(bytes, 654, "stored.qvm");
    putText(bytes, 910, "MyMacro.exe");
    putLE(bytes, 2702, 1920, 4);
    putLE(bytes, 2706, 1080, 4);
    putLE(bytes, 2710, 3, 2);
    putLE(bytes, 2716, 0x1853, 2);
    putText(bytes, 2726, "Standard");
    putText(bytes, 2806, "{ENTER}");
    for (const EventRecord& e : events) {
        std::string record(10, '\0');
        putLE(record, 0, e.message, 2);
        putLE(record, 2, e.paramL, 2);
        putLE(record, 4, e.paramH, 2);
        putLE(record, 6, e.time, 4);
        bytes += record;
    }
    return bytes;
}

class MacroFileTest : public testing::Test {
protected:
    void SetUp() override {
        qv::hooks::resetEngine();
        m_options = newMacro(m_dir.file("macro.qvm"));
    }
    void TearDown() override { qv::hooks::resetEngine(); }

    static MacroOptions newMacro(const std::string& path) {
        MacroOptions options{};
        std::strcpy(options.description, "Tipe description here!");
        std::strcpy(options.macroPath, path.c_str());
        std::strcpy(options.exeFileName, "MyMacro.exe");
        options.screenWidth = 1920;
        options.screenHeight = 1080;
        options.showMode = 3;
        options.flags = 0x1853;
        std::strcpy(options.iconName, "Standard");
        std::strcpy(options.keystrokes, "{ENTER}");
        return options;
    }
    std::string path() const { return m_options.macroPath; }

    qv::journal::MemoryBackend m_backend{2000};
    TempDir m_dir;
    MacroOptions m_options{};
};

const std::vector<EventRecord> kSample = {
    {256, 0x1E41, 1, 1520400}, {257, 0x1E41, 1, 1520510}, {512, 640, 480, 1520600}};

TEST_F(MacroFileTest, SavedFileIsByteForByteTheLayout) {
    appendAll(kSample);
    std::strcpy(m_options.macroPath, path().c_str());
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    std::string expected = handMadeFile(4, kSample);
    std::memset(expected.data() + 654, 0, 256);
    putText(expected, 654, path().c_str());
    const std::string written = TempDir::read(path());
    ASSERT_EQ(written.size(), 3834u + 30u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(written[i], expected[i]) << "byte " << i;
    }
    EXPECT_EQ(std::memcmp(m_options.magic, "QVME", 4), 0) << "the caller's block is stamped";
    EXPECT_EQ(uint16_t{m_options.version}, 4);
    EXPECT_STREQ(m_options.signature, kMacroSignature);
}

TEST_F(MacroFileTest, SignatureLeavesTheRestOfItsFieldAsTheCallerHadIt) {
    std::memset(m_options.signature, 'x', sizeof m_options.signature);
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    const std::string written = TempDir::read(path());
    EXPECT_EQ(written.substr(6, 54), std::string(kMacroSignature, 54));
    EXPECT_EQ(written.substr(60, 74), std::string(74, 'x'));
}

TEST_F(MacroFileTest, ListsSurviveASaveAndALoad) {
    std::vector<EventRecord> many;
    for (uint32_t i = 0; i < 10000; ++i) {
        many.push_back({static_cast<uint16_t>(256 + i % 9), static_cast<uint16_t>(i * 7), static_cast<uint16_t>(i),
                        1000 + i * 13});
    }
    const std::vector<std::vector<EventRecord>> cases = {
        {},
        {{256, 65, 1, 0}},
        {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF}, {0, 0, 0, 0}, {513, 1, 2, 0x80000000u}},
        {{EXTRA_EVENT, EXTRA_PICTURE, 0, 17}, {EXTRA_EVENT, EXTRA_TEXT, 0, 3}},
        many,
    };
    for (const auto& events : cases) {
        qv::hooks::resetEngine();
        appendAll(events);
        ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
        EXPECT_EQ(std::filesystem::file_size(path()), 3834u + 10u * events.size());
        engine().deleteList();
        MacroOptions loaded{};
        std::strcpy(loaded.macroPath, path().c_str());
        ASSERT_EQ(LOADRECORDEDMSGS(&loaded, 1), 1);
        EXPECT_EQ(std::memcmp(&loaded, &m_options, sizeof loaded), 0) << "the whole header comes back";
        EXPECT_EQ(listed(), events);
        if (!events.empty()) {
            EXPECT_EQ(engine().timeBase, events.front().time);
        }
    }
}

TEST_F(MacroFileTest, StatusTextsOfASaveAndALoad) {
    appendAll(kSample);
    appendAll({{256, 1, 1, 0xFFFFFFF0u}});
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_EQ(line(0), "Save:\t\t" + path());
    EXPECT_EQ(line(3), "Saving:\t4 events");
    engine().deleteList();
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    EXPECT_EQ(line(0), "Load:\t\t" + path());
    EXPECT_EQ(line(1), "Time:\t\t-16") << "the time is shown as a signed 32-bit number";
    EXPECT_EQ(line(2), "Message:\tWM_KEYDOWN");
    EXPECT_EQ(line(3), "Loading: \t4 events");
    EXPECT_EQ(line(4), "");
}

TEST_F(MacroFileTest, AnEmptyListSavesTheHeaderAloneAndLoadsNoEvents) {
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_EQ(line(3), "No recorded Events to Save!");
    EXPECT_EQ(std::filesystem::file_size(path()), 3834u);
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    EXPECT_TRUE(engine().listEmpty());
}

TEST_F(MacroFileTest, SaveWhileRecordingIsRefusedAndWritesNothing) {
    appendAll(kSample);
    engine().hooks[HOOK_RECORD].active = true;
    EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 0);
    EXPECT_EQ(line(3), "Record in Progress!");
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(MacroFileTest, VersionCheck) {
    struct Case {
        const char* magic;
        uint16_t version;
        int16_t result;
    };
    const Case cases[] = {{"QVME", 4, 1},      {"QVME", 3, 1}, {"QVME", 0, 1}, {"QVME", 5, 0},
                          {"QVME", 0xFFFF, 0}, {"QVMF", 4, 0}, {"qvme", 4, 0}};
    for (const Case& c : cases) {
        qv::hooks::resetEngine();
        m_dir.write("macro.qvm", handMadeFile(c.version, kSample, c.magic));
        MacroOptions options = newMacro(path());
        options.flags = 0;
        EXPECT_EQ(LOADRECORDEDMSGS(&options, 1), c.result) << c.magic << " " << c.version;
        EXPECT_EQ(uint16_t{options.version}, c.version) << "the block holds the file's header either way";
        EXPECT_STREQ(options.macroPath, "stored.qvm");
        EXPECT_TRUE(engine().recordMouse) << "the switches were refreshed from the header";
        if (c.result == 0) {
            EXPECT_EQ(line(4), "Not match version number!");
            EXPECT_TRUE(engine().listEmpty());
        } else {
            EXPECT_EQ(listed(), kSample);
        }
    }
}

TEST_F(MacroFileTest, TemplateLoadReplacesEveryOptionAndNoEvent) {
    std::string file = handMadeFile(4, kSample);
    putLE(file, 2722, 777, 4);
    m_dir.write("macro.qvm", file);
    appendAll({{256, 1, 1, 5}});
    MacroOptions options{};
    std::memset(&options, 0xAA, sizeof options);
    std::memset(options.macroPath, 0, sizeof options.macroPath);
    std::strcpy(options.macroPath, path().c_str());
    options.startOffset = 0;
    ASSERT_EQ(LOADRECORDEDMSGS(&options, 0), 1);
    EXPECT_EQ(line(3), "Only options loaded from template!");
    EXPECT_EQ(std::memcmp(&options, file.data(), sizeof options), 0);
    EXPECT_EQ(int32_t{options.startOffset}, 777);
    EXPECT_EQ(listed(), (std::vector<EventRecord>{{256, 1, 1, 5}}));
}

TEST_F(MacroFileTest, LoadingIntoAListAppendsAndKeepsItsTimeBase) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    appendAll({{256, 9, 9, 50}});
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    std::vector<EventRecord> expected = {{256, 9, 9, 50}};
    expected.insert(expected.end(), kSample.begin(), kSample.end());
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(engine().timeBase, 50u);
}

TEST_F(MacroFileTest, LoadWhileRecordingAppendsToTheRecording) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    engine().hooks[HOOK_RECORD].active = true;
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    EXPECT_EQ(listed(), kSample);
}

TEST_F(MacroFileTest, LoadRefusals) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    engine().hooks[HOOK_PLAYBACK].active = true;
    const MacroOptions before = m_options;
    EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0);
    EXPECT_EQ(line(3), "Skipping Loading during Playback");
    EXPECT_EQ(std::memcmp(&m_options, &before, sizeof before), 0);
    engine().hooks[HOOK_PLAYBACK].active = false;

    const std::string missing[] = {m_dir.file("missing.qvm"), m_dir.path(), ""};
    for (const std::string& name : missing) {
        m_options = before;
        std::strcpy(m_options.macroPath, name.c_str());
        const MacroOptions named = m_options;
        EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0) << name;
        EXPECT_EQ(line(0), "Load:\t\t" + name);
        EXPECT_EQ(line(4), "Error Open file!");
        EXPECT_EQ(std::memcmp(&m_options, &named, sizeof named), 0);
    }
    EXPECT_TRUE(engine().listEmpty());
}

TEST_F(MacroFileTest, TheWholeFileNameIsUsed) {
    // 255 characters: directories of 50 characters below the temporary directory, then the file.
    std::string name = m_dir.path();
    while (name.size() < 255 - 60) {
        name += "/" + std::string(49, 'd');
        std::filesystem::create_directory(name);
    }
    name += "/" + std::string(255 - name.size() - 5, 'm') + ".qvm";
    ASSERT_EQ(name.size(), 255u);
    std::strcpy(m_options.macroPath, name.c_str());
    appendAll(kSample);
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_TRUE(std::filesystem::exists(name));
    engine().deleteList();
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    EXPECT_EQ(listed(), kSample);
}

TEST_F(MacroFileTest, ANameOfTheLongestLengthADirectoryAllowsIsSaved) {
    // The temporary file of a full save lies beside the target; a name as long as the directory allows
    // (255 characters, relative to the current directory) must not make the temporary name too long.
    const std::string name = std::string(255 - 4, 'm') + ".qvm";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    std::strcpy(m_options.macroPath, name.c_str());
    appendAll(kSample);
    EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 1) << "replacing it works as well";
    engine().deleteList();
    EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    std::filesystem::current_path(previous);
    EXPECT_EQ(listed(), kSample);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1) << "no temporary file left";
}

TEST_F(MacroFileTest, ANameThatDoesNotFitItsFieldIsRefused) {
    appendAll(kSample);
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    const std::string saved = TempDir::read(path());
    const std::string name = path() + std::string(300, 'x');
    std::memcpy(m_options.macroPath, name.data(), sizeof m_options.macroPath); // no NUL inside the field
    EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1) << "nothing written";
    const MacroOptions before = m_options;
    EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0);
    EXPECT_EQ(line(4), "Error Open file!");
    EXPECT_EQ(std::memcmp(&m_options, &before, sizeof before), 0);
    EXPECT_EQ(TempDir::read(m_dir.file("macro.qvm")), saved);
}

TEST_F(MacroFileTest, SaveAtAnOffsetKeepsWhatIsBeforeAndBehind) {
    const std::string program = "PROGRAM-BYTES";
    const std::string tail(3834 + 100, 'T');
    m_dir.write("macro.qvm", program + tail);
    appendAll(kSample);
    m_options.startOffset = static_cast<int32_t>(program.size());
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    const std::string written = TempDir::read(path());
    ASSERT_EQ(written.size(), program.size() + tail.size()) << "the file is not shortened";
    EXPECT_EQ(written.substr(0, program.size()), program);
    EXPECT_EQ(written.substr(program.size() + 3834 + 30), std::string(70, 'T'));

    engine().deleteList();
    MacroOptions loaded{};
    std::strcpy(loaded.macroPath, path().c_str());
    loaded.startOffset = m_options.startOffset;
    ASSERT_EQ(LOADRECORDEDMSGS(&loaded, 0), 1);
    EXPECT_EQ(int32_t{loaded.startOffset}, int32_t{m_options.startOffset});
    EXPECT_EQ(uint16_t{loaded.flags}, uint16_t{m_options.flags});
}

TEST_F(MacroFileTest, ACompiledProgramLoadsItsMacroFromItsOffset) {
    const std::string program(5000, 'P');
    std::string macro = handMadeFile(4, kSample);
    putLE(macro, 2722, 5000, 4);
    m_dir.write("program", program + macro);
    std::strcpy(m_options.macroPath, m_dir.file("program").c_str());
    m_options.startOffset = 5000;
    ASSERT_EQ(LOADRECORDEDMSGS(&m_options, 1), 1);
    EXPECT_EQ(listed(), kSample);
}

TEST_F(MacroFileTest, SaveAtAnOffsetNeedsAnExistingFile) {
    m_options.startOffset = 100;
    EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 0);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(MacroFileTest, AFailingSaveLeavesTheOldFile) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    const std::string before = TempDir::read(path());
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_TRUE(engine().append({256, 1, 1, i}));
    }
    {
        const qvtest::FileSizeLimit full(20000);
        EXPECT_EQ(SAVERECORDEDMSGS(&m_options), 0);
    }
    EXPECT_EQ(TempDir::read(path()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1) << "no temporary file left";
}

TEST_F(MacroFileTest, ASaveKeepsPermissionsAndSymbolicLinks) {
    m_dir.write("real.qvm", "old");
    chmod(m_dir.file("real.qvm").c_str(), 0640);
    std::filesystem::create_symlink("real.qvm", path());
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(std::filesystem::file_size(m_dir.file("real.qvm")), 3834u);
    struct stat info {};
    stat(m_dir.file("real.qvm").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Where a rename would change what the file is, the save writes into the file itself.
TEST_F(MacroFileTest, ASaveKeepsHardLinksAndWorksInAFolderTheUserMayNotWrite) {
    m_dir.write("macro.qvm", "old");
    std::filesystem::create_hard_link(path(), m_dir.file("link.qvm"));
    appendAll(kSample);
    ASSERT_EQ(SAVERECORDEDMSGS(&m_options), 1);
    EXPECT_EQ(TempDir::read(m_dir.file("link.qvm")), TempDir::read(path()));
    EXPECT_EQ(std::filesystem::file_size(m_dir.file("link.qvm")), 3834u + 3 * 10);

    MacroOptions inFolder = newMacro(m_dir.file("ro/macro.qvm"));
    EXPECT_EQ(qvtest::withoutPrivileges(m_dir.path(),
                                        [&]() -> std::string {
                                            std::filesystem::create_directory(m_dir.file("ro"));
                                            m_dir.write("ro/macro.qvm", "old");
                                            ::chmod(m_dir.file("ro").c_str(), 0500);
                                            const int16_t saved = SAVERECORDEDMSGS(&inFolder);
                                            ::chmod(m_dir.file("ro").c_str(), 0700);
                                            return saved == 1 ? "" : "not saved";
                                        }),
              "");
    EXPECT_EQ(std::filesystem::file_size(m_dir.file("ro/macro.qvm")), 3834u + 3 * 10);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.file("ro")), {}), 1);
}

TEST_F(MacroFileTest, DamagedFilesGiveTheirResultAndNoGarbage) {
    const std::string whole = handMadeFile(4, kSample);
    struct Case {
        const char* what;
        std::string bytes;
        int16_t result;
        std::vector<EventRecord> events;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", 0, {}, "Not match version number!"},
        {"cut inside the header", whole.substr(0, 2000), 0, {}, "Not match version number!"},
        {"header one byte short", whole.substr(0, 3833), 0, {}, "Not match version number!"},
        {"cut inside the second event", whole.substr(0, 3834 + 15), 1, {kSample[0]}, ""},
        {"trailing fragment", whole + "abc", 1, kSample, ""},
    };
    for (const Case& c : cases) {
        qv::hooks::resetEngine();
        m_dir.write("macro.qvm", c.bytes);
        MacroOptions options = newMacro(path());
        const MacroOptions before = options;
        EXPECT_EQ(LOADRECORDEDMSGS(&options, 1), c.result) << c.what;
        EXPECT_EQ(line(4), c.error) << c.what;
        EXPECT_EQ(listed(), c.events) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(std::memcmp(&options, &before, sizeof before), 0) << c.what << ": the block is unchanged";
        }
        EXPECT_EQ(TempDir::read(path()), c.bytes) << c.what;
    }
}

TEST_F(MacroFileTest, AStartOffsetBeyondTheFileFindsNoHeader) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    const int32_t offsets[] = {-1, 31, 3834 + 30, 0x7FFFFFFF}; // 3864 bytes: no whole header from 31 on
    for (const int32_t offset : offsets) {
        m_options.startOffset = offset;
        const MacroOptions before = m_options;
        EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0) << offset;
        EXPECT_EQ(line(4), "Not match version number!");
        EXPECT_EQ(std::memcmp(&m_options, &before, sizeof before), 0);
    }
}

TEST_F(MacroFileTest, MoreEventsThanMemoryHoldsAreRefusedBeforeReading) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    appendAll({{256, 1, 1, 5}});
    engine().setEventLimit(3);
    EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0);
    EXPECT_EQ(line(4), "No Memory Available");
    EXPECT_EQ(listed(), (std::vector<EventRecord>{{256, 1, 1, 5}}));
    EXPECT_STREQ(m_options.macroPath, "stored.qvm") << "the block was loaded";
}

TEST_F(MacroFileTest, AnAbsurdlyLargeFileIsRefused) {
    m_dir.write("macro.qvm", handMadeFile(4, kSample));
    if (truncate(path().c_str(), int64_t{1} << 42) != 0) {
        GTEST_SKIP() << "no sparse file of 4 TiB here";
    }
    EXPECT_EQ(LOADRECORDEDMSGS(&m_options, 1), 0);
    EXPECT_EQ(line(4), "No Memory Available");
    EXPECT_TRUE(engine().listEmpty());
}

} // namespace
