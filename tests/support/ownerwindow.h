#pragma once

#include "support/eventloop.h"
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

// Closes the render window, when one is loaded, and deletes its owner, when
// there is one, as a test's cleanup does; the closed windows go before the
// next test.
inline void closeRenderWindowAndOwner(QWidget*& owner)
{
    if (frmLargeRender* render = frmLargeRender::loaded())
        render->close();
    delete owner;
    owner = nullptr;
    settle();
}

// The same for a test whose owner outlives its cleanup.
inline void closeRenderWindow()
{
    QWidget* none = nullptr;
    closeRenderWindowAndOwner(none);
}

} // namespace testsupport
