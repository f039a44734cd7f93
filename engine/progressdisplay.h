#pragma once

// Whatever shows how far a render has gone; the progress window implements it.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    // Percent is the fraction of the work done, 0 to 1.
    virtual void DisplayProgress(float Percent) = 0;
};
