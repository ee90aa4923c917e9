// The answerer: Qt's message boxes and file dialogs, or a test's script.
#include "ui/menu_handles.h"
#include "ui/window.h"

#include <qvplatform/afx_app.h>
#include <qvplatform/afx_dialog.h>
#include <qvplatform/answerer.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace qv::ui {
namespace {

struct ButtonChoice {
    int id;
    QMessageBox::StandardButton button;
};

std::vector<ButtonChoice> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO:
        return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default:
        return {{IDOK, QMessageBox::Ok}};
    }
}

int defaultButton(UINT type) {
    const std::vector<ButtonChoice> buttons = buttonsOf(type);
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0].id;
}

QMessageBox::Icon iconOf(UINT type) {
    struct Icon {
        UINT bits;
        QMessageBox::Icon icon;
    };
    static constexpr Icon kIcons[] = {{MB_ICONHAND, QMessageBox::Critical},
                                      {MB_ICONQUESTION, QMessageBox::Question},
                                      {MB_ICONEXCLAMATION, QMessageBox::Warning},
                                      {MB_ICONASTERISK, QMessageBox::Information}};
    for (const Icon& icon : kIcons) {
        if ((type & MB_ICONMASK) == icon.bits) {
            return icon.icon;
        }
    }
    return QMessageBox::NoIcon;
}

QWidget* ownerWidget(HWND owner) {
    Window* window = findWindow(owner);
    if (!window && AfxGetMainWnd()) {
        window = findWindow(AfxGetMainWnd()->m_hWnd);
    }
    return window && window->frame ? window->frame->window() : nullptr;
}

// "Text (*.txt)|*.txt|All (*.*)|*.*||" as Qt's "Text (*.txt);;All (*)" (patterns split on ';').
QString qtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << QStringLiteral("%1 (%2)").arg(parts[i].section(" (", 0, 0), patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

class QtAnswerer final : public Answerer {
public:
    int messageBox(const MessageBoxQuestion& question) override {
        QMessageBox box(ownerWidget(question.owner));
        box.setWindowTitle(QString::fromStdString(question.caption));
        box.setText(QString::fromStdString(question.text));
        box.setIcon(iconOf(question.type));
        const std::vector<ButtonChoice> buttons = buttonsOf(question.type);
        for (const ButtonChoice& choice : buttons) {
            QPushButton* button = box.addButton(choice.button);
            if (choice.id == defaultButton(question.type)) {
                box.setDefaultButton(button);
            }
            if (choice.id == IDCANCEL || buttons.size() == 1) {
                box.setEscapeButton(button);
            }
        }
        box.exec();
        for (const ButtonChoice& choice : buttons) {
            if (box.clickedButton() == box.button(choice.button)) {
                return choice.id;
            }
        }
        return buttons.size() == 1 ? IDOK : IDCANCEL;
    }

    std::optional<std::string> fileDialog(const FileQuestion& question) override {
        QFileDialog dialog(ownerWidget(question.owner), QString::fromStdString(question.title));
        dialog.setAcceptMode(question.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(question.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromStdString(question.defaultExtension));
        QStringList filters;
        const QString name = QString::fromStdString(question.fileName);
        if (name.contains('*') || name.contains('?')) {
            // An initial name such as "*.qvm" or "*.exe;*.com" is the first filter.
            filters << name.split(';', Qt::SkipEmptyParts).join(' ');
        } else if (!name.isEmpty()) {
            dialog.selectFile(name);
        }
        if (!question.filter.empty()) {
            filters << qtFilter(question.filter).split(QStringLiteral(";;"));
        }
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
        }
        if (!(question.flags & OFN_OVERWRITEPROMPT) && !question.open) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().first().toStdString();
    }

    UINT popupMenu(const PopupMenuQuestion& question) override {
        QMenu* menu = popupOf(question.menu);
        if (!menu) {
            return 0;
        }
        QPoint corner(question.x, question.y);
        const int width = menu->sizeHint().width();
        corner.rx() -= (question.flags & TPM_RIGHTALIGN) ? width : (question.flags & TPM_CENTERALIGN) ? width / 2 : 0;
        const QAction* chosen = menu->exec(corner);
        return chosen ? commandOf(chosen) : 0;
    }

    void modalDialogShown(CDialog&) override {}
};

Answerer* g_answerer = nullptr;

} // namespace

Answerer& answerer() {
    static QtAnswerer real;
    if (g_answerer) {
        return *g_answerer;
    }
    return real;
}

void setAnswerer(Answerer* replacement) {
    g_answerer = replacement;
}

ScriptedAnswerer::ScriptedAnswerer() : m_previous(g_answerer) {
    setAnswerer(this);
}

ScriptedAnswerer::~ScriptedAnswerer() {
    setAnswerer(m_previous);
}

std::vector<std::string> ScriptedAnswerer::messageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxQuestion& question : m_messageBoxes) {
        texts.push_back(question.text);
    }
    return texts;
}

void ScriptedAnswerer::clear() {
    m_buttons.clear();
    m_paths.clear();
    m_menuChoices.clear();
    m_dialogs.clear();
    m_messageBoxes.clear();
    m_fileDialogs.clear();
    m_popupMenus.clear();
    m_dialogsShown.clear();
}

int ScriptedAnswerer::messageBox(const MessageBoxQuestion& question) {
    m_messageBoxes.push_back(question);
    if (m_buttons.empty()) {
        return defaultButton(question.type);
    }
    const int button = m_buttons.front();
    m_buttons.pop_front();
    return button;
}

std::optional<std::string> ScriptedAnswerer::fileDialog(const FileQuestion& question) {
    m_fileDialogs.push_back(question);
    if (m_paths.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> path = std::move(m_paths.front());
    m_paths.pop_front();
    return path;
}

UINT ScriptedAnswerer::popupMenu(const PopupMenuQuestion& question) {
    m_popupMenus.push_back(question);
    if (m_menuChoices.empty()) {
        return 0;
    }
    const UINT id = m_menuChoices.front();
    m_menuChoices.pop_front();
    return id;
}

void ScriptedAnswerer::modalDialogShown(CDialog& dialog) {
    m_dialogsShown.push_back(dialog.GetTemplateId());
    if (!m_dialogs.empty()) {
        DialogScript script = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        script(dialog);
    }
    if (!dialog.HasEnded() && IsWindow(dialog.m_hWnd)) {
        dialog.EndDialog(IDCANCEL);
    }
}

} // namespace qv::ui

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return qv::ui::answerer().messageBox({owner, caption ? caption : "Error", text ? text : "", type});
}
