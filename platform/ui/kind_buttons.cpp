// Button controls: push buttons, check boxes, radio buttons and group boxes.
#include "ui/cached_group_box.h"
#include "ui/control_kind.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace qv::ui {
namespace {

// Check boxes and radio buttons without BS_AUTO...: a click only notifies, the program sets the state.
template <class Button> class ManualButton final : public Button {
public:
    using Button::Button;

protected:
    void nextCheckState() override {}
};

DWORD typeOf(DWORD style) {
    return style & BS_TYPEMASK;
}

QWidget* clicksNotify(QAbstractButton* button, const ControlSite& site) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [dialog = site.dialog, button, id = site.control.id] { notify(dialog, button, id, BN_CLICKED); });
    return button;
}

QString buttonText(const Window& control) {
    return static_cast<const QAbstractButton*>(control.client.data())->text();
}
void setButtonText(Window& control, const QString& text) {
    static_cast<QAbstractButton*>(control.client.data())->setText(text);
}
std::unique_ptr<CWnd> buttonWrapper() {
    return std::make_unique<CButton>();
}

bool isCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool isRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// A button kind: its text is the button's, FromHandle gives a CButton.
constexpr ControlKind buttonKind(bool (*builds)(ControlClass, DWORD), QWidget* (*build)(const ControlSite&),
                                 unsigned traits) {
    return {builds, build, buttonText, setButtonText, buttonWrapper, traits};
}

// A check box or radio button: with BS_AUTO... a click changes its state, else only notifies.
template <class Button> Button* checkable(const ControlSite& site, bool automatic) {
    Button* button = automatic ? new Button(site.client) : new ManualButton<Button>(site.client);
    clicksNotify(button, site);
    return button;
}

const ControlKind kPushButtonKind = buttonKind(
    [](ControlClass kind, DWORD style) {
        return kind == ControlClass::Button && !isCheckBox(typeOf(style)) && !isRadio(typeOf(style)) &&
               typeOf(style) != BS_GROUPBOX;
    },
    [](const ControlSite& site) -> QWidget* {
        auto* push = new QPushButton(site.client);
        push->setAutoDefault(false);
        push->setDefault(typeOf(site.control.style) == BS_DEFPUSHBUTTON);
        return clicksNotify(push, site);
    },
    kTakesFocus | kPushButton);

const ControlKind kCheckBoxKind =
    buttonKind([](ControlClass kind, DWORD style) { return kind == ControlClass::Button && isCheckBox(typeOf(style)); },
               [](const ControlSite& site) -> QWidget* {
                   const DWORD type = typeOf(site.control.style);
                   auto* box = checkable<QCheckBox>(site, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE);
                   box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                   return box;
               },
               kTakesFocus | kCheckable);

// Auto radio buttons of one group (from a WS_GROUP control to the next) are exclusive.
const ControlKind kRadioButtonKind =
    buttonKind([](ControlClass kind, DWORD style) { return kind == ControlClass::Button && isRadio(typeOf(style)); },
               [](const ControlSite& site) -> QWidget* {
                   const bool automatic = typeOf(site.control.style) == BS_AUTORADIOBUTTON;
                   auto* radio = checkable<QRadioButton>(site, automatic);
                   radio->setAutoExclusive(false);
                   if (automatic) {
                       if (!site.radioGroup) {
                           site.radioGroup = new QButtonGroup(site.client);
                       }
                       site.radioGroup->addButton(radio);
                   }
                   return radio;
               },
               kTakesFocus | kCheckable | kRadio);

const ControlKind kGroupBoxKind{
    [](ControlClass kind, DWORD style) { return kind == ControlClass::Button && typeOf(style) == BS_GROUPBOX; },
    [](const ControlSite& site) -> QWidget* {
        auto* box = new CachedGroupBox(site.client);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    },
    [](const Window& control) { return static_cast<const QGroupBox*>(control.client.data())->title(); },
    [](Window& control, const QString& text) { static_cast<QGroupBox*>(control.client.data())->setTitle(text); },
    buttonWrapper,
    kBehind};

const bool registered = registerKind(kPushButtonKind) && registerKind(kCheckBoxKind) &&
                        registerKind(kRadioButtonKind) && registerKind(kGroupBoxKind);

} // namespace
} // namespace qv::ui
