#pragma once
// Command and control numbers of the main window (menu MAINMENU, template 100, accelerators 101), as
// "#define" lines: the resource scripts include this header too.
#include <qvplatform/types.h>

#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 102
#define ID_FILE_OPEN_TEMPLATE 40015
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 104
#define ID_COMPILE 40010
#define ID_APP_EXIT 106
#define ID_DELETE_MACRO 40028
#define ID_EDIT_MACRO 40020
#define ID_STOP 40051
#define ID_PLAY 1044
#define ID_RECORD 40027
#define ID_EXECUTE_AND_RECORD 40005
#define ID_DEFINE_KEYSTROKES 40062
#define ID_SEND_KEYSTROKES 40063
#define ID_DEFINE_USER_MACROS 40023
#define ID_USER_MACRO_1 40056 // the first of five, one per slot
#define ID_USER_MACRO_2 40057
#define ID_USER_MACRO_3 40058
#define ID_USER_MACRO_4 40059
#define ID_USER_MACRO_5 40060
#define ID_PLAYER_OPTIONS 40025
#define ID_COMPILER_OPTIONS 40024
#define ID_VIEW_LOG 40026
#define ID_MIN_ON_RECORD 40012
#define ID_MIN_ON_PLAY 40013
#define ID_ALWAYS_ON_TOP 40014
#define ID_OPEN_WIZARD 40021
#define ID_HELP_CONTENTS 40009
#define ID_TIP_OF_THE_DAY 40055
#define ID_APP_ABOUT 107

#define IDC_EXECUTE_FIRST_TEXT 1017
#define IDC_EXECUTE_FIRST_CHECK 1018

#define IDD_MAIN 100
#define IDR_MAIN_ACCELERATORS 101
#define IDI_PROGRAM 2
inline constexpr UINT kFlashTimer = 1;
