#pragma once

#include <QFont>
#include <QString>

// The program's windows name the fonts they were designed with. On Linux each
// stands for a font that is there: "Arial" for its metric twin Liberation
// Sans, "MS Sans Serif" for a plain sans-serif face and "Narkisim" for a
// narrow one.
namespace fonts {

// Registers the substitutions once; QApplication must exist.
void installSubstitutions();

QFont font(const QString& designFamily, double pointSize, int weight = QFont::Normal,
    bool italic = false);

inline QFont arial(double pointSize, bool bold = false, bool italic = false)
{
    return font(QStringLiteral("Arial"), pointSize, bold ? QFont::Bold : QFont::Normal, italic);
}

inline QFont msSansSerif(double pointSize, bool bold = false)
{
    return font(QStringLiteral("MS Sans Serif"), pointSize, bold ? QFont::Bold : QFont::Normal);
}

} // namespace fonts
