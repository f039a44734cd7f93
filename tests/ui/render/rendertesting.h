#pragma once

#include "support/controls.h"
#include "support/eventloop.h"
#include "support/ownerwindow.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>

// What the render window's tests share: a plain window in the catalog's
// place, and the render window it opens.
namespace rendertesting {

// Shows the owner and chooses the combination and size that the render
// window paints; false when the owner was not exposed.
[[nodiscard]] inline bool showOwner(QWidget*& owner, const QString& serial, QSize size)
{
    owner = testsupport::shownCatalogWindow();
    const bool exposed = QTest::qWaitForWindowExposed(owner);
    DummyModule::SelectedSerial = serial;
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    return exposed;
}

// The render window of owner, its picture painted and on the screen.
inline frmLargeRender* drawnRender(QWidget* owner)
{
    frmLargeRender* render = frmLargeRender::showOwnedBy(owner);
    render->DrawBack();
    testsupport::settle();
    return render;
}

inline QImage shownPicture(const frmLargeRender* render)
{
    return testsupport::control<PictureBox>(render, "Picture1")->image();
}

// Checks that the render window is still open and shows picture.
inline void verifyStillShows(frmLargeRender* render, const QImage& picture)
{
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
    QCOMPARE(shownPicture(render), picture);
}

} // namespace rendertesting
