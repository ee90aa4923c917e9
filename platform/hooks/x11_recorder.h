#pragma once
// Captures the device events of all clients with the RECORD extension: a record context made on the
// control connection and enabled on a data connection of its own, read without blocking when the data
// connection's socket is readable. The server sends recorded data only when it next writes to some
// client; the backend's selection of raw input events makes it write for every device event.
#include "hooks/x11_event_translation.h"

#include <qvplatform/types.h>

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace qv::journal {

class X11Recorder {
public:
    // data: a connection used for nothing else.
    X11Recorder(Display* control, Display* data);
    ~X11Recorder();
    X11Recorder(const X11Recorder&) = delete;
    X11Recorder& operator=(const X11Recorder&) = delete;

    // Starts capturing; server times are moved onto the tick clock by timeOffset.
    bool start(uint32_t timeOffset);
    void stop();
    bool active() const { return m_context != 0; }
    // The socket to watch.
    int fd() const;
    // Reads what has arrived and appends the events the journal knows to `events`.
    void readAvailable(std::vector<EVENTMSG>& events);

private:
    friend struct RecordCallback;
    // Reads until the context's end of data has come (after a stop), for a short while at most.
    void drainToEnd();

    Display* m_control;
    Display* m_data;
    unsigned long m_context = 0;
    bool m_ended = true;
    X11EventTranslator m_translator;
    std::vector<EVENTMSG>* m_sink = nullptr;
};

} // namespace qv::journal
