// CMenu on menu handles.
#include <qvplatform/afx_menu.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace {

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& wrappers() {
    static std::unordered_map<HMENU, std::unique_ptr<CMenu>> objects;
    return objects;
}

} // namespace

CMenu::~CMenu() {
    if (m_owned) {
        ::DestroyMenu(m_hMenu);
    }
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu || ::GetMenuItemCount(menu) < 0) {
        return nullptr;
    }
    std::erase_if(wrappers(), [](const auto& entry) { return ::GetMenuItemCount(entry.first) < 0; });
    auto& wrapper = wrappers()[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
    }
    return wrapper.get();
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) {
        return FALSE;
    }
    m_hMenu = menu;
    m_owned = true;
    return TRUE;
}

HMENU CMenu::Detach() {
    m_owned = false;
    return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::LoadMenu(const char* name) {
    return Attach(::LoadMenu(nullptr, name));
}
BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCE(id));
}
BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::DestroyMenu() {
    const BOOL done = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return done;
}
CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}
int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}
UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    return ::GetMenuState(m_hMenu, item, flags);
}
int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
    char buffer[512] = {};
    const int length = ::GetMenuString(m_hMenu, item, buffer, sizeof(buffer), flags);
    text.assign(buffer, length);
    return length;
}
UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
    return ::EnableMenuItem(m_hMenu, item, flags);
}
UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
    return ::CheckMenuItem(m_hMenu, item, flags);
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    return ::AppendMenu(m_hMenu, flags, id, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, const char* text) {
    return ::InsertMenu(m_hMenu, position, flags, id, text);
}
BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR id, const char* text) {
    return ::ModifyMenu(m_hMenu, item, flags, id, text);
}
BOOL CMenu::DeleteMenu(UINT item, UINT flags) {
    return ::DeleteMenu(m_hMenu, item, flags);
}
BOOL CMenu::RemoveMenu(UINT item, UINT flags) {
    return ::RemoveMenu(m_hMenu, item, flags);
}
