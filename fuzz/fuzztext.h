#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// A fuzzer's bytes as the text a user might type. A byte below 0x80 stands
// for itself, so that mutations soon reach the characters numbers are made
// of; a byte from 0x80 up is followed by two that give any UTF-16 code unit,
// unpaired surrogates and other scripts' digits included.
inline QString textFromBytes(const std::uint8_t* data, std::size_t size)
{
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80 || i + 2 >= size) {
            text.append(QChar(static_cast<char16_t>(data[i])));
            continue;
        }
        text.append(QChar(static_cast<char16_t>((data[i + 1] << 8) | data[i + 2])));
        i += 2;
    }
    return text;
}
