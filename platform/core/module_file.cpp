#include <qvplatform/resources.h>

#include "core/copy_cut.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

// A module handle is the loader's record (struct link_map) of the program or of a shared library.

HINSTANCE ModuleOf(const void* address) {
    link_map* module = nullptr;
    if (!address) {
        void* program = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
        if (program) {
            ::dlinfo(program, RTLD_DI_LINKMAP, &module);
            ::dlclose(program);
        }
        return reinterpret_cast<HINSTANCE>(module);
    }
    Dl_info info{};
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP)) {
        return nullptr;
    }
    return reinterpret_cast<HINSTANCE>(module);
}

DWORD GetModuleFileName(HINSTANCE module, char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        return 0;
    }
    buffer[0] = '\0';
    const auto* record = reinterpret_cast<const link_map*>(module ? module : ModuleOf(nullptr));
    // The program's record carries no name: its file is the one the process was started from.
    const char* name = record && record->l_name && record->l_name[0] ? record->l_name : "/proc/self/exe";
    char* real = ::realpath(name, nullptr);
    if (!real) {
        return 0;
    }
    const size_t count = qv::copyCut(real, buffer, size);
    std::free(real);
    return static_cast<DWORD>(count);
}
