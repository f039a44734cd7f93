#include "platform/popupmenu.h"

#include "platform/accessibility.h"

#include <QEvent>
#include <QWindow>

PopupMenu::PopupMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    accessibility::install();
    setAccessibleName(accessibility::withoutMnemonic(title));
}

void PopupMenu::popupWithActiveEntry(const QPoint& position)
{
    popup(position);
    for (QAction* entry : actions()) {
        // Separators and disabled or hidden entries are passed over.
        if (entry->isEnabled() && entry->isVisible() && !entry->isSeparator()) {
            setActiveAction(entry);
            return;
        }
    }
}

void PopupMenu::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    if (m_owner != nullptr || parentWidget() == nullptr)
        return;
    m_owner = parentWidget()->window()->windowHandle();
    if (m_owner != nullptr)
        m_owner->installEventFilter(this);
}

void PopupMenu::hideEvent(QHideEvent* event)
{
    if (m_owner != nullptr)
        m_owner->removeEventFilter(this);
    m_owner = nullptr;
    QMenu::hideEvent(event);
}

// The menu's keyboard grab takes the window system's focus from the window
// it belongs to, which stays the active window all the same. The toolkit
// tells assistive technology of that focus change as a new activation of
// the window, after the menu's entry has been announced: a screen reader
// then reads the window again and leaves its point there, off the menu.
bool PopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::FocusOut && isVisible())
        return true;
    return QMenu::eventFilter(watched, event);
}
