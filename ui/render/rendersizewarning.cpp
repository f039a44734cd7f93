/*
 * Blocks in a modal warning box until the user dismisses it.
 */
#include "ui/render/rendersizewarning.h"

#include <QMessageBox>

namespace rendersize {

void showProblem(QWidget* parent, const QString& problem)
{
    QMessageBox::warning(parent, QStringLiteral("Render Size"), problem);
}

} // namespace rendersize
