#pragma once
// The X server's current keymap seen from VkKeyScan: which key, unshifted or with Shift, types each
// character in the keyboard's current group.
#include <cstdint>
#include <unordered_map>

typedef struct _XDisplay Display;

namespace qv::keyboard {

class LiveKeymap {
public:
    // The keymap of the display that DISPLAY names, opened at the first call and kept open; nullptr
    // when no display opens or it lacks the keyboard extension. When DISPLAY names another display, or
    // the server has gone (test programs start one per test), the next call opens the display anew.
    static LiveKeymap* instance();
    ~LiveKeymap();
    LiveKeymap(const LiveKeymap&) = delete;
    LiveKeymap& operator=(const LiveKeymap&) = delete;

    // VkKeyScan's answer for a printable character; -1 when no key gives it without AltGr.
    int16_t keyScan(char32_t character);
    // Collects every keymap notice the server has sent up to now.
    void sync();

private:
    explicit LiveKeymap(Display* display);
    bool connected() const;
    void takeNotices();
    void rebuild();

    Display* m_display;
    bool m_stale = true;
    std::unordered_map<char32_t, int16_t> m_answers;
};

} // namespace qv::keyboard
