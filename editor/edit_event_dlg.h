#pragma once
// Edit events: one event's four numbers, with a help text and the label of the time field, which the
// extra events call "File:".
#include <qvplatform/afxwin.h>

#include <cstdint>
#include <string>

class CEditEventDlg : public CDialog {
public:
    explicit CEditEventDlg(CWnd* parent = nullptr);

    uint16_t m_nMessage = 0;
    uint16_t m_nParamH = 0;
    uint16_t m_nParamL = 0;
    uint32_t m_dwTime = 0;
    std::string m_strHelp = "Chage the message, time/file and parameters.";
    std::string m_strTimeLabel = "Time:";

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
