#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>

class QDialog;
class QWidget;

namespace portal {
class Request;
}

// Asks the desktop's own file chooser for a file to save, through the XDG
// desktop portal's FileChooser interface on the session bus: the chooser
// that GNOME, KDE and the other desktops show every program, with their
// bookmarks and recent places. The chooser is modal for the parent's
// window; while it shows, the program waits in a loop of its own, as for a
// modal dialog of its own.
class FileChooserPortal : public QObject
{
    Q_OBJECT

public:
    struct Filter
    {
        QString name;
        // Glob patterns such as "*.bmp".
        QStringList patterns;
    };

    struct Request
    {
        QString title;
        QString proposedName;
        QString folder;
        QList<Filter> filters;
        int currentFilter = 0;
    };

    enum class Outcome {
        // The user chose a file: path, and the filter shown when he did.
        Chosen,
        // The user closed the chooser without a file.
        Cancelled,
        // No portal with a file chooser answered on the session bus, or it
        // did not answer in time: detail gives the bus's reason.
        Unavailable,
    };
    Q_ENUM(Outcome)

    struct Answer
    {
        Outcome outcome = Outcome::Unavailable;
        QString path;
        // An index into the request's filters.
        int filter = -1;
        QString detail;
    };

    // How long the portal may take to take the request, before the chooser
    // shows; the user's time in the chooser is not limited.
    static constexpr std::chrono::milliseconds replyTimeout { 5000 };

    explicit FileChooserPortal(QObject* parent = nullptr);
    ~FileChooserPortal() override;
    FileChooserPortal(const FileChooserPortal&) = delete;
    FileChooserPortal& operator=(const FileChooserPortal&) = delete;

    // Shows the chooser for request and returns once it has been answered.
    Answer saveFile(const Request& request, QWidget* parent);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void end(const Answer& answer);

    portal::Request* m_request;
    QList<Filter> m_filters;
    int m_currentFilter = 0;
    Answer m_answer;
    // The invisible modal dialog that holds the program while the chooser
    // shows, as the toolkit does for a dialog of the desktop's.
    QPointer<QDialog> m_wait;
};
