#include "x11/x11_recorder.h"

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::journal {
namespace {

// A key, button or motion event on the wire (32 bytes, the server's byte order, which is ours: the
// connection is local): type, detail, sequence, time, root, event, child, root x, root y, event x,
// event y, state.
constexpr std::size_t kWireEventSize = 32;
// Room in the socket for bursts while the reader thread waits for the processor.
constexpr int kReceiveBufferBytes = 4 << 20;

template <class T> T wireField(const unsigned char* wire, std::size_t offset) {
    T value;
    std::memcpy(&value, wire + offset, sizeof value);
    return value;
}

X11InputEvent parseWireEvent(const unsigned char* wire) {
    return X11InputEvent{wire[0] & 0x7F,
                         wire[1],
                         wireField<int16_t>(wire, 20),
                         wireField<int16_t>(wire, 22),
                         wireField<uint16_t>(wire, 28),
                         wireField<uint32_t>(wire, 4)};
}

void signal(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

void drain(int fd) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
}

} // namespace

// Runs on the reader thread, inside XRecordProcessReplies.
struct RecordCallback {
    static void intercept(XPointer self, XRecordInterceptData* data) {
        auto* recorder = reinterpret_cast<X11Recorder*>(self);
        if (data->category == XRecordStartOfData || data->category == XRecordEndOfData) {
            std::lock_guard lock(recorder->m_mutex);
            recorder->m_enabled = data->category == XRecordStartOfData;
            recorder->m_changed.notify_all();
        } else if (data->category == XRecordFromServer && data->data_len * 4 >= kWireEventSize) {
            if (auto message = recorder->m_translator.translate(parseWireEvent(data->data))) {
                std::lock_guard lock(recorder->m_mutex);
                recorder->m_queue.push_back(*message);
            }
        }
        XRecordFreeData(data);
    }
};

X11Recorder::X11Recorder(Display* control, Display* data)
    : m_control(control), m_data(data), m_readyFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    const int size = kReceiveBufferBytes;
    setsockopt(ConnectionNumber(data), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    m_reader = std::thread([this] { readerLoop(); });
}

X11Recorder::~X11Recorder() {
    stop();
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    wakeReader();
    m_reader.join();
    XCloseDisplay(m_data);
    close(m_readyFd);
    close(m_wakeFd);
}

void X11Recorder::wakeReader() {
    signal(m_wakeFd);
}

bool X11Recorder::start(uint32_t timeOffset) {
    stop();
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(m_control, False); // the data connection may use the context only once it exists
    if (m_context == 0) {
        return false;
    }
    std::unique_lock lock(m_mutex);
    m_enableRequest = m_context;
    m_requestedOffset = timeOffset;
    lock.unlock();
    wakeReader();
    lock.lock();
    // Input counts from the moment the server confirms the context is on.
    m_changed.wait_for(lock, std::chrono::seconds(2), [this] { return m_enabled; });
    return m_enabled;
}

void X11Recorder::stop() {
    if (m_context == 0) {
        return;
    }
    XRecordDisableContext(m_control, m_context);
    XSync(m_control, False);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(2), [this] { return !m_enabled; });
        m_queue.clear(); // what came after the stop is not given to anyone
    }
    XRecordFreeContext(m_control, m_context);
    XFlush(m_control);
    m_context = 0;
}

void X11Recorder::readAvailable(std::vector<EVENTMSG>& events) {
    drain(m_readyFd);
    std::lock_guard lock(m_mutex);
    events.insert(events.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

void X11Recorder::readerLoop() {
    while (true) {
        pollfd fds[2] = {{ConnectionNumber(m_data), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(fds, 2, -1);
        unsigned long enable = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_quit) {
                return;
            }
            enable = m_enableRequest;
            m_enableRequest = 0;
            if (enable != 0) {
                m_translator = X11EventTranslator(m_requestedOffset);
            }
        }
        if (fds[1].revents != 0) {
            drain(m_wakeFd);
        }
        if (enable != 0) {
            XRecordEnableContextAsync(m_data, enable, RecordCallback::intercept, reinterpret_cast<XPointer>(this));
            XFlush(m_data);
        }
        XRecordProcessReplies(m_data);
        bool waiting = false;
        {
            std::lock_guard lock(m_mutex);
            waiting = !m_queue.empty();
        }
        if (waiting) {
            signal(m_readyFd);
        }
    }
}

} // namespace qv::journal
