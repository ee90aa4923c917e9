#pragma once
// The text of a control widget as the window text of its handle.
#include <QString>

class QWidget;

namespace qv::ui {

QString controlText(const QWidget* widget);
void setControlText(QWidget* widget, const QString& text);
// A label's text without its mnemonic marks ("&&" stays one "&").
QString withoutMnemonic(const QString& text);

} // namespace qv::ui
