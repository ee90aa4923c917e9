#include "x11/x11_recorder.h"

#include <qvplatform/keyboard.h>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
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
// The major opcode of ChangeKeyboardMapping (X_ChangeKeyboardMapping, whose header clashes with ours).
constexpr unsigned char kChangeKeyboardMapping = 100;
// Room in the socket for bursts while the reader thread waits for the processor.
constexpr int kReceiveBufferBytes = 4 << 20;

template <class T> T wireField(const unsigned char* wire, std::size_t offset) {
    T value;
    std::memcpy(&value, wire + offset, sizeof value);
    return value;
}

// A ChangeKeyboardMapping request of any client: opcode, keycode count, length, first keycode,
// keysyms per keycode, 2 bytes unused, then the keysyms (CARD32), row by row. Each keycode it names
// types from now on the character of its first keysym (none when that is no character).
void takeKeymapChange(X11EventTranslator& translator, const unsigned char* request, std::size_t size) {
    constexpr std::size_t kHeaderSize = 8;
    if (size < kHeaderSize || request[0] != kChangeKeyboardMapping) {
        return;
    }
    const unsigned count = request[1];
    const unsigned first = request[4];
    const unsigned perKeycode = request[5];
    if (perKeycode == 0 || size < kHeaderSize + std::size_t{count} * perKeycode * 4) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        const auto keysym = wireField<uint32_t>(request, kHeaderSize + std::size_t{i} * perKeycode * 4);
        translator.bindKeycode(first + i, xkb_keysym_to_utf32(keysym));
    }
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
    static void intercept(XPointer closure, XRecordInterceptData* data) {
        const auto* recording = reinterpret_cast<const X11Recorder::Recording*>(closure);
        X11Recorder& recorder = *recording->recorder;
        if (data->category == XRecordStartOfData || data->category == XRecordEndOfData) {
            std::lock_guard lock(recorder.m_mutex);
            (data->category == XRecordStartOfData ? recorder.m_started : recorder.m_ended) = recording->number;
            recorder.m_changed.notify_all();
        } else if (data->category == XRecordFromClient && !data->client_swapped) {
            takeKeymapChange(recorder.m_translator, data->data, data->data_len * 4u);
        } else if (data->category == XRecordFromServer && data->data_len * 4 >= kWireEventSize) {
            const X11InputEvent event = parseWireEvent(data->data);
            std::vector<EVENTMSG> messages;
            recorder.m_translator.translate(event, messages);
            const bool unknownKey =
                event.type == KeyPress && messages.empty() && !keyboard::keyForXKeycode(event.detail);
            std::lock_guard lock(recorder.m_mutex);
            if (recording->number != recorder.m_live) {
                // A recording that has been stopped: its late events go to nobody.
            } else if (!messages.empty()) {
                recorder.m_queue.insert(recorder.m_queue.end(), messages.begin(), messages.end());
            } else if (unknownKey && std::find(recorder.m_unknownKeys.begin(), recorder.m_unknownKeys.end(),
                                               event.detail) == recorder.m_unknownKeys.end()) {
                recorder.m_unknownKeys.push_back(event.detail);
                recorder.m_unknownToTell.push_back(event.detail);
            }
        }
        XRecordFreeData(data);
    }
};

X11Recorder::X11Recorder(Display* control, Display* data, std::chrono::milliseconds stopWait)
    : m_control(control), m_data(data), m_stopWait(stopWait), m_readyFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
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
    // Keymap changes, to know what a keycode another client has just bound types.
    range->core_requests.first = kChangeKeyboardMapping;
    range->core_requests.last = kChangeKeyboardMapping;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(m_control, False); // the data connection may use the context only once it exists
    if (m_context == 0) {
        return false;
    }
    const uint64_t number = m_recordings.empty() ? 1 : m_recordings.back().number + 1;
    m_recordings.push_back(Recording{this, number});
    std::unique_lock lock(m_mutex);
    m_enableRequest = m_context;
    m_enableRecording = &m_recordings.back();
    m_requestedOffset = timeOffset;
    m_live = number;
    m_unknownKeys.clear();
    m_unknownToTell.clear();
    lock.unlock();
    wakeReader();
    lock.lock();
    // Input counts from the moment the server confirms the context is on.
    const bool started = m_changed.wait_for(lock, std::chrono::seconds(2), [&] { return m_started >= number; });
    lock.unlock();
    if (!started) {
        stop();
    }
    return started;
}

bool X11Recorder::stop() {
    if (m_context == 0) {
        return true;
    }
    uint64_t number = 0;
    {
        // What comes after the stop is given to nobody.
        std::lock_guard lock(m_mutex);
        number = m_live;
        m_live = 0;
        m_queue.clear();
        m_unknownToTell.clear();
    }
    XRecordDisableContext(m_control, m_context);
    XSync(m_control, False);
    bool ended = false;
    {
        std::unique_lock lock(m_mutex);
        ended = m_changed.wait_for(lock, m_stopWait, [&] { return m_ended >= number; });
    }
    XRecordFreeContext(m_control, m_context);
    XFlush(m_control);
    m_context = 0;
    return ended;
}

void X11Recorder::readAvailable(std::vector<EVENTMSG>& events, std::vector<unsigned>& unknownKeys) {
    drain(m_readyFd);
    std::lock_guard lock(m_mutex);
    events.insert(events.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    unknownKeys.insert(unknownKeys.end(), m_unknownToTell.begin(), m_unknownToTell.end());
    m_unknownToTell.clear();
}

void X11Recorder::readerLoop() {
    while (true) {
        pollfd fds[2] = {{ConnectionNumber(m_data), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(fds, 2, -1);
        unsigned long enable = 0;
        Recording* recording = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (m_quit) {
                return;
            }
            enable = m_enableRequest;
            recording = m_enableRecording;
            m_enableRequest = 0;
            if (enable != 0) {
                m_translator = X11EventTranslator(m_requestedOffset);
            }
        }
        if (fds[1].revents != 0) {
            drain(m_wakeFd);
        }
        if (enable != 0) {
            XRecordEnableContextAsync(m_data, enable, RecordCallback::intercept, reinterpret_cast<XPointer>(recording));
            XFlush(m_data);
        }
        XRecordProcessReplies(m_data);
        bool waiting = false;
        {
            std::lock_guard lock(m_mutex);
            waiting = !m_queue.empty() || !m_unknownToTell.empty();
        }
        if (waiting) {
            signal(m_readyFd);
        }
    }
}

} // namespace qv::journal
