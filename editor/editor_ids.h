// Template, control, menu and command numbers of the macro editor, the Edit events dialog and the
// New macro dialog.
#pragma once

// The macro editor (template 103) and its two pop-up menus.
#define IDD_EDITOR 103
#define IDC_EVENT_LIST 1020
#define IDC_ADD 1046
#define IDC_SPECIAL 1045
#define IDC_MODIFY 1071
#define IDC_DELETE 1072
#define IDC_MESSAGE_NAME 104
#define IDR_SPECIAL_MENU 111
#define IDR_ADD_MENU 112

// The event-entry commands of the two pop-ups.
#define ID_ADD_MESSAGE_BOX 40031
#define ID_SHOW_PICTURE 40033
#define ID_SHOW_VIDEO 40035
#define ID_PLAY_SOUND 40036
#define ID_MANUAL_ADD 40064
#define ID_ADD_MOUSE_MOVE 40043
#define ID_ADD_MOUSE_CLICK 40044
#define ID_ADD_KEY_PRESS 40042
#define ID_ADD_TYPE_TEXT 40041

// Edit events (template 178).
#define IDD_EDIT_EVENT 178
#define IDC_EVENT_MESSAGE 104
#define IDC_EVENT_TIME 110
#define IDC_EVENT_PARAML 111
#define IDC_EVENT_PARAMH 112
#define IDC_TIME_LABEL 113
#define IDC_EVENT_HELP 1085

// New macro (template 182).
#define IDD_NEW_MACRO 182
#define IDC_MACRO_TYPE 109
