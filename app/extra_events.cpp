// Extra events during playback: the playback hook is removed while the event's text, picture, sound
// or video is handled, so the user can work with what is shown, and always installed again.
#include "app/extra_events.h"

#include "app/globals.h"
#include "app/main_dlg.h"
#include "editor/message_dlg.h"
#include "viewer/image_wnd.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/mmsystem.h>

#include <cstdint>
#include <new>
#include <string>

namespace {

// The file an extra event names: its number in unsigned decimal and the extension, in the current
// directory.
std::string extraFileName(LPARAM number, const char* extension) {
    return std::to_string(static_cast<uint32_t>(number)) + extension;
}

// Starts the media file without waiting; its return text goes to status line 3.
void playMedia(HWND mainWindow, LPARAM number, const char* extension) {
    const std::string command = "play " + extraFileName(number, extension);
    char returnText[100] = {};
    mciSendString(command.c_str(), returnText, sizeof(returnText), mainWindow);
    PRINTMSG(STATUS_PROGRESS, returnText);
}

// Without memory for a viewer the picture is left out; the next picture event tries again. The main
// window owns the viewer, so the viewer stays above it (also when a playback started while the program
// was starting, before the application knows its main window).
void showPicture(CWnd* mainWindow, LPARAM number) {
    if (!g_pImageWnd) {
        g_pImageWnd = new (std::nothrow) CImageWnd(mainWindow);
        if (!g_pImageWnd) {
            return;
        }
    } else {
        g_pImageWnd->ShowWindow(SW_SHOWNORMAL);
    }
    g_pImageWnd->LoadPicture(extraFileName(number, ".DIB"));
    g_pImageWnd->Invalidate(TRUE);
}

// The playback is paused for the guard's lifetime: it is resumed however the handling ends.
class PlaybackPause {
public:
    PlaybackPause() { INSTALLFILTER(HOOK_PLAYBACK, 0); }
    ~PlaybackPause() { INSTALLFILTER(HOOK_PLAYBACK, 1); }
    PlaybackPause(const PlaybackPause&) = delete;
    PlaybackPause& operator=(const PlaybackPause&) = delete;
};

} // namespace

void CloseImageViewer() {
    delete g_pImageWnd;
    g_pImageWnd = nullptr;
}

LRESULT CMainDlg::OnExtraEvent(WPARAM kind, LPARAM number) {
    const PlaybackPause pause;
    switch (kind) {
    case EXTRA_TEXT: {
        CMessageDlg dialog(nullptr, extraFileName(number, ".TXT"));
        dialog.DoModal();
        break;
    }
    // A sound event is what the editor's sound command makes, and that command names its file N.WAV.
    case EXTRA_SOUND:
        playMedia(m_hWnd, number, ".WAV");
        break;
    case EXTRA_VIDEO:
        playMedia(m_hWnd, number, ".AVI");
        break;
    case EXTRA_PICTURE:
        showPicture(this, number);
        break;
    default:
        break;
    }
    return 0;
}
