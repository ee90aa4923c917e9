#pragma once
// The window picker behind the "Select..." buttons: the user points at a window with the hand cursor.
#include <qvplatform/afxwin.h>

// Takes the pointer of the whole display with the cursor HANDCUR (also while the program's windows are
// minimised) until the left button is released, and returns the window under that point: the deepest one
// with a caption, a button of another program included. nullptr over the desktop, or when Escape or F12
// cancelled the pick.
HWND PickWindow(HWND window, HINSTANCE instance);

// Select... of a dialog: the dialog and the main window under it get out of the way (the main window
// minimised), the user picks a window, both come back. The picked window's caption, at most 255
// characters; "" when nothing was picked.
std::string PickWindowCaption(CDialog& dialog);
