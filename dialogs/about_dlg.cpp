#include "dialogs/about_dlg.h"

#include "dialogs/dialog_ids.h"
#include "dialogs/pictures.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    return TRUE;
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    PaintPicture(dc, "QVLOGO", 10, 10);
}
