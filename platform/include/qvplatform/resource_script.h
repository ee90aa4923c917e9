#pragma once
// Dialog templates, menus and accelerator tables written in the resource-script syntax, one per file,
// read at run time from Qt resources: ":/dialogs/<name>.rc", ":/menus/<name>.rc",
// ":/accelerators/<name>.rc" (name: the number or the name of the resource).
//
//   100 DIALOG 0, 0, 298, 130            MAINMENU MENU               101 ACCELERATORS
//   STYLE WS_POPUP | WS_CAPTION           BEGIN                       BEGIN
//   CAPTION "Title"                         POPUP "&File"               "A", 107, VIRTKEY, CONTROL
//   MENU MAINMENU                           BEGIN                       VK_F9, 40027, VIRTKEY
//   FONT 8, "MS Sans Serif"                   MENUITEM "&New\tCtrl+N", 1  VK_F4, 106, VIRTKEY, ALT
//   BEGIN                                     MENUITEM SEPARATOR        END
//     DEFPUSHBUTTON "&Play", 1044, 212, 20, 50, 14, WS_TABSTOP
//     CONTROL "Text", 1018, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 5, 54, 10
//   END                                     END
//                                         END
//
// Strings take "" or \" for a quote and \t, \n, \\; "//" and "/* */" are comments; styles combine
// constants and numbers with "|" and "NOT"; "#define NAME value" names a value and "#include" reads
// the #define lines of a header (setIncludeFolder).
#include <qvplatform/menu.h>
#include <qvplatform/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::ui {

enum class ControlClass { Button, Edit, Static, ListBox, ComboBox, ScrollBar };

struct ControlTemplate {
    ControlClass kind;
    std::string text;
    int id;
    int x, y, width, height; // dialog units
    DWORD style;             // WS_CHILD | WS_VISIBLE and the statement's defaults included
};

struct DialogTemplate {
    std::string name;
    int x, y, width, height; // dialog units
    DWORD style;
    std::string caption;
    std::string menu; // empty: none
    int fontPointSize = 0;
    std::string fontFace;
    std::vector<ControlTemplate> controls; // in template (tab) order
};

struct MenuItemTemplate {
    std::string text;                    // empty for a separator
    UINT id = 0;                         // 0 for a pop-up or a separator
    UINT flags = 0;                      // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED, MF_DISABLED
    std::vector<MenuItemTemplate> items; // of a pop-up
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items;
};

struct AcceleratorTemplate {
    std::string name;
    std::vector<ACCEL> entries;
};

// Each reads one resource of its kind from script text; error receives "line 7: expected a number".
std::optional<DialogTemplate> parseDialogTemplate(const std::string& script, std::string* error = nullptr);
std::optional<MenuTemplate> parseMenuTemplate(const std::string& script, std::string* error = nullptr);
std::optional<AcceleratorTemplate> parseAcceleratorTable(const std::string& script, std::string* error = nullptr);

// Loaded from the resource root (":/" unless changed), cached; nothing when missing or damaged (the
// reason goes to the Qt warning log).
const DialogTemplate* loadDialogTemplate(const std::string& name);
const MenuTemplate* loadMenuTemplate(const std::string& name);
const AcceleratorTemplate* loadAcceleratorTable(const std::string& name);
// The folder the loaders read "dialogs/", "menus/", "accelerators/" and "icons/" from, e.g. a
// test's fixture folder; "" restores ":/". Clears the caches.
void setResourceRoot(const std::string& root);
// Scripts may "#include" headers of "#define NAME value" lines shared with the C++ code. A name is
// looked up in folder first (e.g. the source tree, in a test), then in the resource root's "include/"
// folder, then among the program's embedded id headers (":/include/app/command_ids.h", ...); ""
// leaves out the first.
void setIncludeFolder(const std::string& folder);
// The name of a resource given as text or MAKEINTRESOURCE(number).
std::string resourceName(const char* name);

} // namespace qv::ui
