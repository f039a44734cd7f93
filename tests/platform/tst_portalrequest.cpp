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
// stops listening; each answer there is heard once. An answer that must not
// be heard goes to a witness on the same connection, which hears it, before
// the answers that must be heard go out one at a time: the connection hands
// on its signals as they come, so that the request would have heard the
// unwanted answer among them.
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
    QList<uint> heard;
    QVariantMap firstResults;
    connect(&request, &portal::Request::answered, this,
        [&](uint response, const QVariantMap& results) {
            if (heard.isEmpty())
                firstResults = results;
            heard.append(response);
        });
    request.listen(QDBusConnection::sessionBus(), token);
    QCOMPARE(request.path(), tokenPath);
    if (follow) {
        request.follow(otherPath);
        QCOMPARE(request.path(), otherPath);
    }
    const QString listened = request.path();
    if (stop) {
        request.stopListening();
        QCOMPARE(request.path(), QString());
    }

    portal::Request witness;
    QList<uint> witnessed;
    connect(&witness, &portal::Request::answered, this,
        [&](uint response, const QVariantMap&) { witnessed.append(response); });
    const QString unheard = stop ? listened : follow ? tokenPath : otherPath;
    witness.follow(unheard);
    answer(unheard, 2);
    QTRY_COMPARE(witnessed, QList<uint> { 2 });
    if (stop) {
        QCoreApplication::sendPostedEvents();
        QCOMPARE(heard, QList<uint>());
        return;
    }
    answer(listened, 1);
    QTRY_COMPARE(heard, QList<uint> { 1 });
    QCOMPARE(firstResults.value(QStringLiteral("response")).toUInt(), 1u);
    answer(listened, 0);
    QTRY_COMPARE(heard, (QList<uint> { 1, 0 }));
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
