#pragma once

#include "ui/render/frmlargerender.h"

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

// Closes the render window, when one is loaded, and deletes its owner, as a
// test's cleanup does; the caller lets the closed windows go.
inline void closeRenderWindowAndOwner(QWidget*& owner)
{
    if (frmLargeRender* render = frmLargeRender::loaded())
        render->close();
    delete owner;
    owner = nullptr;
}

} // namespace testsupport
