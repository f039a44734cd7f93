/*
 * A menu that takes its accessible name from its title and can open with an entry already active.
 */
#include "platform/popupmenu.h"

#include "platform/accessibility.h"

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
