#include "core/printabletext.h"

#include <QList>

namespace core {
namespace {

bool shownAsCode(QChar::Category category)
{
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

void appendCode(QString& shown, char32_t code)
{
    if (code <= 0xff)
        shown += QStringLiteral("\\x%1").arg(static_cast<uint>(code), 2, 16, QLatin1Char('0'));
    else
        shown += QStringLiteral("\\u%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'));
}

// The number of bytes of the valid UTF-8 character at the start of bytes,
// or 0 when there is none.
qsizetype characterLength(QByteArrayView bytes)
{
    for (qsizetype length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const QByteArrayView candidate = bytes.first(length);
        // A slice that decodes and encodes back to itself is one whole,
        // valid character; anything else comes back as U+FFFD.
        if (QString::fromUtf8(candidate).toUtf8() == candidate)
            return length;
    }
    return 0;
}

} // namespace

QString printableText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (shownAsCode(QChar::category(code)))
            appendCode(shown, code);
        else
            shown += QString::fromUcs4(&code, 1);
    }
    return shown;
}

QString printableBytes(const QByteArray& bytes)
{
    QString shown;
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        const qsizetype length = characterLength(rest);
        if (length == 0) {
            appendCode(shown, static_cast<unsigned char>(rest.front()));
            rest = rest.sliced(1);
            continue;
        }
        shown += printableText(QString::fromUtf8(rest.first(length)));
        rest = rest.sliced(length);
    }
    return shown;
}

bool isValidUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace core
