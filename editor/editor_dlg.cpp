#include "editor/editor_dlg.h"

#include "editor/edit_event_dlg.h"
#include "editor/editor_ids.h"
#include "editor/event_line.h"

#include <qvhooks.h>

#include <QSaveFile>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// The longest line the list takes; a longer line of the file becomes several lines.
constexpr std::size_t kMaxLineLength = 255;
// The list is written back in pieces of about this size.
constexpr std::size_t kWriteChunk = 1 << 16;

void ShowEditorMessage(const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BEGIN_MESSAGE_MAP(CEditorDlg, CDialog)
ON_BN_CLICKED(IDC_SPECIAL, OnSpecial)
ON_BN_CLICKED(IDC_ADD, OnAdd)
ON_LBN_SELCHANGE(IDC_EVENT_LIST, OnSelChangeEvents)
ON_BN_CLICKED(IDC_MODIFY, OnModify)
ON_BN_CLICKED(IDC_DELETE, OnDelete)
ON_LBN_DBLCLK(IDC_EVENT_LIST, OnDblClkEvents)
ON_COMMAND(ID_ADD_MESSAGE_BOX, OnAddMessageBox)
ON_COMMAND(ID_SHOW_PICTURE, OnShowPicture)
ON_COMMAND(ID_PLAY_SOUND, OnPlaySound)
ON_COMMAND(ID_SHOW_VIDEO, OnShowVideo)
ON_COMMAND(ID_MANUAL_ADD, OnManualAdd)
ON_COMMAND(ID_ADD_MOUSE_CLICK, OnAddMouseClick)
ON_COMMAND(ID_ADD_MOUSE_MOVE, OnAddMouseMove)
ON_COMMAND(ID_ADD_KEY_PRESS, OnAddKeyPress)
ON_COMMAND(ID_ADD_TYPE_TEXT, OnAddTypeText)
END_MESSAGE_MAP()

CEditorDlg::CEditorDlg(CWnd* parent, std::string textFile)
    : CDialog(IDD_EDITOR, parent), m_strTextFile(std::move(textFile)) {}

void CEditorDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_EVENT_LIST, m_listEvents);
    DDX_Text(exchange, IDC_MESSAGE_NAME, m_strMessageName);
}

BOOL CEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    ReadTextFile();
    return TRUE;
}

void CEditorDlg::ReadTextFile() {
    std::ifstream file(m_strTextFile, std::ios::binary);
    if (!file) {
        ShowEditorMessage("File error!");
        return;
    }
    // Room for the whole file at once: the shortest event line takes nine characters with its line end.
    std::error_code unknown;
    const auto size = std::filesystem::file_size(m_strTextFile, unknown);
    if (!unknown && size < UINT32_MAX) {
        m_listEvents.InitStorage(int(size / 9), UINT(size));
    }
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Each piece of a long line is read as a line of its own; comment lines are skipped.
        for (std::size_t start = 0; start == 0 || start < line.size(); start += kMaxLineLength) {
            const std::string piece = line.substr(start, kMaxLineLength);
            if (piece.empty() || piece.front() != '#') {
                m_listEvents.AddString(piece.c_str());
            }
        }
    }
}

void CEditorDlg::OnOK() {
    // The old contents stay whole unless the new ones were written completely.
    QSaveFile file(QString::fromStdString(m_strTextFile));
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::string chunk;
    std::string line;
    const int count = m_listEvents.GetCount();
    for (int index = 0; written && index < count; ++index) {
        m_listEvents.GetText(index, line);
        chunk += line;
        chunk += "\r\n";
        if (chunk.size() >= kWriteChunk || index + 1 == count) {
            written = file.write(chunk.data(), qint64(chunk.size())) == qint64(chunk.size());
            chunk.clear();
        }
    }
    if (!written || !file.commit()) {
        ShowEditorMessage("File error!");
    }
    CDialog::OnOK();
}

void CEditorDlg::OnSelChangeEvents() {
    m_strMessageName.clear();
    std::string line;
    if (m_listEvents.GetText(m_listEvents.GetCurSel(), line) != LB_ERR) {
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
            m_strMessageName = SZMESSAGESTRINGQVM(static_cast<uint16_t>(LeadingDecimal(line.substr(0, tab))));
        }
    }
    UpdateData(FALSE);
}

void CEditorDlg::OnModify() {
    if (m_listEvents.GetCount() == 0) {
        return;
    }
    const int selected = m_listEvents.GetCurSel();
    if (selected == LB_ERR) {
        ShowEditorMessage("First select item to modify!");
        return;
    }
    std::string line;
    m_listEvents.GetText(selected, line);
    const EventFields fields = ParseEventLine(line);
    CEditEventDlg dialog(this);
    dialog.m_nMessage = fields.message;
    dialog.m_dwTime = fields.time;
    dialog.m_nParamL = fields.paramL;
    dialog.m_nParamH = fields.paramH;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    m_listEvents.DeleteString(selected);
    m_listEvents.InsertString(
        selected, FormatEventLine(dialog.m_nMessage, dialog.m_dwTime, dialog.m_nParamL, dialog.m_nParamH).c_str());
    m_listEvents.SetCurSel(selected);
}

void CEditorDlg::OnDblClkEvents() {
    OnModify();
}

void CEditorDlg::OnDelete() {
    if (m_listEvents.GetCount() == 0) {
        return;
    }
    const int selected = m_listEvents.GetCurSel();
    if (selected == LB_ERR) {
        ShowEditorMessage("First select item to delete!");
        return;
    }
    m_listEvents.DeleteString(selected);
    // The line before the deleted one; after the first, the new first line (none in an empty list).
    m_listEvents.SetCurSel(selected > 0 ? selected - 1 : 0);
}
