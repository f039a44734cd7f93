#pragma once

#include "ui/render/frmselectsize.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QString>

// Chooses "Other:" and types the size into the size dialog, unless the size
// is invalid, which keeps the screen's size; then presses the check mark.
inline void sendSize(frmSelectSize* dialog, QSize typed)
{
    if (typed.isValid()) {
        dialog->chkWUser->click();
        dialog->txtWUser->setText(QString::number(typed.width()));
        dialog->chkHUser->click();
        dialog->txtHUser->setText(QString::number(typed.height()));
    }
    dialog->cmdSendSize->click();
}
