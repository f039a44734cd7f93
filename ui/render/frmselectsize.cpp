#include "ui/render/frmselectsize.h"

#include "app/dummymodule.h"
#include "core/numerictext.h"
#include "core/rendersize.h"
#include "platform/accessibility.h"
#include "platform/controlnames.h"
#include "platform/eventfilter.h"
#include "platform/focusframe.h"
#include "platform/fonts.h"
#include "platform/screens.h"
#include "platform/twips.h"
#include "platform/windowregion.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/ovaloutline.h"
#include "ui/render/renderlayout.h"
#include "ui/render/rendersizewarning.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

#include <utility>

namespace {

QPointer<frmSelectSize> loadedDialog;

const QColor lightGrey(192, 192, 192);
const QColor paleGrey(224, 224, 224);

// The buttons were drawn with a symbol font's check mark and boxed cross;
// DejaVu Sans has both as ordinary characters.
QFont symbolFont()
{
    return fonts::font(QStringLiteral("DejaVu Sans"), 15.75);
}

// The styles draw a default button's focus as they draw the default
// button: focused or not, it looked the same.
class SymbolButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        const int band = std::max(2, width() / 16);
        focusframe::draw(painter, rect().adjusted(band, band, -band, -band), palette(), band);
    }
};

QPushButton* symbolButton(QChar symbol, const QString& name, QWidget* parent)
{
    auto* button = new SymbolButton(QString(symbol), parent);
    button->setFont(symbolFont());
    button->setToolTip(name);
    // The symbol is no word; the button is named by what it does.
    button->setAccessibleName(name);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, paleGrey);
    button->setPalette(palette);
    return button;
}

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setAutoFillBackground(true);
    return box;
}

QLineEdit* textBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setFont(fonts::msSansSerif(12));
    box->setEnabled(false);
    box->setAccessibleName(name);
    return box;
}

// An option's access key chooses the option before it moves the focus there:
// the toolkit moves the focus first and checks the option a moment later, so
// a screen reader announced the option as not selected.
bool chooseBeforeFocus(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    auto* button = static_cast<QRadioButton*>(watched);
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut() || !button->isEnabled())
        return false;
    button->click();
    button->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// An option button with an access key that leaves its caption as it is
// drawn, named for assistive technology where the caption alone is unclear.
QRadioButton* optionButton(const QString& caption, Qt::Key accessKey, const QString& name,
    QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setShortcut(QKeyCombination(Qt::AltModifier, accessKey));
    button->installEventFilter(new FunctionEventFilter(chooseBeforeFocus, button));
    if (!name.isEmpty())
        button->setAccessibleName(name);
    return button;
}

OvalOutline* oval(QWidget* parent)
{
    auto* outline = new OvalOutline(parent);
    outline->setBorderColor(QColor(0, 0, 192));
    outline->setBorderWidth(2);
    return outline;
}

QLabel* titleLabel(QWidget* parent)
{
    auto* label = new QLabel(frmSelectSize::tr("Select Render Size"), parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(fonts::msSansSerif(12, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, paleGrey);
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

void useScreenSize(QLineEdit* box, std::int32_t& stored, int screenPixels)
{
    stored = screenPixels;
    // Setting the text runs the box's change handler, which stores the
    // same size again.
    box->setText(QString::number(stored));
    box->setEnabled(false);
}

void storeTypedSize(QLineEdit* box, std::int32_t& stored)
{
    // A disabled box takes no typing. Text that an assistive technology
    // puts there anyway goes, and the box shows what is stored.
    if (!box->isEnabled()) {
        if (const QString shown = QString::number(stored); box->text() != shown)
            box->setText(shown);
        return;
    }
    // A value beyond 32 bits cannot be stored; the last one stays.
    if (const auto size = rendersize::typedSize(box->text()))
        stored = *size;
}

} // namespace

frmSelectSize::frmSelectSize(QWidget* catalogWindow)
    // A modal dialog of the catalog, which every desktop places over it.
    : DialogFrameWindow(TwipScale::forWidget(catalogWindow).toPixels(QSize(6330, 3195)),
        catalogWindow, TwipScale::forWidget(catalogWindow), Qt::Dialog)
    , m_catalogWindow(catalogWindow)
{
    accessibility::install();
    accessibility::setRole(this, QAccessible::Dialog);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Select Render Size"));
    // Controls without a font of their own take the window's design font.
    setFont(fonts::msSansSerif(8.25));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, lightGrey);
    setPalette(grey);
    setAutoFillBackground(true);

    // Made first so that it lies beneath every other control.
    Shape1 = oval(client());
    lblWindowTitle = titleLabel(client());
    fraWidth = frame(tr("Width"), client());
    chkWFixed = optionButton(tr("Screen width"), Qt::Key_W, {}, fraWidth);
    chkWUser = optionButton(tr("Other:"), Qt::Key_O, tr("Other width"), fraWidth);
    txtWUser = textBox(tr("Width in pixels"), fraWidth);
    fraHeight = frame(tr("Height"), client());
    chkHFIxed = optionButton(tr("Screen height"), Qt::Key_H, {}, fraHeight);
    chkHUser = optionButton(tr("Other:"), Qt::Key_T, tr("Other height"), fraHeight);
    txtHUser = textBox(tr("Height in pixels"), fraHeight);
    cmdSendSize = symbolButton(QChar(0x2714), tr("OK"), client());
    cmdSendSize->setDefault(true);
    cmdCancel = symbolButton(QChar(0x2612), tr("Cancel"), client());
    controlnames::name(
        { { Shape1, "Shape1" }, { lblWindowTitle, "lblWindowTitle" }, { fraWidth, "fraWidth" },
            { chkWFixed, "chkWFixed" }, { chkWUser, "chkWUser" }, { txtWUser, "txtWUser" },
            { fraHeight, "fraHeight" }, { chkHFIxed, "chkHFIxed" }, { chkHUser, "chkHUser" },
            { txtHUser, "txtHUser" }, { cmdSendSize, "cmdSendSize" }, { cmdCancel, "cmdCancel" } });
    for (QWidget* control : std::initializer_list<QWidget*> { chkWFixed, chkWUser, txtWUser,
             chkHFIxed, chkHUser, txtHUser, cmdSendSize, cmdCancel })
        focusframe::surround(control);

    placeControls();
    // A press on a control goes to that control, never to the surface
    // beneath, so it starts no drag.
    const QList<QWidget*> controls { lblWindowTitle, fraWidth, fraHeight, cmdSendSize, cmdCancel };
    for (QWidget* control : controls)
        control->setAttribute(Qt::WA_NoMousePropagation);
    orderTabs();
    chkWFixed->setChecked(true);
    chkHFIxed->setChecked(true);
    chkWFixed->setFocus();
    connectHandlers();

    loadedDialog = this;
    Form_Load();
}

void frmSelectSize::placeControls()
{
    // The design's places in twips, in the client area or in a frame.
    const std::pair<QWidget*, QRect> placements[] {
        { Shape1, QRect(15, 15, 6255, 3135) },
        { lblWindowTitle, QRect(840, 2280, 4575, 255) },
        { fraWidth, QRect(960, 600, 3735, 735) },
        { chkWFixed, QRect(120, 240, 1335, 375) },
        { chkWUser, QRect(1560, 240, 855, 375) },
        { txtWUser, QRect(2400, 240, 1215, 405) },
        { fraHeight, QRect(960, 1440, 3735, 735) },
        { chkHFIxed, QRect(120, 300, 1335, 255) },
        { chkHUser, QRect(1560, 240, 855, 375) },
        { txtHUser, QRect(2400, 240, 1215, 420) },
        { cmdSendSize, QRect(4800, 600, 495, 735) },
        { cmdCancel, QRect(4800, 1440, 495, 735) },
    };
    const TwipScale& scale = twipScale();
    for (const auto& [control, twips] : placements)
        setTwipGeometry(control, twips, scale);
}

void frmSelectSize::orderTabs()
{
    setTabOrder(chkWFixed, chkWUser);
    setTabOrder(chkWUser, txtWUser);
    setTabOrder(txtWUser, chkHFIxed);
    setTabOrder(chkHFIxed, chkHUser);
    setTabOrder(chkHUser, txtHUser);
    setTabOrder(txtHUser, cmdSendSize);
    setTabOrder(cmdSendSize, cmdCancel);
}

void frmSelectSize::connectHandlers()
{
    // The handlers follow the option buttons' state, whatever changed it: a
    // click, a key or an assistive technology's action.
    const auto onChecked = [this](QRadioButton* option, void (frmSelectSize::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onChecked(chkWFixed, &frmSelectSize::chkWFixed_Click);
    onChecked(chkWUser, &frmSelectSize::chkWUser_Click);
    onChecked(chkHFIxed, &frmSelectSize::chkHFIxed_Click);
    onChecked(chkHUser, &frmSelectSize::chkHUser_Click);
    connect(txtWUser, &QLineEdit::textChanged, this, &frmSelectSize::txtWUser_Change);
    connect(txtHUser, &QLineEdit::textChanged, this, &frmSelectSize::txtHUser_Change);
    connect(cmdSendSize, &QPushButton::clicked, this, &frmSelectSize::cmdSendSize_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectSize::cmdCancel_Click);
}

frmSelectSize* frmSelectSize::loaded()
{
    return loadedDialog;
}

void frmSelectSize::openModal(QWidget* catalogWindow)
{
    if (loadedDialog != nullptr)
        loadedDialog->close();
    const QPointer<frmSelectSize> dialog = new frmSelectSize(catalogWindow);
    QEventLoop loop;
    // The dialog is deleted once its OK or cancel handler has returned, so
    // the render, if any, has been painted by then.
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    loop.exec(QEventLoop::DialogExec);
}

void frmSelectSize::Form_Load()
{
    chkHFIxed_Click();
    chkWFixed_Click();
    // The region's numbers are pixels at 96 dpi, measured from the window's
    // outer corner: Shape1's box widened by a pixel. They grow with the
    // twips, as the frame and the controls inside the oval do.
    const TwipScale& scale = twipScale();
    windowregion::setWindowRegion(this,
        windowregion::createEllipticRegion(scale.designPixelsX(3), scale.designPixelsY(3),
            scale.designPixelsX(422), scale.designPixelsY(214)),
        true);
}

void frmSelectSize::chkWFixed_Click()
{
    useScreenSize(txtWUser, DummyModule::RenderWidth, screenGeometry(this).width());
}

void frmSelectSize::chkWUser_Click()
{
    txtWUser->setEnabled(true);
}

void frmSelectSize::txtWUser_Change()
{
    storeTypedSize(txtWUser, DummyModule::RenderWidth);
}

void frmSelectSize::chkHFIxed_Click()
{
    useScreenSize(txtHUser, DummyModule::RenderHeight, screenGeometry(this).height());
}

void frmSelectSize::chkHUser_Click()
{
    txtHUser->setEnabled(true);
}

void frmSelectSize::txtHUser_Change()
{
    storeTypedSize(txtHUser, DummyModule::RenderHeight);
}

// Presses and moves reach the window only from its bare surface: the
// controls keep theirs, and the oval outline lets them through.
void frmSelectSize::mousePressEvent(QMouseEvent* event)
{
    Form_MouseDown(event->button(), event->position());
}

void frmSelectSize::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove(event->buttons(), event->position());
}

void frmSelectSize::Form_MouseDown(Qt::MouseButton, QPointF position)
{
    const TwipScale& scale = twipScale();
    DragStartX = static_cast<float>(scale.toTwipsX(position.x()));
    DragStartY = static_cast<float>(scale.toTwipsY(position.y()));
}

void frmSelectSize::Form_MouseMove(Qt::MouseButtons buttons, QPointF position)
{
    if (buttons != Qt::LeftButton)
        return;
    const TwipScale& scale = twipScale();
    const double left = scale.toTwipsX(x()) + scale.toTwipsX(position.x()) - DragStartX;
    const double top = scale.toTwipsY(y()) + scale.toTwipsY(position.y()) - DragStartY;
    move(scale.toPixelsX(left), scale.toPixelsY(top));
}

void frmSelectSize::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button, and the default one elsewhere.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            cmdSendSize->click();
        return;
    case Qt::Key_Escape:
        cmdCancel->click();
        return;
    default:
        DialogFrameWindow::keyPressEvent(event);
    }
}

void frmSelectSize::closeEvent(QCloseEvent* event)
{
    // Closed is unloaded, even before the deferred deletion.
    if (loadedDialog == this)
        loadedDialog = nullptr;
    event->accept();
}

void frmSelectSize::cmdCancel_Click()
{
    close();
}

void frmSelectSize::cmdSendSize_Click()
{
    // What the boxes show is checked, not what was stored: a typed size
    // beyond 32 bits left the last stored one in place. Once the boxes are
    // accepted they are what was stored, and the whole render's memory is
    // checked while the dialog can still keep the user's sizes.
    std::optional<QString> problem = rendersize::problem(core::numericValue(txtWUser->text()),
        core::numericValue(txtHUser->text()));
    if (!problem)
        problem = rendersize::memoryProblem(DummyModule::RenderWidth, DummyModule::RenderHeight);
    if (problem) {
        rendersizewarning::showProblem(this, *problem);
        return;
    }
    // The render window shows, and takes the keyboard, before the dialog
    // goes: a window manager that finds the keyboard with the dialog as it
    // goes hands it to the catalog, which a screen reader would read first.
    const QPointer<QWidget> catalogWindow = m_catalogWindow;
    frmLargeRender* render = frmLargeRender::showOwnedBy(catalogWindow,
        QSize(DummyModule::RenderWidth, DummyModule::RenderHeight));
    close();
    render->DrawBack();
}
