// Chooses the journal backend: the one a caller set, else X11 when a display opens and has what
// recording and playback need, else an idle stand-in that says why nothing can be recorded or played.
#include "journal/backend_choice.h"
#include "x11/x11_backend.h"

#include <qvplatform/event_loop.h>

#include <memory>
#include <string>
#include <utility>

namespace qv::journal {
namespace {

class IdleBackend final : public Backend {
public:
    explicit IdleBackend(std::string reason) : m_reason(std::move(reason)) {}

    const char* unavailableReason() const override { return m_reason.c_str(); }
    void recordingChanged(bool) override {}
    void playbackChanged(bool) override {}
    void injectKey(uint8_t, uint8_t, bool, bool) override {}
    void waitAndDispatch() override {
        if (qv::loop::Loop* loop = qv::loop::current()) {
            loop->processEvents(qv::loop::kWaitForMore);
        }
    }

private:
    std::string m_reason;
};

Backend* s_explicit = nullptr;
std::unique_ptr<Backend> s_automatic;

std::unique_ptr<Backend> chooseAutomatically() {
    std::string whyNot;
    if (auto x11 = openX11Backend(whyNot)) {
        return x11;
    }
    return std::make_unique<IdleBackend>(whyNot);
}

} // namespace

Backend* explicitBackend() {
    return s_explicit;
}

Backend& current() {
    if (s_explicit != nullptr) {
        return *s_explicit;
    }
    if (!s_automatic) {
        s_automatic = chooseAutomatically();
    }
    return *s_automatic;
}

void setCurrent(Backend* backend) {
    s_explicit = backend;
}

void chooseAgain() {
    s_automatic.reset();
}

void letGoForExit() {
    if (s_automatic) {
        s_automatic->letGoForExit();
    }
}

} // namespace qv::journal
