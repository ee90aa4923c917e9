// The in-memory windows of the tests.
#include "windows/windows_choice.h"

#include <qvplatform/event_loop.h>
#include <qvplatform/windows_memory.h>

#include <algorithm>
#include <utility>

namespace qv::windows {

MemoryWindows::MemoryWindows() : m_previous(explicitBackend()) {
    setCurrent(this);
}

MemoryWindows::~MemoryWindows() {
    setCurrent(m_previous);
}

HWND MemoryWindows::add(const std::string& caption, RECT area, HWND parent) {
    const HWND handle = reinterpret_cast<HWND>(m_nextHandle++);
    m_windows.push_back({handle, caption, area, parent});
    return handle;
}

void MemoryWindows::remove(HWND window) {
    std::erase_if(m_windows, [&](const Entry& e) { return e.handle == window || inside(e.handle, window); });
    if (!entry(m_focus)) {
        m_focus = nullptr;
    }
    if (!entry(m_pending)) {
        m_pending = nullptr;
    }
}

void MemoryWindows::setFocusDelay(int looks, bool refuse) {
    m_focusDelay = looks;
    m_refuse = refuse;
}

const MemoryWindows::Entry* MemoryWindows::entry(HWND window) const {
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const Entry& e) { return e.handle == window; });
    return found == m_windows.end() ? nullptr : &*found;
}

// window is ancestor or lies inside it.
bool MemoryWindows::inside(HWND window, HWND ancestor) const {
    for (const Entry* e = entry(window); e; e = entry(e->parent)) {
        if (e->handle == ancestor) {
            return true;
        }
    }
    return false;
}

HWND MemoryWindows::find(const char*, const char* caption) {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (!it->parent && (!caption || it->caption == caption)) {
            return it->handle;
        }
    }
    return nullptr;
}

HWND MemoryWindows::fromPoint(POINT point) {
    const auto contains = [&](const Entry& e) {
        return point.x >= e.area.left && point.x < e.area.right && point.y >= e.area.top && point.y < e.area.bottom;
    };
    HWND found = nullptr;
    // Children come after their parents: the last window that contains the point inside the top-level
    // found first is the deepest.
    for (auto it = m_windows.rbegin(); it != m_windows.rend() && !found; ++it) {
        if (!it->parent && contains(*it)) {
            found = it->handle;
        }
    }
    for (const Entry& e : m_windows) {
        if (e.parent && contains(e) && inside(e.parent, found) && !e.caption.empty()) {
            found = e.handle;
        }
    }
    return found;
}

std::string MemoryWindows::caption(HWND window) {
    const Entry* e = entry(window);
    return e ? e->caption : std::string();
}

bool MemoryWindows::activate(HWND window) {
    if (!entry(window)) {
        return false;
    }
    m_activations.push_back(window);
    if (m_refuse) {
        return true;
    }
    if (m_focusDelay == 0) {
        m_focus = window;
    } else if (m_pending != window) {
        m_pending = window;
        m_looksLeft = m_focusDelay;
    }
    return true;
}

bool MemoryWindows::holdsFocus(HWND window) {
    if (m_pending && --m_looksLeft <= 0) {
        m_focus = m_pending;
        m_pending = nullptr;
    }
    return m_focus && inside(m_focus, window);
}

void MemoryWindows::forceFocus(HWND window) {
    if (entry(window)) {
        m_forced.push_back(window);
        m_focus = window;
        m_pending = nullptr;
    }
}

void MemoryWindows::pause(uint32_t milliseconds) {
    m_elapsed += milliseconds;
    if (qv::loop::Loop* loop = qv::loop::current()) {
        loop->processEvents(qv::loop::kExcludeUserInput);
    }
}

std::optional<POINT> MemoryWindows::pickPoint(const PointerShape& cursor) {
    m_picks.push_back(cursor);
    return std::exchange(m_nextPick, std::nullopt);
}

} // namespace qv::windows
