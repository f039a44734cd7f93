#pragma once

#include "support/controls.h"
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
        testsupport::control<QRadioButton>(dialog, "chkWUser")->click();
        testsupport::control<QLineEdit>(dialog, "txtWUser")
            ->setText(QString::number(typed.width()));
        testsupport::control<QRadioButton>(dialog, "chkHUser")->click();
        testsupport::control<QLineEdit>(dialog, "txtHUser")
            ->setText(QString::number(typed.height()));
    }
    testsupport::control<QPushButton>(dialog, "cmdSendSize")->click();
}
