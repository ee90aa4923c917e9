#pragma once
// The tip of the day (template 133): a random line of the tips file beside a picture, Next for the
// following tip, and whether to show the dialog at start-up.
#include <qvplatform/afxwin.h>

#include <cstdint>
#include <string>

class CTipDlg : public CDialog {
public:
    // Seeds the program's random numbers anew, so each dialog starts with a tip of its own.
    explicit CTipDlg(std::string tipFile, CWnd* parent = nullptr);

    std::string m_strTipFile;
    int16_t m_nTipCount = 0;
    int16_t m_nTip = 0;
    std::string m_strTip;
    CStatic m_ctlPicture;
    CStatic m_ctlText;
    int16_t m_bShowOnStartup = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnNext();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    // Shows tip number index; false (after saying so) when the file cannot be opened.
    bool ShowTip(int16_t index);
    // The rectangle of an area control in client coordinates.
    RECT AreaOf(const CStatic& area) const;
};
