#pragma once

#include <QString>

class QWidget;

namespace rendersizewarning {

// Shows a refusal of rendersize::problem() or rendersize::allocationProblem()
// as a warning message box.
void showProblem(QWidget* parent, const QString& problem);

} // namespace rendersizewarning
