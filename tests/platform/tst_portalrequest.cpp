#include "platform/portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QTest>

// The request object that both portal clients listen on, on a private
// session bus (ctest runs it under dbus-run-session), with a stand-in that
// holds the portal's name and sends its answers.
class tst_PortalRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answerIsHeardOnTheListenedPath_data();
    void answerIsHeardOnTheListenedPath();
    void closeGoesToTheRequest();
};

namespace {

const QString standInName = QStringLiteral("portal stand-in");
const QString otherPath = QStringLiteral("/org/freedesktop/portal/desktop/request/elsewhere/1");

// Notes the requests it is asked to close.
class ClosedRequests : public QDBusVirtualObject
{
public:
    QStringList closed;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.interface() != portal::requestInterface
            || message.member() != QLatin1String("Close"))
            return false;
        closed << message.path();
        return true;
    }
};

ClosedRequests& closedRequests()
{
    static ClosedRequests requests;
    return requests;
}

QDBusConnection standIn()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, standInName);
}

// The portal's answer on a request object, as the portal sends it. A call
// on the listening connection goes first: the bus has then taken the
// listener's match rules, which go out without a reply.
void answer(const QString& path, uint response)
{
    const QDBusMessage ping = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    QCOMPARE(ping.type(), QDBusMessage::ReplyMessage);
    QDBusMessage signal
        = QDBusMessage::createSignal(path, portal::requestInterface, QStringLiteral("Response"));
    signal << response << QVariantMap { { QStringLiteral("response"), response } };
    QVERIFY(standIn().send(signal));
}

struct Answer
{
    uint response = 0;
    QVariantMap results;
};

} // namespace

void tst_PortalRequest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs on a session bus of its own");
    QDBusConnection bus = standIn();
    QVERIFY(bus.registerVirtualObject(portal::path, &closedRequests(), QDBusConnection::SubPath));
    QVERIFY(bus.registerService(portal::service));
}

void tst_PortalRequest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(standInName);
}

// Only the path listened on last is heard, and nothing after the request
// stops listening; each answer there is heard once. The answers a row sends
// that must not be heard go first: the bus keeps one sender's order, so that
// the last answer heard shows that none before it was.
void tst_PortalRequest::answerIsHeardOnTheListenedPath_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("stop");
    QTest::newRow("the path made for the token") << false << false;
    QTest::newRow("the path an older portal names") << true << false;
    QTest::newRow("stopped listening") << false << true;
}

void tst_PortalRequest::answerIsHeardOnTheListenedPath()
{
    QFETCH(bool, follow);
    QFETCH(bool, stop);
    const QString token = portal::nextHandleToken();
    const QString tokenPath = portal::requestPathFor(QDBusConnection::sessionBus(), token);

    portal::Request request;
    QList<Answer> heard;
    connect(&request, &portal::Request::answered, this,
        [&](uint response, const QVariantMap& results) {
            heard.append({ response, results });
        });
    request.listen(QDBusConnection::sessionBus(), token);
    QCOMPARE(request.path(), tokenPath);
    if (follow) {
        request.follow(otherPath);
        QCOMPARE(request.path(), otherPath);
        answer(tokenPath, 2);
    } else {
        answer(otherPath, 2);
    }
    const QString listened = request.path();
    if (stop) {
        request.stopListening();
        QCOMPARE(request.path(), QString());
        answer(listened, 1);
        // A second request on the same path shows where the bus's queue
        // has got to.
        portal::Request later;
        QList<uint> laterHeard;
        connect(&later, &portal::Request::answered, this,
            [&](uint response, const QVariantMap&) { laterHeard.append(response); });
        later.listen(QDBusConnection::sessionBus(), token);
        answer(listened, 0);
        QTRY_COMPARE(laterHeard, QList<uint> { 0 });
        QCOMPARE(heard.size(), 0);
        return;
    }
    answer(listened, 1);
    answer(listened, 0);
    QTRY_COMPARE(heard.size(), 2);
    QCOMPARE(heard.at(0).response, 1u);
    QCOMPARE(heard.at(0).results.value(QStringLiteral("response")).toUInt(), 1u);
    QCOMPARE(heard.at(1).response, 0u);
}

// Close goes to the request's own object, and once the request no longer
// listens there is nothing to close.
void tst_PortalRequest::closeGoesToTheRequest()
{
    closedRequests().closed.clear();
    portal::Request request;
    const QString token = portal::nextHandleToken();
    request.listen(QDBusConnection::sessionBus(), token);
    request.close();
    request.stopListening();
    request.close();
    portal::closeRequest(otherPath);
    QTRY_COMPARE(closedRequests().closed.size(), 2);
    QCOMPARE(closedRequests().closed,
        (QStringList { portal::requestPathFor(QDBusConnection::sessionBus(), token), otherPath }));
}

QTEST_GUILESS_MAIN(tst_PortalRequest)

#include "tst_portalrequest.moc"
