/*
 * Describes one button to assistive technology, asking the button itself on each call and falling
 * back on the toolkit's interface for whatever is not handled here. Whether the button is
 * checkable decides its role and the action offered, toggle or press. The signal that announces
 * changes follows the same test, but is picked just once, in the constructor, so a button should
 * be made checkable before its interface is created.
 */
#include "platform/buttonaccessible.h"

#include "platform/accessibility.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>

namespace accessibility {

ButtonAccessible::ButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button)
{
    addControllingSignal(
        button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
}

QAbstractButton* ButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text t) const
{
    QString text;
    if (t == QAccessible::Name) {
        text = widget()->accessibleName();
        if (text.isEmpty())
            text = withoutMnemonic(button()->text());
    } else if (t == QAccessible::Accelerator) {
        // With no keys this is an empty string, and the last line then gives the toolkit's own
        // text.
        text = keys().value(0);
    }
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QAccessible::Role ButtonAccessible::role() const
{
    // An option button is normally checkable too, so it has to be tested first or it would be told
    // as a check box.
    if (qobject_cast<QRadioButton*>(button()) != nullptr)
        return QAccessible::RadioButton;
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    if (const auto* push = qobject_cast<QPushButton*>(button()))
        s.defaultButton = push->isDefault();
    return s;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

// A press clicks as the mouse does, after the call has returned; a toggle
// changes the state at once, as the toolkit's own interface does.
void ButtonAccessible::doAction(const QString& actionName)
{
    if (!widget()->isEnabled())
        return;
    // Both names are taken whatever the kind of button: a press on a checkable one clicks it,
    // although actionNames offers just the toggle.
    if (actionName == pressAction())
        button()->animateClick();
    else if (actionName == toggleAction())
        button()->toggle();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName != pressAction() && actionName != toggleAction())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    return keys();
}

// Enter presses the default button of a dialog, besides its own keys.
QStringList ButtonAccessible::keys() const
{
    QStringList keys = keyBindings(button(), button()->text(), button()->shortcut());
    const auto* push = qobject_cast<QPushButton*>(button());
    // Enter comes last, so a default button captioned "&Save" has Alt+S, then Enter, and text()
    // gives Alt+S as its accelerator.
    if (push != nullptr && push->isDefault())
        keys.append(QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText));
    return keys;
}

} // namespace accessibility
