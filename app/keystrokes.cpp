// Keystrokes-only macros: the script is defined in a dialog and sent through the keystroke sender.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/key_release_wait.h"
#include "app/main_dlg.h"
#include "app/random_number.h"
#include "dialogs/send_keys_dlg.h"

#include <qvhooks.h>
#include <qvkeys.h>

#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

// How long the user may take to let go of the keys that started the send.
constexpr DWORD kKeyReleaseTimeoutMs = 2000;

constexpr std::array<const char*, 6> kSendErrors = {
    "Error:\nSending keys: MISSING CLOSE BRACE",  "Error:\nSending keys: INVALID KEY",
    "Error:\nSending keys: MISSING CLOSE PARENT", "Error:\nSending keys: INVALID COUNT",
    "Error:\nSending keys: STRING TOO LONG",      "Error:\nSending keys: CAN'T INSTALL HOOK"};

std::string sendErrorText(int16_t result) {
    return result >= 1 && result <= 6 ? kSendErrors[result - 1] : "Error:\nSending keys: ?!";
}

// Eight letters or digits, then Enter.
std::string randomText() {
    std::string text;
    while (text.size() < 8) {
        const int code = RandomNumber() % 128;
        if (std::isalnum(code)) {
            text += static_cast<char>(code);
        }
    }
    return text + "~";
}

} // namespace

void CMainDlg::OnDefineKeystrokes() {
    CSendKeysDlg dialog(this);
    dialog.m_strKeys = FieldText(g_options.keystrokes);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    g_options.keystrokesOnly = 1;
    CopyText(g_options.keystrokes, dialog.m_strKeys);
    RefreshSendKeystrokes();
    EnableCommand(ID_COMPILE, true, true);
}

void CMainDlg::OnSendKeystrokes() {
    // F5 while the keys are being typed does not start a second send over the first.
    if (m_bSending || m_bPlaying) {
        return;
    }
    m_bSending = true;
    m_bSendStopped = false;
    // The preparation greys the macro commands; the send gives them back as it found them.
    const CommandSnapshot idle = SaveCommandState();
    int repetitions = 0;
    for (;;) {
        // The repetitions of a loop log only what went wrong, so a long loop does not grow the log.
        if (repetitions > 0) {
            m_log.Hold();
        }
        const std::optional<int16_t> result = SendOnce();
        m_log.Release(!result || *result != 0);
        if (!result) {
            return; // the window has gone
        }
        if (*result != 0) {
            break;
        }
        ++repetitions;
        // An F12 stop ends the repetitions; an empty script has nothing to repeat.
        if (!(g_options.flags & OPT_LOOP) || m_bSendStopped || FieldText(g_options.keystrokes).empty()) {
            break;
        }
    }
    if (repetitions > 1) {
        m_log.WriteLine("Repetitions: " + std::to_string(repetitions));
    }
    m_bSending = false;
    StopFlashing();
    ShowWindow(SW_RESTORE);
    RestoreCommandState(idle);
    SetFocus();
    if (repetitions > 0 && (g_options.flags & OPT_QUIT_ON_STOP)) {
        m_bQuitOnStop = true;
        SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    }
}

std::optional<int16_t> CMainDlg::SendOnce() {
    if (!PrepareToPlay()) {
        return int16_t(-1);
    }
    m_log.WriteLine("Sending keys only");
    WaitForKeysReleased(kKeyReleaseTimeoutMs);
    // The program's events run while it waits and types: a window closed meanwhile types nothing more.
    if (!IsWindow(m_hWnd)) {
        m_bSending = false;
        return std::nullopt;
    }
    const bool random = FieldText(g_options.keystrokes).starts_with("{!}");
    if (random) {
        const std::string text = randomText();
        CopyText(g_options.keystrokes, text);
        PRINTMSG(STATUS_ACTIVITY, "Sending RND keys:");
        PRINTMSG(STATUS_PROGRESS, text.c_str());
    }
    const int16_t result = SENDKEYS(FieldText(g_options.keystrokes).c_str());
    if (random) {
        CopyText(g_options.keystrokes, "{!}");
    }
    if (!IsWindow(m_hWnd)) {
        m_bSending = false;
        return std::nullopt;
    }
    if (result != 0) {
        const std::string text = sendErrorText(result);
        AfxMessageBox(text.c_str(), MB_OK);
        m_log.WriteLine(text);
        return result;
    }
    m_log.WriteLine("OK");
    return result;
}
