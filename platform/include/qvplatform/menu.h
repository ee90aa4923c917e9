#pragma once
// Menus and accelerator tables by handle. Items are found by command id (MF_BYCOMMAND, also inside
// pop-ups) or by position (MF_BYPOSITION). A text "...\tF8" shows F8 at the right of the item without
// binding the key: only an accelerator table binds keys.
#include <qvplatform/user.h>

struct HMENU__;
using HMENU = HMENU__*;
struct HACCEL__;
using HACCEL = HACCEL__*;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_INVALID = 0xFFFFFFFF; // the item does not exist

// name: the menu resource's name or MAKEINTRESOURCE(number). nullptr when it is missing or damaged.
HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a pop-up
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND window);
// Shows menu as the window's menu bar (above its client area); nullptr removes it.
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFFFFFF for a pop-up or a missing item
// MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP bits, or MF_INVALID.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (with '&' and "\t..."); returns its length, 0 when the item is missing.
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
// Return the previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, MF_CHECKED/MF_UNCHECKED) or MF_INVALID.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
// flags: MF_STRING with a text, MF_SEPARATOR, MF_POPUP with a pop-up menu handle as id; state bits.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* text);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR id, const char* text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags); // a deleted pop-up is destroyed
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags); // a removed pop-up stays alive

// Accelerator tables.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt; // FVIRTKEY (key is a virtual key) or an ASCII key; FSHIFT, FCONTROL, FALT
    WORD key;
    WORD cmd;
};
// name: the table's resource name or MAKEINTRESOURCE(number). Tables stay loaded for the process.
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// A WM_KEYDOWN/WM_SYSKEYDOWN matching an entry (modifiers exact) sends WM_COMMAND (id, 1) to window
// and returns non-zero; when the window's menu holds the id greyed or disabled nothing is sent, but the
// key is still taken. Any other message returns 0.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);

// Shows a pop-up menu with its corner at (x, y) in screen coordinates until the user chooses an item
// or dismisses it. The chosen command reaches owner as WM_COMMAND before the call returns; with
// TPM_RETURNCMD it is returned instead (0 when nothing was chosen). Through the answerer (answerer.h).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
