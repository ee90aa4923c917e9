#include <qvplatform/lz.h>
#include <qvplatform/resources.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int functionOfTheProgram() {
    return 1;
}

const StringResource kProgramStrings[] = {
    {57344, "Ostrel Calvento Recorder and Player "},
    {11111, "QVMDO-----"},
    {7, "seven"},
};
const StringResource kLibraryStrings[] = {{7, "library seven"}, {6000, "Quorvex Extra"}};

std::string load(HINSTANCE module, UINT id, int size, int* returned = nullptr) {
    std::string buffer(static_cast<size_t>(size) + 4, '#');
    const int count = LoadString(module, id, buffer.data(), size);
    if (returned) {
        *returned = count;
    }
    EXPECT_TRUE(size == 0 || buffer[static_cast<size_t>(count)] == '\0') << "always NUL-terminated";
    return buffer.substr(0, static_cast<size_t>(count));
}

class Resources : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterStringTable(ModuleOf(reinterpret_cast<const void*>(&functionOfTheProgram)), kProgramStrings,
                            std::size(kProgramStrings));
        RegisterStringTable(library(), kLibraryStrings, std::size(kLibraryStrings));
    }
    static HINSTANCE library() { return ModuleOf(reinterpret_cast<const void*>(&LZClose)); }
};

TEST_F(Resources, LoadStringFindsTheModulesOwnText) {
    const struct {
        HINSTANCE module;
        UINT id;
        int size;
        const char* expected;
    } rows[] = {
        {nullptr, 57344, 260, "Ostrel Calvento Recorder and Player "},
        {ModuleOf(nullptr), 11111, 260, "QVMDO-----"},
        {nullptr, 7, 260, "seven"},
        {library(), 7, 260, "library seven"},
        {library(), 6000, 260, "Quorvex Extra"},
        {nullptr, 6000, 260, ""},
        {nullptr, 57344, 7, "Ostrel"},
        {nullptr, 7, 1, ""},
        {nullptr, 12345, 260, ""},
    };
    for (const auto& row : rows) {
        int returned = -1;
        EXPECT_EQ(load(row.module, row.id, row.size, &returned), row.expected) << row.id;
        EXPECT_EQ(returned, static_cast<int>(std::string(row.expected).size())) << row.id;
    }
    EXPECT_EQ(load(nullptr, 7, 0), "");
}

TEST_F(Resources, ModuleOfTellsTheProgramFromALibrary) {
    EXPECT_EQ(ModuleOf(reinterpret_cast<const void*>(&functionOfTheProgram)), ModuleOf(nullptr));
    EXPECT_NE(library(), ModuleOf(nullptr));
    EXPECT_NE(library(), nullptr);
    int onTheStack = 0;
    EXPECT_EQ(ModuleOf(&onTheStack), nullptr);
}

TEST_F(Resources, ModuleFileNameIsTheRealPath) {
    char buffer[4096];
    const DWORD length = GetModuleFileName(nullptr, buffer, sizeof buffer);
    char* program = ::realpath("/proc/self/exe", nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(std::string(buffer, length), program);
    EXPECT_EQ(GetModuleFileName(ModuleOf(reinterpret_cast<const void*>(&functionOfTheProgram)), buffer, sizeof buffer),
              length);

    char cut[5];
    EXPECT_EQ(GetModuleFileName(nullptr, cut, sizeof cut), 4u);
    EXPECT_EQ(std::string(cut), std::string(program).substr(0, 4));
    std::free(program);

    const DWORD libraryLength = GetModuleFileName(library(), buffer, sizeof buffer);
    const std::filesystem::path libraryPath(std::string(buffer, libraryLength));
    EXPECT_EQ(libraryPath.filename(), "libqvplatform.so");
    EXPECT_TRUE(libraryPath.is_absolute());
    EXPECT_TRUE(std::filesystem::exists(libraryPath));
}

} // namespace
