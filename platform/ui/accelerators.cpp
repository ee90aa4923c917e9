// Accelerator tables: keys that become commands before the focus window sees them.
#include <qvplatform/menu.h>
#include <qvplatform/resource_script.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct Table {
    std::vector<ACCEL> entries;
};

std::vector<std::unique_ptr<Table>>& tables() {
    static std::vector<std::unique_ptr<Table>> all;
    return all;
}

Table* tableOf(HACCEL handle) {
    for (const auto& table : tables()) {
        if (reinterpret_cast<HACCEL>(table.get()) == handle) {
            return table.get();
        }
    }
    return nullptr;
}

BYTE heldModifiers() {
    BYTE held = 0;
    held |= GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0;
    held |= GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0;
    held |= GetKeyState(VK_MENU) < 0 ? FALT : 0;
    return held;
}

bool matches(const ACCEL& entry, const MSG& message, BYTE held) {
    constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
    if (entry.fVirt & FVIRTKEY) {
        return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && entry.key == message.wParam &&
               (entry.fVirt & kModifiers) == held;
    }
    return message.message == WM_CHAR && entry.key == message.wParam;
}

} // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) {
        return nullptr;
    }
    auto table = std::make_unique<Table>();
    table->entries.assign(entries, entries + count);
    tables().push_back(std::move(table));
    return reinterpret_cast<HACCEL>(tables().back().get());
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    static std::map<std::string, HACCEL> loaded;
    const std::string key = qv::ui::resourceName(name);
    if (auto found = loaded.find(key); found != loaded.end()) {
        return found->second;
    }
    const qv::ui::AcceleratorTemplate* table = qv::ui::loadAcceleratorTable(key);
    if (!table) {
        return nullptr;
    }
    return loaded[key] = CreateAcceleratorTable(table->entries.data(), int(table->entries.size()));
}

int TranslateAccelerator(HWND window, HACCEL handle, MSG* message) {
    Table* table = tableOf(handle);
    if (!table || !message || !IsWindow(window)) {
        return 0;
    }
    const BYTE held = heldModifiers();
    for (const ACCEL& entry : table->entries) {
        if (!matches(entry, *message, held)) {
            continue;
        }
        // A command whose menu item is greyed or disabled is not sent; the key is taken all the same.
        const UINT state = GetMenuState(GetMenu(window), entry.cmd, MF_BYCOMMAND);
        if (state == MF_INVALID || !(state & (MF_GRAYED | MF_DISABLED))) {
            SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        }
        return 1;
    }
    return 0;
}
