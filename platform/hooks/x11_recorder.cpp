#include "hooks/x11_recorder.h"

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <cstring>
#include <poll.h>

namespace qv::journal {
namespace {

// A key, button or motion event on the wire (32 bytes, the server's byte order, which is ours: the
// connection is local): type, detail, sequence, time, root, event, child, root x, root y, event x,
// event y, state.
constexpr std::size_t kWireEventSize = 32;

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

} // namespace

struct RecordCallback {
    static void intercept(XPointer self, XRecordInterceptData* data) {
        auto* recorder = reinterpret_cast<X11Recorder*>(self);
        if (data->category == XRecordEndOfData) {
            recorder->m_ended = true;
        } else if (data->category == XRecordFromServer && data->data_len * 4 >= kWireEventSize &&
                   recorder->m_sink != nullptr) {
            if (auto message = recorder->m_translator.translate(parseWireEvent(data->data))) {
                recorder->m_sink->push_back(*message);
            }
        }
        XRecordFreeData(data);
    }
};

X11Recorder::X11Recorder(Display* control, Display* data) : m_control(control), m_data(data) {}

X11Recorder::~X11Recorder() {
    stop();
}

int X11Recorder::fd() const {
    return ConnectionNumber(m_data);
}

bool X11Recorder::start(uint32_t timeOffset) {
    stop();
    m_translator = X11EventTranslator(timeOffset);
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    // The data connection must know the context before it enables it.
    XSync(m_control, False);
    if (m_context == 0) {
        return false;
    }
    if (!XRecordEnableContextAsync(m_data, m_context, RecordCallback::intercept, reinterpret_cast<XPointer>(this))) {
        XRecordFreeContext(m_control, m_context);
        m_context = 0;
        return false;
    }
    m_ended = false;
    XFlush(m_data);
    return true;
}

void X11Recorder::stop() {
    if (m_context == 0) {
        return;
    }
    XRecordDisableContext(m_control, m_context);
    XSync(m_control, False);
    drainToEnd();
    XRecordFreeContext(m_control, m_context);
    XFlush(m_control);
    m_context = 0;
}

void X11Recorder::readAvailable(std::vector<EVENTMSG>& events) {
    m_sink = &events;
    XRecordProcessReplies(m_data);
    m_sink = nullptr;
}

void X11Recorder::drainToEnd() {
    for (int round = 0; round < 50 && !m_ended; ++round) {
        XRecordProcessReplies(m_data);
        if (m_ended) {
            break;
        }
        pollfd ready{fd(), POLLIN, 0};
        poll(&ready, 1, 20);
    }
}

} // namespace qv::journal
