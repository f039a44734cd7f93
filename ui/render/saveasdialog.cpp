#include "ui/render/saveasdialog.h"

#include "platform/filechooserportal.h"
#include "ui/render/wallpaperfile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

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

std::optional<QString> showDesktopSaveAsDialog(QWidget* parent, const SaveAsDialog& settings)
{
    FileChooserPortal::Request request { settings.dialogTitle, settings.fileName, settings.initDir,
        {}, 0 };
    for (const QString& filter : settings.filters)
        request.filters.append({ filter, { QStringLiteral("*.") + filterSuffix(filter) } });
    FileChooserPortal portal;
    const FileChooserPortal::Answer answer = portal.saveFile(request, parent);
    switch (answer.outcome) {
    case FileChooserPortal::Outcome::Unavailable:
        return showSaveAsDialog(parent, settings);
    case FileChooserPortal::Outcome::Cancelled:
        return std::nullopt;
    case FileChooserPortal::Outcome::Chosen:
        break;
    }
    const QString suffix = answer.filter >= 0 ? filterSuffix(settings.filters.value(answer.filter))
                                              : settings.defaultExt;
    const QString path = withDefaultSuffix(answer.path, suffix);
    // The chooser asked before replacing the name the user gave; a file of
    // the name with its extension is asked about here, in the toolkit's words.
    if (path != answer.path && QFileInfo::exists(path)) {
        const auto replace = QMessageBox::warning(parent, settings.dialogTitle,
            QCoreApplication::translate("QFileDialog",
                "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (replace != QMessageBox::Yes)
            return std::nullopt;
    }
    return path;
}

QString defaultPictureFolder()
{
    // The dialog cannot open in a folder that does not exist; the desktop
    // background makes it, a save does not.
    const QString pictures = wallpaperfile::picturesFolder();
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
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
