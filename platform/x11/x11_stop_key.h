#pragma once
// The user's way out of a running playback, and the prompt for RECORD to send its data: raw input
// events (XInput 2) selected on the root window of the control connection. Raw events name the
// device that made them, so an F12 press from a real keyboard can be told from the ones any XTEST
// client (the player itself included) injects; they arrive even while another client grabs the
// keyboard. Each one is also something the server writes to us, which makes it send what RECORD
// has collected at once.
#include <unordered_map>
#include <vector>

typedef struct _XDisplay Display;
union _XEvent;

namespace qv::journal {

class X11StopKey {
public:
    X11StopKey(Display* display, int xinputOpcode);

    // Which raw events to receive: F12 presses of real keyboards while playing, every device event while
    // recording.
    void select(bool recording, bool playing);
    // Takes one event of the connection; true when it is an F12 press on a real device.
    bool isStopPress(_XEvent& event);

private:
    bool isXTestDevice(int deviceId); // remembered per device
    std::vector<int> realKeyboards();

    Display* m_display;
    int m_opcode;
    unsigned m_stopKeycode;
    std::unordered_map<int, bool> m_xtestDevices;
    std::vector<int> m_selectedKeyboards;
    bool m_recording = false;
    bool m_playing = false;
};

} // namespace qv::journal
