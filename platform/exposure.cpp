#include "platform/exposure.h"

#include <QBasicTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Runs the events of other than user input until a window is exposed, or
// for a time at most.
class ExposureWait : public QObject
{
public:
    explicit ExposureWait(QWindow* window)
        : m_window(window)
    {
    }

    void run(int milliseconds, QEventLoop::ProcessEventsFlags flags)
    {
        if (m_window->isExposed())
            return;
        m_window->installEventFilter(this);
        m_deadline.start(milliseconds, this);
        m_loop.exec(flags);
        m_deadline.stop();
        m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window is exposed by the time its exposure is delivered.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop.quit();
        return false;
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_deadline.timerId())
            m_loop.quit();
    }

private:
    QWindow* m_window;
    QEventLoop m_loop;
    QBasicTimer m_deadline;
};

} // namespace

void waitUntilExposed(QWidget* window, int milliseconds)
{
    QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    if (handle != nullptr)
        ExposureWait(handle).run(milliseconds, QEventLoop::ExcludeUserInputEvents);
}
