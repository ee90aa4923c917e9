#pragma once
// The window picker behind the "Select..." buttons: the user points at a window with the hand cursor.
#include <qvplatform/afxwin.h>

#include <string>

// Takes the pointer of the whole display with the cursor HANDCUR (also while the program's windows are
// minimised) until the left button is released, and returns the window under that point: the deepest one
// with a caption, a button of another program included. nullptr over the desktop, or when Escape or F12
// cancelled the pick.
HWND PickWindow(HWND window, HINSTANCE instance);

// A "Select..." button of dialog: its owner, the main window, is minimised while the user picks; then
// the controls are taken, caption becomes the picked window's caption (at most 255 characters, "" when
// the pick was cancelled) and the controls are loaded again.
void SelectWindowCaption(CDialog& dialog, std::string& caption);
