// The built library exports exactly its ordinal table, and the table names the entries it holds.
#include <export_ordinal.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kLibrary = std::string(QUORVEX_BUILD_DIR) + "/keys/libqvkeys.so";

// The names of the symbols a 64-bit shared object defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr)) {
        return names;
    }
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) {
            continue;
        }
        const char* strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sections[i].sh_offset);
        for (std::size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
            const int binding = ELF64_ST_BIND(symbols[s].st_info);
            if (symbols[s].st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK)) {
                names.insert(strings + symbols[s].st_name);
            }
        }
    }
    return names;
}

TEST(KeysExports, AreExactlyTheOrdinalTable) {
    void* library = dlopen(kLibrary.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto* table = static_cast<const ExportOrdinal*>(dlsym(library, "qvkeys_ordinals"));
    ASSERT_NE(table, nullptr);

    std::vector<std::pair<uint16_t, std::string>> rows;
    std::set<std::string> expected = {"qvkeys_ordinals", "QVKEYSERRORCOLUMN"};
    for (const ExportOrdinal* row = table; row->name != nullptr; ++row) {
        rows.emplace_back(row->ordinal, row->name);
        expected.insert(row->name);
        EXPECT_EQ(dlsym(library, row->name), row->entry) << row->name;
    }
    const std::vector<std::pair<uint16_t, std::string>> documented = {
        {1, "WEP"}, {2, "SENDKEYS"}, {3, "POSTVIRTUALKEYEVENT"}, {4, "_WEP"}, {5, "LIBMAIN"}, {7, "JRNLPLAYBACKHOOK"}};
    EXPECT_EQ(rows, documented);
    EXPECT_EQ(definedDynamicSymbols(kLibrary), expected);
    dlclose(library);
}

} // namespace
