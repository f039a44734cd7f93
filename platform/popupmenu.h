#pragma once

#include <QMenu>
#include <QPointer>

class QWindow;

// A popup menu that assistive technology can read: it is named after its
// title, and opened from the keyboard or an assistive technology it opens
// with its first entry active, so that a screen reader reads that entry at
// once and Enter chooses it. While it shows, the window it belongs to is
// not announced as activated again.
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    PopupMenu(const QString& title, QWidget* parent);

    void popupWithActiveEntry(const QPoint& position);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_owner;
};
