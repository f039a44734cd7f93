#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QKeySequence;
class QWidget;

// What assistive technology sees of the program's own widgets, beyond what
// the toolkit gives its standard controls.
namespace accessibility {

// Installs the program's accessible interfaces. Every window calls it before
// it makes its controls; later calls do nothing.
void install();

// The role a plain widget shows instead of the toolkit's "client" role.
void setRole(QWidget* widget, QAccessible::Role role);

// Offers an action, such as QAccessibleActionInterface::showMenuAction(), on
// a plain widget. The action runs from the event loop, after the
// assistive technology's call has returned: an action that opens a dialog
// would otherwise hold that call until the dialog closes.
void addAction(QWidget* widget, const QString& name, std::function<void()> run);

// A key of the window's own that does what the object does, such as Esc for
// a menu entry, told to assistive technology beside its caption's access key.
void setKeyBinding(QObject* object, const QKeySequence& key);
// The keys that reach a control or menu entry: the access key of its caption
// ("&Save As..." is reached by Alt+S) or its shortcut, then the key given
// above, each as assistive technology reports key bindings.
QStringList keyBindings(const QObject* object, const QString& caption,
    const QKeySequence& shortcut);

// A value in words and figures that a plain widget reports, such as a
// progress bar's percentage, between its minimum and maximum.
struct ValueRange
{
    double minimum = 0;
    double maximum = 100;
};
void setValue(QWidget* widget, std::function<double()> current, ValueRange range);
// Tells assistive technology that the widget's value has changed.
void valueChanged(QWidget* widget);

// Answers the calls of assistive technology that have come, and nothing
// else of the event loop: work that runs without an event loop calls it
// every few milliseconds, so that a screen reader is not left waiting (and
// can read the progress window) while the user's input waits for the end.
void answerPendingCalls();

// Runs work from the event loop, unless a modal dialog has opened by then:
// while one is open the windows behind it take no input.
void runQueued(QObject* context, std::function<void()> work);

// The text of a caption without its mnemonic marks ("&Save As..." is read
// "Save As...").
QString withoutMnemonic(const QString& caption);

// The toolkit's interface of a widget with one more interface of its own,
// such as that of a value or a table.
template<typename Extra, QAccessible::InterfaceType extraType>
class WidgetWith : public QAccessibleWidget, public Extra
{
public:
    WidgetWith(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == extraType)
            return static_cast<Extra*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
};

// The generic interface of the program's plain widgets: the toolkit's own,
// with the role, actions and value given above.
class WidgetAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit WidgetAccessible(QWidget* widget);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
};

} // namespace accessibility
