#pragma once

#include "engine/progressdisplay.h"
#include "platform/dialogframe.h"
#include "ui/progress/framepacer.h"

#include <QRegion>

#include <optional>

class PictureBox;
class QLabel;

// The small caption-less window that shows what is being painted and how far
// the work has gone. The painting runs without an event loop, so
// DisplayProgress repaints the bar itself: at once when a display frame has
// passed since the window was shown or last repainted, and always before the
// window closes.
class frmProgress : public DialogFrameWindow, public ProgressDisplay
{
    Q_OBJECT

public:
    // The window has no owner; it is centred on, and measures its twips by,
    // the screen of screenWindow, the window whose work it shows (see
    // screenOf).
    explicit frmProgress(const QWidget* screenWindow = nullptr);
    ~frmProgress() override;

    void DisplayProgress(float Percent) override;

    // Replaces the clock that paces the repaints, so that tests can step it.
    void setClock(FramePacer::Clock clock);

    // Shows the window centred, lets window events other than user input be
    // processed until the window system has exposed it (exposureWait at
    // most), draws it, and registers it as the painter's progress display
    // until it closes.
    void showWithCaption(const QString& caption);

    // How long showing waits for a window manager to map the window.
    static constexpr int exposureWait = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls. Each carries its design name as its object name, by which
    // tests and tools find it.
    QLabel* lblCaption;
    PictureBox* Progress;

    void repaintBar();

    FramePacer m_pacer;
    std::optional<float> m_shownPercent;
    QRegion m_unshown;
};
