// The library's exports: exactly the entries of its ordinal table, the diagnostic line text and the
// table itself; everything else is hidden.
#include <export_ordinal.h>
#include <qvhooks.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

extern "C" const ExportOrdinal qvhooks_ordinals[];

namespace {

const std::string kLibrary = QUORVEX_BUILD_DIR "/hooks/libqvhooks.so";

std::set<std::string> definedDynamicSymbols(const std::string& library) {
    std::set<std::string> names;
    FILE* pipe = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (!pipe) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64];
        char kind;
        char name[256];
        if (std::sscanf(line, "%63s %c %255s", address, &kind, name) == 3) {
            names.insert(name);
        }
    }
    pclose(pipe);
    return names;
}

TEST(Exports, TheOrdinalTableNamesTheEighteenEntries) {
    const char* expected[] = {"WEP",
                              "INITHOOKSDLL",
                              "PAINTHOOKSDLL",
                              "INSTALLFILTER",
                              "PLAYBACKFUNC",
                              "RECORDFUNC",
                              "SAVERECORDEDMSGS",
                              "LOADRECORDEDMSGS",
                              "REFRESHFLAGS",
                              "SETTEXTPOS",
                              "DELETEMSG",
                              "PRINTMSG",
                              "TXTEXPORTRECORDEDMSGS",
                              "TXTIMPORTRECORDEDMSGS",
                              "STOPQVHOOKS",
                              "SZMESSAGESTRINGQVM",
                              "_WEP",
                              "LIBMAIN"};
    int rows = 0;
    for (const ExportOrdinal* row = qvhooks_ordinals; row->name; ++row, ++rows) {
        ASSERT_LT(rows, 18);
        EXPECT_EQ(row->ordinal, rows + 1);
        EXPECT_STREQ(row->name, expected[rows]);
        EXPECT_NE(row->entry, nullptr);
    }
    EXPECT_EQ(rows, 18);
}

TEST(Exports, TheLibraryExportsExactlyItsEntries) {
    std::set<std::string> expected = {"QVHOOKSLINETEXT", "QVHOOKSPLAYSPEED", "QVHOOKSLISTSPAN", "qvhooks_ordinals"};
    for (const ExportOrdinal* row = qvhooks_ordinals; row->name; ++row) {
        expected.insert(row->name);
    }
    EXPECT_EQ(definedDynamicSymbols(kLibrary), expected);
}

TEST(Exports, EachOrdinalOfTheLibraryLeadsToItsEntry) {
    void* library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto* table = static_cast<const ExportOrdinal*>(dlsym(library, "qvhooks_ordinals"));
    ASSERT_NE(table, nullptr);
    int rows = 0;
    for (const ExportOrdinal* row = table; row->name; ++row, ++rows) {
        EXPECT_EQ(row->entry, dlsym(library, row->name)) << row->name;
    }
    EXPECT_EQ(rows, 18);
    dlclose(library);
}

} // namespace
