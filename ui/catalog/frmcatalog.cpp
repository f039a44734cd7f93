#include "ui/catalog/frmcatalog.h"

frmCatalog::frmCatalog()
{
    setWindowTitle(QStringLiteral("Pellumara Generator"));
}

void frmCatalog::showAtStart()
{
    auto* window = new frmCatalog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
