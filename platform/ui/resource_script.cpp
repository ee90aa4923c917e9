// Dialog templates, menus and accelerator tables in the resource-script syntax.
#include "ui/resource_files.h"
#include "ui/script_tokens.h"

#include <qvplatform/resource_script.h>

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <cctype>
#include <map>
#include <memory>
#include <strings.h>

namespace qv::ui {
namespace {

constexpr DWORD kChildDefaults = WS_CHILD | WS_VISIBLE;

// Load and memory options after a resource's type; they mean nothing here.
void skipMemoryOptions(TokenStream& tokens) {
    while (tokens.accept("DISCARDABLE") || tokens.accept("MOVEABLE") || tokens.accept("FIXED") ||
           tokens.accept("PURE") || tokens.accept("IMPURE") || tokens.accept("PRELOAD") ||
           tokens.accept("LOADONCALL")) {
    }
}

std::string takeResourceName(TokenStream& tokens) {
    const Token token = tokens.take();
    if (token.kind != Token::Name && token.kind != Token::Number && token.kind != Token::String) {
        tokens.fail("expected a resource name");
    }
    return token.kind == Token::Number ? std::to_string(token.value) : token.text;
}

struct StatementKind {
    const char* keyword;
    ControlClass kind;
    DWORD defaults;
    bool hasText;
};

constexpr StatementKind kStatements[] = {
    {"PUSHBUTTON", ControlClass::Button, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", ControlClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", ControlClass::Button, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", ControlClass::Button, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", ControlClass::Button, BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", ControlClass::Button, BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", ControlClass::Button, BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", ControlClass::Button, BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", ControlClass::Button, BS_GROUPBOX, true},
    {"LTEXT", ControlClass::Static, SS_LEFT | WS_GROUP, true},
    {"CTEXT", ControlClass::Static, SS_CENTER | WS_GROUP, true},
    {"RTEXT", ControlClass::Static, SS_RIGHT | WS_GROUP, true},
    {"ICON", ControlClass::Static, SS_ICON, true},
    {"EDITTEXT", ControlClass::Edit, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", ControlClass::ListBox, LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", ControlClass::ComboBox, CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", ControlClass::ScrollBar, 0, false},
};

ControlClass classNamed(TokenStream& tokens) {
    const Token token = tokens.take();
    struct Named {
        const char* name;
        ControlClass kind;
    };
    static constexpr Named kClasses[] = {{"Button", ControlClass::Button},     {"Edit", ControlClass::Edit},
                                         {"Static", ControlClass::Static},     {"ListBox", ControlClass::ListBox},
                                         {"ComboBox", ControlClass::ComboBox}, {"ScrollBar", ControlClass::ScrollBar}};
    for (const Named& named : kClasses) {
        if (strcasecmp(token.text.c_str(), named.name) == 0) {
            return named.kind;
        }
    }
    tokens.fail("unknown control class " + token.text);
}

std::string takeText(TokenStream& tokens) {
    if (tokens.peek().kind == Token::String) {
        return tokens.takeString();
    }
    return takeResourceName(tokens); // an icon's name or number
}

// x, y, width, height of a control or a dialog
template <class Placed> void takeRectangle(TokenStream& tokens, Placed& control) {
    control.x = int(tokens.takeNumber());
    tokens.expect(",");
    control.y = int(tokens.takeNumber());
    tokens.expect(",");
    control.width = int(tokens.takeNumber());
    tokens.expect(",");
    control.height = int(tokens.takeNumber());
}

// The style bits that say which kind of its class a control is.
DWORD typeMaskOf(ControlClass kind) {
    switch (kind) {
    case ControlClass::Button:
        return BS_TYPEMASK;
    case ControlClass::Static:
        return SS_TYPEMASK;
    case ControlClass::ComboBox:
        return CBS_DROPDOWNLIST;
    default:
        return 0;
    }
}

// An icon has a place and takes its size from the picture; size and style may follow.
void takeIconPlace(TokenStream& tokens, ControlTemplate& control) {
    control.style = SS_ICON | kChildDefaults;
    control.x = int(tokens.takeNumber());
    tokens.expect(",");
    control.y = int(tokens.takeNumber());
    if (tokens.accept(",")) {
        control.width = int(tokens.takeNumber());
        tokens.expect(",");
        control.height = int(tokens.takeNumber());
        if (tokens.accept(",")) {
            control.style = tokens.takeStyle(control.style);
        }
    }
}

ControlTemplate takeControl(TokenStream& tokens) {
    ControlTemplate control{};
    if (tokens.accept("CONTROL")) {
        control.text = takeText(tokens);
        tokens.expect(",");
        control.id = int(tokens.takeValue());
        tokens.expect(",");
        control.kind = classNamed(tokens);
        tokens.expect(",");
        control.style = tokens.takeStyle(kChildDefaults);
        tokens.expect(",");
        takeRectangle(tokens, control);
        if (tokens.accept(",")) {
            tokens.takeStyle(0); // extended style
        }
        return control;
    }
    for (const StatementKind& statement : kStatements) {
        if (!tokens.accept(statement.keyword)) {
            continue;
        }
        control.kind = statement.kind;
        if (statement.hasText) {
            control.text = takeText(tokens);
            tokens.expect(",");
        }
        control.id = int(tokens.takeValue());
        tokens.expect(",");
        if (control.kind == ControlClass::Static && statement.defaults == SS_ICON) {
            takeIconPlace(tokens, control);
            return control;
        }
        takeRectangle(tokens, control);
        control.style = statement.defaults | kChildDefaults;
        if (tokens.accept(",")) {
            control.style = tokens.takeStyle(control.style, typeMaskOf(control.kind));
            if (tokens.accept(",")) {
                tokens.takeStyle(0); // extended style
            }
        }
        return control;
    }
    tokens.fail("expected a control statement");
}

// Deeper than any menu a user can find their way through; a crafted script could otherwise nest pop-ups
// until the parser's stack runs out.
constexpr int kMaxMenuDepth = 32;

// depth: the pop-ups that enclose these items.
void takeMenuItems(TokenStream& tokens, std::vector<MenuItemTemplate>& items, int depth = 0) {
    if (depth > kMaxMenuDepth) {
        tokens.fail("pop-up menus nested deeper than " + std::to_string(kMaxMenuDepth) + " levels");
    }
    if (!tokens.acceptBegin()) {
        tokens.fail("expected BEGIN");
    }
    while (!tokens.acceptEnd()) {
        MenuItemTemplate item;
        const bool popup = tokens.accept("POPUP");
        if (!popup && !tokens.accept("MENUITEM")) {
            tokens.fail("expected MENUITEM or POPUP");
        }
        if (!popup && tokens.accept("SEPARATOR")) {
            item.flags = MF_SEPARATOR;
            items.push_back(std::move(item));
            continue;
        }
        item.text = tokens.takeString();
        if (!popup) {
            tokens.expect(",");
            item.id = UINT(tokens.takeValue());
        }
        for (;;) {
            tokens.accept(",");
            if (tokens.accept("GRAYED")) {
                item.flags |= MF_GRAYED;
            } else if (tokens.accept("INACTIVE")) {
                item.flags |= MF_DISABLED;
            } else if (tokens.accept("CHECKED")) {
                item.flags |= MF_CHECKED;
            } else if (!(tokens.accept("MENUBREAK") || tokens.accept("MENUBARBREAK") || tokens.accept("HELP"))) {
                break;
            }
        }
        if (popup) {
            item.flags |= MF_POPUP;
            takeMenuItems(tokens, item.items, depth + 1);
        }
        items.push_back(std::move(item));
    }
}

ACCEL takeAccelerator(TokenStream& tokens) {
    ACCEL entry{};
    char character = 0;
    bool control = false;
    if (tokens.peek().kind == Token::String) {
        const std::string key = tokens.takeString();
        if (key.size() == 2 && key[0] == '^') {
            control = true;
            character = key[1];
        } else if (key.size() == 1) {
            character = key[0];
        } else {
            tokens.fail("expected one character");
        }
        entry.key = WORD(static_cast<unsigned char>(character));
    } else {
        entry.key = WORD(tokens.takeValue());
    }
    tokens.expect(",");
    entry.cmd = WORD(tokens.takeValue());
    while (tokens.accept(",")) {
        if (tokens.accept("VIRTKEY")) {
            entry.fVirt |= FVIRTKEY;
        } else if (tokens.accept("ASCII")) {
        } else if (tokens.accept("NOINVERT")) {
            entry.fVirt |= FNOINVERT;
        } else if (tokens.accept("ALT")) {
            entry.fVirt |= FALT;
        } else if (tokens.accept("SHIFT")) {
            entry.fVirt |= FSHIFT;
        } else if (tokens.accept("CONTROL")) {
            entry.fVirt |= FCONTROL;
        } else {
            tokens.fail("expected an accelerator option");
        }
    }
    if (character) {
        if (entry.fVirt & FVIRTKEY) {
            entry.key = WORD(std::toupper(static_cast<unsigned char>(character)));
            entry.fVirt |= control ? FCONTROL : 0;
        } else if (control) {
            entry.key = WORD(std::toupper(static_cast<unsigned char>(character)) - '@'); // ^A is code 1
        }
    }
    return entry;
}

// A resource: its name, its type keyword (or the alternative), load options, then what parse takes.
template <class Result, class Parse>
std::optional<Result> parseWith(const std::string& script, std::string* error, const char* keyword,
                                const char* alternative, Parse parse) {
    try {
        TokenStream tokens(script);
        Result result{};
        result.name = takeResourceName(tokens);
        if (!tokens.accept(keyword) && !tokens.accept(alternative)) {
            tokens.fail(std::string("expected ") + keyword);
        }
        skipMemoryOptions(tokens);
        parse(tokens, result);
        if (!tokens.atEnd()) {
            tokens.fail("text after the end of the resource");
        }
        return result;
    } catch (const ScriptError& failure) {
        if (error) {
            *error = failure.what();
        }
        return std::nullopt;
    }
}

// The statements up to END (BEGIN already taken), each by take.
template <class Take> void takeUntilEnd(TokenStream& tokens, Take take) {
    while (!tokens.acceptEnd()) {
        if (tokens.atEnd()) {
            tokens.fail("expected END");
        }
        take();
    }
}

// What follows DIALOG: the place, the options up to BEGIN, the controls up to END.
void takeDialog(TokenStream& tokens, DialogTemplate& dialog) {
    takeRectangle(tokens, dialog);
    dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool captioned = false;
    while (!tokens.acceptBegin()) {
        if (tokens.accept("STYLE")) {
            dialog.style = tokens.takeStyle(0);
        } else if (tokens.accept("CAPTION")) {
            dialog.caption = tokens.takeString();
            captioned = true;
        } else if (tokens.accept("MENU")) {
            dialog.menu = takeResourceName(tokens);
        } else if (tokens.accept("FONT")) {
            dialog.fontPointSize = int(tokens.takeNumber());
            tokens.expect(",");
            dialog.fontFace = tokens.takeString();
            while (tokens.accept(",")) {
                tokens.takeNumber(); // weight, italic, character set of DIALOGEX
            }
        } else if (tokens.accept("CLASS")) {
            takeText(tokens);
        } else if (tokens.accept("EXSTYLE")) {
            tokens.takeStyle(0);
        } else if (tokens.accept("LANGUAGE")) {
            tokens.takeValue();
            tokens.expect(",");
            tokens.takeValue();
        } else if (tokens.accept("CHARACTERISTICS") || tokens.accept("VERSION")) {
            tokens.takeNumber();
        } else {
            tokens.fail("expected BEGIN or a dialog option");
        }
    }
    if (captioned) {
        dialog.style |= WS_CAPTION;
    }
    takeUntilEnd(tokens, [&] { dialog.controls.push_back(takeControl(tokens)); });
}

} // namespace

std::optional<DialogTemplate> parseDialogTemplate(const std::string& script, std::string* error) {
    return parseWith<DialogTemplate>(script, error, "DIALOG", "DIALOGEX", takeDialog);
}

std::optional<MenuTemplate> parseMenuTemplate(const std::string& script, std::string* error) {
    return parseWith<MenuTemplate>(script, error, "MENU", "MENU",
                                   [](TokenStream& tokens, MenuTemplate& menu) { takeMenuItems(tokens, menu.items); });
}

std::optional<AcceleratorTemplate> parseAcceleratorTable(const std::string& script, std::string* error) {
    return parseWith<AcceleratorTemplate>(
        script, error, "ACCELERATORS", "ACCELERATORS", [](TokenStream& tokens, AcceleratorTemplate& table) {
            if (!tokens.acceptBegin()) {
                tokens.fail("expected BEGIN");
            }
            takeUntilEnd(tokens, [&] { table.entries.push_back(takeAccelerator(tokens)); });
        });
}

namespace {

std::string& resourceRoot() {
    static std::string root = ":/";
    return root;
}

template <class Template> std::map<std::string, std::unique_ptr<Template>>& cache() {
    static std::map<std::string, std::unique_ptr<Template>> loaded;
    return loaded;
}

template <class Template, class Parse> const Template* load(const char* folder, const std::string& name, Parse parse) {
    auto& loaded = cache<Template>();
    if (auto found = loaded.find(name); found != loaded.end()) {
        return found->second.get();
    }
    const QString path = QString::fromStdString(resourceRoot() + folder + "/" + name + ".rc");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("resource %s is missing", qPrintable(path));
        return nullptr;
    }
    std::string error;
    auto parsed = parse(file.readAll().toStdString(), &error);
    if (!parsed) {
        qWarning("resource %s: %s", qPrintable(path), error.c_str());
        return nullptr;
    }
    auto& slot = loaded[name];
    slot = std::make_unique<Template>(std::move(*parsed));
    return slot.get();
}

} // namespace

const DialogTemplate* loadDialogTemplate(const std::string& name) {
    return load<DialogTemplate>("dialogs", name, parseDialogTemplate);
}

const MenuTemplate* loadMenuTemplate(const std::string& name) {
    return load<MenuTemplate>("menus", name, parseMenuTemplate);
}

const AcceleratorTemplate* loadAcceleratorTable(const std::string& name) {
    return load<AcceleratorTemplate>("accelerators", name, parseAcceleratorTable);
}

void setResourceRoot(const std::string& root) {
    resourceRoot() = root.empty() ? ":/" : (root.back() == '/' ? root : root + "/");
    cache<DialogTemplate>().clear();
    cache<MenuTemplate>().clear();
    cache<AcceleratorTemplate>().clear();
}

QString findResourceFile(const char* folder, const std::string& name, std::initializer_list<const char*> extensions) {
    // Resource names are found without regard to case, as the resource compiler keeps them.
    const QDir directory(QString::fromStdString(resourceRoot() + folder));
    const QStringList files = directory.entryList(QDir::Files);
    for (const char* extension : extensions) {
        // A resource name may hold '&', which no embedded file name can: such files carry '_' there.
        const QString wanted =
            QString::fromStdString(name).replace(QLatin1Char('&'), QLatin1Char('_')) + QLatin1String(extension);
        for (const QString& file : files) {
            if (file.compare(wanted, Qt::CaseInsensitive) == 0) {
                return directory.filePath(file);
            }
        }
    }
    return QString();
}

std::string& includeFolder() {
    static std::string folder;
    return folder;
}

void setIncludeFolder(const std::string& folder) {
    includeFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::optional<std::string> readIncludedFile(const std::string& name) {
    for (const std::string& folder : {includeFolder(), resourceRoot() + "include/", std::string(":/include/")}) {
        if (folder.empty()) {
            continue;
        }
        QFile file(QString::fromStdString(folder + name));
        if (file.open(QIODevice::ReadOnly)) {
            return file.readAll().toStdString();
        }
    }
    return std::nullopt;
}

std::string resourceName(const char* name) {
    if (IS_INTRESOURCE(name)) {
        return std::to_string(reinterpret_cast<uintptr_t>(name));
    }
    return name;
}

} // namespace qv::ui
