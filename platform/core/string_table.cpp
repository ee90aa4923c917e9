#include <qvplatform/resources.h>

#include "core/copy_cut.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The tables of every module, by module handle. The program's own handle stands for nullptr.
std::map<HINSTANCE, std::vector<StringResource>>& tables() {
    static std::map<HINSTANCE, std::vector<StringResource>> registered;
    return registered;
}

HINSTANCE moduleOrProgram(HINSTANCE module) {
    return module ? module : ModuleOf(nullptr);
}

} // namespace

void RegisterStringTable(HINSTANCE module, const StringResource* table, std::size_t count) {
    auto& entries = tables()[moduleOrProgram(module)];
    entries.assign(table, table + count);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StringResource& a, const StringResource& b) { return a.id < b.id; });
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    const auto table = tables().find(moduleOrProgram(module));
    if (table == tables().end()) {
        return 0;
    }
    const auto& entries = table->second;
    const auto entry =
        std::lower_bound(entries.begin(), entries.end(), id,
                         [](const StringResource& resource, UINT wanted) { return resource.id < wanted; });
    if (entry == entries.end() || entry->id != id || !entry->text) {
        return 0;
    }
    return static_cast<int>(qv::copyCut(entry->text, buffer, static_cast<size_t>(size)));
}
