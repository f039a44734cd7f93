/*
 * Puts the application's own translation in place once, then compares the texts that live windows
 * and message boxes show with a table of four languages written into the test. The environment
 * picks the column, so one run checks one language. The test functions share the catalog and an
 * owner window, which is why the translation goes in before the first window is made and the
 * windows are torn down only at the end. Captions are gathered in a data step and compared row by
 * row, while a message box has to be read during the time it is open.
 */
#include "support/controls.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"

#include "app/dummymodule.h"
#include "app/language.h"
#include "core/rendersize.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"
#include "ui/render/rendersizewarning.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

using namespace testsupport;

// The program in the language of the locale that ctest gives it through
// LANG, with PELLUMARA_EXPECTED_LANGUAGE naming the translation it should
// find ("de", "fr", "es"), or none for a locale the program speaks English
// in (C, en_US). The catalog, the size dialog, the popup menu and the
// message boxes read the translation, the toolkit's buttons included; in
// English every text is exactly the original.
class tst_Language : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void installsTheLocalesTranslation();
    void windowsReadTheLanguage_data();
    void windowsReadTheLanguage();
    void confirmQuitReadsTheLanguage();
    void pictureInformationReadsTheLanguage();
    void refusedSizeReadsTheLanguage();

private:
    // The window that showOwnedBy gets as the owner of each render window here; cleanupTestCase
    // closes it together with the render window.
    QWidget* m_owner = nullptr;
    // Made in the data step of windowsReadTheLanguage and kept until the end, so it is null when
    // that test was not run.
    frmSelectSize* m_dialog = nullptr;
    // What language::install returned, held until installsTheLocalesTranslation compares it.
    QString m_installed;
};

namespace {

// One text in English, German, French and Spanish.
using Texts = std::array<const char*, 4>;

// Read from the environment at each call; an unset variable gives an empty string, which stands
// for English.
QString expectedLanguage()
{
    return qEnvironmentVariable("PELLUMARA_EXPECTED_LANGUAGE");
}

// Picks the text for the expected language: "fr" gives index 2, the third of the four. Any name
// without a branch here falls to index 0, the English original, so a further language needs a
// branch as well as a longer Texts.
QString inLanguage(const Texts& texts)
{
    const QString language = expectedLanguage();
    const int index = language == QLatin1String("de") ? 1
        : language == QLatin1String("fr")             ? 2
        : language == QLatin1String("es")             ? 3
                                                      : 0;
    // The table's accented letters are UTF-8; read as Latin-1, each would turn into two wrong
    // characters.
    return QString::fromUtf8(texts[static_cast<std::size_t>(index)]);
}

// The index counts from 0 in the menu's order and must lie inside the menu: value() gives a null
// pointer past the end, and text() is called on the result without a check.
QString actionText(const frmLargeRender* render, int index)
{
    return control<PopupMenu>(render, "mnuActions")->actions().value(index)->text();
}

} // namespace

void tst_Language::initTestCase()
{
    // This comes before the first window is made, so that captions translated while a window is
    // built already find the translation.
    m_installed = language::install(*qApp);
    fonts::installSubstitutions();
    frmCatalog::showAtStart();
    m_owner = shownCatalogWindow();
    // Set before any test shows a render window, and left unchanged by the tests.
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = 120;
    DummyModule::RenderHeight = 90;
}

// Qt Test calls this after every test function, and after every row of a data-driven one, so a
// failure here is reported against the test that caused it.
void tst_Language::cleanup()
{
    verifyModalsShown();
}

// The dialog goes before the catalog it was built on. In the other order a dialog owned by the
// catalog would already be gone when m_dialog is deleted.
void tst_Language::cleanupTestCase()
{
    delete m_dialog;
    closeRenderWindowAndOwner(m_owner);
    delete frmCatalog::instance();
}

void tst_Language::installsTheLocalesTranslation()
{
    QCOMPARE(m_installed, expectedLanguage());
    // The comparison is by order as well as content, so the languages have to come sorted. English
    // is not listed, since it needs no translation. The outer parentheses keep the commas between
    // the braces from splitting the macro's arguments.
    QCOMPARE(language::available(),
        (QStringList { QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr") }));
}

// Reads every caption while the rows are built, so a row carries plain strings and the test body
// needs no window. The row names are fixed English words, which keeps a row's name the same in
// every language.
void tst_Language::windowsReadTheLanguage_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");

    const frmCatalog* catalog = frmCatalog::instance();
    // Deleting first keeps a second pass through this data step from leaking the earlier dialog;
    // on the first pass the pointer is null and nothing happens.
    delete m_dialog;
    m_dialog = new frmSelectSize(frmCatalog::instance());
    const frmSelectSize* dialog = m_dialog;
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_owner);
    const struct
    {
        const char* row;
        QString shown;
        Texts expected;
    } rows[] {
        { "catalog title", catalog->windowTitle(),
            { "Pellumara Generator", "Pellumara-Generator", "Générateur Pellumara",
                "Generador Pellumara" } },
        { "FROM", control<QLabel>(catalog, "Label2")->text(), { "FROM", "von", "DE", "DE" } },
        { "TO", control<QLabel>(catalog, "Label3")->text(), { "TO", "bis", "À", "A" } },
        { "R A N G E", control<QLabel>(catalog, "Label1")->text(),
            { "R A N G E", "S P A N N E", "P L A G E", "R A N G O" } },
        { "Select Picture", control<QPushButton>(catalog, "Select")->text(),
            { "Select Picture", "Bild auswählen", "Choisir une image", "Elegir imagen" } },
        { "Generate", control<QPushButton>(catalog, "cmdGenerate")->text(),
            { "Generate", "Erzeugen", "Générer", "Generar" } },
        { "Unload Pictures", control<QPushButton>(catalog, "cmdUnload")->text(),
            { "Unload Pictures", "Bilder entladen", "Vider le catalogue", "Quitar imágenes" } },
        { "size dialog title", control<QLabel>(dialog, "lblWindowTitle")->text(),
            { "Select Render Size", "Bildgröße wählen", "Choisir la taille", "Elegir el tamaño" } },
        { "Width", control<QGroupBox>(dialog, "fraWidth")->title(),
            { "Width", "Breite", "Largeur", "Ancho" } },
        { "Height", control<QGroupBox>(dialog, "fraHeight")->title(),
            { "Height", "Höhe", "Hauteur", "Alto" } },
        { "Screen width", control<QRadioButton>(dialog, "chkWFixed")->text(),
            { "Screen width", "Bildschirm", "Écran", "Pantalla" } },
        { "Screen height", control<QRadioButton>(dialog, "chkHFIxed")->text(),
            { "Screen height", "Bildschirm", "Écran", "Pantalla" } },
        { "Other:", control<QRadioButton>(dialog, "chkWUser")->text(),
            { "Other:", "Wert:", "Autre :", "Otro:" } },
        { "OK", control<QPushButton>(dialog, "cmdSendSize")->toolTip(),
            { "OK", "OK", "OK", "Aceptar" } },
        { "Cancel", control<QPushButton>(dialog, "cmdCancel")->toolTip(),
            { "Cancel", "Abbrechen", "Annuler", "Cancelar" } },
        { "Save As", actionText(render, 0),
            { "&Save As...", "&Speichern unter...", "&Enregistrer sous...", "&Guardar como..." } },
        { "Back To Catalog", actionText(render, 1),
            { "Back To Catalog", "Zurück zum Katalog", "Retour au catalogue",
                "Volver al catálogo" } },
        { "Copy", actionText(render, 3), { "&Copy", "&Kopieren", "&Copier", "&Copiar" } },
        { "Set as Desktop Background", actionText(render, 4),
            { "Set as &Desktop Background", "Als &Hintergrundbild festlegen",
                "Définir comme &fond d'écran", "Establecer como &fondo de escritorio" } },
        { "Save As dialog title", render->saveAsSettings().dialogTitle,
            { "Save rendered picture as...", "Gerendertes Bild speichern unter...",
                "Enregistrer l'image rendue sous...", "Guardar la imagen generada como..." } },
        { "PNG filter", render->saveAsSettings().filters.value(1),
            { "PNG image (*.png)", "PNG-Bild (*.png)", "Image PNG (*.png)",
                "Imagen PNG (*.png)" } },
    };
    // Only the expected column of this run's language goes into the row; the other three texts are
    // not looked at.
    for (const auto& row : rows)
        QTest::newRow(row.row) << row.shown << inLanguage(row.expected);
}

void tst_Language::windowsReadTheLanguage()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// Opens the question that guards an unsaved picture, notes its texts and answers No.
void tst_Language::confirmQuitReadsTheLanguage()
{
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_owner);
    render->DrawBack();
    MessageBoxSeen seen;
    QString yes;
    QString no;
    // Registered before the key press, because a modal box holds up the code that opened it until
    // it is answered. The texts are copied out at once, as the box and its buttons need not
    // outlive the click on No.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        seen = { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons() };
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    QTest::keyClick(render, Qt::Key_Escape);
    // Stays false if no box came up, so the test stops here instead of comparing empty texts.
    QVERIFY(seen.shown);
    QCOMPARE(seen.title,
        inLanguage({ "Confirm Quit", "Verwerfen bestätigen", "Confirmer l'abandon",
            "Confirmar descarte" }));
    // The commas alone separate the four languages, and neighbouring literals join into one text.
    // A lost comma would merge two languages and leave the last entry null.
    QCOMPARE(seen.text,
        inLanguage({ "You didn't save your current picture. Do you want to toss it?",
            "Sie haben Ihr aktuelles Bild nicht gespeichert. Wollen Sie es verwerfen?",
            "Vous n'avez pas enregistré votre image actuelle. Voulez-vous l'abandonner ?",
            "No ha guardado la imagen actual. ¿Quiere descartarla?" }));
    // The toolkit's own buttons speak the same language.
    QCOMPARE(yes, inLanguage({ "&Yes", "&Ja", "&Oui", "&Sí" }));
    // "&No" is the same in English and Spanish, so it is the Yes button that tells these two
    // apart.
    QCOMPARE(no, inLanguage({ "&No", "&Nein", "&Non", "&No" }));
    // The answer was No, so the picture must not have been tossed and its window is still there.
    QVERIFY(render->isVisible());
}

// Generates one picture, clicks it and reads the box that the click opens.
void tst_Language::pictureInformationReadsTheLanguage()
{
    frmCatalog* catalog = frmCatalog::instance();
    control<QPushButton>(catalog, "cmdGenerate")->click();
    // Exactly one picture must exist before the click, since the text below speaks of picture no.
    // 1.
    QCOMPARE(catalog->PictureCount, 1);
    const MessageBoxSeen seen = messageBoxDuring(
        [&] { QTest::mouseClick(control<PictureBox>(catalog, "picStyle", 1), Qt::LeftButton); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title,
        inLanguage({ "picture information", "Bildinformation", "informations sur l'image",
            "información de la imagen" }));
    // The serial is the generated picture's own, 111, and not the 217 that initTestCase selected.
    QCOMPARE(seen.text,
        inLanguage({ "picture no. 1. combination serial: 111",
            "Bild Nr. 1. Kombinationsnummer: 111", "image n° 1. numéro de combinaison : 111",
            "imagen n.º 1. número de combinación: 111" }));
}

void tst_Language::refusedSizeReadsTheLanguage()
{
    // A width of 0 lies below the minimum of 1 while the height of 100 is allowed, so the message
    // names the width alone. Had problem() found nothing, value_or would hand on an empty text and
    // the comparison of the texts would fail.
    const MessageBoxSeen seen = messageBoxDuring([] {
        rendersizewarning::showProblem(frmCatalog::instance(),
            rendersize::problem(0, 100).value_or(QString()));
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title,
        inLanguage({ "Render Size", "Bildgröße", "Taille de l'image", "Tamaño de la imagen" }));
    // The limits are part of the expected text: 16384 x 16384 is 268435456. A change to them has
    // to be carried into all four languages here.
    QCOMPARE(seen.text,
        inLanguage({ "A width of 0 pixels is too small. Width and height can each be 1 to 32767 "
                     "pixels, and a picture can have at most 268435456 pixels (16384 x 16384).",
            "Eine Breite von 0 Pixeln ist zu klein. Breite und Höhe können je 1 bis 32767 Pixel "
            "betragen, und ein Bild kann höchstens 268435456 Pixel haben (16384 x 16384).",
            "Une largeur de 0 pixels est trop petite. La largeur et la hauteur peuvent aller "
            "chacune de 1 à 32767 pixels, et une image peut avoir au plus 268435456 pixels "
            "(16384 x 16384).",
            "Un ancho de 0 píxeles es demasiado pequeño. El ancho y el alto pueden ser cada uno "
            "de 1 a 32767 píxeles, y una imagen puede tener como máximo 268435456 píxeles "
            "(16384 x 16384)." }));
}

QTEST_MAIN(tst_Language)

#include "tst_language.moc"
