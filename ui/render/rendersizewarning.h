#pragma once

#include <QString>

class QWidget;

namespace rendersize {

// Shows a refusal of rendersize::problem() or allocationProblem() as a
// warning message box.
void showProblem(QWidget* parent, const QString& problem);

} // namespace rendersize
