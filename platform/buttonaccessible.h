#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace accessibility {

// The program's push and option buttons, as the toolkit's own interface
// shows them, but with the keys that reach them told for pressing and
// toggling alike: the toolkit tells a shortcut for a press alone, so that a
// toggle button or an option reached by Alt and a letter reports no key.
// A push button with a menu keeps the toolkit's interface.
class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
    QStringList keys() const;
};

} // namespace accessibility
