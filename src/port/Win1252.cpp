/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text through the 32-entry table of
 * 0x80..0x9F; every other byte maps to the code point of equal value. charToWin1252 is the one
 * reverse lookup the other functions build on. firstCharNotStorable and toWin1252 both join a
 * surrogate pair before testing it, so a character beyond 16 bits is judged and counted once. The
 * case helpers stand apart and change only ASCII letters.
 */
#include "port/Win1252.h"

#include <array>

namespace port {

namespace {

// 0x80..0x9F, the only range where Windows-1252 differs from Latin-1. The five bytes the
// code page leaves undefined keep their C1 control value, as MultiByteToWideChar does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

QChar win1252ToChar(unsigned char byte)
{
    // Undefined 0x8D stays U+008D from the table; a byte outside 0x80..0x9F, such as 0xE9, becomes
    // the code point of the same value, as in Latin-1.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

int charToWin1252(char32_t codePoint)
{
    // Code points 0x80..0x9F are not taken here: U+0080 is absent from the table and gives -1,
    // while U+0081 sits at index 1 and gives 0x81.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // Linear search over the 32 entries; the index plus 0x80 is the byte.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint)
            return int(0x80 + i);
    }
    return -1;
}

std::optional<CharNotInWin1252> firstCharNotStorable(QStringView text, bool multiLine, bool codePage)
{
    int line = 1;
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        // CR, LF and CRLF each end one line; the LF of a CRLF is skipped so it counts once, and
        // position restarts at 0 so the next character is 1.
        if (multiLine && (codePoint == u'\n' || codePoint == u'\r')) {
            if (codePoint == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++line;
            position = 0;
            continue;
        }
        // Counted before a surrogate pair is joined, so the pair takes one position.
        ++position;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Control characters are refused only in a one-line field, even when codePage is false; in
        // a memo a tab passes.
        const bool control = !multiLine && QChar::category(codePoint) == QChar::Other_Control;
        if (control || (codePage && charToWin1252(codePoint) < 0))
            return CharNotInWin1252{codePoint, position, multiLine ? line : 0};
    }
    return std::nullopt;
}

QString fromWin1252(QByteArrayView bytes)
{
    QString result;
    if (bytes.isEmpty())
        result.resize(0);
    else // made at its size, without the room to grow that resize() adds
        result = QString(bytes.size(), Qt::Uninitialized);
    // Each byte yields exactly one UTF-16 unit, so the output is written in place, index for
    // index.
    QChar* out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = win1252ToChar(static_cast<unsigned char>(bytes[i]));
    return result;
}

QByteArray toWin1252(QStringView text, bool* lossless)
{
    QByteArray result;
    result.reserve(text.size());
    bool allMapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        // A surrogate pair is one character and becomes one '?'.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int byte = charToWin1252(codePoint);
        if (byte < 0) {
            allMapped = false;
            result.append('?');
        } else {
            result.append(char(byte));
        }
    }
    // allMapped is false once any character became '?'.
    if (lossless)
        *lossless = allMapped;
    return result;
}

QString asciiUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        // Only a..z shift by the ASCII distance; 'é' keeps its case.
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 'a' + 'A'));
    }
    return result;
}

QString asciiLower(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() - 'A' + 'a'));
    }
    return result;
}

} // namespace port
