#pragma once
// New macro: the kind of macro to create, "Normal recording" or "Keystrokes script".
#include <qvplatform/afxwin.h>

#include <string>

inline constexpr char kNormalRecording[] = "Normal recording";
inline constexpr char kKeystrokesScript[] = "Keystrokes script";

class CNewMacroDlg : public CDialog {
public:
    explicit CNewMacroDlg(CWnd* parent = nullptr);

    CListBox m_listType;
    std::string m_strType = kNormalRecording;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
