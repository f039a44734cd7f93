#pragma once

#include "engine/progressdisplay.h"
#include "platform/dialogframe.h"

class PictureBox;
class QLabel;

// The small caption-less window that shows what is being painted and how far
// the work has gone. The painting runs without an event loop, so
// DisplayProgress repaints the bar itself.
class frmProgress : public DialogFrameWindow, public ProgressDisplay
{
    Q_OBJECT

public:
    frmProgress();
    ~frmProgress() override;

    QLabel* lblCaption;
    PictureBox* Progress;

    void DisplayProgress(float Percent) override;

    // Shows the window centred, lets pending window events other than user
    // input be processed once, so that it is drawn, and registers it as the
    // painter's progress display until it closes.
    void showWithCaption(const QString& caption);
};
