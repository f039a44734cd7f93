// Prints where the controls that scripts and the end-to-end test click lie
// in their windows at 96 dpi (15 twips per pixel), the windows' own twip
// layout turned into pixels by the program itself: one line a place,
//
//   NAME LEFT TOP WIDTH HEIGHT
//
// in pixels from the window's top-left corner; a click goes to the centre,
// LEFT + WIDTH / 2 and TOP + HEIGHT / 2. The windows themselves are lines
// too, at 0 0 with their sizes.
#include "app/dummymodule.h"
#include "app/startup.h"
#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "tests/support/controls.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdio>

using testsupport::control;

namespace {

void print(const char* name, QRect area)
{
    std::printf("%s %d %d %d %d\n", name, area.left(), area.top(), area.width(), area.height());
}

QRect inWindow(const QWidget* widget, QRect area)
{
    return area.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

QRect inWindow(const QWidget* widget)
{
    return inWindow(widget, widget->rect());
}

// A selector's up arrow: the square box at the top of the bar.
QRect upArrow(const VbScrollBar* bar)
{
    return inWindow(bar, QRect(0, 0, bar->width(), bar->width()));
}

// An option button's round indicator, where a click surely picks it.
QRect indicator(const QRadioButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return inWindow(button,
        button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button));
}

} // namespace

int main(int argc, char** argv)
{
    // The places at 96 dpi, whatever the display: the offscreen platform's
    // screen has 96 dots per inch.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    startup::disableToolkitScaling();
    QApplication application(argc, argv);

    frmCatalog* catalog = frmCatalog::instance();
    print("catalog", QRect(QPoint(0, 0), catalog->size()));
    const char* const selectors[] { nullptr, "redFromUp", "greenFromUp", "blueFromUp", "redToUp",
        "greenToUp", "blueToUp" };
    for (int k = 1; k <= 6; ++k)
        print(selectors[k], upArrow(control<VbScrollBar>(catalog, "scl", k)));
    print("generate", inWindow(control<QPushButton>(catalog, "cmdGenerate")));
    print("unload", inWindow(control<QPushButton>(catalog, "cmdUnload")));
    print("select", inWindow(control<QPushButton>(catalog, "Select")));
    // Thumbnails 2 and 35 of a full generation, with their pictures inside
    // the border; every generation puts its thumbnails in the same places.
    for (int k = 4; k <= 6; ++k)
        control<VbScrollBar>(catalog, "scl", k)->setValue(7);
    control<QPushButton>(catalog, "cmdGenerate")->click();
    const PictureBox* thumbnail2 = control<PictureBox>(catalog, "picStyle", 2);
    const PictureBox* thumbnail35 = control<PictureBox>(catalog, "picStyle", 35);
    print("thumbnail2", inWindow(thumbnail2));
    print("thumbnail2Picture", inWindow(thumbnail2, thumbnail2->drawingArea()));
    print("thumbnail35", inWindow(thumbnail35));
    print("thumbnail35Picture", inWindow(thumbnail35, thumbnail35->drawingArea()));

    frmSelectSize dialog(catalog);
    print("sizeDialog", QRect(QPoint(0, 0), dialog.size()));
    print("widthOther", indicator(control<QRadioButton>(dialog, "chkWUser")));
    print("widthText", inWindow(control<QLineEdit>(dialog, "txtWUser")));
    print("heightOther", indicator(control<QRadioButton>(dialog, "chkHUser")));
    print("heightText", inWindow(control<QLineEdit>(dialog, "txtHUser")));
    print("sizeOk", inWindow(control<QPushButton>(dialog, "cmdSendSize")));
    print("sizeCancel", inWindow(control<QPushButton>(dialog, "cmdCancel")));

    // The popup menu's entries from the menu's top-left corner, which is
    // where it opens: at the pointer, unless the screen's edge is near.
    DummyModule::SelectedSerial = QStringLiteral("157");
    DummyModule::RenderWidth = 64;
    DummyModule::RenderHeight = 48;
    frmLargeRender* render = frmLargeRender::showOwnedBy(catalog);
    render->DrawBack();
    QMenu* menu = control<PopupMenu>(render, "mnuActions");
    menu->ensurePolished();
    menu->adjustSize();
    print("menu", QRect(QPoint(0, 0), menu->size()));
    print("menuSaveAs", menu->actionGeometry(control<QAction>(render, "mnuSaveAs")));
    print("menuBack", menu->actionGeometry(control<QAction>(render, "mnuBack")));
    print("menuCopy", menu->actionGeometry(control<QAction>(render, "mnuCopy")));
    print("menuDesktopBackground",
        menu->actionGeometry(control<QAction>(render, "mnuDesktopBackground")));
    return 0;
}
