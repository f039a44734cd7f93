/*
 * Runs the save dialog and settles the extension and folder that go with it. Extensions come from
 * the filter texts: filterSuffix reads one, and the dialog's handler makes it the default suffix
 * while the dialog is open.
 */
#include "ui/render/saveasdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

std::optional<QString> showSaveAsDialog(QWidget* parent, const SaveAsDialog& settings)
{
    QFileDialog dialog(parent, settings.dialogTitle, settings.initDir);
    dialog.setNameFilters(settings.filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(settings.defaultExt);
    dialog.selectFile(settings.fileName);
    // The dialog itself gives a typed name the picked filter's extension;
    // a name typed without one should get it too.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // A filter without an extension, such as "All files (*)", leaves the previous suffix in
        // force.
        if (const QString suffix = filterSuffix(filter); !suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString defaultPictureFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // Only the last path part is tested: "/a.b/pic" with "bmp" becomes "/a.b/pic.bmp", while
    // "pic.v2" stays as it is.
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString filterSuffix(const QString& filter)
{
    // The first extension wins: "(*.jpg *.jpeg)" gives "jpg". Without a match, captured(1) is
    // empty.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ ;)]+)"));
    return pattern.match(filter).captured(1);
}
