#pragma once
// The user's way out of a running playback, and the prompt for RECORD to send its data: raw input
// events (XInput 2) selected on the root window of the control connection. Raw events name the
// device that made them, so an F12 press from a real keyboard can be told from the ones any XTEST
// client (the player itself included) injects; they arrive even while another client grabs the
// keyboard. Each one is also something the server writes to us, which makes it send what RECORD
// has collected at once.
#include <unordered_map>

typedef struct _XDisplay Display;
union _XEvent;

namespace qv::journal {

class X11StopKey {
public:
    X11StopKey(Display* display, int xinputOpcode);

    // Which raw events to receive: key presses while playing (F12), every device event while recording.
    void select(bool recording, bool playing);
    // Takes one event of the connection; true when it is an F12 press on a real device.
    bool isStopPress(_XEvent& event);

private:
    bool isXTestDevice(int deviceId); // remembered per device

    Display* m_display;
    int m_opcode;
    unsigned m_stopKeycode;
    std::unordered_map<int, bool> m_xtestDevices;
};

} // namespace qv::journal
