#pragma once
// Journal hooks. The hook chains live here; a backend feeds the record chain with hardware events and
// drives the playback chain as the system does. The X11 backend is chosen when a display can be opened,
// the in-memory backend (journal_memory.h) serves the tests.
//
// The X11 backend records the device events of every client (RECORD) with the server's time stamps on
// the GetTickCount() clock, and plays with XTEST, each event at its due millisecond. When the playback
// chain empties (end, pause or stop) every key and button the playback left down is released. A key
// event whose virtual-key code is VK_PACKET (0xE7) types the UTF-16 code unit in paramH (a surrogate
// pair as two events) through a keycode borrowed for it. While a playback hook is installed, F12
// pressed anywhere (a keyboard, or any XTEST client but the player itself) calls safeStop().
#include <qvplatform/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// Installs a journal hook in front of its chain (the newest hook is called first). Returns nullptr for
// another hook type, a null proc, when the current backend is unavailable (nothing would call it), or
// when it could not start capturing for the first record hook (it has said why with notify()).
HHOOK SetWindowsHookEx(int hookType, HOOKPROC proc, HINSTANCE instance, HTASK task);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes a call on to the hook after `hook` (valid also when `hook` has just removed itself); a record
// event passed on past the last hook reaches the system. Returns the next hook's result, else 0.
int32_t CallNextHookEx(HHOOK hook, int16_t code, uint16_t wParam, EVENTMSG* event);

// Waits until the thread has something to do, then handles it: what the event loop has pending and the
// current backend's pending journal work (a due playback event, arrived input). Loops that hold their
// caller until a journal hook has removed itself call this instead of spinning.
void WaitAndDispatchMessages();

namespace qv::journal {

// What a backend does for the hook chains. All calls come on the one thread.
class Backend {
public:
    virtual ~Backend() = default;

    // Why this backend cannot record or play (shown on the status panel); nullptr when it can.
    virtual const char* unavailableReason() const { return nullptr; }
    // A backend with a clock of its own (hasOwnClock) is what GetTickCount() reads while it is current;
    // the others leave GetTickCount() on the monotonic clock.
    virtual bool hasOwnClock() const { return false; }
    virtual uint32_t now() const { return 0; }

    // The record chain became non-empty (true) or empty (false): start or stop capturing.
    virtual void recordingChanged(bool active) = 0;
    // False when capturing could not start at the last recordingChanged(true).
    virtual bool capturing() const { return true; }
    // The playback chain became non-empty (true) or empty (false): start or stop driving it.
    virtual void playbackChanged(bool active) = 0;
    // A key event to send at once, outside any playback (keybd_event).
    virtual void injectKey(uint8_t vk, uint8_t scan, bool up, bool extended) = 0;
    // One round of pending work for WaitAndDispatchMessages; may block until something is due.
    virtual void waitAndDispatch() = 0;
    // A stop-key watch began (true) or ended (false): stopKeyPressed() is wanted outside a playback too.
    virtual void stopKeyWatchChanged(bool) {}
    // The process ends at once, without tearing anything down: what the server must not keep after it
    // (keys and buttons the player holds, keycodes it borrowed) is given back and on its way there.
    virtual void letGoForExit() {}
};

// The backend in use; the first call chooses X11 when a display opens, else an idle stand-in
// whose unavailableReason() says why.
Backend& current();
// Makes backend current (not owned); nullptr returns to the automatic choice.
void setCurrent(Backend* backend);
// Forgets the automatic choice, so the next current() looks for a display again (for a program that
// starts its own X server after the first call). No hook may be installed at the time.
void chooseAgain();
// Before an exit without teardown: the automatic backend, if one was chosen, lets go for the exit.
// No hook may be installed at the time.
void letGoForExit();

// For backends: hands a hardware event to the record chain with HC_ACTION. Returns false when
// a record hook swallowed it (did not pass it on to the end of the chain), true when it reaches the
// system (also when no record hook is installed).
bool dispatchRecord(const EVENTMSG& event);
// For backends: calls the first playback hook. Returns its result; 0 when none is installed.
int32_t callPlayback(int16_t code, EVENTMSG* event);
bool recordHookInstalled();
bool playbackHookInstalled();
// How many events the system has taken from the playback chain (HC_SKIP calls) since it last became
// non-empty; counted before the hook is told, so a playback that ends inside that call has taken one.
std::size_t playbackEventsTaken();
// The user pressed the stop key F12 on a real device during playback: every playback hook gets
// HC_SYSMODALOFF (CallNextHookEx passes that on to nobody, each hook is told once) and is removed,
// then the safe-stop handler runs.
void safeStop();
// Something the user should be told that no hook call reports (a recording that could not start or
// stop in time, a key that could not be recorded), as one line for the status panel's error line. The
// engine sets the handler; backends call notify() on the main thread.
using NoticeHandler = void (*)(const char* text);
void setNoticeHandler(NoticeHandler handler);
void notify(const char* text);

// Called after a safe stop (the program stops as if Stop was chosen).
using SafeStopHandler = void (*)();
void setSafeStopHandler(SafeStopHandler handler);

// The stop key outside a playback, for a wait the user ends with F12 whatever window has the focus (the
// program's own may be minimised or not yet shown): while a watch exists, a press of F12 that would stop
// a playback calls its handler instead when no playback runs. The newest watch is the one called.
class StopKeyWatch {
public:
    explicit StopKeyWatch(std::function<void()> pressed);
    ~StopKeyWatch();
    StopKeyWatch(const StopKeyWatch&) = delete;
    StopKeyWatch& operator=(const StopKeyWatch&) = delete;

private:
    std::function<void()> m_pressed;
    StopKeyWatch* m_previous;
    friend void stopKeyPressed();
};
// For backends: whether a watch exists (the stop key is wanted even without a playback).
bool stopKeyWatched();
// For backends: the stop key was pressed: a safe stop during a playback, else the watch's handler.
void stopKeyPressed();

} // namespace qv::journal
