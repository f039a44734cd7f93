#include "platform/spokennotice.h"

#include "platform/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace spokennotice {

namespace {

constexpr int keyboardWaitMs = 5000;
const QString notificationName = QStringLiteral("spokenNotice");

bool hasTheKeyboard(const QWidget* window)
{
    return window->isVisible() && window->isActiveWindow()
        && QApplication::activePopupWidget() == nullptr;
}

void speak(QWidget* window, const QString& notice)
{
    QWidget* notification = notificationOf(window);
    if (notification == nullptr) {
        notification = new QWidget(window);
        notification->setObjectName(notificationName);
        accessibility::setRole(notification, QAccessible::Notification);
        // Hidden by name, so that it stays hidden when the window shows again.
        notification->hide();
    }
    notification->setAccessibleName(notice);
    // A screen reader speaks a notification as it is shown; this one is told
    // shown without taking any place on the screen.
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// Waits for its window to get the keyboard, for a while, and tells the
// notice then.
class PendingNotice : public QObject
{
public:
    PendingNotice(QWidget* window, QString notice)
        : QObject(window)
        , m_window(window)
        , m_notice(std::move(notice))
        , m_check(new QTimer(this))
    {
        window->installEventFilter(this);
        auto* giveUp = new QTimer(this);
        giveUp->setSingleShot(true);
        connect(giveUp, &QTimer::timeout, this, &QObject::deleteLater);
        giveUp->start(keyboardWaitMs);
        m_check->setSingleShot(true);
        m_check->setInterval(0);
        connect(m_check, &QTimer::timeout, this, &PendingNotice::tellIfReady);
        // A window that has the keyboard already, or gets it while the
        // events at hand are handled, sends no activation to wait for.
        m_check->start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The toolkit gives the keyboard to the window's control once the
        // activation has been handled.
        if (event->type() == QEvent::WindowActivate)
            m_check->start();
        return false;
    }

private:
    void tellIfReady()
    {
        if (m_told || !hasTheKeyboard(m_window))
            return;
        m_told = true;
        m_window->removeEventFilter(this);
        speak(m_window, m_notice);
        deleteLater();
    }

    QWidget* m_window;
    QString m_notice;
    QTimer* m_check;
    bool m_told = false;
};

} // namespace

void tell(QWidget* window, const QString& notice)
{
    if (window == nullptr || notice.isEmpty())
        return;
    new PendingNotice(window, notice);
}

QWidget* notificationOf(const QWidget* window)
{
    return window->findChild<QWidget*>(notificationName, Qt::FindDirectChildrenOnly);
}

} // namespace spokennotice
