#pragma once
// The check state of check boxes and radio buttons as BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
class QWidget;

namespace qv::ui {

// BST_UNCHECKED for anything that is not a check box or radio button.
int checkStateOf(const QWidget* button);
// Also clears the checked button of an exclusive radio group, which leaves the group with none.
void setCheckState(QWidget* button, int check);

} // namespace qv::ui
