#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QTest>

// A stand-in for the desktop portal, on a connection of its own to the
// session bus, that answers as its object does until it goes.
class StandInPortal
{
public:
    StandInPortal() = default;
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;
    ~StandInPortal()
    {
        m_bus.unregisterService(service());
        m_bus.unregisterObject(path());
        QDBusConnection::disconnectFromBus(connectionName());
    }

    // Takes the portal's name, its objects answered by object.
    void answerWith(QDBusVirtualObject* object)
    {
        QVERIFY(m_bus.registerVirtualObject(path(), object, QDBusConnection::SubPath));
        QVERIFY(m_bus.registerService(service()));
    }

private:
    static QString connectionName() { return QStringLiteral("stand-in portal"); }
    static QString service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    static QString path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }

    QDBusConnection m_bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName());
};
