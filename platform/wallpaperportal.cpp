/*
 * Sends one wallpaper request at a time over the session bus and turns whatever ends it into a
 * finished() signal. request() opens it; the end comes from the portal's response, a failed call,
 * one of two timers, or a failure found before the call and queued. All of these go through
 * finish(), which resets the state for the next request. Bus replies and activation changes are
 * ignored while m_open is false.
 */
#include "platform/wallpaperportal.h"

#include "platform/portal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

const QString wallpaperInterface = QStringLiteral("org.freedesktop.portal.Wallpaper");

} // namespace

WallpaperPortal::WallpaperPortal(QObject* parent)
    : QObject(parent)
    , m_request(new portal::Request(this))
    , m_answerTimer(new QTimer(this))
    , m_dialogGone(new QTimer(this))
{
    connect(m_request, &portal::Request::answered, this, &WallpaperPortal::onResponse);
    m_dialogGone->setSingleShot(true);
    m_dialogGone->setInterval(answerAfterDialog);
    connect(m_dialogGone, &QTimer::timeout, this, [this] {
        m_request->close();
        finish(Outcome::Cancelled, {});
    });
    // Without a GUI application there are no activation changes to follow, and a dialog closed in
    // silence ends by the answer timer alone.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
            &WallpaperPortal::applicationStateChanged);
    m_answerTimer->setSingleShot(true);
    m_answerTimer->setInterval(defaultAnswerTimeout);
    connect(m_answerTimer, &QTimer::timeout, this, [this] {
        m_request->close();
        finish(Outcome::NoAnswer, {});
    });
}

// An open request is closed at the portal, and finished() is not emitted for it.
WallpaperPortal::~WallpaperPortal()
{
    if (m_open)
        m_request->close();
}

void WallpaperPortal::setAnswerTimeout(std::chrono::milliseconds timeout)
{
    m_answerTimer->setInterval(timeout);
}

std::chrono::milliseconds WallpaperPortal::answerTimeout() const
{
    return m_answerTimer->intervalAsDuration();
}

QString WallpaperPortal::parentWindowId(const QWindow* window)
{
    return portal::parentWindowId(window);
}

bool WallpaperPortal::request(const QString& path, const QWindow* window)
{
    if (m_open)
        return false;
    // Set before the early failures too, so that a second request is turned away until the queued
    // outcome has been told. Those failures still return true, as finished() reports them.
    m_open = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        finishLater(Outcome::Unavailable, bus.lastError().message());
        return true;
    }
    // The portal reads the picture through the descriptor, so that it need
    // not be able to open our path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        finishLater(Outcome::Refused, file.errorString());
        return true;
    }

    const QString token = portal::nextHandleToken();
    // Listening starts before the call goes out, so that a response arriving ahead of the call's
    // own reply is not missed.
    m_request->listen(bus, token);
    QDBusMessage call = QDBusMessage::createMethodCall(portal::service, portal::path,
        wallpaperInterface, QStringLiteral("SetWallpaperFile"));
    const QVariantMap options {
        { QStringLiteral("handle_token"), token },
        { QStringLiteral("show-preview"), true },
        { QStringLiteral("set-on"), QStringLiteral("background") },
    };
    // QDBusUnixFileDescriptor duplicates the descriptor, so the file may close when this function
    // returns.
    call << parentWindowId(window) << QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))
         << options;
    // The call gets the same limit as the answer timer, since D-Bus's shorter default could end it
    // while the user is still looking at the preview.
    const int timeout = static_cast<int>(m_answerTimer->intervalAsDuration().count());
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeout), this);
    // The path is kept from the time of the call: m_open alone could not tell a late reply to an
    // earlier request from one to the request open now.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, expected = m_request->path()](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            // A request that ended already, by its timeout, is answered.
            if (!m_open || m_request->path() != expected)
                return;
            if (reply.isError()) {
                const QDBusError error = reply.error();
                finish(portal::meansUnavailable(error.type()) ? Outcome::Unavailable
                                                              : Outcome::Refused,
                    error.message());
                return;
            }
            m_request->follow(reply.value().path());
        });
    m_answerTimer->start();
    return true;
}

void WallpaperPortal::onResponse(uint response, const QVariantMap&)
{
    if (!m_open)
        return;
    switch (response) {
    case 0:
        finish(Outcome::Set, {});
        break;
    case 1:
        finish(Outcome::Cancelled, {});
        break;
    default:
        finish(Outcome::Refused, {});
        break;
    }
}

// An outcome known before any call goes out is told from the event loop, as
// every other is.
void WallpaperPortal::finishLater(Outcome outcome, const QString& detail)
{
    m_laterOutcome = outcome;
    m_laterDetail = detail;
    // Invoked by name, so finishNow must stay a slot.
    QMetaObject::invokeMethod(this, "finishNow", Qt::QueuedConnection);
}

void WallpaperPortal::finishNow()
{
    finish(m_laterOutcome, m_laterDetail);
}

void WallpaperPortal::applicationStateChanged(Qt::ApplicationState state)
{
    if (!m_open)
        return;
    // Losing activation again stops the countdown. With the default limits, a return after 10
    // seconds ends the request as cancelled at 12 unless an answer comes first.
    if (state != Qt::ApplicationActive) {
        m_dialogShown = true;
        m_dialogGone->stop();
    } else if (m_dialogShown) {
        m_dialogGone->start();
    }
}

// Everything is reset before the signal, so that a connected slot can call request() again without
// being turned away.
void WallpaperPortal::finish(Outcome outcome, const QString& detail)
{
    m_answerTimer->stop();
    m_dialogGone->stop();
    m_dialogShown = false;
    m_request->stopListening();
    m_open = false;
    emit finished(outcome, detail);
}
