/*
 * Builds the windows anew under each language in turn, measures every caption against its control,
 * and keeps only the two sizes as a test row. The windows and the translator are gone again before
 * the next language starts, so no caption carries over from one to the next. All measuring happens
 * in the data step; the test body just compares numbers. One process sees one X server, so each
 * dpi needs a run of its own.
 */
#include "support/controls.h"
#include "support/x11screen.h"

#include "ui/catalog/frmcatalog.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmselectsize.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTranslator>

using testsupport::control;

// The captions of the catalog, the size dialog and the progress window are
// fixed-size controls: in every language the program speaks, each caption
// fits its control, on an X server of the dpi ctest names (96 and 192). A
// row names the language and the control, and compares the room the caption
// needs with the room the control gives it.
class tst_LanguageLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captionFits_data();
    void captionFits();
};

namespace {

// Drops the marker that is not drawn as a character, so "&Copy" is measured as "Copy". It removes
// every ampersand, a doubled one included. The text is taken by value, which leaves the caller's
// string alone.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// A one-line caption: its width against the control's contents.
QSize lineNeed(const QWidget* control, const QString& text)
{
    // The height is 0 here and in lineRoom, so for a one-line caption the height check compares 0
    // with 0 and the width alone decides.
    return { control->fontMetrics().horizontalAdvance(withoutMnemonic(text)), 0 };
}

// Uses the contents rectangle, so a frame or margin set on the control counts as lost room.
QSize lineRoom(const QWidget* control)
{
    return { control->contentsRect().width(), 0 };
}

// initFrom fills in what any widget has, such as its rectangle, state and font metrics; the
// caption belongs to the button and has to be added by hand.
QStyleOptionButton buttonOption(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
}

// Asks the style in use for the area inside the button's border, so the room follows whatever
// border that style draws.
QRect buttonContents(const QPushButton* button)
{
    const QStyleOptionButton option = buttonOption(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// A caption that breaks between words: the lines it takes, as wide as its
// widest word and as tall as all its lines, against the button's contents.
QSize wrappedNeed(const QPushButton* button)
{
    // Text wraps at the width of this rectangle, but a single word is not broken: one that is too
    // wide makes the result wider than the contents. If a button offers 60 x 30 and the caption
    // takes two lines of 16, the need is 32 tall and the row fails although the width fits.
    const QRect contents = buttonContents(button);
    return button->fontMetrics()
        .boundingRect(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
            button->text())
        .size();
}

// An option button's caption, in the room the style leaves it beside the
// indicator.
QRect optionContents(const QRadioButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
}

QSize optionNeed(const QRadioButton* button)
{
    return lineNeed(button, button->text());
}

QSize optionRoom(const QRadioButton* button)
{
    return { optionContents(button).width(), 0 };
}

// Names each row by language and English caption, as in "de: Generate". Inside the loop, control
// is that caption and hides the lookup function of the same name.
void addRows(const QString& language, const QList<std::tuple<const char*, QSize, QSize>>& rows)
{
    for (const auto& [control, need, room] : rows)
        QTest::addRow("%s: %s", qPrintable(language), control) << need << room;
}

} // namespace

void tst_LanguageLayout::initTestCase()
{
    // Sizes measured at another dpi would say nothing about the one under test, so this comes
    // before any window is built.
    x11screen::verifyTheServersDpi();
}

void tst_LanguageLayout::captionFits_data()
{
    QTest::addColumn<QSize>("need");
    QTest::addColumn<QSize>("room");

    // English is the source language: it has no translation file and is measured with no
    // translator installed.
    for (const QString& language : { QStringLiteral("en"), QStringLiteral("de"),
             QStringLiteral("fr"), QStringLiteral("es") }) {
        QTranslator translator;
        if (language != QLatin1String("en")) {
            // For "de" this loads :/i18n/pellumara_de.qm. On failure QVERIFY leaves the function,
            // so neither this language nor the ones after it get rows.
            QVERIFY(translator.load(QStringLiteral(":/i18n/pellumara_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        // Relies on instance() making a new catalog after the last pass deleted the old one; its
        // captions then come from the current translator.
        auto* catalog = frmCatalog::instance();
        auto* dialog = new frmSelectSize(catalog);
        auto* progress = new frmProgress(catalog);
        // The controls whose captions are measured, by their design names.
        const auto* Label1 = control<QLabel>(catalog, "Label1");
        const auto* Label2 = control<QLabel>(catalog, "Label2");
        const auto* Label3 = control<QLabel>(catalog, "Label3");
        const auto* Select = control<QPushButton>(catalog, "Select");
        const auto* cmdGenerate = control<QPushButton>(catalog, "cmdGenerate");
        const auto* cmdUnload = control<QPushButton>(catalog, "cmdUnload");
        const auto* lblWindowTitle = control<QLabel>(dialog, "lblWindowTitle");
        const auto* fraWidth = control<QGroupBox>(dialog, "fraWidth");
        const auto* fraHeight = control<QGroupBox>(dialog, "fraHeight");
        const auto* chkWFixed = control<QRadioButton>(dialog, "chkWFixed");
        const auto* chkWUser = control<QRadioButton>(dialog, "chkWUser");
        const auto* chkHFIxed = control<QRadioButton>(dialog, "chkHFIxed");
        const auto* chkHUser = control<QRadioButton>(dialog, "chkHUser");
        const auto* lblCaption = control<QLabel>(progress, "lblCaption");
        // The progress window starts out with this caption. The two below are set by other
        // windows, so they are looked up directly, yet measured in the same label.
        const QString drawing = lblCaption->text();
        const QString generating = frmCatalog::tr("Generating...");
        // The context has to match the one in the translation file; otherwise translate() returns
        // the English source, and that would be measured instead.
        const QString saving = QCoreApplication::translate("frmLargeRender", "Saving...");
        addRows(language,
            {
                { "FROM", lineNeed(Label2, Label2->text()), lineRoom(Label2) },
                { "TO", lineNeed(Label3, Label3->text()), lineRoom(Label3) },
                { "R A N G E", lineNeed(Label1, Label1->text()), lineRoom(Label1) },
                { "Select Picture", lineNeed(Select, Select->text()),
                    { buttonContents(Select).width(), 0 } },
                { "Generate", wrappedNeed(cmdGenerate), buttonContents(cmdGenerate).size() },
                { "Unload Pictures", wrappedNeed(cmdUnload), buttonContents(cmdUnload).size() },
                { "Select Render Size", lineNeed(lblWindowTitle, lblWindowTitle->text()),
                    lineRoom(lblWindowTitle) },
                { "Width", lineNeed(fraWidth, fraWidth->title()), lineRoom(fraWidth) },
                { "Height", lineNeed(fraHeight, fraHeight->title()), lineRoom(fraHeight) },
                { "Screen width", optionNeed(chkWFixed), optionRoom(chkWFixed) },
                { "Other: (width)", optionNeed(chkWUser), optionRoom(chkWUser) },
                { "Screen height", optionNeed(chkHFIxed), optionRoom(chkHFIxed) },
                { "Other: (height)", optionNeed(chkHUser), optionRoom(chkHUser) },
                { "Drawing...", lineNeed(lblCaption, drawing), lineRoom(lblCaption) },
                { "Generating...", lineNeed(lblCaption, generating), lineRoom(lblCaption) },
                { "Saving...", lineNeed(lblCaption, saving), lineRoom(lblCaption) },
            });
        // Both were built on the catalog, so they go first; children of a deleted catalog would be
        // deleted twice.
        delete progress;
        delete dialog;
        delete catalog;
        // By now no window is left to receive the language change that removing a translator
        // announces. For English nothing was installed and the call does nothing.
        QCoreApplication::removeTranslator(&translator);
    }
}

void tst_LanguageLayout::captionFits()
{
    QFETCH(QSize, need);
    QFETCH(QSize, room);
    // An exact fit passes. A need of 130 x 0 in a room of 124 x 0 fails, and the message gives all
    // four numbers.
    QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
        qPrintable(QStringLiteral("the caption needs %1 x %2 pixels, the control gives %3 x %4")
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height())));
}

int main(int argc, char* argv[])
{
    return x11screen::run<tst_LanguageLayout>(argc, argv);
}

#include "tst_languagelayout.moc"
