#pragma once
// Captures the device events of all clients with the RECORD extension. The record context is made on
// the control connection and enabled on a data connection that a reader thread of its own drains at
// once, whatever the main thread is busy with: the server drops recorded data for a client that falls
// behind. The thread translates the events and queues them; fd() becomes readable when some wait,
// and readAvailable() hands them to the main thread, where the hooks run.
//
// The server sends recorded data only when it next writes to some client; the backend's selection of
// raw input events makes it write for every device event.
#include "x11/x11_event_translation.h"

#include <qvplatform/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

namespace qv::journal {

class X11Recorder {
public:
    // data: a connection used for nothing else, from now on by the reader thread only; closed with
    // the recorder.
    X11Recorder(Display* control, Display* data);
    ~X11Recorder();
    X11Recorder(const X11Recorder&) = delete;
    X11Recorder& operator=(const X11Recorder&) = delete;

    // Starts capturing; server times are moved onto the tick clock by timeOffset.
    bool start(uint32_t timeOffset);
    void stop();
    bool active() const { return m_context != 0; }
    // Readable while translated events wait.
    int fd() const { return m_readyFd; }
    // Appends the waiting events to `events`.
    void readAvailable(std::vector<EVENTMSG>& events);

private:
    friend struct RecordCallback;
    void readerLoop();
    void wakeReader();

    Display* m_control;
    Display* m_data;
    unsigned long m_context = 0;
    int m_readyFd; // eventfd: events wait for the main thread
    int m_wakeFd;  // eventfd: the reader has a request
    std::thread m_reader;

    // Shared with the reader thread.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned long m_enableRequest = 0; // a context to enable
    uint32_t m_requestedOffset = 0;
    bool m_enabled = false; // the context in use has started and not yet ended
    bool m_quit = false;
    std::vector<EVENTMSG> m_queue;

    // Reader thread only.
    X11EventTranslator m_translator;
};

} // namespace qv::journal
