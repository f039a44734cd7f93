/*
 * Checks a save dialog and the helpers that serve it: one completes a typed path with a default
 * extension, one reads the extension out of a filter text, and one picks the starting folder. The
 * helpers are called directly with table rows. The dialog itself is modal, so a test first
 * registers a handler with onNextModal, then calls showSaveAsDialog, and the handler inspects,
 * types into or rejects the dialog while that call is still running. What the handler saw travels
 * back through captured locals or through the returned optional path.
 */
#include "support/modaldialogs.h"
#include "support/scopedenvironment.h"
#include "ui/render/saveasdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class tst_SaveAsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check made
    // the function return early.
    void cleanup();
    void defaultSuffix_data();
    void defaultSuffix();
    void pictureFolder_data();
    void pictureFolder();
    void dialogIsPreset();
    void dialogAddsTheDefaultSuffix();
    void filterSuffixes_data();
    void filterSuffixes();
    void dialogNameFollowsThePickedFilter_data();
    void dialogNameFollowsThePickedFilter();
    void cancelledDialogChoosesNothing();
};

void tst_SaveAsDialog::cleanup()
{
    verifyModalsShown();
}

void tst_SaveAsDialog::defaultSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/tmp/sunset"
                                  << "/tmp/sunset.bmp";
    QTest::newRow("bmp kept") << "/tmp/217.bmp"
                              << "/tmp/217.bmp";
    QTest::newRow("other extension kept") << "/tmp/sunset.png"
                                          << "/tmp/sunset.png";
    // The extension must be looked for in the file name alone. Searched over the whole path, the
    // dot in "my.pictures" would pass for one and the name would stay without ".bmp".
    QTest::newRow("dot in the folder only") << "/tmp/my.pictures/sunset"
                                            << "/tmp/my.pictures/sunset.bmp";
    QTest::newRow("relative") << "sunset"
                              << "sunset.bmp";
}

void tst_SaveAsDialog::defaultSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(withDefaultSuffix(typed, QStringLiteral("bmp")), expected);
    // Completing a finished name again must change nothing: "/tmp/sunset.bmp" may not become
    // "/tmp/sunset.bmp.bmp".
    QCOMPARE(withDefaultSuffix(expected, QStringLiteral("bmp")), expected);
}

void tst_SaveAsDialog::pictureFolder_data()
{
    QTest::addColumn<bool>("picturesExists");
    QTest::newRow("pictures folder") << true;
    QTest::newRow("no pictures folder") << false;
}

void tst_SaveAsDialog::pictureFolder()
{
    QFETCH(bool, picturesExists);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const ScopedEnvironment homeHere("HOME", home.path().toLocal8Bit());
    // On Linux a user-dirs.dirs file in the config folder can name a different pictures folder.
    // This path lies in the new, empty home, so the settings of whoever runs the test have no
    // influence.
    const ScopedEnvironment configHere("XDG_CONFIG_HOME",
        home.filePath(QStringLiteral(".config")).toLocal8Bit());
    if (picturesExists)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    const QString expected
        = picturesExists ? home.filePath(QStringLiteral("Pictures")) : home.path();
    // Canonical paths make the comparison hold when the temporary folder is reached through a
    // symbolic link. They are empty for a folder that does not exist, so a missing "Pictures"
    // cannot match the home folder.
    QCOMPARE(QDir(defaultPictureFolder()).canonicalPath(), QDir(expected).canonicalPath());
}

void tst_SaveAsDialog::dialogIsPreset()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SaveAsDialog settings;
    settings.fileName = QStringLiteral("217.bmp");
    settings.initDir = folder.path();

    QString title;
    QStringList filters;
    QString selectedFilter;
    QString suffix;
    QString directory;
    QStringList selected;
    // Starts as false so that the last check fails if the handler never ran.
    bool confirmsOverwrite = false;
    // The handler only records. A failed QCOMPARE in here would leave just the lambda, skipping
    // reject() and keeping the modal dialog open.
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().path();
        selected = dialog->selectedFiles();
        // The option is a negative one, so overwriting is confirmed when it is not set.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->reject();
    });
    QCOMPARE(showSaveAsDialog(nullptr, settings), std::nullopt);
    QCOMPARE(title, QStringLiteral("Save rendered picture as..."));
    QCOMPARE(filters,
        (QStringList { QStringLiteral("Bitmap files (*.bmp)"),
            QStringLiteral("PNG image (*.png)") }));
    QCOMPARE(selectedFilter, QStringLiteral("Bitmap files (*.bmp)"));
    QCOMPARE(suffix, QStringLiteral("bmp"));
    QCOMPARE(QDir(directory).canonicalPath(), QDir(folder.path()).canonicalPath());
    // The size is checked first because constFirst() needs a list that is not empty.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(QFileInfo(selected.constFirst()).fileName(), QStringLiteral("217.bmp"));
    QVERIFY(confirmsOverwrite);
}

void tst_SaveAsDialog::dialogAddsTheDefaultSuffix()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SaveAsDialog settings;
    settings.initDir = folder.path();
    onNextModal<QFileDialog>([](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Rejecting lets showSaveAsDialog return, so a missing line edit fails the has_value()
        // check below instead of blocking the test.
        if (name == nullptr) {
            dialog->reject();
            return;
        }
        name->clear();
        QTest::keyClicks(name, QStringLiteral("sunset"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const auto chosen = showSaveAsDialog(nullptr, settings);
    QVERIFY(chosen.has_value());
    QCOMPARE(QFileInfo(*chosen).fileName(), QStringLiteral("sunset.bmp"));
}

void tst_SaveAsDialog::cancelledDialogChoosesNothing()
{
    // No file name is proposed here, unlike in dialogIsPreset, which also ends in a cancel.
    SaveAsDialog settings;
    settings.initDir = QDir::tempPath();
    onNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(showSaveAsDialog(nullptr, settings), std::nullopt);
}

void tst_SaveAsDialog::filterSuffixes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bitmap") << "Bitmap files (*.bmp)"
                            << "bmp";
    QTest::newRow("png") << "PNG image (*.png)"
                         << "png";
    // With several patterns the first decides: "(*.png *.bmp)" gives "png".
    QTest::newRow("two patterns, the first") << "Images (*.png *.bmp)"
                                             << "png";
    // A bare "*" names no extension, so the result is empty, as it is for a filter without a
    // pattern.
    QTest::newRow("every file") << "All files (*)"
                                << "";
    QTest::newRow("no pattern") << "Pictures"
                                << "";
}

void tst_SaveAsDialog::filterSuffixes()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(filterSuffix(filter), suffix);
}

void tst_SaveAsDialog::dialogNameFollowsThePickedFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    // An empty text means that nothing is typed and the proposed "217.bmp" is what the filter
    // change renames.
    QTest::newRow("proposed name") << ""
                                   << "217.png";
    QTest::newRow("typed with the other extension") << "sunset.bmp"
                                                    << "sunset.png";
    QTest::newRow("typed without extension") << "sunset"
                                             << "sunset.png";
    // Picking a filter replaces an extension that belongs to neither filter too, whereas
    // withDefaultSuffix keeps a foreign extension it finds.
    QTest::newRow("typed with another extension") << "sunset.jpg"
                                                  << "sunset.png";
}

// Picking "PNG image" in the dialog's list of types, with the keyboard as a
// user would, makes the name and the default extension PNG ones.
void tst_SaveAsDialog::dialogNameFollowsThePickedFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SaveAsDialog settings;
    settings.fileName = QStringLiteral("217.bmp");
    settings.initDir = folder.path();
    QString filterAfterPick;
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (name == nullptr || types == nullptr) {
            dialog->reject();
            return;
        }
        // Typing comes before the pick, since the filter change has to act on the name already in
        // the field. The field is cleared first, or the keys would add to "217.bmp".
        if (!typed.isEmpty()) {
            name->clear();
            QTest::keyClicks(name, typed);
        }
        types->setFocus();
        // Down moves from the bitmap filter, the first and preselected entry, to the PNG one. A
        // key press also makes the combo box report a choice by the user, which setting its index
        // from code would not.
        QTest::keyClick(types, Qt::Key_Down);
        // Read before Return ends the dialog.
        filterAfterPick = dialog->selectedNameFilter();
        QTest::keyClick(name, Qt::Key_Return);
    });
    const auto result = showSaveAsDialog(nullptr, settings);
    // Checked before the name, to tell a pick that did not happen from a wrong renaming. It also
    // fails when the handler gave up early, as the text is then still empty.
    QCOMPARE(filterAfterPick, QStringLiteral("PNG image (*.png)"));
    QVERIFY(result.has_value());
    QCOMPARE(QFileInfo(*result).fileName(), chosen);
}

QTEST_MAIN(tst_SaveAsDialog)
#include "tst_saveasdialog.moc"
