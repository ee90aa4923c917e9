#pragma once
// The engine on the in-memory journal backend, with a main window that keeps every notification the
// hooks send it together with the clock and the status lines at that moment. Its paint handler draws
// the panel, as the program's main window does.
#include <engine_state.h>
#include <macro_options.h>
#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>
#include <qvplatform/journal.h>
#include <qvplatform/journal_memory.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace hookstest {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "hooks_test";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt tears its own globals down first at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string line(int index) {
    return QVHOOKSLINETEXT(static_cast<int16_t>(index));
}

struct Notification {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t at; // the virtual clock
    std::array<std::string, 5> lines;
    bool playbackInstalled;
    bool recordInstalled;
};

// message, paramL, paramH, time: comparable with testing::ElementsAre.
using Fields = std::tuple<uint16_t, uint16_t, uint16_t, uint32_t>;

inline Fields fields(const EventRecord& event) {
    return {event.message, event.paramL, event.paramH, event.time};
}
inline Fields fields(const EVENTMSG& event) {
    return {event.message, event.paramL, event.paramH, event.time};
}

class JournalTest : public testing::Test {
protected:
    using Handler = std::function<void(const Notification&)>;

    void SetUp() override {
        application();
        qv::hooks::resetEngine();
        m_window = qv::gdi::createPlainWindow("Quorvex", 480, 320);
        qv::gdi::setWindowProcedure(m_window, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return windowProcedure(window, message, wParam, lParam);
        });
        INITHOOKSDLL(m_window);
    }

    void TearDown() override {
        for (int id : {HOOK_PLAYBACK, HOOK_RECORD}) {
            if (auto& slot = qv::hooks::engine().hooks[id]; slot.active) {
                UnhookWindowsHookEx(slot.handle);
            }
        }
        qv::hooks::resetEngine();
        DestroyWindow(m_window);
        EXPECT_FALSE(qv::journal::playbackHookInstalled());
        EXPECT_FALSE(qv::journal::recordHookInstalled());
    }

    // A loaded list: the time base is its first record's time.
    static void load(const std::vector<EventRecord>& events) {
        qv::hooks::engine().deleteList();
        for (const EventRecord& event : events) {
            ASSERT_TRUE(qv::hooks::engine().append(event));
        }
    }

    static void setFlags(uint16_t flags) {
        MacroOptions options{};
        options.flags = flags;
        REFRESHFLAGS(&options);
    }

    static std::vector<Fields> listed() {
        std::vector<Fields> result;
        const auto& list = qv::hooks::engine().list();
        for (std::size_t i = 0; i < list.size(); ++i) {
            result.push_back(fields(list[i]));
        }
        return result;
    }

    // message, paramL, the time handed to the system, the clock when it got there.
    std::vector<std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>> delivered() const {
        std::vector<std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>> result;
        for (const auto& item : m_backend.delivered()) {
            result.emplace_back(item.event.message, item.event.paramL, item.event.time, item.at);
        }
        return result;
    }

    std::vector<Notification> notified(UINT message, WPARAM wParam) const {
        std::vector<Notification> result;
        for (const Notification& item : m_notifications) {
            if (item.message == message && (message == WM_EXTRAEVENT || item.wParam == wParam)) {
                result.push_back(item);
            }
        }
        return result;
    }
    std::vector<Notification> playEnds() const { return notified(WM_COMMAND, ID_PLAY_END); }
    std::vector<Notification> recordEnds() const { return notified(WM_COMMAND, ID_RECORD_END); }
    std::vector<Notification> extraEvents() const { return notified(WM_EXTRAEVENT, 0); }

    qv::journal::MemoryBackend m_backend{1000};
    HWND m_window = nullptr;
    std::vector<Notification> m_notifications;
    int m_paints = 0;
    Handler m_onPlayEnd;
    Handler m_onRecordEnd;
    Handler m_onExtraEvent;

private:
    LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) {
            ++m_paints;
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            PAINTHOOKSDLL(0);
            EndPaint(window, &paint);
            return 0;
        }
        if (message != WM_COMMAND && message != WM_EXTRAEVENT) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        Notification item{message,
                          wParam,
                          lParam,
                          m_backend.now(),
                          {},
                          qv::journal::playbackHookInstalled(),
                          qv::journal::recordHookInstalled()};
        for (int i = 0; i < 5; ++i) {
            item.lines[i] = line(i);
        }
        m_notifications.push_back(item);
        // A copy: a handler may replace itself while it runs.
        const Handler handler = message == WM_EXTRAEVENT  ? m_onExtraEvent
                                : wParam == ID_PLAY_END   ? m_onPlayEnd
                                : wParam == ID_RECORD_END ? m_onRecordEnd
                                                          : Handler();
        if (handler) {
            handler(item);
        }
        return 0;
    }
};

} // namespace hookstest
