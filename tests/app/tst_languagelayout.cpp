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

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// A one-line caption: its width against the control's contents.
QSize lineNeed(const QWidget* control, const QString& text)
{
    return { control->fontMetrics().horizontalAdvance(withoutMnemonic(text)), 0 };
}

QSize lineRoom(const QWidget* control)
{
    return { control->contentsRect().width(), 0 };
}

QStyleOptionButton buttonOption(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
}

QRect buttonContents(const QPushButton* button)
{
    const QStyleOptionButton option = buttonOption(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// A caption that breaks between words: the lines it takes, as wide as its
// widest word and as tall as all its lines, against the button's contents.
QSize wrappedNeed(const QPushButton* button)
{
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

void addRows(const QString& language, const QList<std::tuple<const char*, QSize, QSize>>& rows)
{
    for (const auto& [control, need, room] : rows)
        QTest::addRow("%s: %s", qPrintable(language), control) << need << room;
}

} // namespace

void tst_LanguageLayout::initTestCase()
{
    x11screen::verifyTheServersDpi();
}

void tst_LanguageLayout::captionFits_data()
{
    QTest::addColumn<QSize>("need");
    QTest::addColumn<QSize>("room");

    for (const QString& language : { QStringLiteral("en"), QStringLiteral("de"),
             QStringLiteral("fr"), QStringLiteral("es") }) {
        QTranslator translator;
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(":/i18n/pellumara_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        auto* catalog = frmCatalog::instance();
        auto* dialog = new frmSelectSize(catalog);
        auto* progress = new frmProgress(catalog);
        const QString drawing = progress->lblCaption->text();
        const QString generating = frmCatalog::tr("Generating...");
        const QString saving = QCoreApplication::translate("frmLargeRender", "Saving...");
        addRows(language,
            {
                { "FROM", lineNeed(catalog->Label2, catalog->Label2->text()),
                    lineRoom(catalog->Label2) },
                { "TO", lineNeed(catalog->Label3, catalog->Label3->text()),
                    lineRoom(catalog->Label3) },
                { "R A N G E", lineNeed(catalog->Label1, catalog->Label1->text()),
                    lineRoom(catalog->Label1) },
                { "Select Picture", lineNeed(catalog->Select, catalog->Select->text()),
                    { buttonContents(catalog->Select).width(), 0 } },
                { "Generate", wrappedNeed(catalog->cmdGenerate),
                    buttonContents(catalog->cmdGenerate).size() },
                { "Unload Pictures", wrappedNeed(catalog->cmdUnload),
                    buttonContents(catalog->cmdUnload).size() },
                { "Select Render Size",
                    lineNeed(dialog->lblWindowTitle, dialog->lblWindowTitle->text()),
                    lineRoom(dialog->lblWindowTitle) },
                { "Width", lineNeed(dialog->fraWidth, dialog->fraWidth->title()),
                    lineRoom(dialog->fraWidth) },
                { "Height", lineNeed(dialog->fraHeight, dialog->fraHeight->title()),
                    lineRoom(dialog->fraHeight) },
                { "Screen width", optionNeed(dialog->chkWFixed), optionRoom(dialog->chkWFixed) },
                { "Other: (width)", optionNeed(dialog->chkWUser), optionRoom(dialog->chkWUser) },
                { "Screen height", optionNeed(dialog->chkHFIxed), optionRoom(dialog->chkHFIxed) },
                { "Other: (height)", optionNeed(dialog->chkHUser), optionRoom(dialog->chkHUser) },
                { "Drawing...", lineNeed(progress->lblCaption, drawing),
                    lineRoom(progress->lblCaption) },
                { "Generating...", lineNeed(progress->lblCaption, generating),
                    lineRoom(progress->lblCaption) },
                { "Saving...", lineNeed(progress->lblCaption, saving),
                    lineRoom(progress->lblCaption) },
            });
        delete progress;
        delete dialog;
        delete catalog;
        QCoreApplication::removeTranslator(&translator);
    }
}

void tst_LanguageLayout::captionFits()
{
    QFETCH(QSize, need);
    QFETCH(QSize, room);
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
