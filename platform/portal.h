#pragma once

#include <QDBusArgument>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusConnection;
class QWindow;

// What every request to the XDG desktop portal on the session bus shares:
// its names, the request object that carries the answer, and the window the
// portal's dialogs belong to.
namespace portal {

extern const QString service;
extern const QString path;
extern const QString requestInterface;

// A token that no other request of this connection has used.
QString nextHandleToken();

// The request object the portal makes for a token: its path is known before
// the call, so that an answer that comes at once is not missed.
QString requestPathFor(const QDBusConnection& bus, const QString& token);

// Errors that mean there is no portal, or none with the interface asked for:
// the frontend offers an interface only where a backend implements it.
bool meansUnavailable(QDBusError::ErrorType error);

// The portal's name of a window: "x11:<hex id>" on X11, else empty.
QString parentWindowId(const QWindow* window);

// Closing a request takes the portal's dialog away, if it still shows one.
void closeRequest(const QString& requestPath);

// The portal's structures go on the bus as their members in order.
template<typename... Members>
QDBusArgument& writeStructure(QDBusArgument& argument, const Members&... members)
{
    argument.beginStructure();
    (argument << ... << members);
    argument.endStructure();
    return argument;
}

template<typename... Members>
const QDBusArgument& readStructure(const QDBusArgument& argument, Members&... members)
{
    argument.beginStructure();
    (argument >> ... >> members);
    argument.endStructure();
    return argument;
}

// One open request of a portal client: the object the portal answers it on,
// listened to from before the call goes out until the request ends; an
// answer on any other path, or after the end, is not heard.
class Request : public QObject
{
    Q_OBJECT

public:
    explicit Request(QObject* parent = nullptr);
    ~Request() override;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Listens on the request object the portal makes for token.
    void listen(const QDBusConnection& bus, const QString& token);
    // Older portals choose the request's path themselves and name it in
    // their reply to the call.
    void follow(const QString& handle);
    void stopListening();
    // Takes the portal's dialog away, if the request is still open.
    void close() const;
    const QString& path() const { return m_path; }

signals:
    void answered(uint response, const QVariantMap& results);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listenOn(const QString& requestPath);

    QString m_path;
};

} // namespace portal
