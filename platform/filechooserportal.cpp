/*
 * Turns the portal's asynchronous exchange into a call that returns an answer. saveFile starts
 * listening, sends the request and waits in the loop of an undisplayed dialog. A failed reply or
 * the portal's response then leads to end(), which stores the answer and ends that loop. A
 * non-null m_wait marks a request in progress; the handlers drop what comes without one. The
 * stream operators give filters their D-Bus form in both directions.
 */
#include "platform/filechooserportal.h"

#include "platform/portal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDialog>
#include <QFile>
#include <QUrl>
#include <QWidget>

namespace {

const QString fileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");

// The portal's form of a filter, (sa(us)): its name and its rules, each a
// glob pattern (0) or a MIME type (1).
struct PortalRule
{
    uint kind = 0;
    QString pattern;
};

struct PortalFilter
{
    QString name;
    QList<PortalRule> rules;
};

} // namespace

Q_DECLARE_METATYPE(PortalRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalRule& rule)
{
    return portal::writeStructure(argument, rule.kind, rule.pattern);
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalRule& rule)
{
    return portal::readStructure(argument, rule.kind, rule.pattern);
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    return portal::writeStructure(argument, filter.name, filter.rules);
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    return portal::readStructure(argument, filter.name, filter.rules);
}

// The static's initialiser runs at the first call alone, so making further choosers registers
// nothing again.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalRule>();
        qDBusRegisterMetaType<QList<PortalRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered)
}

PortalFilter portalFilter(const FileChooserPortal::Filter& filter)
{
    PortalFilter portal { filter.name, {} };
    // A filter "Bitmap" with the pattern "*.bmp" becomes ("Bitmap", [(0, "*.bmp")]).
    for (const QString& pattern : filter.patterns)
        portal.rules.append({ 0, pattern });
    return portal;
}

// The filter of the request that the portal's answer names: by its name,
// which the portal gives back as it was sent; -1 for none.
int chosenFilter(const QVariant& answer, const QList<FileChooserPortal::Filter>& filters)
{
    // A structure inside the results arrives as a still undecoded D-Bus argument; a value of
    // another type counts as no filter.
    if (!answer.canConvert<QDBusArgument>())
        return -1;
    PortalFilter chosen;
    answer.value<QDBusArgument>() >> chosen;
    for (int index = 0; index < filters.size(); ++index) {
        // Where two filters share a name, the first one's index is given.
        if (filters[index].name == chosen.name)
            return index;
    }
    return -1;
}

} // namespace

FileChooserPortal::FileChooserPortal(QObject* parent)
    : QObject(parent)
    , m_request(new portal::Request(this))
{
    registerTypes();
    connect(m_request, &portal::Request::answered, this, &FileChooserPortal::onResponse);
}

FileChooserPortal::~FileChooserPortal() = default;

FileChooserPortal::Answer FileChooserPortal::saveFile(const Request& request, QWidget* parent)
{
    // If the wait ends without end() having run, this default is what the caller gets:
    // Unavailable, with no path and filter -1.
    m_answer = {};
    m_filters = request.filters;
    m_currentFilter = request.currentFilter;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return { Outcome::Unavailable, {}, -1, bus.lastError().message() };

    // Listening starts before the call is sent, so that an early response is not missed. The same
    // token goes into the options, which ties the portal's request to the path listened on.
    const QString token = portal::nextHandleToken();
    m_request->listen(bus, token);
    QList<PortalFilter> filters;
    for (const Filter& filter : request.filters)
        filters.append(portalFilter(filter));
    QVariantMap options {
        { QStringLiteral("handle_token"), token },
        { QStringLiteral("modal"), true },
        { QStringLiteral("current_name"), request.proposedName },
        { QStringLiteral("filters"), QVariant::fromValue(filters) },
    };
    // An index outside the list, such as -1, sends no current filter and leaves the choice to the
    // portal.
    if (request.currentFilter >= 0 && request.currentFilter < filters.size())
        options.insert(QStringLiteral("current_filter"),
            QVariant::fromValue(filters[request.currentFilter]));
    // The folder goes as bytes, a file name's own form, ended by a zero.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(request.folder) + '\0');
    QDBusMessage call = QDBusMessage::createMethodCall(portal::service, portal::path,
        fileChooserInterface, QStringLiteral("SaveFile"));
    call << portal::parentWindowId(parent != nullptr ? parent->window()->windowHandle() : nullptr)
         << request.title << options;

    QDialog wait(parent);
    wait.setAttribute(Qt::WA_DontShowOnScreen);
    m_wait = &wait;
    // The reply merely acknowledges the request, and the timeout limits that alone; the user's
    // choice comes later through onResponse. The watcher belongs to this object, so it can outlive
    // the saveFile call that made it.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(call, static_cast<int>(replyTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, expected = m_request->path()](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            // A late reply may belong to an earlier saveFile. Without the path check, its error
            // would end the wait of the request now showing.
            if (m_wait == nullptr || m_request->path() != expected)
                return;
            if (reply.isError()) {
                // A portal that did not take the request in time may still
                // show its chooser later; closing the request stops that.
                m_request->close();
                end({ Outcome::Unavailable, {}, -1, reply.error().message() });
                return;
            }
            // The portal names the request's actual path here. The wait goes on until the response
            // arrives.
            m_request->follow(reply.value().path());
        });
    wait.exec();
    m_wait = nullptr;
    m_request->stopListening();
    return m_answer;
}

void FileChooserPortal::onResponse(uint response, const QVariantMap& results)
{
    if (m_wait == nullptr)
        return;
    // Zero means the user completed the choice; other codes are all told as Cancelled.
    if (response != 0) {
        end({ Outcome::Cancelled, {}, -1, {} });
        return;
    }
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    // Just the first URI is used, and its escapes are decoded: "a%20b.bmp" gives "a b.bmp". A URI
    // that is not a local file gives an empty path and so ends as Cancelled.
    const QString path = uris.isEmpty() ? QString() : QUrl(uris.constFirst()).toLocalFile();
    if (path.isEmpty()) {
        end({ Outcome::Cancelled, {}, -1, {} });
        return;
    }
    // A portal that names no filter leaves the request's own index standing; one that names an
    // unknown filter gives -1.
    const int filter = results.contains(QStringLiteral("current_filter"))
        ? chosenFilter(results.value(QStringLiteral("current_filter")), m_filters)
        : m_currentFilter;
    end({ Outcome::Chosen, path, filter, {} });
}

// Stores the answer before ending the loop, since saveFile returns m_answer and ignores the
// dialog's result code.
void FileChooserPortal::end(const Answer& answer)
{
    m_answer = answer;
    m_request->stopListening();
    if (m_wait != nullptr)
        m_wait->done(answer.outcome == Outcome::Chosen ? QDialog::Accepted : QDialog::Rejected);
}
