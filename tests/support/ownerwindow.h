#pragma once

#include <QWidget>

namespace testsupport {

// A plain window, shown, in the place of the catalog window that owns the
// render window.
inline QWidget* shownCatalogWindow()
{
    auto* catalog = new QWidget;
    catalog->setWindowTitle(QStringLiteral("catalog"));
    catalog->resize(400, 300);
    catalog->show();
    return catalog;
}

} // namespace testsupport
