// Every dialog template of the program, built offscreen, gives exactly the window and controls it
// describes: caption, size, and for each control its class, text, style, place, state and tab order.
#include "support/dialog_fixture.h"

#include <qvplatform/afxwin.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using qv::ui::ControlClass;
using qv::ui::ControlTemplate;
using qv::ui::DialogTemplate;

class DialogTemplates : public qvtest::DialogFixture {};

// The class CWnd::FromHandle gives a control of the template's class.
bool hasClassOf(CWnd* control, ControlClass kind) {
    switch (kind) {
    case ControlClass::Button:
        return dynamic_cast<CButton*>(control);
    case ControlClass::Edit:
        return dynamic_cast<CEdit*>(control);
    case ControlClass::Static:
        return dynamic_cast<CStatic*>(control);
    case ControlClass::ListBox:
        return dynamic_cast<CListBox*>(control);
    case ControlClass::ComboBox:
        return dynamic_cast<CComboBox*>(control);
    case ControlClass::ScrollBar:
        return typeid(*control) == typeid(CWnd);
    }
    return false;
}

// The control built for the template's control: by id, and among the controls without one (-1) by
// its place.
CWnd* builtControl(CDialog& dialog, const ControlTemplate& control, const QRect& place) {
    if (control.id != -1) {
        return dialog.GetDlgItem(control.id);
    }
    for (QWidget* child : dialog.widget()->findChildren<QWidget*>("-1", Qt::FindDirectChildrenOnly)) {
        if (child->geometry() == place) {
            return CWnd::FromHandle(qv::gdi::handleOf(child));
        }
    }
    return nullptr;
}

void expectBuiltAsWritten(const DialogTemplate& written) {
    const UINT id = UINT(std::stoul(written.name));
    CDialog dialog(id);
    ASSERT_TRUE(dialog.Create(id));
    EXPECT_EQ(dialog.GetWindowText(), written.caption);
    RECT size{0, 0, written.width, written.height};
    dialog.MapDialogRect(&size);
    EXPECT_EQ(dialog.widget()->size(), QSize(size.right, size.bottom));
    EXPECT_EQ(dialog.GetMenu() != nullptr, !written.menu.empty());

    std::vector<QWidget*> tabStops;
    for (const ControlTemplate& control : written.controls) {
        SCOPED_TRACE("control " + std::to_string(control.id) + " \"" + control.text + "\"");
        RECT units{control.x, control.y, control.width, control.height};
        dialog.MapDialogRect(&units);
        QRect place(units.left, units.top, units.right, units.bottom);
        CWnd* built = builtControl(dialog, control, place);
        ASSERT_NE(built, nullptr);
        QWidget* widget = built->widget();
        if (control.kind == ControlClass::ComboBox) {
            place.setHeight(widget->height()); // the template's height is the dropped-down list's
            EXPECT_LE(widget->height(), units.bottom);
        }
        EXPECT_EQ(widget->geometry(), place);
        EXPECT_TRUE(hasClassOf(built, control.kind));
        if (control.kind != ControlClass::ListBox && control.kind != ControlClass::ComboBox) {
            EXPECT_EQ(built->GetWindowText(), control.text);
        }
        const DWORD state = WS_VISIBLE | WS_DISABLED;
        EXPECT_EQ(built->GetStyle() & ~state, control.style & ~state);
        EXPECT_EQ(widget->isVisibleTo(dialog.widget()), bool(control.style & WS_VISIBLE));
        EXPECT_EQ(widget->isEnabled(), !(control.style & WS_DISABLED));
        if (widget->focusPolicy() == Qt::StrongFocus) {
            EXPECT_TRUE(control.style & WS_TABSTOP);
            tabStops.push_back(widget);
        }
    }
    // Tab moves through the tab stops in template order; the line of an editable combo box is part of it.
    for (std::size_t i = 0; i + 1 < tabStops.size(); ++i) {
        QWidget* next = tabStops[i]->nextInFocusChain();
        while (next && (next->focusPolicy() != Qt::StrongFocus || tabStops[i]->isAncestorOf(next))) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, tabStops[i + 1]) << "after tab stop " << i;
    }
    dialog.DestroyWindow();
}

TEST_F(DialogTemplates, EveryTemplateBuildsTheControlsItDescribes) {
    const QStringList files = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.rc")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const std::string name = file.chopped(3).toStdString();
        SCOPED_TRACE("template " + name);
        const DialogTemplate* written = qv::ui::loadDialogTemplate(name);
        ASSERT_NE(written, nullptr);
        expectBuiltAsWritten(*written);
    }
}

} // namespace
