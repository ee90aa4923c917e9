#pragma once
// The program's pictures on a dialog: drawn at full size, in the variant that suits the display's
// colours, loaded for each painting and released after it.
#include <qvplatform/afxwin.h>

// Draws bitmap at full size with its top-left corner at (x, y), its pixels unchanged.
void DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap);
// The picture baseName + "16" on a display of 8 bits per pixel or fewer, baseName + "256" on a deeper
// one; nullptr when it is missing. Release it with DeleteObject.
HBITMAP LoadPictureForDepth(HDC dc, const char* baseName);
// Loads, draws at (x, y) and releases the picture; a missing picture leaves the place unpainted.
void PaintPicture(HDC dc, const char* baseName, int x, int y);
