/*
 * Installs one application-wide filter that sees each window being shown and asks for activation
 * of those that are dialogs or modal. The filter just watches: it returns false on each path, so
 * the events go on to their receivers.
 */
#include "platform/dialogkeyboard.h"

#include "platform/eventfilter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool activateShownDialog(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow() || widget->windowType() == Qt::Popup
        || widget->windowType() == Qt::ToolTip)
        return false;
    // The toolkit asks for the keyboard once the window is mapped.
    if (qobject_cast<QDialog*>(widget) != nullptr || widget->isModal())
        widget->activateWindow();
    return false;
}

} // namespace

void giveDialogsTheKeyboard()
{
    // Makes later calls do nothing, and clears itself when the application deletes the filter.
    static QPointer<FunctionEventFilter> activator;
    if (activator != nullptr || qApp == nullptr)
        return;
    activator = new FunctionEventFilter(activateShownDialog, qApp);
    qApp->installEventFilter(activator);
}
