// Resource scripts: the program's own files parse, the grammar's corners, and damaged scripts give a
// clear reason instead of a crash.
#include <qvplatform/resource_script.h>
#include <qvplatform/user.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using qv::ui::ControlClass;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ResourceScript, EveryResourceOfTheProgramParses) {
    const std::filesystem::path root = QUORVEX_SOURCE_DIR "/resources";
    qv::ui::setIncludeFolder(QUORVEX_SOURCE_DIR); // "app/command_ids.h"
    struct Folder {
        const char* name;
        bool (*parses)(const std::string&, std::string*);
    };
    const Folder folders[] = {
        {"dialogs", [](const std::string& s, std::string* e) { return qv::ui::parseDialogTemplate(s, e).has_value(); }},
        {"menus", [](const std::string& s, std::string* e) { return qv::ui::parseMenuTemplate(s, e).has_value(); }},
        {"accelerators",
         [](const std::string& s, std::string* e) { return qv::ui::parseAcceleratorTable(s, e).has_value(); }},
    };
    for (const Folder& folder : folders) {
        if (!std::filesystem::exists(root / folder.name)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(root / folder.name)) {
            std::string error;
            EXPECT_TRUE(folder.parses(readFile(entry.path()), &error)) << entry.path() << ": " << error;
        }
    }
    qv::ui::setIncludeFolder("");
}

TEST(ResourceScript, DialogStatementsGiveTheirClassesAndDefaultStyles) {
    std::string error;
    const auto dialog = qv::ui::parseDialogTemplate(R"(
        /* block
           comment */
        #include "resource.h"
        7 DIALOG DISCARDABLE 1, 2, 30, 40
        STYLE WS_POPUP | WS_SYSMENU | 0x0004
        CAPTION "Say \"hi\"\tthere ""too"""
        FONT 8, "MS Sans Serif"
        {
            CHECKBOX "C", 10, 1, 1, 1, 1
            RADIOBUTTON "A", 16, 1, 1, 1, 1, BS_AUTORADIOBUTTON | WS_GROUP
            RADIOBUTTON "R", 11, 1, 1, 1, 1, NOT WS_VISIBLE | WS_DISABLED
            CTEXT "T", IDC_STATIC, 1, 1, 1, 1, SS_NOPREFIX
            LISTBOX 12, 1, 1, 1, 1
            COMBOBOX 13, -1, 1, 1, 1, CBS_DROPDOWN | CBS_SORT
            CONTROL "", 14, "edit", ES_MULTILINE | (WS_BORDER), 5, 6, 7, 8, 0x200
            ICON "2", 15, 1, 1
        }
    )",
                                                    &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->name, "7");
    EXPECT_EQ(dialog->caption, "Say \"hi\"\tthere \"too\"");
    EXPECT_EQ(dialog->style, WS_POPUP | WS_SYSMENU | 0x0004 | WS_CAPTION);
    EXPECT_EQ(dialog->fontPointSize, 8);
    EXPECT_EQ(dialog->fontFace, "MS Sans Serif");
    ASSERT_EQ(dialog->controls.size(), 8u);
    std::vector<qv::ui::ControlTemplate> c = dialog->controls;
    EXPECT_EQ(c[0].kind, ControlClass::Button);
    EXPECT_EQ(c[0].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX);
    EXPECT_EQ(c[1].style, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON)
        << "the kind given replaces the default";
    c.erase(c.begin() + 1);
    EXPECT_EQ(c[1].style, WS_CHILD | WS_DISABLED | BS_RADIOBUTTON);
    EXPECT_EQ(c[2].kind, ControlClass::Static);
    EXPECT_EQ(c[2].id, -1);
    EXPECT_EQ(c[2].style, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_NOPREFIX);
    EXPECT_EQ(c[3].style, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY);
    EXPECT_EQ(c[4].x, -1);
    EXPECT_EQ(c[4].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT);
    EXPECT_EQ(c[5].kind, ControlClass::Edit);
    EXPECT_EQ(c[5].style, WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_BORDER);
    EXPECT_EQ((std::array{c[5].x, c[5].y, c[5].width, c[5].height}), (std::array{5, 6, 7, 8}));
    EXPECT_EQ(c[6].text, "2");
}

TEST(ResourceScript, MenusAndAcceleratorTables) {
    const auto menu = qv::ui::parseMenuTemplate(R"(M MENU
        BEGIN
            POPUP "&A"
            BEGIN
                MENUITEM "&One\tF8", 1, CHECKED GRAYED
                MENUITEM SEPARATOR
                POPUP "Inner "
                BEGIN
                    MENUITEM "Two", 2, INACTIVE
                END
            END
        END)");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 1u);
    const auto& popup = menu->items[0];
    EXPECT_EQ(popup.flags, MF_POPUP);
    ASSERT_EQ(popup.items.size(), 3u);
    EXPECT_EQ(popup.items[0].text, "&One\tF8");
    EXPECT_EQ(popup.items[0].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(popup.items[1].flags, MF_SEPARATOR);
    EXPECT_EQ(popup.items[2].text, "Inner ");
    EXPECT_EQ(popup.items[2].items[0].flags, MF_DISABLED);

    const auto table = qv::ui::parseAcceleratorTable(R"(9 ACCELERATORS
        BEGIN
            "a", 1, VIRTKEY, CONTROL
            VK_F12, 2, VIRTKEY
            VK_F4, 3, VIRTKEY, ALT, NOINVERT
            "^B", 4
            0x41, 5, VIRTKEY, SHIFT
        END)");
    ASSERT_TRUE(table);
    struct Row {
        BYTE fVirt;
        WORD key;
        WORD cmd;
    };
    const Row rows[] = {{FVIRTKEY | FCONTROL, 'A', 1},
                        {FVIRTKEY, VK_F12, 2},
                        {FVIRTKEY | FALT | FNOINVERT, VK_F4, 3},
                        {0, 2, 4},
                        {FVIRTKEY | FSHIFT, 'A', 5}};
    ASSERT_EQ(table->entries.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(table->entries[i].fVirt, rows[i].fVirt) << i;
        EXPECT_EQ(table->entries[i].key, rows[i].key) << i;
        EXPECT_EQ(table->entries[i].cmd, rows[i].cmd) << i;
    }
}

TEST(ResourceScript, DefinesAndIncludedHeadersNameNumbers) {
    qv::ui::setIncludeFolder(QUORVEX_SOURCE_DIR "/tests/ui/fixtures/include");
    std::string error;
    const auto dialog = qv::ui::parseDialogTemplate(R"(// ids from a header and from the script
        #include "fixture_ids.h"
        #include "no_such_header.h"
        #define IDD_SMALL 9
        #define IDC_LONG \
            1055
        #define STYLE_OF(x) x
        IDD_SMALL DIALOG 0, 0, 10, 10
        BEGIN
            EDITTEXT IDC_LONG, 1, 1, 1, 1
            PUSHBUTTON "a", IDC_ALIAS, 1, 1, 1, 1
            PUSHBUTTON "b", kNotForScripts, 1, 1, 1, 1
        END)",
                                                    &error);
    qv::ui::setIncludeFolder("");
    EXPECT_FALSE(dialog) << "C++ lines of a header give no names";
    EXPECT_EQ(error, "line 12: unknown name kNotForScripts") << "line numbers count the directive lines";

    qv::ui::setIncludeFolder(QUORVEX_SOURCE_DIR "/tests/ui/fixtures/include");
    const auto fine =
        qv::ui::parseDialogTemplate("#include <fixture_ids.h>\n#define IDC_LONG 1055\n9 DIALOG 0, 0, 10, 10\nBEGIN\n"
                                    "  EDITTEXT IDC_LONG, 1, 1, 1, 1\n  PUSHBUTTON \"a\", IDC_ALIAS, 1, 1, 1, 1\nEND",
                                    &error);
    qv::ui::setIncludeFolder("");
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(fine->controls[0].id, 1055);
    EXPECT_EQ(fine->controls[1].id, 77) << "a name defined as another name";
}

TEST(ResourceScript, DamagedScriptsNameTheLineAndNeverCrash) {
    struct Row {
        const char* script;
        const char* error;
    };
    const Row rows[] = {
        {"1 DIALOG 0, 0, 10\nBEGIN END", "line 2: expected ,"},
        {"1 DIALOG 0, 0, 10, 10\nCAPTION \"open\nBEGIN END", "line 2: unterminated string"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", NOPE, 1, 1, 1, 1\nEND", "line 3: unknown name NOPE"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  WIDGET 1\nEND", "line 3: expected a control statement"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 1, \"Knob\", 0, 1, 1, 1, 1\nEND",
         "line 3: unknown control class Knob"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 1, 1, 1, 1", "line 3: expected END"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN END trailing", "line 1: text after the end of the resource"},
        {"/* never closed", "line 1: unterminated comment"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN \x01 END", "line 1: unexpected character"},
        {"", "line 1: expected a resource name"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(qv::ui::parseDialogTemplate(row.script, &error)) << row.script;
        EXPECT_EQ(error, row.error) << row.script;
    }
    std::string error;
    EXPECT_FALSE(qv::ui::parseMenuTemplate("M MENU BEGIN MENUITEM \"x\" END", &error));
    EXPECT_EQ(error, "line 1: expected ,");
    EXPECT_FALSE(qv::ui::parseAcceleratorTable("1 ACCELERATORS BEGIN \"AB\", 1 END", &error));
    EXPECT_EQ(error, "line 1: expected one character");
    // Pop-ups nested beyond the limit are refused with the reason, however deep (no stack overflow).
    const auto nested = [](int levels) {
        std::string script = "M MENU BEGIN ";
        for (int level = 0; level < levels; ++level) {
            script += "POPUP \"p\" BEGIN ";
        }
        script += "MENUITEM \"x\", 1 ";
        for (int level = 0; level <= levels; ++level) {
            script += "END ";
        }
        return script;
    };
    EXPECT_TRUE(qv::ui::parseMenuTemplate(nested(32)));
    for (int levels : {33, 200000}) {
        EXPECT_FALSE(qv::ui::parseMenuTemplate(nested(levels), &error)) << levels;
        EXPECT_EQ(error, "line 1: pop-up menus nested deeper than 32 levels") << levels;
    }
    // Junk of every byte value.
    std::string junk;
    for (int i = 0; i < 4096; ++i) {
        junk += char((i * 131 + 7) & 0xFF);
    }
    EXPECT_FALSE(qv::ui::parseDialogTemplate(junk));
    EXPECT_FALSE(qv::ui::parseMenuTemplate(junk));
    EXPECT_FALSE(qv::ui::parseAcceleratorTable(junk));
}

TEST(ResourceScript, MissingResourcesLoadAsNothing) {
    qv::ui::setResourceRoot("/nonexistent");
    EXPECT_EQ(qv::ui::loadDialogTemplate("100"), nullptr);
    EXPECT_EQ(qv::ui::loadMenuTemplate("MAINMENU"), nullptr);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(101)), nullptr);
    qv::ui::setResourceRoot(QUORVEX_SOURCE_DIR "/resources");
    qv::ui::setIncludeFolder(QUORVEX_SOURCE_DIR);
    EXPECT_NE(qv::ui::loadDialogTemplate("100"), nullptr);
    qv::ui::setIncludeFolder("");
    EXPECT_EQ(qv::ui::resourceName(MAKEINTRESOURCE(101)), "101");
    EXPECT_EQ(qv::ui::resourceName("MAINMENU"), "MAINMENU");
    qv::ui::setResourceRoot("");
}

} // namespace
