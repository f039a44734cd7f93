#pragma once

#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "ui/catalog/frmcatalog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// The catalog's controls by the names the window gives them, for tables of
// named rows.
namespace catalogtesting {

// "scl(4)", "picStyle(0)", "cmdGenerate" ... as the window names them.
inline QWidget* control(const frmCatalog* catalog, const QString& name)
{
    return catalog->findChild<QWidget*>(name);
}

} // namespace catalogtesting
