#include "ui/progress/frmprogress.h"

#include "engine/modpaintpellumara.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "ui/progress/progressbar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

frmProgress::frmProgress()
    : DialogFrameWindow(TwipScale::forScreen().toPixels(QSize(7185, 1095)))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Progress"));
    const TwipScale scale = TwipScale::forScreen();

    lblCaption = new QLabel(QStringLiteral("Drawing..."), client());
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCaption->setFont(fonts::arial(15.75, true));
    setTwipGeometry(lblCaption, QRect(1920, 0, 3375, 375), scale);

    Progress = new PictureBox(client());
    Progress->setBackColor(palette().color(QPalette::HighlightedText));
    Progress->setFont(fonts::arial(15.75, true));
    setTwipGeometry(Progress, QRect(120, 480, 6975, 495), scale);
    Progress->clear();
    Progress->setAccessibleName(QStringLiteral("Progress"));

    centreOnScreen();
}

frmProgress::~frmProgress()
{
    if (modPaintPellumara::progressDisplay() == this)
        modPaintPellumara::setProgressDisplay(nullptr);
}

void frmProgress::DisplayProgress(float Percent)
{
    QImage& bar = *Progress->backingImage();
    const QImage shown = bar;
    progressbar::drawProgressBar(bar, Percent, Progress->backColor(),
        palette().color(QPalette::ButtonText), Progress->font());
    // Only what changed goes to the screen. On X11 repainting pixels that
    // the server may still be reading costs a round trip, and a moving bar
    // mostly changes columns that were not sent before.
    const QRegion changed = progressbar::changedRegion(shown, bar);
    if (!changed.isEmpty())
        Progress->repaint(changed.translated(Progress->drawingArea().topLeft()));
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
    repaint();
}
