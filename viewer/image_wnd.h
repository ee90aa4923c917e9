#pragma once
// The picture viewer: a popup window with a thin border and no caption that shows one bitmap file
// (.DIB or .BMP) stretched over its client area. A click or the close command hides it; files dropped
// on it are shown one after the other.
#include <qvplatform/afxwin.h>
#include <qvplatform/drawdib.h>
#include <qvplatform/memory.h>

#include <cstdio>

class CImageWnd : public CWnd {
public:
    // Creates the window centred over the desktop, owned by owner (it stays above it), and shows it.
    explicit CImageWnd(CWnd* owner = AfxGetMainWnd());
    ~CImageWnd() override;

    // Replaces the picture by the file at path and fits the window to it. TRUE on success and for a
    // name without ".DIB" or ".BMP" (nothing is loaded then), FALSE after a failure it has reported.
    BOOL LoadPicture(const CString& path);
    // The loaded picture as a packed DIB, nullptr for none.
    HGLOBAL Picture() const { return m_hDIB; }

protected:
    void OnPaint();
    LRESULT OnPaletteChanged(WPARAM changer, LPARAM);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    void OnClose();
    void OnLButtonDown(UINT flags, POINT point);
    void OnDropFiles(HDROP drop);

    DECLARE_MESSAGE_MAP()

private:
    // The packed DIB of an open bitmap file: everything after its 14-byte header, in a block as long
    // as the file. nullptr when the file is not a bitmap file or its DIB does not fit the file.
    HGLOBAL ReadPackedDib(std::FILE* file);
    void FitToPicture(int width, int height);
    // Realizes the picture's palette; TRUE when colours changed (and the window is to be repainted).
    BOOL RealizePicturePalette();
    void ReportLoadError();

    HGLOBAL m_hDIB = nullptr;
    HBRUSH m_hBackground = nullptr;
    HDRAWDIB m_hDrawDib = nullptr;
    CString m_strPath;
    HICON m_hIcon = nullptr;
    HCURSOR m_hCursor = nullptr;
};
