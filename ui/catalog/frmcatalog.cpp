#include "ui/catalog/frmcatalog.h"

#include "app/dummymodule.h"
#include "core/numberformat.h"
#include "core/numerictext.h"
#include "engine/combination.h"
#include "engine/modpaintpellumara.h"
#include "platform/accessibility.h"
#include "platform/controlnames.h"
#include "platform/focusframe.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "platform/screens.h"
#include "platform/vbscrollbar.h"
#include "ui/catalog/captionbutton.h"
#include "ui/catalog/combinations.h"
#include "ui/catalog/programicon.h"
#include "ui/catalog/thumbnaillayout.h"
#include "ui/catalog/thumbnailpane.h"
#include "ui/progress/frmprogress.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Set by the constructor and cleared by the destructor. As closing deletes the window, a pointer
// taken from instance() must not be kept past that.
frmCatalog* loadedCatalog = nullptr;

// In twips: at 15 twips per pixel this is 639 by 475 pixels. The frame below starts 5 pixels above
// the window's top edge.
constexpr QSize clientSize(9585, 7125);
constexpr QRect frame1Place(0, -75, 9555, 4950);

// Lefts of scl(1) to scl(6) and of their labels; element 0 is unused.
constexpr int selectorLefts[] { 0, 360, 840, 1320, 3960, 4440, 4920 };
constexpr int selectorTop = 5640;
constexpr QSize selectorSize(255, 1095);
constexpr int selectorLabelTop = 5280;
constexpr QSize selectorLabelSize(255, 375);
// The selectors' design range; the load handler narrows it to 7 .. 1.
constexpr int selectorDesignMinimum = 8;
// The minimum is the larger number, so a selector runs backwards, from style 7 at its minimum end
// to style 1 at its maximum end.
constexpr int selectorMinimum = 7;
constexpr int selectorMaximum = 1;
constexpr int selectorStartStyle = 1;

// The channels' names for assistive technology, in the user's language.
QString channelName(int channel)
{
    static constexpr const char* names[] { QT_TRANSLATE_NOOP("frmCatalog", "Red"),
        QT_TRANSLATE_NOOP("frmCatalog", "Green"), QT_TRANSLATE_NOOP("frmCatalog", "Blue") };
    return frmCatalog::tr(names[std::clamp(channel, 0, 2)]);
}
const QColor channelColours[] { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255) };

// The rounded panels behind the range section, in the order they are drawn.
struct Shape
{
    QRect twips;
    QColor fill;
    // The system colour of the border; NoRole for plain black.
    QPalette::ColorRole border;
};
// The wide white panel has to come first: it spans 120 to 5415 across, and the two dark panels, at
// 240 to 1695 and 3840 to 5295, lie on top of it.
const Shape shapes[] {
    { QRect(120, 5040, 5295, 1935), QColor(255, 255, 255), QPalette::NoRole },
    { QRect(240, 5160, 1455, 1695), QColor(64, 64, 64), QPalette::WindowText },
    { QRect(3840, 5160, 1455, 1695), QColor(64, 64, 64), QPalette::WindowText },
};

QString catalogTitle()
{
    return frmCatalog::tr("Pellumara Generator");
}

// Selector k's name: its channel, then FROM for 1 to 3 or TO for 4 to 6.
QString selectorName(int k)
{
    const QString channel = channelName((k - 1) % 3);
    return k <= 3 ? frmCatalog::tr("%1 from").arg(channel) : frmCatalog::tr("%1 to").arg(channel);
}

// Selector k's name with the style it stands at.
QString selectorStyleName(int k, const QString& style)
{
    return frmCatalog::tr("%1 style %2").arg(selectorName(k), style);
}

// The label fills no background of its own, so the panel that paintEvent draws shows through. The
// separate name lets assistive technology read "Range" where the text is spaced out letter by
// letter.
QLabel* transparentLabel(const QString& text, Qt::Alignment alignment, const QString& name,
    QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAccessibleName(name);
    return label;
}

// The channel's letter above selector k, on the channel's colour; it names
// the selector's style for assistive technology.
QLabel* channelLabel(int k, VbScrollBar* selector, QWidget* parent)
{
    const int channel = (k - 1) % 3;
    auto* label = new QLabel(QStringLiteral("RGB").mid(channel, 1), parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(fonts::msSansSerif(13.5));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, channelColours[channel]);
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
    label->setPalette(palette);
    label->setBuddy(selector->scrollBar());
    label->setAccessibleName(selectorStyleName(k, QString::number(selectorStartStyle)));
    return label;
}

QPushButton* selectButton(QWidget* parent)
{
    auto* button = new QPushButton(frmCatalog::tr("Select Picture"), parent);
    button->setCheckable(true);
    button->setFont(fonts::arial(15.75, true));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(224, 224, 224));
    button->setPalette(palette);
    button->setAccessibleName(button->text());
    button->setShortcut(QKeyCombination(Qt::AltModifier, Qt::Key_S));
    return button;
}

QPushButton* commandButton(const QString& caption, Qt::Key accessKey, QWidget* parent)
{
    auto* button = new CaptionButton(caption, parent);
    button->setFont(fonts::arial(15.75, true));
    button->setAccessibleName(caption);
    button->setShortcut(QKeyCombination(Qt::AltModifier, accessKey));
    return button;
}

QString styleInWords(int style)
{
    switch (style) {
    case 1:
        return frmCatalog::tr("off");
    case 2:
        return frmCatalog::tr("full");
    default:
        return frmCatalog::tr("style %1").arg(style);
    }
}

// "red full, green off, blue style 7" for the serial 217.
QString combinationInWords(const QString& serial)
{
    const combination::Styles styles = combination::stylesOf(serial);
    QStringList parts;
    for (int channel = 0; channel < 3 && channel < serial.size(); ++channel)
        parts.append(frmCatalog::tr("%1 %2", "a channel and its style")
                         .arg(channelName(channel).toLower(),
                             styleInWords(styles[static_cast<std::size_t>(channel)])));
    return parts.join(frmCatalog::tr(", ", "between the channels of a combination"));
}

bool isEnterKey(const QKeyEvent& key)
{
    // The Enter key of the number pad carries the keypad modifier, which is ignored here. With
    // Shift, Ctrl or Alt held, the key does not count as Enter.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The constructor builds its bars here before connectHandlers runs, so these first values call
// none of the window's change handlers.
VbScrollBar* selectorBar(int minimum, int maximum, int value, QWidget* parent)
{
    auto* bar = new VbScrollBar(parent);
    bar->setMinimum(minimum);
    bar->setMaximum(maximum);
    bar->setValue(value);
    bar->setSmallChange(1);
    bar->setLargeChange(1);
    return bar;
}

} // namespace

frmCatalog::frmCatalog()
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_scale(TwipScale::forWidget(this))
{
    accessibility::install();
    accessibility::setRole(this, QAccessible::Window);
    loadedCatalog = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(catalogTitle());
    setWindowIcon(programIcon());
    setFont(fonts::msSansSerif(8));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);

    Frame1 = new ThumbnailPane(this);
    Frame1->setAccessibleName(tr("Thumbnails"));
    Frame1->setThumbnails(&picStyle);
    // Wheel turns over the thumbnails, which take none themselves, reach the
    // frame; the page bar keeps its own.
    Frame1->installEventFilter(this);
    sclPage = selectorBar(0, 0, 0, Frame1);
    sclPage->setAccessibleName(tr("Page"));
    auto* thumbnailTemplate = new PictureBox(Frame1);
    thumbnailTemplate->setTag(QStringLiteral("Anchor"));
    thumbnailTemplate->setAccessibleName(tr("Thumbnail template"));
    thumbnailTemplate->hide();
    thumbnailTemplate->setObjectName(controlnames::arrayMember("picStyle", 0));
    picStyle.append(thumbnailTemplate);

    for (int k = 1; k <= 6; ++k) {
        scl[k] = selectorBar(selectorDesignMinimum, selectorMaximum, selectorStartStyle, this);
        scl[k]->setAccessibleName(selectorName(k));
        lbl[k] = channelLabel(k, scl[k], this);
        scl[k]->setObjectName(controlnames::arrayMember("scl", k));
        lbl[k]->setObjectName(controlnames::arrayMember("lbl", k));
    }
    Label2 = transparentLabel(tr("FROM"), Qt::AlignLeft | Qt::AlignTop, tr("From"), this);
    Label3 = transparentLabel(tr("TO"), Qt::AlignRight | Qt::AlignTop, tr("To"), this);
    // The line is taller than the label; centred, the capitals fit.
    Label1 = transparentLabel(tr("R A N G E"), Qt::AlignCenter, tr("Range"), this);
    Label1->setFont(fonts::font(QStringLiteral("Narkisim"), 21.75, 350));
    Select = selectButton(this);
    cmdGenerate = commandButton(tr("Generate"), Qt::Key_G, this);
    cmdUnload = commandButton(tr("Unload Pictures"), Qt::Key_U, this);
    controlnames::name({ { Frame1, "Frame1" }, { sclPage, "sclPage" }, { Label1, "Label1" },
        { Label2, "Label2" }, { Label3, "Label3" }, { Select, "Select" },
        { cmdGenerate, "cmdGenerate" }, { cmdUnload, "cmdUnload" } });
    for (QWidget* control :
        std::initializer_list<QWidget*> { cmdGenerate, cmdUnload, Select, sclPage->scrollBar() })
        focusframe::surround(control);
    for (int k = 1; k <= 6; ++k)
        focusframe::surround(scl[k]->scrollBar());

    placeControls();
    orderTabs();
    connectHandlers();
    setFixedSize(m_scale.toPixels(clientSize));
    Form_Load();
}

// Everything but the thumbnails goes through place(), which remembers the twips for a later change
// of scale.
void frmCatalog::placeControls()
{
    // The design's places in twips, in the window or, for the page bar, in
    // the thumbnail frame.
    const Placement placements[] {
        { Frame1, frame1Place },
        { sclPage, QRect(9240, 120, 255, 4725) },
        { Label2, QRect(1800, 5520, 495, 255) },
        { Label3, QRect(3480, 5520, 255, 255) },
        { Label1, QRect(1800, 6120, 1935, 375) },
        { Select, QRect(5640, 5040, 3735, 855) },
        { cmdGenerate, QRect(5640, 6000, 1815, 975) },
        { cmdUnload, QRect(7560, 6000, 1815, 975) },
    };
    for (const Placement& placement : placements)
        place(placement.control, placement.twips);
    for (int k = 1; k <= 6; ++k) {
        place(scl[k], QRect(QPoint(selectorLefts[k], selectorTop), selectorSize));
        place(lbl[k], QRect(QPoint(selectorLefts[k], selectorLabelTop), selectorLabelSize));
    }
    // This entry belongs to the template at index 0 and must exist before placeThumbnail(0) reads
    // it.
    m_thumbnailTwips.emplace_back(QPoint(thumbnaillayout::firstLeft, thumbnaillayout::firstTop),
        thumbnaillayout::thumbnailSize);
    placeThumbnail(0);
}

// Each call puts its second control right after its first, so the chain is built from front to
// back: Generate, Unload, Select, page bar, then selectors 1 to 6.
void frmCatalog::orderTabs()
{
    setTabOrder(cmdGenerate, cmdUnload);
    setTabOrder(cmdUnload, Select);
    setTabOrder(Select, sclPage);
    setTabOrder(sclPage, scl[1]);
    // The grid is one tab stop, its current thumbnail, between these two.
    Frame1->setTabNeighbours(Select, sclPage);
    for (int k = 1; k < 6; ++k)
        setTabOrder(scl[k], scl[k + 1]);
    cmdGenerate->setFocus();
}

void frmCatalog::connectHandlers()
{
    // The lambdas capture k by value, so each selector reports its own index to the shared
    // handlers.
    for (int k = 1; k <= 6; ++k) {
        connect(scl[k], &VbScrollBar::change, this, [this, k] { scl_Change(k); });
        connect(scl[k], &VbScrollBar::scroll, this, [this, k] { scl_Scroll(k); });
    }
    connect(sclPage, &VbScrollBar::change, this, &frmCatalog::sclPage_Change);
    connect(sclPage, &VbScrollBar::scroll, this, &frmCatalog::sclPage_Scroll);
    // Select mode follows the button's pressed state, whatever changed it:
    // a click, a key or an assistive technology's toggle.
    connect(Select, &QPushButton::toggled, this, &frmCatalog::Select_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &frmCatalog::cmdGenerate_Click);
    connect(cmdUnload, &QPushButton::clicked, this, &frmCatalog::cmdUnload_Click);
    connect(Frame1, &ThumbnailPane::pressed, this, &frmCatalog::picStyle_Click);
    for (QWidget* button : { static_cast<QWidget*>(Select), static_cast<QWidget*>(cmdGenerate),
             static_cast<QWidget*>(cmdUnload) })
        button->installEventFilter(this);
}

frmCatalog::~frmCatalog()
{
    // The comparison keeps the destructor from clearing the pointer when it refers to another
    // window.
    if (loadedCatalog == this)
        loadedCatalog = nullptr;
}

frmCatalog* frmCatalog::instance()
{
    // The window deletes itself when it is closed.
    if (loadedCatalog == nullptr)
        loadedCatalog = new frmCatalog;
    return loadedCatalog;
}

// Asks without side effects, whereas instance() would create the window.
bool frmCatalog::isLoaded()
{
    return loadedCatalog != nullptr;
}

void frmCatalog::showAtStart()
{
    frmCatalog* window = instance();
    // A window with a frame and a title bar is centred on the part of the
    // screen that the desktop's panels leave to windows.
    if (const QScreen* screen = screenOf(window); screen != nullptr)
        window->setGeometry(
            QRect(centredTopLeft(window->size(), screen->availableGeometry()), window->size()));
    window->show();
    // The keyboard goes to the window at start, also where no window
    // manager gives it the input focus.
    window->activateWindow();
}

// Until an opener is set, a click in select mode only stores the serial.
void frmCatalog::setSizeDialogOpener(SizeDialogOpener opener)
{
    m_openSizeDialog = std::move(opener);
}

// Lays everything out again from the stored twips, not from the present pixels, so rounding does
// not add up over several changes. Thumbnails have their own list, as they come, go and move with
// the page.
void frmCatalog::setTwipScale(const TwipScale& scale)
{
    m_scale = scale;
    setFixedSize(m_scale.toPixels(clientSize));
    for (const Placement& placement : m_placements)
        setTwipGeometry(placement.control, placement.twips, m_scale);
    for (int index = 0; index < picStyle.size(); ++index)
        placeThumbnail(index);
    update();
}

// Call this once for each control: every call adds an entry that setTwipScale goes through again.
void frmCatalog::place(QWidget* control, QRect twips)
{
    m_placements.push_back({ control, twips });
    setTwipGeometry(control, twips, m_scale);
}

// Both lists must already hold the index, so a new thumbnail is appended to each before this is
// called.
void frmCatalog::placeThumbnail(int index)
{
    picStyle[index]->setTwipScale(m_scale);
    setTwipGeometry(picStyle[index], m_thumbnailTwips[index], m_scale);
}

void frmCatalog::tagThumbnail(int index, const QString& serial)
{
    PictureBox* thumbnail = picStyle[index];
    thumbnail->setTag(serial);
    thumbnail->setAccessibleName(tr("Thumbnail %1, combination %2").arg(index).arg(serial));
    thumbnail->setAccessibleDescription(combinationInWords(serial));
}

void frmCatalog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The thin border is a pixel wide at 96 dpi and grows with the panels;
    // inset by half its width, it lies inside the panel's box.
    const int borderWidth = m_scale.designPixelsX(1);
    const double inset = borderWidth / 2.0;
    for (const Shape& shape : shapes) {
        const QRectF box
            = QRectF(m_scale.toPixels(shape.twips)).adjusted(inset, inset, -inset, -inset);
        // A dark panel of 97 by 113 pixels at 96 dpi, inset by half a pixel on each side, is 96 by
        // 112, which gives a radius of 12.
        const double radius = std::min(box.width(), box.height()) / 8.0;
        painter.setPen(QPen(shape.border == QPalette::NoRole ? QColor(Qt::black)
                                                             : palette().color(shape.border),
            borderWidth));
        painter.setBrush(shape.fill);
        painter.drawRoundedRect(box, radius, radius);
    }
}

// Watches the thumbnail frame, the three buttons and the generated thumbnails. Returning true ends
// the event here; anything else goes on to the watched widget.
bool frmCatalog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Frame1 && event->type() == QEvent::Wheel) {
        Frame1_MouseWheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Enter presses a focused button, as Space does.
        if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr) {
            // Only the first press clicks, so holding Enter down does not start one generation
            // after another from here.
            if (isEnterKey(key) && !key.isAutoRepeat()) {
                button->click();
                return true;
            }
        } else if (const int k = Frame1->indexOf(watched); k > 0 && thumbnailKey(k, key)) {
            return true;
        }
    }
    // The focus event is not consumed: the pane's current thumbnail and the page are brought up to
    // date, and the thumbnail still receives it.
    if (event->type() == QEvent::FocusIn) {
        if (const int k = Frame1->indexOf(watched); k > 0) {
            Frame1->setCurrent(k);
            showThumbnail(k);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key has been used up. The index must be that of a generated thumbnail, 1
// or more.
bool frmCatalog::thumbnailKey(int index, const QKeyEvent& key)
{
    if (isEnterKey(key) || (key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier)) {
        // Repeats of a held key are swallowed without a second click.
        if (!key.isAutoRepeat())
            picStyle_Click(index);
        return true;
    }
    // Arrows on the number pad carry the keypad modifier, and Ctrl may belong to a grid move. Keys
    // with any other modifier are left to the usual handling.
    if ((key.modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) != Qt::NoModifier)
        return false;
    const auto move = thumbnaillayout::gridKeyMove(key.key(), index, PictureCount, sclPage->value(),
        thumbnaillayout::rowsShown(frame1Place.height()), sclPage->maximum());
    if (!move)
        return false;
    // The page bar's own change handler moves the rows.
    sclPage->setValue(move->page);
    // The page is set before the focus moves, because the focus event runs showThumbnail, which
    // works from the page bar's current value.
    picStyle[move->focus]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Pages the grid so that the thumbnail is in view, as the keyboard focus
// moves onto it.
void frmCatalog::showThumbnail(int index)
{
    sclPage->setValue(thumbnaillayout::pageShowing(index, sclPage->value(),
        thumbnaillayout::rowsShown(frame1Place.height()), sclPage->maximum()));
}

// Called at the end of the constructor, with the handlers already connected. It moves the template
// to its starting place and takes the selectors' minimum from 8 to 7.
void frmCatalog::Form_Load()
{
    PictureCount = 0;
    m_thumbnailTwips[0] = thumbnaillayout::templatePlace();
    placeThumbnail(0);
    SelectMode = 0;
    for (int k = 1; k <= 6; ++k)
        scl[k]->setMinimum(selectorMinimum);
}

bool frmCatalog::Load_Next_PictureBox()
{
    if (!combinations::gridHasRoomFor(PictureCount, 1))
        return false;
    const int n = PictureCount;
    const PictureBox* thumbnailTemplate = picStyle.front();
    // The copy inherits the template's font from the frame, as the template does.
    auto* thumbnail = new PictureBox(Frame1, thumbnailTemplate->border());
    thumbnail->setBackColor(thumbnailTemplate->backColor());
    thumbnail->setTag(thumbnailTemplate->tag());
    thumbnail->setAccessibleName(tr("Thumbnail %1").arg(n + 1));
    thumbnail->setObjectName(controlnames::arrayMember("picStyle", n + 1));
    thumbnail->setFocusPolicy(Qt::ClickFocus);
    thumbnail->installEventFilter(this);
    focusframe::surround(thumbnail);
    picStyle.append(thumbnail);
    Frame1->thumbnailsChanged();
    m_thumbnailTwips.push_back(
        thumbnaillayout::nextPlace(m_thumbnailTwips.back(), frame1Place.width()));
    placeThumbnail(n + 1);
    connect(thumbnail, &PictureBox::clicked, this, [this, k = n + 1] { picStyle_Click(k); });
    thumbnail->show();
    PictureCount = static_cast<std::int16_t>(n + 1);
    return true;
}

// Removes the last thumbnail. The guard on the count keeps the template at index 0 from being
// deleted.
void frmCatalog::Unload_Current_PictureBox()
{
    if (PictureCount <= 0)
        return;
    delete picStyle.back();
    picStyle.removeLast();
    m_thumbnailTwips.pop_back();
    PictureCount = static_cast<std::int16_t>(PictureCount - 1);
    Frame1->thumbnailsChanged();
}

void frmCatalog::scl_Change(int k)
{
    for (int i = 1; i <= 3; ++i) {
        // Raising the TO selector raises its own change event, which runs
        // this handler for it and so brings its label up to date: the
        // re-entry is intended.
        if (scl[i + 3]->value() < scl[i]->value())
            scl[i + 3]->setValue(scl[i]->value());
    }
    lbl[k]->setText(QString::number(scl[k]->value()));
    lbl[k]->setAccessibleName(selectorStyleName(k, lbl[k]->text()));
}

void frmCatalog::scl_Scroll(int k)
{
    scl_Change(k);
}

// Each top is worked out anew from the index and the page, not shifted from the old one, so
// running this twice for the same page changes nothing. The template at index 0 stays put.
void frmCatalog::sclPage_Change()
{
    const int page = sclPage->value();
    for (int index = 1; index <= PictureCount; ++index) {
        QRect& twips = m_thumbnailTwips[index];
        twips.moveTop(thumbnaillayout::pagedTop(index, twips.height(), page));
        placeThumbnail(index);
    }
}

void frmCatalog::sclPage_Scroll()
{
    sclPage_Change();
}

// The pane scrolls a row per notch through the page bar, whose change
// handler moves the thumbnails.
void frmCatalog::Frame1_MouseWheel(const QWheelEvent& event)
{
    thumbnaillayout::WheelScroll scroll { 0, 0 };
    // Touchpads may report pixels, while plain wheels report only an angle. What is left of a row
    // is carried to the next event, in a separate store for each unit.
    if (!event.pixelDelta().isNull()) {
        scroll = thumbnaillayout::wheelRows(m_wheelPixelsCarried, event.pixelDelta().y(),
            m_scale.toPixelsY(thumbnaillayout::rowPitch));
        m_wheelPixelsCarried = scroll.carried;
    } else {
        scroll = thumbnaillayout::wheelRows(m_wheelAngleCarried, event.angleDelta().y(),
            thumbnaillayout::wheelNotch);
        m_wheelAngleCarried = scroll.carried;
    }
    if (scroll.rows != 0)
        sclPage->setValue(sclPage->value() + scroll.rows);
}

void frmCatalog::Select_Click()
{
    // Any value but 0 means select mode; picStyle_Click tests for nothing more.
    SelectMode = Select->isChecked() ? -1 : 0;
}

void frmCatalog::cmdGenerate_Click()
{
    const combinations::StyleRange red { scl[1]->value(), scl[4]->value() };
    const combinations::StyleRange green { scl[2]->value(), scl[5]->value() };
    const combinations::StyleRange blue { scl[3]->value(), scl[6]->value() };
    const int total = combinations::combinationCount(red, green, blue);
    if (!combinations::gridHasRoomFor(PictureCount, total)) {
        showLimit(total, 0);
        return;
    }

    auto* progress = new frmProgress(this);
    progress->showWithCaption(tr("Generating..."));
    int done = 0;
    // The grid can still fill up after the check above, by whatever ran
    // while the progress window was drawn; the generation stops there and
    // leaves the thumbnails it has.
    bool full = false;
    for (int r = red.from; r <= red.to && !full; ++r) {
        for (int g = green.from; g <= green.to && !full; ++g) {
            for (int b = blue.from; b <= blue.to; ++b) {
                full = !Load_Next_PictureBox();
                if (full)
                    break;
                tagThumbnail(PictureCount, combination::serial(r, g, b));
                modPaintPellumara::PaintCombination(*picStyle.back(), 1,
                    static_cast<std::int16_t>(r), static_cast<std::int16_t>(g),
                    static_cast<std::int16_t>(b));
                ++done;
                progress->DisplayProgress(static_cast<float>(static_cast<double>(done) / total));
            }
        }
    }
    progress->close();
    sclPage->setMaximum(thumbnaillayout::pagingMaximum(PictureCount));
    if (full)
        showLimit(total, done);
}

void frmCatalog::showLimit(int total, int added)
{
    QMessageBox::warning(this, catalogTitle(),
        combinations::limitMessage(PictureCount, total, added));
}

void frmCatalog::cmdUnload_Click()
{
    // A focused thumbnail takes the focus with it when it goes, and its
    // access key left the focus there: the button that unloaded it takes it.
    const bool focusInGrid = Frame1->isAncestorOf(focusWidget());
    // Scrolling back to the top raises the change event, which moves every
    // thumbnail back to its unscrolled row before they go.
    sclPage->setValue(0);
    sclPage->setMaximum(0);
    while (PictureCount > 0)
        Unload_Current_PictureBox();
    if (focusInGrid)
        cmdUnload->setFocus(Qt::OtherFocusReason);
}

void frmCatalog::picStyle_Click(int k)
{
    const QString tag = picStyle[k]->tag();
    if (SelectMode != 0) {
        DummyModule::SelectedSerial = tag;
        if (const SizeDialogOpener open = m_openSizeDialog; open)
            open(this);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, tr("picture information"),
        tr("picture no.") + core::formatNumber(k) + tr(". combination serial:")
            + core::formatNumber(core::numericValue(tag)),
        QMessageBox::Ok, this);
    box.exec();
    // The keyboard goes back to the thumbnail, wherever the window
    // manager would put it.
    activateWindow();
}
