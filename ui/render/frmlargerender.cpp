#include "ui/render/frmlargerender.h"

#include "app/dummymodule.h"
#include "core/failure.h"
#include "core/printabletext.h"
#include "core/rendersize.h"
#include "engine/combination.h"
#include "engine/modpaintpellumara.h"
#include "imagefile/imagesave.h"
#include "platform/accessibility.h"
#include "platform/backingstore.h"
#include "platform/closerequest.h"
#include "platform/controlnames.h"
#include "platform/exposure.h"
#include "platform/fonts.h"
#include "platform/keyboardclaim.h"
#include "platform/nativebackground.h"
#include "platform/picturebox.h"
#include "platform/popupmenu.h"
#include "platform/screens.h"
#include "platform/spokennotice.h"
#include "platform/twips.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/renderlayout.h"
#include "ui/render/rendersizewarning.h"
#include "ui/render/wallpaperfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

QPointer<frmLargeRender> loadedWindow;
// The last closed window, hidden. A new load takes it back instead of making
// a native window and its backing store again.
QPointer<frmLargeRender> keptWindow;

constexpr Qt::WindowFlags windowKind = Qt::Tool | Qt::FramelessWindowHint;

// The title of the messages about the desktop background.
QString backgroundTitle()
{
    return frmLargeRender::tr("Set as Desktop Background");
}

} // namespace

frmLargeRender::frmLargeRender(QWidget* ownerWindow)
    : QWidget(ownerWindow, windowKind)
{
    accessibility::install();
    accessibility::setRole(this, QAccessible::Window);
    m_focusBack = new QTimer(this);
    m_focusBack->setSingleShot(true);
    m_focusBack->setInterval(0);
    connect(m_focusBack, &QTimer::timeout, this, &frmLargeRender::takeFocusBack);
    m_keyboardClaim = new KeyboardClaim(this);
    setWindowTitle(tr("Render"));
    Picture1 = new PictureBox(this, PictureBox::Border::None);
    accessibility::setRole(Picture1, QAccessible::Graphic);

    mnuActions = new PopupMenu(tr("Actions"), this);
    mnuSaveAs = mnuActions->addAction(tr("&Save As..."));
    mnuBack = mnuActions->addAction(tr("Back To Catalog"));
    // Esc in the window does what the entry does.
    accessibility::setKeyBinding(mnuBack, QKeySequence(Qt::Key_Escape));
    mnuActions->addSeparator();
    mnuCopy = mnuActions->addAction(tr("&Copy"));
    mnuCopy->setShortcut(QKeySequence::Copy);
    // The shortcut works in the window as well as in its menu.
    addAction(mnuCopy);
    mnuDesktopBackground = mnuActions->addAction(tr("Set as &Desktop Background"));
    controlnames::name({ { Picture1, "Picture1" }, { mnuActions, "mnuActions" },
        { mnuSaveAs, "mnuSaveAs" }, { mnuBack, "mnuBack" }, { mnuCopy, "mnuCopy" },
        { mnuDesktopBackground, "mnuDesktopBackground" } });
    m_wallpaper = new WallpaperPortal(this);

    connect(Picture1, &PictureBox::mouseReleased, this, &frmLargeRender::Picture1_MouseUp);
    connect(mnuSaveAs, &QAction::triggered, this, &frmLargeRender::mnuSaveAs_Click);
    connect(mnuBack, &QAction::triggered, this, &frmLargeRender::mnuBack_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmLargeRender::mnuCopy_Click);
    connect(mnuDesktopBackground, &QAction::triggered, this,
        &frmLargeRender::mnuDesktopBackground_Click);
    connect(m_wallpaper, &WallpaperPortal::finished, this, &frmLargeRender::wallpaperFinished);
    // Without a mouse the popup is opened by an assistive technology's
    // action on the window or its picture.
    for (QWidget* surface : { static_cast<QWidget*>(this), static_cast<QWidget*>(Picture1) })
        accessibility::addAction(surface, QAccessibleActionInterface::showMenuAction(),
            [this] { showMenuFromKeyboard(); });

    m_closeRequest = new QTimer(this);
    m_closeRequest->setSingleShot(true);
    m_closeRequest->setInterval(0);
    connect(m_closeRequest, &QTimer::timeout, this, [this] {
        if (QApplication::activeModalWidget() == nullptr)
            mnuBack_Click();
    });

    if (ownerWindow != nullptr)
        ownerWindow->installEventFilter(this);
    load();
}

// What a load sets: the design values of the window and its controls.
void frmLargeRender::load()
{
    setDesignValues();
    loadedWindow = this;
    modPaintPellumara::setRenderSurface(Picture1);
}

void frmLargeRender::setDesignValues()
{
    resize(TwipScale::forWidget(this).toPixels(QSize(3255, 1965)));
    setAccessibleName(tr("Rendered picture"));
    Picture1->setAccessibleName(tr("Picture"));
    Picture1->setFont(fonts::arial(20.25, false, true));
    Picture1->setGeometry(rect());
    Picture1->clear();
    m_painted = false;
    cdlSaveAs = SaveAsDialog();
    cdlSaveAs.initDir = defaultPictureFolder();
    m_saveAsChooser = showDesktopSaveAsDialog;
}

frmLargeRender::~frmLargeRender()
{
    unregister();
}

frmLargeRender* frmLargeRender::loaded()
{
    return loadedWindow;
}

frmLargeRender* frmLargeRender::showOwnedBy(QWidget* ownerWindow, QSize renderSize)
{
    frmLargeRender* window = loadedWindow;
    if (window == nullptr && keptWindow != nullptr) {
        window = std::exchange(keptWindow, nullptr);
        window->load();
    }
    if (window == nullptr)
        window = new frmLargeRender(ownerWindow);
    else if (window->parentWidget() != ownerWindow)
        window->setOwner(ownerWindow);
    // A compositing manager can lose a window that is resized or moved
    // while the window manager takes it in: xcompmgr then never draws it,
    // and the screen shows the catalog in its place. The window is mapped
    // at the size it is to have, and the render goes on once it is exposed.
    const bool mapped = window->isVisible();
    if (!mapped && renderSize.isValid()
        && !rendersize::problem(renderSize.width(), renderSize.height()))
        window->resize(renderlayout::placement(renderSize, screenGeometry(window),
            TwipScale::forWidget(window))
                           .window.size());
    window->show();
    // The keys of the render window work without a click on it first.
    window->activateWindow();
    if (!mapped)
        window->m_keyboardClaim->start(ownerWindow);
    if (!mapped && renderSize.isValid()) {
        waitUntilExposed(window, frmProgress::exposureWait);
        // A window manager may refuse the keyboard to a window that it has
        // not taken in yet.
        window->activateWindow();
    }
    return window;
}

void frmLargeRender::setSaveAsChooser(SaveAsChooser chooser)
{
    m_saveAsChooser = std::move(chooser);
}

void frmLargeRender::DrawBack()
{
    const std::int32_t width = DummyModule::RenderWidth;
    const std::int32_t height = DummyModule::RenderHeight;
    m_painted = false;
    if (const auto problem = rendersize::problem(width, height)) {
        refuse(*problem);
        return;
    }

    const renderlayout::Placement place = renderlayout::placement(QSize(width, height),
        screenGeometry(this), TwipScale::forWidget(this));
    setGeometry(place.window);
    // The picture keeps the size asked for, also where a window manager
    // keeps the window smaller, and beyond a window that the screen bounds.
    Picture1->setGeometry(place.picture);
    Picture1->clear();
    if (Picture1->imageSize() != place.picture.size()) {
        refuse(rendersize::allocationProblem(width, height));
        return;
    }
    // The window's off-screen copy is made when it is next drawn, where a
    // failure is only a warning and a black window.
    if (const auto problem
        = rendersize::memoryProblem(place.window.width(), place.window.height(), 1)) {
        refuse(*problem);
        return;
    }

    // Until the picture is painted the window shows its back colour. Where
    // the window system can fill it by itself the cleared picture is not
    // uploaded: only the finished one goes to the screen.
    const bool filledNatively = fillWithNativeBackground(this, Picture1->backColor());
    if (filledNatively)
        setUpdatesEnabled(false);
    // The progress window shows before anything that takes time: providing
    // the memory and filling a picture that the window system cannot fill
    // are part of the work it shows. While the kernel provides a large
    // picture's memory, the program's own thread waits for any change to
    // its memory map, as the toolkit's showing makes.
    auto* progress = new frmProgress(this);
    progress->showWithCaption(frmProgress::tr("Drawing..."));
    // Nothing shows the picture or the window's backing store before the
    // picture is painted, so the kernel provides their fresh memory on other
    // threads. The painter writes every pixel: the picture need not be
    // filled.
    ProvidedMemory pictureMemory;
    ProvidedMemory storeMemory;
    // The store's shared memory is attached first: attaching waits for
    // memory that other threads are being given.
    if (filledNatively) {
        storeMemory = prepareBackingStore(this);
        pictureMemory = provideImageMemory(*Picture1->backingImageToOverwrite());
    }
    pictureMemory.wait();
    storeMemory.wait();
    const QString described = tr("Combination %1, %2 by %3 pixels")
                                  .arg(DummyModule::SelectedSerial)
                                  .arg(width)
                                  .arg(height);
    setAccessibleName(tr("Rendered picture, %1").arg(described));
    Picture1->setAccessibleName(described);
    const auto styles = combination::stylesOf(DummyModule::SelectedSerial);
    m_painted = modPaintPellumara::PaintCombination(*Picture1, 1, styles[0], styles[1], styles[2])
        == modPaintPellumara::PaintResult::Painted;
    if (filledNatively)
        setUpdatesEnabled(true);
    // The window paints its picture now, whatever became of the update
    // requests and exposures that came while it was not to be painted: the
    // toolkit drops those, keeping the window dirty but asking for no paint,
    // and where the window manager or a compositor mapped the window early
    // no later exposure comes. A window not exposed yet paints on its
    // exposure, and a request still to come finds nothing left to paint.
    repaint();
    // The progress window stays until the picture is on its way to the
    // screen.
    progress->close();
    // A window manager may have given the keyboard to the progress window
    // while it showed, and hand it on to the catalog once it is gone.
    takeFocusBack();
}

void frmLargeRender::Picture1_MouseUp(Qt::MouseButton button, Qt::MouseButtons, QPoint position)
{
    if (button == Qt::RightButton)
        mnuActions->popup(Picture1->mapToGlobal(position));
}

void frmLargeRender::showMenuFromKeyboard()
{
    if (!offersThePicture())
        return;
    const QPoint pointer = QCursor::pos();
    const std::optional<QPoint> pointerOverWindow
        = rect().contains(mapFromGlobal(pointer)) ? std::optional(pointer) : std::nullopt;
    mnuActions->popupWithActiveEntry(
        renderlayout::keyboardMenuPosition(geometry(), pointerOverWindow, screenGeometry(this)));
}

bool frmLargeRender::offersThePicture() const
{
    return m_painted && isVisible();
}

void frmLargeRender::mnuSaveAs_Click()
{
    if (!offersThePicture())
        return;
    cdlSaveAs.fileName = DummyModule::SelectedSerial + QStringLiteral(".bmp");
    const std::optional<QString> chosen = m_saveAsChooser(this, cdlSaveAs);
    if (!chosen) {
        // A dialog of the desktop's own is no widget of this window.
        takeFocusBack();
        return;
    }
    const QString path = withDefaultSuffix(*chosen, cdlSaveAs.defaultExt);
    if (const auto problem = savePicture(path)) {
        // The picture stays, so that the user can save it elsewhere.
        QMessageBox::warning(this, tr("Save As"), *problem);
        return;
    }
    const QPointer<QWidget> catalogWindow = parentWidget();
    ReturnToCatalog();
    // Told once the file is whole, where the keyboard goes next.
    spokennotice::tell(catalogWindow,
        tr("Picture saved as %1").arg(core::printableText(QFileInfo(path).fileName())));
}

std::optional<QString> frmLargeRender::savePicture(const QString& path)
{
    const QImage& picture = Picture1->image();
    const auto save = [&](const imagefile::Progress& progress) {
        return imagefile::isPngName(path) ? imagefile::savePngFile(picture, path, progress)
                                          : imagefile::saveBmpFile(picture, path, progress);
    };
    // Encoding a PNG takes longer than writing the BMP of the same picture,
    // so a picture that large shows its progress either way.
    core::Outcome failure;
    if (imagefile::bmpFileSize(picture.size()) <= imagefile::longSaveBytes) {
        failure = save({});
    } else {
        auto* progress = new frmProgress(this);
        progress->showWithCaption(tr("Saving..."));
        failure = save([progress](float done) { progress->DisplayProgress(done); });
        progress->close();
    }
    if (failure)
        return core::saveFailure(path, *failure);
    return std::nullopt;
}

void frmLargeRender::mnuBack_Click()
{
    const auto answer = QMessageBox::warning(this, tr("Confirm Quit"),
        tr("You didn't save your current picture. Do you want to toss it?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        ReturnToCatalog();
}

void frmLargeRender::takeFocusBack()
{
    // Not while another dialog or menu is open: that one keeps it.
    if (isVisible() && QApplication::activeModalWidget() == nullptr
        && QApplication::activePopupWidget() == nullptr)
        activateWindow();
}

// The clipboard shares the picture's pixels: the next render paints into
// a copy of its own.
void frmLargeRender::mnuCopy_Click()
{
    if (!offersThePicture())
        return;
    QGuiApplication::clipboard()->setImage(Picture1->image());
    spokennotice::tell(this, tr("Picture copied"));
}

void frmLargeRender::mnuDesktopBackground_Click()
{
    if (m_wallpaper->isOpen() || !offersThePicture())
        return;
    const QImage& picture = Picture1->image();
    const QString folder = wallpaperfile::picturesFolder();
    if (!QDir().mkpath(folder)) {
        QMessageBox::warning(this, backgroundTitle(),
            tr("Cannot make the folder %1 for the picture.")
                .arg(core::printableText(QDir::toNativeSeparators(folder))));
        return;
    }
    const wallpaperfile::Place place
        = wallpaperfile::placeFor(picture, DummyModule::SelectedSerial, folder);
    if (place.path.isEmpty()) {
        QMessageBox::warning(this, backgroundTitle(),
            tr("There is no free name for the picture in %1.")
                .arg(core::printableText(QDir::toNativeSeparators(folder))));
        return;
    }
    if (!place.holdsThePicture) {
        if (const auto problem = savePicture(place.path)) {
            QMessageBox::warning(this, backgroundTitle(), *problem);
            return;
        }
    }
    m_wallpaperPath = place.path;
    mnuDesktopBackground->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_wallpaper->request(place.path, windowHandle());
}

void frmLargeRender::wallpaperFinished(WallpaperPortal::Outcome outcome, const QString& detail)
{
    mnuDesktopBackground->setEnabled(true);
    unsetCursor();
    const QString file = core::printableText(QDir::toNativeSeparators(m_wallpaperPath));
    const QString title = backgroundTitle();
    const QString reason
        = detail.isEmpty() ? QString() : tr(" (%1)", "the desktop's reason").arg(detail);
    QString text;
    switch (outcome) {
    case WallpaperPortal::Outcome::Set:
        text = tr("The picture %1 is now the desktop background.").arg(file);
        break;
    case WallpaperPortal::Outcome::Cancelled:
        text = tr("The desktop background was not changed: the request was cancelled. "
                  "The picture is saved as %1.")
                   .arg(file);
        break;
    case WallpaperPortal::Outcome::Refused:
        text = tr("The desktop refused to change its background%1. The picture is "
                  "saved as %2.")
                   .arg(reason, file);
        break;
    case WallpaperPortal::Outcome::Unavailable:
        text = tr("This desktop offers no way for programs to set its background: no "
                  "desktop portal with a Wallpaper service answers%1. The picture is "
                  "saved as %2; your desktop's settings can make it the background.")
                   .arg(reason, file);
        break;
    case WallpaperPortal::Outcome::NoAnswer:
        text = tr("The desktop did not answer within %1 seconds, so the background "
                  "was probably not changed. The picture is saved as %2.")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(
                       m_wallpaper->answerTimeout())
                            .count())
                   .arg(file);
        break;
    }
    // What the user asked for, or called off, is news; what the desktop did
    // not do is a warning.
    if (outcome == WallpaperPortal::Outcome::Set || outcome == WallpaperPortal::Outcome::Cancelled)
        QMessageBox::information(messageParent(), title, text);
    else
        QMessageBox::warning(messageParent(), title, text);
}

QWidget* frmLargeRender::messageParent()
{
    return isVisible() || parentWidget() == nullptr ? this : parentWidget();
}

void frmLargeRender::ReturnToCatalog()
{
    const QPointer<QWidget> catalogWindow = parentWidget();
    // Hidden rather than closed: a close destroys the native window, which
    // the next load would make anew. Closes from outside the program (its
    // end, the owner's) unload it all the same.
    unregister();
    hide();
    keepForTheNextLoad();
    if (catalogWindow != nullptr) {
        // Activating the window gives the focus back to the control that had
        // it; only a window that never had a focused control takes it itself.
        catalogWindow->activateWindow();
        if (catalogWindow->focusWidget() == nullptr)
            catalogWindow->setFocus(Qt::OtherFocusReason);
    }
}

void frmLargeRender::closeEvent(QCloseEvent* event)
{
    // Closed is unloaded: the next pick loads the window again, from its
    // design values.
    unregister();
    event->accept();
    keepForTheNextLoad();
}

// A closed window keeps its native window and the toolkit's backing store,
// whose memory is that of a picture of the window's size, at most the
// screen's, and gives its picture back: a fresh picture costs far less than a
// fresh backing store. An older kept window goes.
void frmLargeRender::keepForTheNextLoad()
{
    setDesignValues();
    if (keptWindow != nullptr && keptWindow != this)
        keptWindow->deleteLater();
    keptWindow = this;
}

// The popup menu and "Back To Catalog" from the keyboard, for a window
// that has no other way out than a right click.
void frmLargeRender::keyPressEvent(QKeyEvent* event)
{
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Menu || shiftF10)
        showMenuFromKeyboard();
    else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        mnuBack_Click();
    else
        QWidget::keyPressEvent(event);
}

// A close that the window manager asks for asks as "Back To Catalog" does.
// It is answered once the request has been handled, and only Yes closes.
// While a dialog is open the window is behind it and the request goes, as
// the toolkit lets any close of a window behind a dialog go; so does a
// second request while the question is still open.
bool frmLargeRender::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (closerequest::isCloseRequest(eventType, message)) {
        m_closeRequest->start();
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

// The render window closes with its owner.
bool frmLargeRender::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    // The desktop's dialog for the background belongs to this window, but
    // the window manager may give the keyboard to the catalog beneath when it
    // goes.
    if (watched == parentWidget() && event->type() == QEvent::WindowActivate
        && m_wallpaper->isOpen())
        m_focusBack->start();
    // A message box's answer that keeps this window takes the keyboard here
    // before the box goes: a window manager that finds the keyboard with the
    // box as it goes hands it to the catalog, which a screen reader reads,
    // for the moment until this window takes it back.
    if (event->type() == QEvent::Show && watched->parent() == this)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
                // Yes is "toss it" in Confirm Quit, which closes this window.
                if (box->buttonRole(button) != QMessageBox::YesRole && isVisible())
                    activateWindow();
            });
    // Any dialog of this window, the ones that come later included, gives
    // the keyboard back when it closes, once whatever it returns to is done.
    // A popup menu never takes the keyboard from its window.
    if (event->type() == QEvent::Hide && watched->parent() == this
        && static_cast<QWidget*>(watched)->isWindow()
        && static_cast<QWidget*>(watched)->windowType() != Qt::Popup)
        m_focusBack->start();
    return QWidget::eventFilter(watched, event);
}

bool frmLargeRender::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWidget::event(event);
}

void frmLargeRender::setOwner(QWidget* ownerWindow)
{
    if (parentWidget() != nullptr)
        parentWidget()->removeEventFilter(this);
    setParent(ownerWindow, windowKind);
    if (ownerWindow != nullptr)
        ownerWindow->installEventFilter(this);
}

void frmLargeRender::unregister()
{
    if (loadedWindow != this)
        return;
    loadedWindow = nullptr;
    modPaintPellumara::setRenderSurface(nullptr);
}

void frmLargeRender::refuse(const QString& problem)
{
    const QPointer<QWidget> catalogWindow = parentWidget();
    ReturnToCatalog();
    rendersizewarning::showProblem(catalogWindow, problem);
}
