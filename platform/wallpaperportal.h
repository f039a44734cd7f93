#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>

class QTimer;
class QWindow;

namespace portal {
class Request;
}

// Asks the desktop to make a picture file its background, through the XDG
// desktop portal's Wallpaper interface on the session bus. The portal may
// show its own preview, or ask the user first, so the answer comes later,
// through finished(); meanwhile the program goes on.
class WallpaperPortal : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // The desktop took the picture.
        Set,
        // The user cancelled the portal's dialog.
        Cancelled,
        // The portal refused or failed; detail gives its reason when it has
        // one.
        Refused,
        // No portal with the Wallpaper interface answers on the session bus;
        // detail gives the bus's reason.
        Unavailable,
        // The portal took the request but did not answer in time.
        NoAnswer,
    };
    Q_ENUM(Outcome)

    static constexpr std::chrono::milliseconds defaultAnswerTimeout { 60000 };
    // How long the answer may take once the portal's dialog has gone, the
    // program having the keyboard again: a desktop that took the picture
    // answers within it.
    static constexpr std::chrono::milliseconds answerAfterDialog { 2000 };

    explicit WallpaperPortal(QObject* parent = nullptr);
    ~WallpaperPortal() override;
    WallpaperPortal(const WallpaperPortal&) = delete;
    WallpaperPortal& operator=(const WallpaperPortal&) = delete;

    // How long a request may stay open before it ends as NoAnswer.
    void setAnswerTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds answerTimeout() const;

    // Hands the file to the portal, with window as the parent of any dialog
    // the portal shows. finished() tells the outcome, always after this
    // returns. False, and nothing done, while an earlier request is open.
    bool request(const QString& path, const QWindow* window);
    bool isOpen() const { return m_open; }

    // The portal's name of a window: "x11:<hex id>" on X11, else empty.
    static QString parentWindowId(const QWindow* window);

signals:
    void finished(WallpaperPortal::Outcome outcome, const QString& detail);

private slots:
    void onResponse(uint response, const QVariantMap& results);
    void finishNow();

private:
    void finishLater(Outcome outcome, const QString& detail);
    void finish(Outcome outcome, const QString& detail);
    void applicationStateChanged(Qt::ApplicationState state);

    bool m_open = false;
    // Whether the program lost the keyboard while the request was open, as
    // it does to the portal's dialog.
    bool m_dialogShown = false;
    portal::Request* m_request;
    QTimer* m_answerTimer;
    // Ends a request as cancelled once its dialog has gone without an
    // answer: GNOME's portal (its backend 43) answers its preview's Cancel
    // at once, but when Esc closes the preview it sends nothing at all, not
    // even the end of its own call, so only the keyboard's return and the
    // silence after it tell the cancel.
    QTimer* m_dialogGone;
    Outcome m_laterOutcome = Outcome::Unavailable;
    QString m_laterDetail;
};
