#pragma once
// The five slots of the User menu (template 106): a menu text and a macro file each, a "..." button per
// row that picks the file, and Reset back to the empty slots.
#include <qvplatform/afxwin.h>

#include <array>
#include <string>

class CUserMenuDlg : public CDialog {
public:
    explicit CUserMenuDlg(CWnd* parent = nullptr);

    // Rows 1..5; element 0 is unused so that row n is element n.
    std::array<std::string, 6> m_strFile;
    std::array<std::string, 6> m_strDesc;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnBrowse(UINT button);
    void OnReset();

    DECLARE_MESSAGE_MAP()
};
