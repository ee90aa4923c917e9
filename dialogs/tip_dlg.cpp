#include "dialogs/tip_dlg.h"

#include "app/random_number.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/pictures.h"
#include "dialogs/tips_file.h"

#include <utility>

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
ON_BN_CLICKED(IDC_TIP_NEXT, OnNext)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTipDlg::CTipDlg(std::string tipFile, CWnd* parent) : CDialog(IDD_TIP, parent), m_strTipFile(std::move(tipFile)) {
    SeedRandomNumbers();
}

void CTipDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_TIP_PICTURE_AREA, m_ctlPicture);
    DDX_Control(exchange, IDC_TIP_TEXT_AREA, m_ctlText);
    DDX_Check(exchange, IDC_TIP_SHOW_ON_STARTUP, m_bShowOnStartup);
}

BOOL CTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    if (const auto count = CountTips(m_strTipFile)) {
        m_nTipCount = *count;
    } else {
        AfxMessageBox("Tipfile error!", MB_OK);
    }
    if (m_nTipCount > 0) {
        ShowTip(static_cast<int16_t>(RandomNumber() % m_nTipCount));
    } else {
        // The second read of the file fails as the first did.
        AfxMessageBox("Tipfile error!", MB_OK);
    }
    return TRUE;
}

bool CTipDlg::ShowTip(int16_t index) {
    const auto tip = ReadTip(m_strTipFile, index);
    if (!tip) {
        AfxMessageBox("Tipfile error!", MB_OK);
        return false;
    }
    m_strTip = *tip;
    m_nTip = index;
    return true;
}

// After the last tip the first follows.
void CTipDlg::OnNext() {
    ShowTip(m_nTip < m_nTipCount - 1 ? static_cast<int16_t>(m_nTip + 1) : int16_t(0));
    const RECT area = AreaOf(m_ctlText);
    InvalidateRect(&area, TRUE);
}

RECT CTipDlg::AreaOf(const CStatic& area) const {
    RECT rect{};
    area.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CTipDlg::OnPaint() {
    CPaintDC dc(this);
    const RECT picture = AreaOf(m_ctlPicture);
    PaintPicture(dc, "TIPBITMAP", picture.left, picture.top);
    // 8 points of the display, ampersands drawn as they are.
    HFONT font = CreateFont(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET,
                            OUT_STRING_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, "MS Sans Serif");
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT text = AreaOf(m_ctlText);
    DrawText(dc, m_strTip.c_str(), -1, &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(font);
}
