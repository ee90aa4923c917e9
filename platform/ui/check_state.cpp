#include "ui/check_state.h"

#include <qvplatform/user.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

namespace qv::ui {

int checkStateOf(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
               : box->isChecked()                        ? BST_CHECKED
                                                         : BST_UNCHECKED;
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void setCheckState(QWidget* widget, int check) {
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button) {
        return;
    }
    QButtonGroup* group = button->group();
    // An exclusive group refuses to uncheck its checked button.
    const bool exclusive = group && group->exclusive();
    if (exclusive) {
        group->setExclusive(false);
    }
    button->setChecked(check == BST_CHECKED);
    if (exclusive) {
        group->setExclusive(true);
    }
}

} // namespace qv::ui
