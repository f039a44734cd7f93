#pragma once

#include <QDBusError>
#include <QString>

class QDBusConnection;
class QObject;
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

// The answer of a request, its Response signal, delivered to the slot
// "onResponse(uint, QVariantMap)" of receiver, and no more.
void listenForResponse(const QString& requestPath, QObject* receiver);
void stopListeningForResponse(const QString& requestPath, QObject* receiver);

// Closing a request takes the portal's dialog away, if it still shows one.
void closeRequest(const QString& requestPath);

} // namespace portal
