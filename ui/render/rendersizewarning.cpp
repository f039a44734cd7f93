/*
 * Blocks until the user dismisses the box; only the title is translated here, problem appears as
 * given.
 */
#include "ui/render/rendersizewarning.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace rendersizewarning {

void showProblem(QWidget* parent, const QString& problem)
{
    QMessageBox::warning(parent, QCoreApplication::translate("frmSelectSize", "Render Size"),
        problem);
}

} // namespace rendersizewarning
