#pragma once
// The in-memory windows backend of the tests: windows of "other programs" with captions, places and
// children, a focus that follows activation as a window manager would (at once, after a number of looks,
// or never), a virtual time for waits, and scripted picks. It records what the program asked for.
#include <qvplatform/windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::windows {

class MemoryWindows final : public Backend {
public:
    // Becomes the current backend; the destructor restores the previous one.
    MemoryWindows();
    ~MemoryWindows() override;
    MemoryWindows(const MemoryWindows&) = delete;
    MemoryWindows& operator=(const MemoryWindows&) = delete;

    // A window on top of the others (a child of parent when given), covering area of the screen.
    HWND add(const std::string& caption, RECT area = {0, 0, 0, 0}, HWND parent = nullptr);
    void remove(HWND window);
    // The window that holds the focus (nullptr: none of these, e.g. the program's own).
    void setFocus(HWND window) { m_focus = window; }
    HWND focus() const { return m_focus; }
    // After an activation the focus moves once holdsFocus() has been asked this many times (0: at once);
    // never when refuse is set (only forceFocus gives it then).
    void setFocusDelay(int looks, bool refuse = false);
    // What the next pickPoint() returns.
    void setNextPick(std::optional<POINT> point) { m_nextPick = point; }

    const std::vector<HWND>& activations() const { return m_activations; }
    const std::vector<HWND>& forcedFocus() const { return m_forced; }
    // The milliseconds pause() let pass, and the cursors pickPoint() was called with.
    uint32_t elapsed() const { return m_elapsed; }
    const std::vector<PointerShape>& picks() const { return m_picks; }

    HWND find(const char* className, const char* caption) override;
    HWND fromPoint(POINT point) override;
    std::string caption(HWND window) override;
    bool activate(HWND window) override;
    bool holdsFocus(HWND window) override;
    void forceFocus(HWND window) override;
    void pause(uint32_t milliseconds) override;
    std::optional<POINT> pickPoint(const PointerShape& cursor) override;

private:
    struct Entry {
        HWND handle;
        std::string caption;
        RECT area;
        HWND parent;
    };
    const Entry* entry(HWND window) const;
    bool inside(HWND window, HWND ancestor) const;

    Backend* m_previous;
    std::vector<Entry> m_windows; // bottom to top
    uintptr_t m_nextHandle = 0x4000'0001;
    HWND m_focus = nullptr;
    HWND m_pending = nullptr; // activated, the focus not yet moved
    int m_looksLeft = 0;
    int m_focusDelay = 0;
    bool m_refuse = false;
    std::optional<POINT> m_nextPick;
    std::vector<HWND> m_activations;
    std::vector<HWND> m_forced;
    uint32_t m_elapsed = 0;
    std::vector<PointerShape> m_picks;
};

} // namespace qv::windows
