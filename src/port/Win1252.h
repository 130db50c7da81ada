#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace port {

// Windows-1252, the accounting database's character set and the "ANSI" code page of
// every text file the program reads or writes. Our own 256-entry table: Qt 6 without ICU
// has no such codec. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control characters of the same value, both ways, as Windows does.
QChar win1252ToChar(unsigned char byte);
// -1 when the character has no Windows-1252 byte.
int charToWin1252(char32_t codePoint);

// A character of a text that a field cannot store, and its position (from 1, a character
// outside the 16-bit range counted once). `line` is 0 where the position counts through the
// whole text.
struct CharNotInWin1252 {
    char32_t codePoint = 0;
    int position = 0;
    int line = 0;
};

// The first character that a text field cannot store: one that Windows-1252 lacks; nothing when
// the code page holds the whole text. A one-line field (`multiLine` false) holds no control
// character either (a line end, a tab, ...): its position counts through the text. In a memo
// the line ends (LF, CR or CRLF, one end each) stay, a tab as typed too, and the character
// found is placed by its line (from 1) and its position in that line. A field of a database made
// in Unicode (`codePage` false) holds any character: only the control characters count then.
std::optional<CharNotInWin1252> firstCharNotStorable(QStringView text, bool multiLine, bool codePage = true);

QString fromWin1252(QByteArrayView bytes);
// Characters without a Windows-1252 byte become '?'; *lossless (when given) tells whether any did.
QByteArray toWin1252(QStringView text, bool* lossless = nullptr);

// ASCII-only upper/lower case: only a..z (A..Z) change; accented letters keep their case.
QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);

} // namespace port
