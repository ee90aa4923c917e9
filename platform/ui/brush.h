#pragma once
// Brush objects: a solid colour; the stock brushes live for the process.
#include <qvplatform/gdi.h>

#include <QColor>

namespace qv::ui {

struct Brush {
    QColor colour;
    bool stock = false;
};

// nullptr when object is not a live brush.
Brush* brushOf(HGDIOBJ object);
// Deletes a brush made by CreateSolidBrush; FALSE for stock brushes and other objects.
bool deleteBrush(HGDIOBJ object);

} // namespace qv::ui
