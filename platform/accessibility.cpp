/*
 * Supplies the accessible objects through which assistive technology reads and works the program's
 * widgets. The toolkit asks one factory, set up by install(), for an interface by class name, and
 * a null answer leaves the object to the toolkit. What a plain widget says of itself is registered
 * through free functions in one table keyed by object, and is looked up afresh at each question,
 * so it may be registered before or after the interface is made. Actions that run a widget's or
 * menu entry's own code go through a queue emptied from the event loop. Table and queue have no
 * lock and belong to the GUI thread.
 */
#include "platform/accessibility.h"

#include "platform/buttonaccessible.h"
#include "platform/popupmenu.h"
#include "platform/textboundaries.h"
#include "platform/vbscrollbar.h"

#include <QAccessibleObject>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QFontMetrics>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace accessibility {

namespace {

// The name is both what is listed and what doAction() looks for; the first match wins, so names
// must differ within one widget.
struct NamedAction
{
    QString name;
    std::function<void()> run;
};

// What has been registered for one object. Each part stands alone: without a role the toolkit's
// own is reported, without a value function no value interface is offered, and an empty key adds
// no binding.
struct Traits
{
    std::optional<QAccessible::Role> role;
    std::vector<NamedAction> actions;
    std::function<double()> value;
    // Read only through the value interface, so it matters only together with the function above;
    // setValue() writes the two together.
    ValueRange range;
    QKeySequence key;
};

// Made on first use, so it exists whenever the first registration comes. The keys serve as
// addresses only and are not dereferenced through the table.
QHash<const QObject*, Traits>& traitsByWidget()
{
    static QHash<const QObject*, Traits> traits;
    return traits;
}

// For writing: makes an empty entry where there is none. Use the reference at once, since another
// insertion into the hash may move the entries.
Traits& traitsFor(QObject* object)
{
    auto& all = traitsByWidget();
    // Must be tested before the lookup below inserts the entry, so that each entry gets one
    // connection. Without the removal, a later object made at the same address would inherit a
    // dead one's traits. The lambda uses the address alone, as the object is already being
    // destroyed when the signal comes.
    if (!all.contains(object))
        QObject::connect(object, &QObject::destroyed,
            [object] { traitsByWidget().remove(object); });
    return all[object];
}

// For reading: unlike traitsFor() it inserts nothing, so merely asking about a widget leaves no
// entry and no connection behind. The pointer holds only until the table next changes.
const Traits* findTraits(const QObject* widget)
{
    const auto& all = traitsByWidget();
    const auto found = all.constFind(widget);
    return found == all.constEnd() ? nullptr : &*found;
}

// A selector's scroll bar reports the classic value, the style or the page
// its labels show, not the thumb's position counted from the top; raising
// it raises the value.
class ScrollBarAccessible
    : public WidgetWith<QAccessibleValueInterface, QAccessible::ValueInterface>
{
public:
    explicit ScrollBarAccessible(QScrollBar* bar)
        : WidgetWith(bar, QAccessible::ScrollBar)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The text of the value must agree with currentValue(), so it too comes from the classic
        // bar and not from the toolkit's.
        if (t == QAccessible::Value)
            return QString::number(classic()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return classic()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        // The value may arrive as a fraction and goes to the nearest whole one, so 2.6 sets 3; a
        // cut would set 2. A value that cannot be read as a number counts as 0.
        classic()->setValue(static_cast<int>(std::lround(value.toDouble())));
    }
    QVariant maximumValue() const override
    {
        // The classic bar's minimum may be the larger of the two. With a minimum of 10 and a
        // maximum of 0, this reports 10 and minimumValue() reports 0, so that the range always
        // runs upwards for the client.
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
        // Tested again here, because a client can send an action's name without asking for the
        // list first, or after the bar was disabled.
        if (!widget()->isEnabled())
            return;
        // Steps the classic value itself, so that increasing raises what is read out, whichever
        // way the thumb moves. Other names, such as the one for taking the focus, go to the
        // toolkit.
        if (actionName == increaseAction())
            classic()->setValue(classic()->value() + 1);
        else if (actionName == decreaseAction())
            classic()->setValue(classic()->value() - 1);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // The cast is unchecked: programInterfaces() makes this interface only for a bar whose parent
    // is a VbScrollBar.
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

    // The interface can outlive the menu or the entry. The other methods use both pointers without
    // a test, so they may be called only while this is true.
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
        // An entry's only possible child is its submenu, at index 0; childCount() and
        // indexOfChild() follow the same rule.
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
            // The first binding found: the mnemonic if there is one, else the shortcut, else a key
            // from setKeyBinding(). With none, value() gives an empty string.
            return keys().value(0);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        // The geometry is in the menu's coordinates and clients expect the screen's. Only the
        // corner needs mapping; the size is the same in both.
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
        // An entry counts as shown only if its menu is open too, so the entries of a closed menu
        // are reported as invisible even though they still exist.
        const bool shown = m_menu->isVisible() && m_action->isVisible();
        s.invisible = !shown;
        s.offscreen = !shown;
        s.disabled = !m_action->isEnabled();
        s.focusable = m_action->isEnabled() && !m_action->isSeparator();
        // The active entry stands for the focused one. The test for being shown keeps an entry of
        // a closed menu from being read as focused.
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
        // An entry offers at most one action: none when disabled or a separator, showing the menu
        // when it has a submenu, and pressing otherwise.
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
        // With the menu closed, a request to show the submenu falls through to the next test,
        // which drops it since its name is not the press action's.
        if (actionName == showMenuAction() && m_menu->isVisible()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        if (actionName != pressAction())
            return;
        // The queued lambda captures the action, not this interface, which may be gone by the time
        // it runs. The same action is the queue's context, so the raw pointer is used only if the
        // action still exists.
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
        return actionName == pressAction() ? keys() : QStringList();
    }

private:
    QStringList keys() const
    {
        // The action is passed as the object too, so that a key given to it with setKeyBinding()
        // is found as well.
        return keyBindings(m_action, m_action->text(), m_action->shortcut());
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
        // The application owns the queue and deletes it with itself. The guarded pointer then
        // turns null, so that a later application gets a new queue instead of a dangling one.
        static QPointer<WorkQueue> queue;
        if (queue == nullptr)
            queue = new WorkQueue(QCoreApplication::instance());
        return queue.data();
    }

    void add(QObject* context, std::function<void()> work)
    {
        m_pending.push_back({ context, std::move(work) });
        // Starting a running timer only restarts it, so several additions in one go lead to a
        // single timeout that runs them all in order.
        m_timer->start();
    }

private:
    explicit WorkQueue(QObject* parent)
        : QObject(parent)
        , m_timer(new QTimer(this))
    {
        m_timer->setSingleShot(true);
        // Zero means as soon as control is back in the event loop, never within add() itself.
        m_timer->setInterval(0);
        connect(m_timer, &QTimer::timeout, this, &WorkQueue::runPending);
    }

    void runPending()
    {
        // The list is emptied before anything runs. Work may add more work or run an event loop of
        // its own: new items then go to a fresh list and a later timeout, this loop's list stays
        // unchanged, and nothing runs twice.
        const auto pending = std::exchange(m_pending, {});
        // Both conditions are tested again before each item, because an earlier one may have
        // deleted the next one's context or left a modal dialog open. Items that fail the test are
        // dropped, not kept for later.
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

// The program's line edits, as the toolkit's own interface shows them, but
// with pieces of text found by a search that ends at the end of the text
// (the toolkit's own never returns there for words and sentences), and
// their text one run of attributes, so that a screen reader reads it whole.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Objects connected to these two signals are reported as controlled by the field.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            // The value gives away no more than the screen does: a normal field its text, a masked
            // one a star for each character ("abc" gives "***"), and one without echo nothing, not
            // even the length.
            if (edit()->echoMode() == QLineEdit::Normal)
                return edit()->text();
            if (edit()->echoMode() != QLineEdit::NoEcho)
                return QString(edit()->text().size(), u'*');
            return {};
        }
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // A copy, since validate() may change the text and the position it is given; the changed
        // text is what gets set. Text that is only on its way to being valid is refused like
        // invalid text.
        QString newText = text;
        int position = 0;
        if (edit()->validator() != nullptr
            && edit()->validator()->validate(newText, position) != QValidator::Acceptable)
            return;
        edit()->setText(newText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        // Every echo mode but the normal one counts, which is the same test that makes text(int,
        // int) and piece() return nothing.
        if (edit()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, number 0. For another number, or with nothing
        // selected, both offsets stay 0.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // There is room for one selection only, so adding one replaces the one there is.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The interface gives start and end, the field wants start and length: 2 and 5 select 3
        // characters from 2 on.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int* startOffset, int* endOffset) const override
    {
        return piece(offset, boundaryType, textboundaries::Side::Before, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int* startOffset, int* endOffset) const override
    {
        return piece(offset, boundaryType, textboundaries::Side::After, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override
    {
        return piece(offset, boundaryType, textboundaries::Side::At, startOffset, endOffset);
    }

    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    // The text looks the same throughout: one run without attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // Offset -1 stands for the end of the text and -2 for the cursor. An offset equal to the
        // length is valid, as the cursor can stand there: with 5 characters, -1 becomes 5 and is
        // accepted, while 6 is refused.
        const int count = characterCount();
        if (offset == -1 || offset == -2)
            offset = offset == -1 ? count : cursorPosition();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }

    // Measured from the start of the text as the field shows it unscrolled:
    // a field scrolled along a text longer than itself is not told apart.
    QRect characterRect(int offset) const override
    {
        // Measures what is painted, which in a masked field is the mask characters and not the
        // text itself.
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect area = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        int left = area.left() + lineEditMargin;
        const int width = metrics.horizontalAdvance(shown);
        // Turns leading and trailing into real sides for the field's layout direction, so that the
        // tests below deal only with right and centre. Whatever is neither keeps the left edge set
        // above.
        const Qt::Alignment horizontal
            = QStyle::visualAlignment(edit()->layoutDirection(), edit()->alignment())
            & Qt::AlignHorizontal_Mask;
        if (horizontal == Qt::AlignRight)
            left = area.right() - lineEditMargin - width;
        else if (horizontal == Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        // The widths up to the character are summed by measuring the text before it. In a centred
        // field with an area 100 wide and a text 40 wide, the first character starts 30 from the
        // area's left edge.
        const int x = left + metrics.horizontalAdvance(shown.left(offset));
        const int top = area.top() + (area.height() - metrics.height()) / 2;
        const QRect box(x, top, metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return QRect(edit()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The field scrolls to keep its cursor in view. Going to the end first and the start last
        // leaves the start visible even if the piece is wider than the field. The cursor stays at
        // the start.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        // Setting the whole text anew moves the cursor to the end and clears the selection and the
        // undo history; the same holds for the two methods below.
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The toolkit's space between a line edit's frame and its text.
    static constexpr int lineEditMargin = 2;

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // Serves the three text...Offset() methods, which differ only in the side they pass. Both
    // offsets are set to -1 first, so they tell of no piece on the early return too.
    QString piece(int offset, QAccessible::TextBoundaryType type, textboundaries::Side side,
        int* startOffset, int* endOffset) const
    {
        *startOffset = *endOffset = -1;
        if (edit()->echoMode() != QLineEdit::Normal)
            return {};
        // Only the cursor's code is resolved here; other offsets go to the search as they come.
        if (offset == -2)
            offset = cursorPosition();
        const QString whole = edit()->text();
        const textboundaries::Piece found = textboundaries::find(whole, offset, type, side);
        *startOffset = found.start;
        *endOffset = found.end;
        // A negative start means that nothing was found. Otherwise the end is exclusive: 4 and 7
        // give the 3 characters from 4 on.
        return found.start < 0 ? QString() : whole.mid(found.start, found.end - found.start);
    }
};

// A popup menu of the program: its entries, and the application as its
// parent, which lists it while it shows (a popup is no child of the window it
// belongs to, and the toolkit lists no popup among the application's).
class PopupMenuAccessible : public QAccessibleWidget
{
public:
    explicit PopupMenuAccessible(QMenu* menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu)
    {
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // Fetched at each call, as the menu's entries may change between two questions; an index
        // from an older count then yields null at worst.
        const QList<QAction*> entries = menu()->actions();
        return index >= 0 && index < entries.size()
            ? QAccessible::queryAccessibleInterface(entries[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        // An object that is no action casts to null, which is not in the list, so the result is
        // -1.
        return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* entry = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return entry != nullptr ? QAccessible::queryAccessibleInterface(entry) : nullptr;
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

// The application's windows that show, and its popup menu while it shows. A
// hidden window keeps its native window, which the toolkit lists all the
// same: a screen reader would find it there, read it and act on it.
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
        // Compares pointers, which works because the toolkit keeps one interface for each object
        // and hands out the same one each time.
        const auto found = std::find(windows.begin(), windows.end(), child);
        return found == windows.end() ? -1 : static_cast<int>(found - windows.begin());
    }

private:
    std::vector<QAccessibleInterface*> shownWindows() const
    {
        std::vector<QAccessibleInterface*> windows;
        // The calls must name the base class: the plain ones would reach the overrides above,
        // which call this method again without end.
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            QAccessibleInterface* window = QAccessibleApplication::child(i);
            if (window != nullptr && !window->state().invisible)
                windows.push_back(window);
        }
        // Popups come after the windows, so that opening one shifts no window's index.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<PopupMenu*>(widget) != nullptr && widget->isVisible())
                windows.push_back(QAccessible::queryAccessibleInterface(widget));
        return windows;
    }
};

// The toolkit asks with the object's own class name first and then with those of its base classes,
// until an interface comes back. A subclass of QLineEdit thus arrives here as "QLineEdit" too, and
// the matching name is what makes each static cast valid.
QAccessibleInterface* programInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String("QApplication") && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        // An action can sit in several places, but its interface has one parent: the first menu
        // found. An action in no menu, such as one that only carries a shortcut, gets no interface
        // here.
        for (QObject* associated : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(associated))
                return new MenuItemAccessible(menu, action);
        return nullptr;
    }
    if (className == QLatin1String("PopupMenu"))
        return new PopupMenuAccessible(static_cast<QMenu*>(object));
    if (className == QLatin1String("QRadioButton"))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object));
    if (className == QLatin1String("QPushButton")) {
        auto* button = static_cast<QPushButton*>(object);
        // A button that opens a menu is left to the toolkit.
        return button->menu() == nullptr ? new ButtonAccessible(button) : nullptr;
    }
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String("QScrollBar")) {
        auto* bar = static_cast<QScrollBar*>(object);
        // This test is what ScrollBarAccessible::classic() relies on. Other scroll bars keep the
        // toolkit's interface.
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
    // The initialiser of a static runs once, so calling install() again does nothing.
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
    // Actions are listed in the order they were added and stay until the widget is destroyed.
    traitsFor(widget).actions.push_back({ name, std::move(run) });
}

void setKeyBinding(QObject* object, const QKeySequence& key)
{
    // A second call replaces the first key. The object may be an action as well as a widget.
    traitsFor(object).key = key;
}

QStringList keyBindings(const QObject* object, const QString& caption, const QKeySequence& shortcut)
{
    QStringList keys;
    // The mnemonic comes before the shortcut: "&Save" with Ctrl+S gives Alt+S, then Ctrl+S. A
    // caption without a mnemonic or an empty shortcut gives an empty text and is passed over, and
    // a key found in both is listed once.
    for (const QKeySequence& key : { QKeySequence::mnemonic(caption), shortcut }) {
        const QString text = key.toString(QKeySequence::NativeText);
        if (!text.isEmpty() && !keys.contains(text))
            keys.append(text);
    }
    // Goes last, so that callers who take only the first key prefer what the caption or the
    // shortcut says.
    if (const Traits* traits = findTraits(object); traits != nullptr && !traits->key.isEmpty())
        keys.append(traits->key.toString(QKeySequence::NativeText));
    return keys;
}

// The function is kept and called at each question, so whatever it captures must live as long as
// the widget. The range is a copy: if the limits change, call this again.
void setValue(QWidget* widget, std::function<double()> current, ValueRange range)
{
    Traits& traits = traitsFor(widget);
    traits.value = std::move(current);
    traits.range = range;
}

// To be called after the value has changed, as nothing here watches for it. The event carries the
// value read at this moment; a widget without a value function sends none.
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
    // Naming a connection does not open it, so without the toolkit's bridge there is none under
    // this name and nothing to answer.
    if (!bus.isConnected())
        return;
    // The bridge answers at two paths, one for the objects and one for its cache; a path with no
    // object registered is passed over.
    for (const char* path : { "/org/a11y/atspi/accessible", "/org/a11y/atspi/cache" })
        if (QObject* receiver = bus.objectRegisteredAt(QLatin1String(path)))
            QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}

// Returns before the work runs. The context must not be null: the queue takes a null one for an
// object that has gone and drops the work.
void runQueued(QObject* context, std::function<void()> work)
{
    WorkQueue::instance()->add(context, std::move(work));
}

QString withoutMnemonic(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character whatever it is: "&Open" gives "Open", and
        // "Save && Close" gives "Save & Close". An ampersand at the very end marks nothing and is
        // kept.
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

// A widget whose focus goes to another, as a classic scroll bar's to its
// bar, is not focused itself: a screen reader would read both as focused.
QAccessible::State WidgetAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (widget()->focusProxy() != nullptr) {
        s.focused = false;
        s.focusable = false;
    }
    return s;
}

void* WidgetAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Offered only where setValue() has given a function. Otherwise a client would take every
    // plain widget for one with a value.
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
    // The same condition as in actionNames(), tested again because the widget may have been hidden
    // or disabled since the list was read.
    if (const Traits* traits = findTraits(object());
        traits != nullptr && widget()->isEnabled() && widget()->isVisible()) {
        for (const NamedAction& action : traits->actions) {
            if (action.name == actionName) {
                // The queue gets its own copy of the function, so later changes to the table do
                // not touch it. With the widget as context, the action is dropped if the widget
                // goes first.
                runQueued(widget(), action.run);
                return;
            }
        }
    }
    // Reached by names that match no registered action, and by every name while the widget is
    // hidden or disabled; the toolkit decides on those.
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
    // Traits without a value function would give a default range here, but interface_cast() does
    // not offer the value interface for them.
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
