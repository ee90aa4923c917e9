#pragma once
// Command and control numbers of the main window (menu MAINMENU, template 100, accelerators 101).
#include <qvplatform/types.h>

inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 102;
inline constexpr UINT ID_FILE_OPEN_TEMPLATE = 40015;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 104;
inline constexpr UINT ID_COMPILE = 40010;
inline constexpr UINT ID_APP_EXIT = 106;
inline constexpr UINT ID_DELETE_MACRO = 40028;
inline constexpr UINT ID_EDIT_MACRO = 40020;
inline constexpr UINT ID_STOP = 40051;
inline constexpr UINT ID_PLAY = 1044;
inline constexpr UINT ID_RECORD = 40027;
inline constexpr UINT ID_EXECUTE_AND_RECORD = 40005;
inline constexpr UINT ID_DEFINE_KEYSTROKES = 40062;
inline constexpr UINT ID_SEND_KEYSTROKES = 40063;
inline constexpr UINT ID_DEFINE_USER_MACROS = 40023;
inline constexpr UINT ID_USER_MACRO_1 = 40056; // .. 40060 for slot 5
inline constexpr UINT ID_PLAYER_OPTIONS = 40025;
inline constexpr UINT ID_COMPILER_OPTIONS = 40024;
inline constexpr UINT ID_VIEW_LOG = 40026;
inline constexpr UINT ID_MIN_ON_RECORD = 40012;
inline constexpr UINT ID_MIN_ON_PLAY = 40013;
inline constexpr UINT ID_ALWAYS_ON_TOP = 40014;
inline constexpr UINT ID_OPEN_WIZARD = 40021;
inline constexpr UINT ID_HELP_CONTENTS = 40009;
inline constexpr UINT ID_TIP_OF_THE_DAY = 40055;
inline constexpr UINT ID_APP_ABOUT = 107;

inline constexpr UINT IDC_EXECUTE_FIRST_TEXT = 1017;
inline constexpr UINT IDC_EXECUTE_FIRST_CHECK = 1018;

inline constexpr UINT IDD_MAIN = 100;
inline constexpr UINT IDR_MAIN_ACCELERATORS = 101;
inline constexpr UINT IDI_PROGRAM = 2;
inline constexpr UINT kFlashTimer = 1;
