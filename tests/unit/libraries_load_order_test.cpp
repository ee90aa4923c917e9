// The engine and the sender in one process, loaded in either order into the global scope as the
// program loads them: each library's load-time entry and ordinal table use its own LIBMAIN, WEP and
// _WEP, never the same-named exports of the library loaded before it.
#include "support/temp_dir.h"

#include <export_ordinal.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Library {
    const char* file;
    const char* ordinals;
};

void PrintTo(const Library& library, std::ostream* out) {
    *out << library.file;
}

const Library kEngine = {"hooks/libqvhooks.so", "qvhooks_ordinals"};
const Library kSender = {"keys/libqvkeys.so", "qvkeys_ordinals"};

// Every ordinal leads into the library's own file.
void expectOwnEntries(void* handle, const Library& library, const std::string& path) {
    const auto* table = static_cast<const ExportOrdinal*>(dlsym(handle, library.ordinals));
    ASSERT_NE(table, nullptr) << library.ordinals;
    for (const ExportOrdinal* row = table; row->name; ++row) {
        Dl_info info{};
        ASSERT_NE(dladdr(row->entry, &info), 0) << row->name;
        EXPECT_EQ(std::string(info.dli_fname), path)
            << library.ordinals << " ordinal " << row->ordinal << " " << row->name;
    }
}

class LoadOrder : public testing::TestWithParam<std::vector<Library>> {};

TEST_P(LoadOrder, EachLibraryBindsItsEntriesToItsOwnDefinitions) {
    // Fresh copies: each order loads, and runs the load-time entries of, libraries of its own.
    qvtest::TempDir dir;
    // What both need, as the program has it loaded before them.
    ASSERT_NE(dlopen(QUORVEX_BUILD_DIR "/platform/libqvplatform.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    std::vector<std::pair<void*, std::string>> loaded;
    for (const Library& library : GetParam()) {
        const std::string path = dir.file(std::filesystem::path(library.file).filename());
        std::filesystem::copy_file(std::string(QUORVEX_BUILD_DIR "/") + library.file, path);
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        loaded.emplace_back(handle, path);
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        expectOwnEntries(loaded[i].first, GetParam()[i], loaded[i].second);
    }
    // The engine's LIBMAIN ran: it registered the message names.
    void* engine = GetParam()[0].file == kEngine.file ? loaded[0].first : loaded[1].first;
    const auto name = reinterpret_cast<const char* (*)(uint16_t)>(dlsym(engine, "SZMESSAGESTRINGQVM"));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name(0x100), "WM_KEYDOWN");
    // The libraries stay loaded: the platform keeps what their entries registered.
}

INSTANTIATE_TEST_SUITE_P(BothOrders, LoadOrder,
                         testing::Values(std::vector<Library>{kEngine, kSender},
                                         std::vector<Library>{kSender, kEngine}),
                         [](const auto& info) { return info.index == 0 ? "EngineFirst" : "SenderFirst"; });

} // namespace
