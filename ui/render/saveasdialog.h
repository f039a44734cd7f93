#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The Save As dialog's settings, as the render window presets them.
struct SaveAsDialog
{
    QString dialogTitle
        = QCoreApplication::translate("SaveAsDialog", "Save rendered picture as...");
    // The first is the one shown first. Each names its pattern, "(*.bmp)", in
    // every language.
    QStringList filters = { QCoreApplication::translate("SaveAsDialog", "Bitmap files (*.bmp)"),
        QCoreApplication::translate("SaveAsDialog", "PNG image (*.png)") };
    QString defaultExt = QStringLiteral("bmp");
    // Replaced before every use.
    QString fileName = QStringLiteral("Pic.bmp");
    QString initDir;
};

// Shows a save dialog and returns the path chosen, or nothing when the user
// cancels. The render window takes any such function, so that it can be
// driven without a real dialog.
using SaveAsChooser = std::function<std::optional<QString>(QWidget* parent, const SaveAsDialog&)>;

// Qt's own save dialog, which asks before replacing an existing file. The
// name's extension and the default one follow the filter the user picks.
std::optional<QString> showSaveAsDialog(QWidget* parent, const SaveAsDialog& settings);

// The desktop's own file chooser, through its portal, where one answers on
// the session bus; Qt's dialog above where none does. A name chosen without
// an extension gets that of the filter shown, as Qt's dialog gives it, and
// the user is asked before a file of that name is replaced.
std::optional<QString> showDesktopSaveAsDialog(QWidget* parent, const SaveAsDialog& settings);

// The user's pictures folder where it exists, else the home folder.
QString defaultPictureFolder();

// A file name typed without an extension gets the default one, as the
// dialog gives it; a name with any extension keeps it.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The extension a filter such as "PNG image (*.png)" stands for: "png", or
// an empty text for a filter without one.
QString filterSuffix(const QString& filter);
