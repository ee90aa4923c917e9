#include "viewer/image_wnd.h"

#include "viewer/viewer_ids.h"

#include <qvplatform/dib.h>

#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint16_t kBitmapSignature = 0x4D42; // "BM"
constexpr COLORREF kUndrawableColour = RGB(162, 162, 162);

bool isPictureName(const CString& path) {
    return path.find(".DIB") != CString::npos || path.find(".BMP") != CString::npos;
}

std::span<const std::byte> blockBytes(HGLOBAL block, std::size_t length) {
    return {static_cast<const std::byte*>(GlobalLock(block)), length};
}

} // namespace

BEGIN_MESSAGE_MAP(CImageWnd, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
ON_WM_CLOSE()
ON_WM_LBUTTONDOWN()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CImageWnd::CImageWnd(CWnd* owner) {
    m_hDrawDib = DrawDibOpen();
    if (!m_hDrawDib) {
        AfxMessageBox("Error: image subsystem", MB_OK);
    }
    m_hBackground = GetStockObject(BLACK_BRUSH);
    m_hCursor = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_IMAGE_HAND));
    m_hIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_IMAGE));
    const char* windowClass = AfxRegisterWndClass(CS_BYTEALIGNWINDOW | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, m_hCursor,
                                                  m_hBackground, m_hIcon);
    if (!CreateEx(WS_EX_ACCEPTFILES, windowClass, "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                  320, 240, owner ? owner->m_hWnd : nullptr)) {
        AfxMessageBox("Error!", MB_OK);
        return;
    }
    CenterOverWindow(nullptr, this, FALSE);
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

CImageWnd::~CImageWnd() {
    if (m_hDIB) {
        GlobalFree(m_hDIB);
    }
    DrawDibClose(m_hDrawDib);
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CImageWnd::LoadPicture(const CString& path) {
    m_strPath = path;
    if (m_hDIB) {
        GlobalFree(m_hDIB);
        m_hDIB = nullptr;
    }
    if (!isPictureName(path)) {
        return TRUE;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ReportLoadError();
        return FALSE;
    }
    CWaitCursor wait;
    m_hDIB = ReadPackedDib(file);
    std::fclose(file);
    if (!m_hDIB) {
        ReportLoadError();
        return FALSE;
    }
    RealizePicturePalette();
    const std::optional<BITMAPINFOHEADER> header = qv::dib::readHeader(blockBytes(m_hDIB, GlobalSize(m_hDIB)));
    GlobalUnlock(m_hDIB);
    // A top-down picture gives its height as a negative number.
    FitToPicture(LOWORD(uint32_t(header->biWidth)), LOWORD(uint32_t(std::abs(header->biHeight))));
    return TRUE;
}

void CImageWnd::ReportLoadError() {
    MessageBox(("Error loading image: " + m_strPath).c_str(), AfxGetAppName(), MB_OK);
}

HGLOBAL CImageWnd::ReadPackedDib(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return nullptr;
    }
    const long length = std::ftell(file);
    std::rewind(file);
    unsigned char fileHeader[kFileHeaderSize];
    if (length < long(kFileHeaderSize) || std::fread(fileHeader, 1, kFileHeaderSize, file) != kFileHeaderSize ||
        (fileHeader[0] | fileHeader[1] << 8) != kBitmapSignature) {
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GHND, std::size_t(length));
    if (!block) {
        return nullptr;
    }
    const std::size_t dibLength = std::size_t(length) - kFileHeaderSize;
    const bool read = std::fread(GlobalLock(block), 1, dibLength, file) == dibLength;
    const bool complete = read && qv::dib::isComplete(blockBytes(block, dibLength));
    GlobalUnlock(block);
    if (!complete) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

void CImageWnd::FitToPicture(int width, int height) {
    Invalidate(TRUE);
    RECT window{};
    GetWindowRect(&window);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    MoveWindow(window.left, window.top, width + 2 * frame,
               height + GetSystemMetrics(SM_CYCAPTION) + 2 * frame - GetSystemMetrics(SM_CYBORDER), TRUE);
}

BOOL CImageWnd::RealizePicturePalette() {
    HDC dc = GetDC();
    const UINT changed = DrawDibRealize(m_hDrawDib, dc, FALSE);
    ReleaseDC(dc);
    if (changed) {
        Invalidate(TRUE);
    }
    return changed != 0;
}

void CImageWnd::OnPaint() {
    CPaintDC dc(this);
    CWaitCursor wait;
    if (!m_hDIB) {
        return;
    }
    const std::span<const std::byte> dib = blockBytes(m_hDIB, GlobalSize(m_hDIB));
    HBRUSH grey = CreateSolidBrush(kUndrawableColour);
    RECT client{};
    GetClientRect(&client);
    const std::optional<std::size_t> bitsAt = qv::dib::bitsOffset(dib);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    const void* bits = bitsAt ? dib.data() + *bitsAt : nullptr;
    if (!DrawDibDraw(m_hDrawDib, dc, 0, 0, client.right, client.bottom, header, bits, 0, 0, -1, -1,
                     DDF_BACKGROUNDPAL)) {
        FillRect(dc, &client, grey);
    }
    GlobalUnlock(m_hDIB);
    DeleteObject(grey);
}

LRESULT CImageWnd::OnQueryNewPalette(WPARAM, LPARAM) {
    if (m_hDIB && RealizePicturePalette()) {
        return TRUE;
    }
    return Default();
}

LRESULT CImageWnd::OnPaletteChanged(WPARAM changer, LPARAM) {
    Default();
    if (reinterpret_cast<HWND>(changer) != m_hWnd && m_hDIB) {
        RealizePicturePalette();
    }
    return 0;
}

void CImageWnd::OnLButtonDown(UINT, POINT) {
    ShowWindow(SW_HIDE);
    Default();
}

void CImageWnd::OnClose() {
    ShowWindow(SW_HIDE);
}

// Each dropped file is shown before the next is loaded; the last stays. Names are taken whole, however
// long the path.
void CImageWnd::OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::vector<char> name(DragQueryFile(drop, index, nullptr, 0) + 1);
        DragQueryFile(drop, index, name.data(), UINT(name.size()));
        LoadPicture(name.data());
        Invalidate(TRUE);
        UpdateWindow();
    }
    DragFinish(drop);
    Default();
}
