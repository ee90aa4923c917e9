#pragma once
// Texts with mnemonic marks, as labels, buttons and DrawText take them.
#include <QString>

namespace qv::ui {

// A text without its mnemonic marks ("&&" stays one "&").
QString withoutMnemonic(const QString& text);

} // namespace qv::ui
