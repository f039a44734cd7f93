/*
 * Builds the paths and names a portal call needs, and hears its answer through Request, which
 * connects onResponse to one request object's Response signal at a time. A client takes a token,
 * calls listen before it sends the call, and passes the handle from the reply to follow. m_path
 * holds the path being listened on and is empty when there is none.
 */
#include "platform/portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QWindow>

namespace portal {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString nextHandleToken()
{
    static int requests = 0;
    return QStringLiteral("pellumara%1").arg(++requests);
}

QString requestPathFor(const QDBusConnection& bus, const QString& token)
{
    // With the unique name ":1.42" the sender part becomes "1_42", so the path ends in
    // "/request/1_42/" and the token.
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

bool meansUnavailable(QDBusError::ErrorType error)
{
    // A call that got no reply in time counts as unavailable too; an error not listed, such as
    // AccessDenied, does not.
    switch (error) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::Disconnected:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return true;
    default:
        return false;
    }
}

QString parentWindowId(const QWindow* window)
{
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

void closeRequest(const QString& requestPath)
{
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(service, requestPath,
        requestInterface, QStringLiteral("Close")));
}

Request::Request(QObject* parent)
    : QObject(parent)
{
}

Request::~Request()
{
    stopListening();
}

void Request::listen(const QDBusConnection& bus, const QString& token)
{
    stopListening();
    listenOn(requestPathFor(bus, token));
}

void Request::follow(const QString& handle)
{
    // Keeping the connection when the path is unchanged leaves no gap in which an answer could be
    // missed.
    if (handle == m_path)
        return;
    stopListening();
    listenOn(handle);
}

void Request::listenOn(const QString& requestPath)
{
    m_path = requestPath;
    QDBusConnection::sessionBus().connect(service, m_path, requestInterface,
        QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void Request::stopListening()
{
    // Makes repeated calls harmless, the destructor's included.
    if (m_path.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(service, m_path, requestInterface,
        QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_path.clear();
}

void Request::close() const
{
    if (!m_path.isEmpty())
        closeRequest(m_path);
}

void Request::onResponse(uint response, const QVariantMap& results)
{
    // Listening goes on after an answer: m_path stays set until stopListening or a switch to
    // another path.
    emit answered(response, results);
}

} // namespace portal
