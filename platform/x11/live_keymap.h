#pragma once
// The X server's current keymap seen from VkKeyScan: which key, unshifted or with Shift, types each
// character in the keyboard's current group.
#include "x11/x11_display.h"

#include <qvplatform/keymap.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace qv::keyboard {

class LiveKeymap final : public Keymap {
public:
    // The keymap of the shared connection (x11_display.h), made at the first call and kept; nullptr
    // when no display opens or it lacks the keyboard extension. When the shared connection is opened
    // anew (DISPLAY names another display, or the server has gone), the next call follows it.
    static LiveKeymap* instance();
    ~LiveKeymap() override;
    LiveKeymap(const LiveKeymap&) = delete;
    LiveKeymap& operator=(const LiveKeymap&) = delete;

    int16_t keyScan(char32_t character) override;
    // Collects every keymap notice the server has sent up to now.
    void sync() override;

private:
    LiveKeymap(std::shared_ptr<x11::X11Display> owner, int xkbEventBase);
    void takeNotices();
    void rebuild();

    std::shared_ptr<x11::X11Display> m_owner;
    Display* m_display;
    int m_listener;
    bool m_stale = true;
    std::unordered_map<char32_t, int16_t> m_answers;
};

} // namespace qv::keyboard
