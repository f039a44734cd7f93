#include "platform/fonts.h"

#include <QStringList>

namespace fonts {

void installSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("Arial"),
        { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    // Narkisim is a narrow face: "R A N G E" fills its label only in a
    // narrow stand-in.
    QFont::insertSubstitutions(QStringLiteral("Narkisim"),
        { QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
            QStringLiteral("Liberation Sans") });
}

QFont font(const QString& designFamily, double pointSize, int weight, bool italic)
{
    installSubstitutions();
    QFont result(designFamily);
    result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(pointSize);
    // The int must be on Qt's weight scale, 400 for normal and 700 for bold.
    result.setWeight(static_cast<QFont::Weight>(weight));
    result.setItalic(italic);
    return result;
}

} // namespace fonts
