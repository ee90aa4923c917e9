#pragma once
// The macro editor: the events of a text event file, one line each, to modify, delete and insert.
// The file is read when the editor opens and written back only when it ends with OK.
#include <qvplatform/afxwin.h>

#include <string>

class CEditEventDlg;

class CEditorDlg : public CDialog {
public:
    CEditorDlg(CWnd* parent, std::string textFile);

    CListBox m_listEvents;
    std::string m_strMessageName;
    std::string m_strTextFile;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    void OnSpecial();
    void OnAdd();
    void OnSelChangeEvents();
    void OnModify();
    void OnDelete();
    void OnDblClkEvents();

    // The event-entry commands of the two pop-ups.
    void OnAddMessageBox();
    void OnShowPicture();
    void OnShowVideo();
    void OnPlaySound();
    void OnManualAdd();
    void OnAddMouseMove();
    void OnAddMouseClick();
    void OnAddKeyPress();
    void OnAddTypeText();

    DECLARE_MESSAGE_MAP()

private:
    // Shows the pop-up menu under the button that opens it.
    void TrackMenuUnder(UINT menuId, UINT buttonId);
    // Runs dialog (preset by the caller); on OK inserts after the selected line the lines of the given
    // messages (0: the message as entered), each with the entered time and parameters.
    void InsertEventLines(CEditEventDlg& dialog, std::initializer_list<uint16_t> messages);
    // An extra event of kind: its file number goes in the time field, labelled "File:".
    void InsertExtraEvent(uint16_t kind, const char* help);
    void ReadTextFile();
};
