/*
 * Presents the pane to assistive technology as a table and keeps one thumbnail as the grid's Tab
 * stop. The pane reads its thumbnails from an array handed to it, where element 0 is the template,
 * so indices count from 1 and 0 means none. The factory gives the pane a table interface and the
 * picture boxes directly inside it cell interfaces. Cells look up their index, selection and
 * visibility in the pane at each query, so nothing in them goes stale when the grid changes.
 * Whoever changes the array must call thumbnailsChanged() afterwards to keep the current index and
 * the focus policies in step.
 */
#include "ui/catalog/thumbnailpane.h"

#include "platform/accessibility.h"
#include "platform/picturebox.h"
#include "ui/catalog/thumbnaillayout.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>
#include <utility>

namespace {

// Looks at the direct parent only, so a thumbnail wrapped in another widget would no longer count
// as part of the pane.
ThumbnailPane* paneOf(const QWidget* widget)
{
    return widget != nullptr ? qobject_cast<ThumbnailPane*>(widget->parentWidget()) : nullptr;
}

// The number of a row or a column of thumbnails, from 1, as its header: a
// screen reader tells it when the focus reaches another row or column.
class HeaderAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The index counts from 0, unlike a thumbnail's; the spoken name adds one.
    HeaderAccessible(ThumbnailPane* pane, Qt::Orientation orientation, int index)
        : m_pane(pane)
        , m_orientation(orientation)
        , m_index(index)
    {
    }

    // The guarded pointer turns null when the pane is destroyed, so a header that is still held
    // then reports itself invalid instead of reaching a dead widget.
    bool isValid() const override { return m_pane != nullptr; }
    // No object stands behind a header, so it can be found again only through the id it is
    // registered under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_pane != nullptr ? m_pane->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_pane.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return m_orientation == Qt::Horizontal ? ThumbnailPane::tr("Column %1").arg(m_index + 1)
                                               : ThumbnailPane::tr("Row %1").arg(m_index + 1);
    }
    void setText(QAccessible::Text, const QString&) override { }
    // The first thumbnail of the row or column stands for it on the screen.
    QRect rect() const override
    {
        // Column index 2 maps to thumbnail 3, row index 2 to thumbnail 21. A header past the end
        // of a grid that has shrunk finds no thumbnail and gets an empty rectangle.
        const int k
            = m_orientation == Qt::Horizontal ? m_index + 1 : m_index * thumbnaillayout::perRow + 1;
        const QWidget* first = m_pane != nullptr ? m_pane->thumbnail(k) : nullptr;
        return first != nullptr ? QRect(first->mapToGlobal(QPoint(0, 0)), first->size()) : QRect();
    }
    QAccessible::Role role() const override
    {
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the cell part lies at another address than the
        // object's start, and the caller takes the untyped pointer as exactly that part.
        return type == QAccessible::TableCellInterface
            ? static_cast<QAccessibleTableCellInterface*>(this)
            : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // A column header belongs to no single row and a row header to no single column; -1 says so on
    // the other axis.
    int columnIndex() const override { return m_orientation == Qt::Horizontal ? m_index : -1; }
    int rowIndex() const override { return m_orientation == Qt::Vertical ? m_index : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ThumbnailPane> m_pane;
    Qt::Orientation m_orientation;
    int m_index;
};

// Declared ahead because the cells need it, while its body needs the table class defined after
// them.
QAccessibleInterface* headerOf(const QWidget* thumbnail, Qt::Orientation orientation, int index);

// A thumbnail as a cell of the pane's table.
class ThumbnailAccessible : public accessibility::WidgetWith<QAccessibleTableCellInterface,
                                QAccessible::TableCellInterface>
{
public:
    explicit ThumbnailAccessible(PictureBox* thumbnail)
        : WidgetWith(thumbnail, QAccessible::Cell)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Used without a null check here and in the other methods: the factory makes this
        // interface only for a box whose parent is a pane, and the box must keep that parent.
        const ThumbnailPane* pane = paneOf(widget());
        s.selectable = true;
        s.selected = pane->current() == index();
        // Thumbnails scrolled out of the frame stay in the table, so their cells have to be
        // flagged. One that is only partly cut off counts as not shown too.
        if (!pane->isShown(index())) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // A disabled thumbnail does not offer the press, and doAction() makes the same test again
        // because the state can change between the two calls.
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled()) {
            const QPointer<ThumbnailPane> pane = paneOf(widget());
            const int k = index();
            // The pane is held weakly and the index by value, and both are tested again inside: by
            // the time this runs the pane may be gone or the grid shorter than k. It addresses the
            // thumbnail by number, not by pointer, for the same reason.
            accessibility::runQueued(pane, [pane, k] {
                if (pane != nullptr && k <= pane->count())
                    pane->press(k);
            });
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        // This only tells the reader which key to announce; nothing in this class reacts to it.
        if (actionName == pressAction())
            return { QStringLiteral("Return") };
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

    // The same test as the selected flag in state(); the two must agree, as a reader may ask
    // either.
    bool isSelected() const override { return paneOf(widget())->current() == index(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return { headerOf(widget(), Qt::Horizontal, columnIndex()) };
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return { headerOf(widget(), Qt::Vertical, rowIndex()) };
    }
    // Both positions count from 0: thumbnail 23 is in column 22 % 10 = 2 and row 22 / 10 = 2.
    int columnIndex() const override { return (index() - 1) % thumbnaillayout::perRow; }
    int rowIndex() const override { return thumbnaillayout::rowOf(index()); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return QAccessible::queryAccessibleInterface(paneOf(widget()));
    }

private:
    // Searched afresh on every call, because the interface may exist before its thumbnail has a
    // number; until then this is 0.
    int index() const { return paneOf(widget())->indexOf(widget()); }
};

// The pane as a table: the thumbnails are its cells, in rows of ten; the
// page bar follows them.
class PaneAccessible
    : public accessibility::WidgetWith<QAccessibleTableInterface, QAccessible::TableInterface>
{
public:
    explicit PaneAccessible(ThumbnailPane* pane)
        : WidgetWith(pane, QAccessible::Table)
    {
    }
    ~PaneAccessible() override
    {
        // Headers have no object whose destruction would clear them from the toolkit's cache, so
        // they must be removed by id here.
        for (const auto& [key, id] : m_headers)
            QAccessible::deleteAccessibleInterface(id);
    }
    PaneAccessible(const PaneAccessible&) = delete;
    PaneAccessible& operator=(const PaneAccessible&) = delete;

    // Made when first asked for, and kept while the pane lives, so that a
    // header keeps its place in the tree.
    QAccessibleInterface* header(Qt::Orientation orientation, int index)
    {
        // The orientation is part of the key, since row 0 and column 0 are different headers.
        const auto key = std::make_pair(orientation, index);
        auto found = m_headers.find(key);
        if (found == m_headers.end()) {
            auto* made = new HeaderAccessible(pane(), orientation, index);
            // The toolkit's cache owns the header from here on; the
            // destructor above deletes it.
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
            found = m_headers.emplace(key, id).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    // Thumbnails come first, then the other widgets; child() and indexOfChild() must keep to this
    // order. With 30 thumbnails and one page bar, children 0 to 29 are cells and 30 is the bar.
    int childCount() const override { return pane()->count() + static_cast<int>(others().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < pane()->count())
            return QAccessible::queryAccessibleInterface(pane()->thumbnail(index + 1));
        const QList<QWidget*> rest = others();
        // From here the index counts within the other widgets: child 30 of a pane with 30
        // thumbnails becomes 0.
        index -= pane()->count();
        return index < rest.size() ? QAccessible::queryAccessibleInterface(rest[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        // indexOf() counts from 1 with 0 for a stranger, children from 0 with -1 for one, hence
        // the shift.
        if (const int k = pane()->indexOf(child->object()); k > 0)
            return k - 1;
        const auto at = others().indexOf(child->object());
        return at < 0 ? -1 : pane()->count() + static_cast<int>(at);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Without the column test, row 0 and column 12 would yield thumbnail 13, which belongs to
        // row 1, column 2.
        if (column < 0 || column >= thumbnaillayout::perRow || row < 0)
            return nullptr;
        const int k = row * thumbnaillayout::perRow + column + 1;
        // The last row may be short: with 25 thumbnails, row 2 and column 5 ask for number 26 and
        // get null.
        return k <= pane()->count() ? QAccessible::queryAccessibleInterface(pane()->thumbnail(k))
                                    : nullptr;
    }
    int selectedCellCount() const override { return pane()->current() > 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        if (pane()->current() == 0)
            return {};
        return { QAccessible::queryAccessibleInterface(pane()->thumbnail(pane()->current())) };
    }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount()
            ? ThumbnailPane::tr("Column %1").arg(column + 1)
            : QString();
    }
    QString rowDescription(int row) const override
    {
        return row >= 0 && row < rowCount() ? ThumbnailPane::tr("Row %1").arg(row + 1) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // A grid of fewer than ten has only as many columns as thumbnails.
    int columnCount() const override { return std::min(pane()->count(), thumbnaillayout::perRow); }
    int rowCount() const override
    {
        // The empty grid needs its own case: rowOf(0) truncates -1 / 10 to 0, which would count
        // one row.
        return pane()->count() == 0 ? 0 : thumbnaillayout::rowOf(pane()->count()) + 1;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A whole row or column cannot be chosen, only one thumbnail.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    ThumbnailPane* pane() const { return static_cast<ThumbnailPane*>(widget()); }
    // The pane's widgets that are not thumbnails, the template aside.
    std::map<std::pair<Qt::Orientation, int>, QAccessible::Id> m_headers;

    QList<QWidget*> others() const
    {
        QList<QWidget*> rest;
        for (QObject* child : pane()->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Child windows such as dialogs are left out, and so is a picture box without a
            // number, which is how the template stays out of the tree.
            if (w != nullptr && !w->isWindow() && pane()->indexOf(w) == 0
                && qobject_cast<PictureBox*>(w) == nullptr)
                rest.append(w);
        }
        return rest;
    }
};

QAccessibleInterface* headerOf(const QWidget* thumbnail, Qt::Orientation orientation, int index)
{
    // The checked cast yields null when the pane's interface is of another class, and then there
    // is no header.
    auto* pane
        = dynamic_cast<PaneAccessible*>(QAccessible::queryAccessibleInterface(paneOf(thumbnail)));
    return pane != nullptr ? pane->header(orientation, index) : nullptr;
}

QAccessibleInterface* thumbnailInterfaces(const QString& className, QObject* object)
{
    // Qt offers an object's class name and then those of its base classes, so a match also holds
    // for derived objects and the static cast fits them.
    if (className == QLatin1String("ThumbnailPane"))
        return new PaneAccessible(static_cast<ThumbnailPane*>(object));
    // Decided by the parent alone: the interface is made once, maybe before
    // the catalog has numbered the thumbnail.
    if (className == QLatin1String("PictureBox")) {
        auto* box = static_cast<PictureBox*>(object);
        if (paneOf(box) != nullptr)
            return new ThumbnailAccessible(box);
    }
    // Null hands the object on to the other factories; a picture box outside a pane ends here as
    // well.
    return nullptr;
}

} // namespace

ThumbnailPane::ThumbnailPane(QWidget* parent)
    : QGroupBox(parent)
{
    accessibility::install();
    // The initializer of a function's static runs once, so making further panes does not install
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(thumbnailInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}

void ThumbnailPane::setThumbnails(const ControlArray<PictureBox>* thumbnails)
{
    // The array is borrowed: it must outlive its use here, and null stands for an empty pane. The
    // current index is not adjusted.
    m_thumbnails = thumbnails;
}

int ThumbnailPane::count() const
{
    return m_thumbnails == nullptr ? 0 : m_thumbnails->size() - 1;
}

PictureBox* ThumbnailPane::thumbnail(int index) const
{
    // Element 0 is refused like any index out of range, so the template is never handed out, and
    // callers can pass a stale index and test for null.
    return index >= 1 && index <= count() ? (*m_thumbnails)[index] : nullptr;
}

int ThumbnailPane::indexOf(const QObject* object) const
{
    // Starting at 1 makes the template report 0, the same as an object that is no thumbnail. Only
    // addresses are compared.
    for (int k = 1; k <= count(); ++k)
        if ((*m_thumbnails)[k] == object)
            return k;
    return 0;
}

int ThumbnailPane::current() const
{
    return m_current;
}

void ThumbnailPane::setCurrent(int index)
{
    // An index out of range falls back to the first thumbnail, or to 0 in an empty grid.
    if (index < 1 || index > count())
        index = count() > 0 ? 1 : 0;
    // The old thumbnail may already be destroyed, in which case the lookup gives null. Otherwise
    // it drops out of the Tab order but can still take the focus by a click.
    if (PictureBox* old = thumbnail(m_current); old != nullptr && m_current != index) {
        old->setFocusPolicy(Qt::ClickFocus);
        old->update();
    }
    m_current = index;
    PictureBox* stop = thumbnail(index);
    if (stop == nullptr)
        return;
    stop->setFocusPolicy(Qt::StrongFocus);
    // The stop is a different widget after each move, so it is linked anew between its neighbours;
    // otherwise Tab would reach it at whatever place it had in the window's chain.
    if (m_before != nullptr)
        setTabOrder(m_before, stop);
    if (m_after != nullptr)
        setTabOrder(stop, m_after);
    // Sent after m_current has changed, so that a reader asking back at once finds the new cell
    // selected.
    QAccessibleEvent event(stop, QAccessible::SelectionAdd);
    QAccessible::updateAccessibility(&event);
}

void ThumbnailPane::setTabNeighbours(QWidget* before, QWidget* after)
{
    // Only stored: the neighbours take effect at the next setCurrent(), so set them before the
    // first one.
    m_before = before;
    m_after = after;
}

void ThumbnailPane::thumbnailsChanged()
{
    // Newly added thumbnails arrive with a focus policy of their own; this leaves the current one
    // as the single Tab stop.
    for (int k = 1; k <= count(); ++k)
        if (k != m_current)
            thumbnail(k)->setFocusPolicy(Qt::ClickFocus);
    // Picks the nearest surviving thumbnail: if 30 was current and 24 remain, 24 becomes current,
    // where setCurrent(30) alone would jump to 1. With none current, the first one is taken.
    if (m_current < 1 || m_current > count())
        setCurrent(count() > 0 ? std::min(std::max(m_current, 1), count()) : 0);
}

bool ThumbnailPane::isShown(int index) const
{
    const PictureBox* box = thumbnail(index);
    // A box's geometry is relative to its parent, so it can be compared with the pane's contents
    // directly. The whole box must lie inside, and in a hidden window nothing is shown.
    return box != nullptr && box->isVisible() && contentsRect().contains(box->geometry());
}

void ThumbnailPane::press(int index)
{
    // The index is passed on unchecked and the current thumbnail stays as it is; what a press does
    // is up to the receiver.
    emit pressed(index);
}
