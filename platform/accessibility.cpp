#include "platform/accessibility.h"

#include "platform/vbscrollbar.h"

#include <QAccessibleObject>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace accessibility {

namespace {

struct NamedAction
{
    QString name;
    std::function<void()> run;
};

struct Traits
{
    std::optional<QAccessible::Role> role;
    std::vector<NamedAction> actions;
    std::function<double()> value;
    ValueRange range;
};

QHash<const QObject*, Traits>& traitsByWidget()
{
    static QHash<const QObject*, Traits> traits;
    return traits;
}

Traits& traitsFor(QWidget* widget)
{
    auto& all = traitsByWidget();
    if (!all.contains(widget))
        QObject::connect(widget, &QObject::destroyed,
            [widget] { traitsByWidget().remove(widget); });
    return all[widget];
}

const Traits* findTraits(const QObject* widget)
{
    const auto& all = traitsByWidget();
    const auto found = all.constFind(widget);
    return found == all.constEnd() ? nullptr : &*found;
}

// A selector's scroll bar reports the classic value, the style or the page
// its labels show, not the thumb's position counted from the top; raising
// it raises the value.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ScrollBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(classic()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return classic()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        classic()->setValue(static_cast<int>(std::lround(value.toDouble())));
    }
    QVariant maximumValue() const override
    {
        return std::max(classic()->minimum(), classic()->maximum());
    }
    QVariant minimumValue() const override
    {
        return std::min(classic()->minimum(), classic()->maximum());
    }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (!widget()->isEnabled())
            return;
        if (actionName == increaseAction())
            classic()->setValue(classic()->value() + 1);
        else if (actionName == decreaseAction())
            classic()->setValue(classic()->value() - 1);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    VbScrollBar* classic() const { return static_cast<VbScrollBar*>(widget()->parentWidget()); }
};

// The entries of every menu. Pressing one closes its menu and runs the
// entry from the event loop, so that a dialog it opens does not hold the
// assistive technology's call until the dialog closes.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemAccessible(QMenu* menu, QAction* action)
        : m_menu(menu)
        , m_action(action)
    {
    }

    bool isValid() const override { return m_menu != nullptr && m_action != nullptr; }
    QObject* object() const override { return m_action.data(); }
    QWindow* window() const override { return m_menu->windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0 && m_action->menu() != nullptr)
            return QAccessible::queryAccessibleInterface(m_action->menu());
        return nullptr;
    }
    int childCount() const override { return m_action->menu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && m_action->menu() != nullptr
                && child->object() == m_action->menu()
            ? 0
            : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonic(m_action->text());
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Accelerator:
            return keyBinding();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const QRect box = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(box.topLeft()), box.size());
    }

    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const bool shown = m_menu->isVisible() && m_action->isVisible();
        s.invisible = !shown;
        s.offscreen = !shown;
        s.disabled = !m_action->isEnabled();
        s.focusable = m_action->isEnabled() && !m_action->isSeparator();
        s.focused = shown && m_menu->activeAction() == m_action;
        s.selectable = s.focusable;
        s.selected = s.focused;
        s.hasPopup = m_action->menu() != nullptr;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action->isEnabled() || m_action->isSeparator())
            return {};
        if (m_action->menu() != nullptr)
            return { showMenuAction() };
        return { pressAction() };
    }

    void doAction(const QString& actionName) override
    {
        if (!m_action->isEnabled())
            return;
        if (actionName == showMenuAction() && m_menu->isVisible()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        if (actionName != pressAction())
            return;
        QAction* action = m_action;
        // The whole chain of open menus closes, as a click on the entry
        // closes it.
        for (QWidget* menu = m_menu; qobject_cast<QMenu*>(menu) != nullptr;
             menu = menu->parentWidget())
            menu->hide();
        // Dropped with the entry, should it go first.
        runQueued(action, [action] { action->activate(QAction::Trigger); });
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName != pressAction() || keyBinding().isEmpty())
            return {};
        return { keyBinding() };
    }

private:
    QString keyBinding() const
    {
        if (!m_action->shortcut().isEmpty())
            return m_action->shortcut().toString(QKeySequence::NativeText);
        const QString caption = m_action->text();
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != u'&')
                continue;
            if (caption[i + 1] == u'&') {
                ++i;
                continue;
            }
            return QKeySequence(QKeyCombination(Qt::AltModifier,
                                    static_cast<Qt::Key>(caption[i + 1].toUpper().unicode())))
                .toString(QKeySequence::NativeText);
        }
        return {};
    }

    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// Work that runs from the event loop, in the order it came, unless its
// context has gone or a modal dialog has opened meanwhile.
class WorkQueue : public QObject
{
public:
    static WorkQueue* instance()
    {
        static QPointer<WorkQueue> queue;
        if (queue == nullptr)
            queue = new WorkQueue(QCoreApplication::instance());
        return queue.data();
    }

    void add(QObject* context, std::function<void()> work)
    {
        m_pending.push_back({ context, std::move(work) });
        m_timer->start();
    }

private:
    explicit WorkQueue(QObject* parent)
        : QObject(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
        m_timer->setInterval(0);
        connect(m_timer, &QTimer::timeout, this, &WorkQueue::runPending);
    }

    void runPending()
    {
        const auto pending = std::exchange(m_pending, {});
        for (const auto& [context, work] : pending)
            if (context != nullptr && QApplication::activeModalWidget() == nullptr)
                work();
    }

    struct Work
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    QTimer* m_timer;
    std::vector<Work> m_pending;
};

// The application's windows that show. A hidden window keeps its native
// window, which the toolkit lists all the same: a screen reader would find
// it there, read it and act on it.
class ApplicationAccessible : public QAccessibleApplication
{
public:
    int childCount() const override { return static_cast<int>(shownWindows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto windows = shownWindows();
        return index >= 0 && index < static_cast<int>(windows.size())
            ? windows[static_cast<std::size_t>(index)]
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto windows = shownWindows();
        const auto found = std::find(windows.begin(), windows.end(), child);
        return found == windows.end() ? -1 : static_cast<int>(found - windows.begin());
    }

private:
    std::vector<QAccessibleInterface*> shownWindows() const
    {
        std::vector<QAccessibleInterface*> windows;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            QAccessibleInterface* window = QAccessibleApplication::child(i);
            if (window != nullptr && !window->state().invisible)
                windows.push_back(window);
        }
        return windows;
    }
};

QAccessibleInterface* programInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String("QApplication") && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        for (QObject* associated : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(associated))
                return new MenuItemAccessible(menu, action);
        return nullptr;
    }
    if (className == QLatin1String("QScrollBar")) {
        auto* bar = static_cast<QScrollBar*>(object);
        if (qobject_cast<VbScrollBar*>(bar->parentWidget()) != nullptr)
            return new ScrollBarAccessible(bar);
        return nullptr;
    }
    // Reached only for widgets that have no more specific interface of
    // their own: the toolkit's would be the plain generic one.
    if (className == QLatin1String("QWidget") && object->isWidgetType())
        return new WidgetAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(programInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    traitsFor(widget).role = role;
}

void addAction(QWidget* widget, const QString& name, std::function<void()> run)
{
    traitsFor(widget).actions.push_back({ name, std::move(run) });
}

void setValue(QWidget* widget, std::function<double()> current, ValueRange range)
{
    Traits& traits = traitsFor(widget);
    traits.value = std::move(current);
    traits.range = range;
}

void valueChanged(QWidget* widget)
{
    const Traits* traits = findTraits(widget);
    if (traits == nullptr || !traits->value)
        return;
    QAccessibleValueChangeEvent event(widget, traits->value());
    QAccessible::updateAccessibility(&event);
}

void answerPendingCalls()
{
    // The toolkit's bridge takes the calls on its own connection to the
    // accessibility bus and hands each to the object that answers it as a
    // posted call: delivering those alone runs no input, timer or paint.
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    for (const char* path : { "/org/a11y/atspi/accessible", "/org/a11y/atspi/cache" })
        if (QObject* receiver = bus.objectRegisteredAt(QLatin1String(path)))
            QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}

void runQueued(QObject* context, std::function<void()> work)
{
    WorkQueue::instance()->add(context, std::move(work));
}

QString withoutMnemonic(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text.append(caption[i]);
    }
    return text;
}

WidgetAccessible::WidgetAccessible(QWidget* widget)
    : QAccessibleWidget(widget)
{
}

QAccessible::Role WidgetAccessible::role() const
{
    if (const Traits* traits = findTraits(object()); traits != nullptr && traits->role)
        return *traits->role;
    return QAccessibleWidget::role();
}

void* WidgetAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) {
        const Traits* traits = findTraits(object());
        return traits != nullptr && traits->value ? static_cast<QAccessibleValueInterface*>(this)
                                                  : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
}

// A widget that does not show offers none of its own actions: they would act
// on what the user cannot see.
QStringList WidgetAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (const Traits* traits = findTraits(object());
        traits != nullptr && widget()->isEnabled() && widget()->isVisible())
        for (const NamedAction& action : traits->actions)
            names << action.name;
    return names;
}

void WidgetAccessible::doAction(const QString& actionName)
{
    if (const Traits* traits = findTraits(object());
        traits != nullptr && widget()->isEnabled() && widget()->isVisible()) {
        for (const NamedAction& action : traits->actions) {
            if (action.name == actionName) {
                runQueued(widget(), action.run);
                return;
            }
        }
    }
    QAccessibleWidget::doAction(actionName);
}

QVariant WidgetAccessible::currentValue() const
{
    const Traits* traits = findTraits(object());
    return traits != nullptr && traits->value ? QVariant(traits->value()) : QVariant();
}

// The values reported here are read only.
void WidgetAccessible::setCurrentValue(const QVariant&)
{
}

QVariant WidgetAccessible::maximumValue() const
{
    const Traits* traits = findTraits(object());
    return traits != nullptr ? QVariant(traits->range.maximum) : QVariant();
}

QVariant WidgetAccessible::minimumValue() const
{
    const Traits* traits = findTraits(object());
    return traits != nullptr ? QVariant(traits->range.minimum) : QVariant();
}

QVariant WidgetAccessible::minimumStepSize() const
{
    return 1;
}

} // namespace accessibility
