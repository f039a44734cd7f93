#include "ui/progress/frmprogress.h"

#include "engine/modpaintpellumara.h"
#include "platform/accessibility.h"
#include "platform/controlnames.h"
#include "platform/exposure.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "ui/progress/progressbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>

namespace {

// While an assistive technology listens, the last window that closed is
// kept hidden until the next one closes: a screen reader asks about the last
// value it was told of after the work is done, and a window that has gone
// would answer "no such object".
QPointer<frmProgress> closedWindow;

} // namespace

frmProgress::frmProgress(const QWidget* screenWindow)
    : DialogFrameWindow(TwipScale::forWidget(screenWindow).toPixels(QSize(7185, 1095)), nullptr,
        TwipScale::forWidget(screenWindow))
{
    accessibility::install();
    accessibility::setRole(this, QAccessible::Dialog);
    // The window only shows how far the work has gone: the keyboard stays
    // with the window that does the work, and no window manager hands it
    // over when this one opens or closes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setWindowTitle(tr("Progress"));
    const TwipScale& scale = twipScale();

    lblCaption = new QLabel(tr("Drawing..."), client());
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCaption->setFont(fonts::arial(15.75, true));
    setTwipGeometry(lblCaption, QRect(1920, 0, 3375, 375), scale);

    Progress = new PictureBox(client());
    Progress->setBackColor(palette().color(QPalette::HighlightedText));
    Progress->setFont(fonts::arial(15.75, true));
    // The bar is made before the window stands on its screen, so it takes
    // the window's scale rather than finding one of its own.
    Progress->setTwipScale(scale);
    setTwipGeometry(Progress, QRect(120, 480, 6975, 495), scale);
    Progress->clear();
    controlnames::name({ { lblCaption, "lblCaption" }, { Progress, "Progress" } });
    // The caption names the bar: "Drawing..." at 37 percent.
    lblCaption->setBuddy(Progress);
    // The bar reads as the percentage it prints, none before the first.
    accessibility::setRole(Progress, QAccessible::ProgressBar);
    accessibility::setValue(Progress,
        [this] {
            return m_shownPercent ? progressbar::percentText(*m_shownPercent).chopped(1).toDouble()
                                  : 0.0;
        },
        { 0, 100 });

    centreOnScreen(screenWindow);
}

frmProgress::~frmProgress()
{
    if (modPaintPellumara::progressDisplay() == this)
        modPaintPellumara::setProgressDisplay(nullptr);
}

void frmProgress::DisplayProgress(float Percent)
{
    const QRegion changed
        = progressbar::redrawProgressBar(*Progress->backingImage(), m_shownPercent, Percent,
            Progress->backColor(), palette().color(QPalette::ButtonText), Progress->font());
    const bool textChanged = !m_shownPercent
        || progressbar::percentText(*m_shownPercent) != progressbar::percentText(Percent);
    m_shownPercent = Percent;
    if (textChanged)
        accessibility::valueChanged(Progress);
    // The work that reports here runs without an event loop.
    accessibility::answerPendingCalls();
    if (changed.isEmpty())
        return;
    const QRegion onWidget = changed.translated(Progress->drawingArea().topLeft());
    m_unshown += onWidget;
    // An event loop that runs before the next repaint shows the change too.
    Progress->update(onWidget);
    if (m_pacer.due())
        repaintBar();
}

void frmProgress::setClock(FramePacer::Clock clock)
{
    m_pacer.setClock(std::move(clock));
}

// Only what changed goes to the screen: on X11 repainting pixels that the
// server may still be reading costs a round trip.
void frmProgress::repaintBar()
{
    if (!m_unshown.isEmpty())
        Progress->repaint(m_unshown);
    m_unshown = QRegion();
    m_pacer.shown();
}

// Showing paints the window, bar included.
void frmProgress::showEvent(QShowEvent* event)
{
    m_pacer.shown();
    DialogFrameWindow::showEvent(event);
}

void frmProgress::closeEvent(QCloseEvent* event)
{
    // The last value reaches the screen even when it came within a frame of
    // the one before.
    if (!m_unshown.isEmpty())
        repaintBar();
    DialogFrameWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (modPaintPellumara::progressDisplay() == this)
        modPaintPellumara::setProgressDisplay(nullptr);
    if (!QAccessible::isActive()) {
        deleteLater();
    } else if (closedWindow != this) {
        delete closedWindow.data();
        closedWindow = this;
    }
}

void frmProgress::showWithCaption(const QString& caption)
{
    lblCaption->setText(caption);
    show();
    modPaintPellumara::setProgressDisplay(this);
    // Input waits until the work is done, and is then handled in order as if
    // the work had been instant: a click run here would run in the middle of
    // the caller's work, on what it has only half done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A window manager maps the window only once it has handled its map
    // request, and a compositing one may show it only once the program has
    // answered it. The work blocks the event loop, so the window's events
    // are handled here until it is exposed, for a moment at most: a desktop
    // that never maps it must not hold the work up.
    waitUntilExposed(this, exposureWait);
    repaint();
    // What the painting sent reaches the window system, and a window
    // manager's request to be told of a finished frame is answered.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
