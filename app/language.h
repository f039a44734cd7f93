#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace language {

// Installs the program's translation for the locale's languages, the first
// of them that the program speaks, and with it the toolkit's own for that
// language (its dialogs and standard buttons), so that a window never mixes
// two languages. Returns the language installed, such as "de", or an empty
// text where the program stays in English. The translations go with the
// application and live as long as it.
QString install(QCoreApplication& application, const QLocale& locale = QLocale::system());

// The languages the program has a translation for, besides English.
QStringList available();

} // namespace language
