#pragma once

#include <QMenu>

// A popup menu that assistive technology can read: it is named after its
// title, and opened from the keyboard or an assistive technology it opens
// with its first entry active, so that a screen reader reads that entry at
// once and Enter chooses it.
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    PopupMenu(const QString& title, QWidget* parent);

    void popupWithActiveEntry(const QPoint& position);
};
