#pragma once
// Template and control of the message dialog.
#define IDD_MESSAGE 179
#define IDC_MESSAGE_TEXT 114
