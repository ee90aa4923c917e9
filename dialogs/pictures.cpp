#include "dialogs/pictures.h"

#include <string>

void DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info)) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

HBITMAP LoadPictureForDepth(HDC dc, const char* baseName) {
    const bool fewColours = GetDeviceCaps(dc, BITSPIXEL) <= 8;
    return LoadBitmap(AfxGetInstanceHandle(), (std::string(baseName) + (fewColours ? "16" : "256")).c_str());
}

void PaintPicture(HDC dc, const char* baseName, int x, int y) {
    if (HBITMAP picture = LoadPictureForDepth(dc, baseName)) {
        DrawBitmapAt(dc, x, y, picture);
        DeleteObject(picture);
    }
}
