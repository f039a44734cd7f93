#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace testsupport {

namespace detail {

// A wait of onNextModal: what it waits for, and the test it belongs to.
struct ModalWait
{
    QString what;
    QString test;
    const char* file = nullptr;
    int line = 0;
    QPointer<QTimer> timer;
};

inline QList<std::shared_ptr<ModalWait>>& modalWaits()
{
    static QList<std::shared_ptr<ModalWait>> waits;
    return waits;
}

inline QString currentTest()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QString::fromLatin1(function ? function : "") + QLatin1Char('(')
        + QString::fromLatin1(tag ? tag : "") + QLatin1Char(')');
}

inline void endWait(const std::shared_ptr<ModalWait>& wait)
{
    modalWaits().removeAll(wait);
    if (wait->timer) {
        wait->timer->stop();
        wait->timer->deleteLater();
    }
}

// Closes the modal widgets left open in test, one per turn of the event
// loop, so that a test blocked in one of them goes on to its end. A fresh
// timer per step also reaches a box that a closing window opens in its own
// loop; the steps end with the test.
inline void closeModalWidgets(const QString& test, int steps = 50)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || steps == 0 || currentTest() != test)
        return;
    QTimer::singleShot(10, qApp, [test, steps] { closeModalWidgets(test, steps - 1); });
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// Time the event loop may turn without the dialog showing. A stretch in
// which long work holds the loop up counts as a tenth of a second at most,
// so that a slow machine does not fail a dialog that comes after the work.
constexpr qint64 modalWaitMilliseconds = 5000;
constexpr qint64 modalPollMilliseconds = 10;

} // namespace detail

// Hands the next modal widget of kind Widget to action once it shows, for
// dialogs that block the test while they are open. what names the dialog in
// the failure message; it defaults to the widget's class. Failures point at
// the line that set up the wait.
//
// If the dialog does not show within five seconds, the test fails with a
// message naming it, and whatever modal widget is open instead is closed so
// that the test does not hang. The action never runs after its test: call
// verifyModalsShown() in the test's cleanup(), which fails the test for every
// dialog that never came and drops the waits; a wait that still finds
// itself in a later test is dropped there with a warning.
template<typename Widget, typename Action>
void onNextModal(Action action, const QString& what = QString(),
    const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    auto wait = std::make_shared<detail::ModalWait>();
    wait->what = what.isEmpty() ? QString::fromLatin1(Widget::staticMetaObject.className()) : what;
    wait->test = detail::currentTest();
    wait->file = file;
    wait->line = line;
    auto* timer = new QTimer(qApp);
    wait->timer = timer;
    detail::modalWaits().append(wait);
    timer->setInterval(static_cast<int>(detail::modalPollMilliseconds));
    auto sinceLastPoll = std::make_shared<QElapsedTimer>();
    auto waited = std::make_shared<qint64>(0);
    sinceLastPoll->start();
    QObject::connect(timer, &QTimer::timeout, timer, [wait, sinceLastPoll, waited, action] {
        if (detail::currentTest() != wait->test) {
            qWarning("onNextModal: the wait for %s from %s outlived its test and is dropped",
                qPrintable(wait->what), qPrintable(wait->test));
            detail::endWait(wait);
            return;
        }
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            detail::endWait(wait);
            action(widget);
            return;
        }
        *waited += std::min(sinceLastPoll->restart(), 10 * detail::modalPollMilliseconds);
        if (*waited < detail::modalWaitMilliseconds)
            return;
        detail::endWait(wait);
        const QWidget* other = QApplication::activeModalWidget();
        const QString failure
            = QStringLiteral("%1 did not open within %2 s%3")
                  .arg(wait->what)
                  .arg(detail::modalWaitMilliseconds / 1000)
                  .arg(other ? QStringLiteral("; %1 \"%2\" was open instead")
                                   .arg(QString::fromLatin1(other->metaObject()->className()))
                                   .arg(other->windowTitle())
                             : QString());
        QTest::qFail(qPrintable(failure), wait->file, wait->line);
        detail::closeModalWidgets(wait->test);
    });
    timer->start();
}

// For a test's cleanup(): fails the test for every dialog that onNextModal
// still waits for, and drops those waits, so that no action outlives the
// test whose variables it uses.
inline void verifyModalsShown()
{
    const auto waits = detail::modalWaits();
    for (const auto& wait : waits) {
        detail::endWait(wait);
        const QString failure = QStringLiteral("%1 never opened in %2").arg(wait->what, wait->test);
        QTest::qFail(qPrintable(failure), wait->file, wait->line);
    }
}

// What a message box showed: whether one opened, and its title, text, icon
// and buttons.
struct MessageBoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Runs action and records the message box it opens, closing the box with
// its OK button as a user would.
inline MessageBoxSeen messageBoxDuring(const std::function<void()>& action)
{
    MessageBoxSeen seen;
    QTimer::singleShot(0, qApp, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen = { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons() };
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    action();
    QCoreApplication::processEvents();
    return seen;
}

// While it exists, answers every message box that shows, once, with its OK
// button (or accepts one without), and notes what each box showed, in the
// order they came: for boxes that open from an event rather than from a
// call of the test.
class MessageBoxAnswerer
{
public:
    MessageBoxAnswerer()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen.append(
                { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons() });
            QMetaObject::invokeMethod(
                box,
                [box] {
                    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                        ok->click();
                    else
                        box->accept();
                },
                Qt::QueuedConnection);
        });
        m_poll.start();
    }

    QList<MessageBoxSeen> seen;

private:
    QTimer m_poll;
};

} // namespace testsupport
