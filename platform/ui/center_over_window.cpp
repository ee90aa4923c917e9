// Centring a window over another (or the desktop) on an 8-pixel grid.
#include <qvplatform/afx_window.h>

void CenterOverWindow(HWND reference, HWND window, BOOL repaint) {
    const HWND desktop = GetDesktopWindow();
    if (!reference) {
        reference = desktop;
    }
    RECT outer{};
    RECT inner{};
    if (!GetWindowRect(reference, &outer) || !GetWindowRect(window, &inner)) {
        return;
    }
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    // 16-bit arithmetic, the division truncated toward zero.
    auto half = [](int difference) { return int(int16_t(int16_t(difference) / 2)); };
    int dx = half(outer.right - outer.left - width);
    int dy = half(outer.bottom - outer.top - height);
    int left = 0;
    int top = 0;
    if (dx < 0 || dy < 0) {
        if (reference != desktop) {
            dx = half(GetSystemMetrics(SM_CXSCREEN) - width);
            dy = half(GetSystemMetrics(SM_CYSCREEN) - height);
        }
        left = dx < 0 ? 0 : dx;
        top = dy < 0 ? 0 : dy;
    } else {
        left = outer.left + dx;
        top = outer.top + dy;
    }
    left = (left + 4) & ~7; // the nearest multiple of 8, a tie going up
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

void CenterOverWindow(CWnd* reference, CWnd* window, BOOL repaint) {
    if (window) {
        CenterOverWindow(reference ? reference->m_hWnd : nullptr, window->m_hWnd, repaint);
    }
}
