#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace language {

namespace {

// Where the build puts the program's compiled translations.
const QString translationsFolder = QStringLiteral(":/i18n");
const QString fileStem = QStringLiteral("pellumara");

} // namespace

QString install(QCoreApplication& application, const QLocale& locale)
{
    auto* ours = new QTranslator(&application);
    if (!ours->load(locale, fileStem, QStringLiteral("_"), translationsFolder)) {
        delete ours;
        return {};
    }
    QCoreApplication::installTranslator(ours);
    QString spoken = ours->language();
    // The toolkit's texts follow the language the program speaks, not the
    // first one the user named: one the program lacks would mix two.
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(QLocale(spoken), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
    return spoken;
}

QStringList available()
{
    QStringList languages;
    const QStringList files
        = QDir(translationsFolder)
              .entryList({ fileStem + QStringLiteral("_*.qm") }, QDir::Files, QDir::Name);
    for (const QString& file : files)
        languages << file.mid(fileStem.size() + 1).chopped(3);
    return languages;
}

} // namespace language
