/*
 * Formats and parses dates, times and numbers in Brazilian Portuguese, using the separators and
 * the two-digit-year window declared in PtBr. Date pictures are read left to right in
 * case-insensitive runs of one letter; quoted text is copied, and an m right after an h means
 * minutes. Numeric pictures follow a positive;negative;zero layout: each section is split into
 * literal, digit, point and exponent tokens and cached per thread. shape then rounds the value
 * and, for scientific pictures, picks its exponent, and render lays the digits onto the tokens.
 * Values without a picture use the fixed forms of formatDate, formatNumber and generalNumber.
 */
#include "port/PtBr.h"

#include <array>
#include <optional>

#include <QHash>

#include "port/DateText.h"

namespace port {

namespace {

// Indexed by month − 1; the public lookups turn numbers outside 1..12 into an empty string.
constexpr std::array<const char16_t*, 12> kLongMonths = {
    u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
    u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro",
};
constexpr std::array<const char16_t*, 12> kShortMonths = {
    u"jan", u"fev", u"mar", u"abr", u"mai", u"jun", u"jul", u"ago", u"set", u"out", u"nov", u"dez",
};
// Qt's numbering: 1 = Monday .. 7 = Sunday.
constexpr std::array<const char16_t*, 7> kLongDays = {
    u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira", u"sexta-feira", u"sábado", u"domingo",
};
constexpr std::array<const char16_t*, 7> kShortDays = {
    u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom",
};

// rightJustified pads but never cuts: pad(5, 2) is "05", while pad(12345, 4) stays "12345".
QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QChar lowerAscii(QChar c)
{
    // Only A–Z are lowered, by adding 32, so every pattern compared against the result must be
    // written in lowercase ASCII.
    return (c >= u'A' && c <= u'Z') ? QChar(char16_t(c.unicode() + 32)) : c;
}

bool startsWithNoCase(QStringView text, qsizetype at, QStringView what)
{
    // Bounds are checked first, so a match that would run past the end fails instead of reading
    // beyond text.
    if (at + what.size() > text.size())
        return false;
    for (qsizetype k = 0; k < what.size(); ++k) {
        if (lowerAscii(text[at + k]) != what[k])
            return false;
    }
    return true;
}

// Digits of a non-negative decimal, grouped by three with the thousands separator.
QString groupThousands(const QString& digits)
{
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    // A separator follows each digit that has a positive multiple of three digits after it:
    // "1234567" gets one after the 1 and one after the 4, giving the groups 1, 234 and 567.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        result.append(digits[i]);
        const qsizetype remaining = digits.size() - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
            result.append(PtBr::kThousandSeparator);
    }
    return result;
}

// ---- numeric pictures ----

struct PictureToken {
    enum class Kind { Literal, Digit, Point, Exponent } kind = Kind::Literal;
    QString text;      // Literal: the text; Exponent: "E" or "e"
    QChar placeholder; // Digit: '0' or '#'; Exponent: '+' or '-'
    // Exponent only: how many '0' followed the sign, at most four.
    int exponentDigits = 0;
};

struct Picture {
    QList<PictureToken> tokens;
    bool thousands = false;
    bool scientific = false;
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int minInteger = 0;  // digits forced by '0' before the point
    int minFraction = 0; // decimals forced by '0' after the point
};

// ';' splits sections only outside quotes. The quote characters stay in the section text, so
// parsePicture still sees the quoted literal: "0;'a;b'" gives the two sections "0" and "'a;b'",
// and an unclosed quote runs to the end.
QStringList splitSections(QStringView picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

Picture parsePicture(QStringView section)
{
    Picture picture;
    bool afterPoint = false;
    int firstZero = -1;
    int lastFractionZero = -1;
    // Consecutive literal characters merge into one token, so render appends them in one piece.
    auto literal = [&picture](QStringView text) {
        if (!picture.tokens.isEmpty() && picture.tokens.last().kind == PictureToken::Kind::Literal)
            picture.tokens.last().text += text;
        else
            picture.tokens.append({PictureToken::Kind::Literal, text.toString(), QChar(), 0});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            // Text up to the matching quote is literal, and with no closing quote it runs to the
            // end. Setting i to the closing quote lets the loop's increment step past it.
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            // Once an exponent has been read, any later '0' or '#' is plain text rather than a
            // digit.
            if (picture.scientific) {
                literal(QString(c));
                continue;
            }
            picture.tokens.append({PictureToken::Kind::Digit, QString(), c, 0});
            // Remembers where the forced zeros start and end: the first '0' among the integer
            // placeholders and the last '0' among the fraction placeholders.
            if (afterPoint) {
                if (c == u'0')
                    lastFractionZero = picture.fractionPlaceholders;
                ++picture.fractionPlaceholders;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = picture.integerPlaceholders;
                ++picture.integerPlaceholders;
            }
        } else if (c == u'.') {
            // Only the first point is the decimal point; later ones are ignored.
            if (!afterPoint && !picture.scientific) {
                afterPoint = true;
                picture.tokens.append({PictureToken::Kind::Point, QString(), QChar(), 0});
            }
        } else if (c == u',') {
            // A comma anywhere before the point turns on grouping, and one after the point is
            // dropped; in neither case is it written as text.
            if (!afterPoint)
                picture.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-') && !picture.scientific) {
            // An E or e counts as an exponent only when a sign follows and no exponent came
            // before; otherwise it falls through to the literal branch.
            PictureToken token{PictureToken::Kind::Exponent, QString(c), section[i + 1], 0};
            // Skips the letter and the sign, counts up to four zeros, then steps back one so the
            // loop's increment lands on the first unread character; a fifth zero is read again, as
            // a literal.
            i += 2;
            while (i < section.size() && section[i] == u'0' && token.exponentDigits < 4) {
                ++token.exponentDigits;
                ++i;
            }
            --i;
            picture.tokens.append(token);
            picture.scientific = true;
        } else {
            literal(QString(c));
        }
    }
    // Example "#,##0.0#": the integer placeholders are #, #, #, 0, with the first '0' at index 3,
    // so minInteger is 4 − 3 = 1. The fraction placeholders 0, # give lastFractionZero 0, so
    // minFraction is 1 out of 2 decimals.
    picture.minInteger = firstZero < 0 ? 0 : picture.integerPlaceholders - firstZero;
    picture.minFraction = lastFractionZero + 1;
    return picture;
}

// Number of digits before the decimal point of a non-zero magnitude (may be <= 0 for 0.00x).
int integerDigitCount(const Decimal& magnitude)
{
    // Digits of the unscaled value minus the scale: 123.45, held as 12345 at scale 2, gives 5 − 2
    // = 3, and 0.005, held as 5 at scale 3, gives −2.
    const QString digits = Decimal::fromUnscaled(magnitude.mantissa(), 0).toString();
    return int(digits.size()) - magnitude.scale();
}

struct Shaped {
    QString integerDigits; // without leading zeros beyond the forced ones
    QString fractionDigits;
    int exponent = 0;
    bool zero = true;
};

// Non-scientific pictures only round to their decimals; scientific ones first pick the exponent
// that leaves integerPlaceholders digits before the point.
Shaped shape(const Picture& picture, const Decimal& magnitude)
{
    Shaped result;
    Decimal rounded;
    if (picture.scientific) {
        if (!magnitude.isZero()) {
            result.exponent = integerDigitCount(magnitude) - picture.integerPlaceholders;
            // Example with "0.00E+00" (one integer and two fraction placeholders) and 9996: four
            // digits give exponent 3, and 9.996 rounds to 10.00, which has one digit too many. The
            // exponent becomes 4, and 0.9996 rounds to 1.00, which fits; the loop allows one such
            // retry.
            for (int attempt = 0; attempt < 2; ++attempt) {
                const Decimal scaled =
                    Decimal::fromUnscaled(magnitude.mantissa(), magnitude.scale() + result.exponent);
                rounded = scaled.rescaled(picture.fractionPlaceholders);
                // 9.996 at two decimals is 10.00: one more power of ten.
                const int allowed = picture.integerPlaceholders;
                if (rounded.isZero() || integerDigitCount(rounded) <= std::max(allowed, 0))
                    break;
                ++result.exponent;
            }
        }
    } else {
        rounded = magnitude.rescaled(picture.fractionPlaceholders);
    }
    result.zero = rounded.isZero();
    const QString text = rounded.abs().toString(u'.');
    const qsizetype point = text.indexOf(u'.');
    QString integerPart = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // A lone "0" integer part is dropped so that '#' placeholders print nothing for it; the
    // minInteger padding puts back as many zeros as the picture forces. So 0.5 gives an empty
    // integer part under "#.00" and "0" under "0.00".
    if (integerPart == u"0")
        integerPart.clear();
    if (integerPart.size() < picture.minInteger)
        integerPart = integerPart.rightJustified(picture.minInteger, u'0');
    // Trailing zeros are dropped down to the forced count: under "0.0#", 1.50 keeps "5", and under
    // "0.00" it keeps "50".
    while (fraction.size() > picture.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    result.integerDigits = integerPart;
    result.fractionDigits = fraction;
    return result;
}

QString render(const Picture& picture, const Shaped& shaped, bool negative)
{
    QString out;
    if (negative)
        out.append(u'-');
    const QString& digits = shaped.integerDigits;
    const qsizetype length = digits.size();
    // Grouping counts from the right end of the integer digits, so separators fall in the same
    // places however the digits are spread over the placeholders.
    auto emitDigit = [&](qsizetype index) {
        out.append(digits[index]);
        const qsizetype remaining = length - index - 1;
        if (picture.thousands && remaining > 0 && remaining % 3 == 0)
            out.append(PtBr::kThousandSeparator);
    };
    int integerIndex = 0;
    int fractionIndex = 0;
    bool afterPoint = false;
    bool integerDone = false;
    for (const PictureToken& token : picture.tokens) {
        switch (token.kind) {
        case PictureToken::Kind::Literal:
            out.append(token.text);
            break;
        case PictureToken::Kind::Digit:
            if (afterPoint) {
                if (fractionIndex < shaped.fractionDigits.size())
                    out.append(shaped.fractionDigits[fractionIndex]);
                ++fractionIndex;
            } else {
                const qsizetype fromRight = picture.integerPlaceholders - integerIndex;
                const qsizetype index = length - fromRight;
                // The first placeholder takes every digit the picture has no room for.
                const qsizetype first = integerIndex == 0 ? 0 : index;
                for (qsizetype k = std::max<qsizetype>(first, 0); k <= index; ++k)
                    emitDigit(k);
                ++integerIndex;
                integerDone = integerIndex == picture.integerPlaceholders;
            }
            break;
        case PictureToken::Kind::Point:
            // A picture such as ".00" has no integer placeholder, so the integer digits are
            // written here, before the separator: 12.5 comes out as 12, the separator, then 50.
            if (!integerDone && picture.integerPlaceholders == 0) {
                for (qsizetype k = 0; k < length; ++k)
                    emitDigit(k);
            }
            afterPoint = true;
            // When every decimal was trimmed, the separator is left out: "0.##" writes 3 as "3".
            if (!shaped.fractionDigits.isEmpty())
                out.append(PtBr::kDecimalSeparator);
            break;
        case PictureToken::Kind::Exponent: {
            out.append(token.text);
            // A negative exponent always shows '-', and a positive one shows '+' only under E+.
            // The exponent has at least one digit and is padded to the picture's zero count, so
            // exponent 4 under "E+00" is written "E+04".
            if (shaped.exponent < 0)
                out.append(u'-');
            else if (token.placeholder == u'+')
                out.append(u'+');
            out.append(QString::number(std::abs(shaped.exponent))
                           .rightJustified(std::max(token.exponentDigits, 1), u'0'));
            afterPoint = true;
            break;
        }
        }
    }
    return out;
}

// Digits as the general format writes them: no grouping, no trailing zeros.
QString generalNumber(const Decimal& value)
{
    // Trailing zeros are trimmed only when there is a fraction, so 100 keeps its zeros while
    // 12.500 becomes 12.5 and 3.000 becomes 3, written with the decimal separator; a result of
    // "-0" becomes "0".
    QString text = value.toString(PtBr::kDecimalSeparator);
    if (text.contains(PtBr::kDecimalSeparator)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(PtBr::kDecimalSeparator))
            text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

// ---- date pictures ----

qsizetype runLength(QStringView picture, qsizetype at)
{
    // Case-insensitive, so "Mm" is one run of two.
    const QChar c = lowerAscii(picture[at]);
    qsizetype end = at + 1;
    while (end < picture.size() && lowerAscii(picture[end]) == c)
        ++end;
    return end - at;
}

bool pictureHasAmPm(QStringView picture)
{
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (startsWithNoCase(picture, i, u"am/pm") || startsWithNoCase(picture, i, u"a/p") ||
            startsWithNoCase(picture, i, u"ampm"))
            return true;
    }
    return false;
}

} // namespace

QString PtBr::longMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(kLongMonths[month - 1]) : QString();
}

QString PtBr::shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(kShortMonths[month - 1]) : QString();
}

QString PtBr::longDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(kLongDays[dayOfWeek - 1]) : QString();
}

QString PtBr::shortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(kShortDays[dayOfWeek - 1]) : QString();
}

QString PtBr::formatDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Day and month are always two digits and the year at least four, joined by the date
    // separator; an invalid date gives an empty string.
    return pad(date.day(), 2) + kDateSeparator + pad(date.month(), 2) + kDateSeparator + pad(date.year(), 4);
}

QString PtBr::formatTime(const QTime& time)
{
    if (!time.isValid())
        return QString();
    return pad(time.hour(), 2) + kTimeSeparator + pad(time.minute(), 2) + kTimeSeparator +
           pad(time.second(), 2);
}

QString PtBr::formatDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    QString text = formatDate(dateTime.date());
    const QTime time = dateTime.time();
    // A time of exactly midnight is left out, so a value that holds only a date shows just the
    // date.
    if (time.isValid() && time != QTime(0, 0))
        text += u' ' + formatTime(time);
    return text;
}

QString PtBr::formatDateTime(QStringView picture, const QDateTime& dateTime)
{
    if (picture.isEmpty())
        return formatDateTime(dateTime);
    const QDate date = dateTime.date();
    // Without a valid time, every time field reads as midnight.
    const QTime time = dateTime.time().isValid() ? dateTime.time() : QTime(0, 0);
    const bool twelveHour = pictureHasAmPm(picture);
    QString out;
    QChar lastToken; // 'h' right before an 'm' makes it minutes
    for (qsizetype i = 0; i < picture.size();) {
        const QChar raw = picture[i];
        const QChar c = lowerAscii(raw);
        if (raw == u'\'' || raw == u'"') {
            // Quoted text is copied without its quotes; i moves past the closing quote, or to the
            // end when the quote is unclosed.
            const qsizetype end = picture.indexOf(raw, i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (startsWithNoCase(picture, i, u"am/pm")) {
            // The output's case follows the marker's first letter: "AM/PM" gives AM or PM, and
            // "am/pm" gives am or pm. "ampm" is always upper case.
            const bool upper = raw == u'A';
            out += time.hour() < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm");
            i += 5;
            continue;
        }
        if (startsWithNoCase(picture, i, u"a/p")) {
            const bool upper = raw == u'A';
            out += time.hour() < 12 ? (upper ? u"A" : u"a") : (upper ? u"P" : u"p");
            i += 3;
            continue;
        }
        if (startsWithNoCase(picture, i, u"ampm")) {
            out += time.hour() < 12 ? u"AM" : u"PM";
            i += 4;
            continue;
        }
        // runLength groups repeats of one letter: "dd" is a run of 2 and "dddd" a run of 4.
        const qsizetype count = runLength(picture, i);
        switch (c.unicode()) {
        case u'd':
            // One d gives the day, two the padded day, three and four the short and long weekday
            // names, five the fixed date form, and six or more a long date built by formatting a
            // second picture.
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += pad(date.day(), 2);
            else if (count == 3)
                out += shortDayName(date.dayOfWeek());
            else if (count == 4)
                out += longDayName(date.dayOfWeek());
            else if (count == 5)
                out += formatDate(date);
            else
                out += formatDateTime(u"dddd, d 'de' mmmm 'de' yyyy", dateTime);
            break;
        case u'm':
            // One or two m right after an h mean minutes, with only separators or literal text
            // between them, so "hh:mm" reads minutes and "dd/mm" the month; three or more m always
            // give a month name.
            if (count <= 2 && (lastToken == u'h')) {
                out += count == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += pad(date.month(), 2);
            } else if (count == 3) {
                out += shortMonthName(date.month());
            } else {
                out += longMonthName(date.month());
            }
            break;
        case u'y':
            // One or two y give the last two digits, padded; three or more give the full year
            // padded to four digits.
            out += count <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            break;
        case u'h': {
            int hour = time.hour();
            if (twelveHour) {
                // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : pad(hour, 2);
            break;
        }
        case u'n':
            out += count == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            break;
        case u's':
            out += count == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            break;
        case u'z':
            // Fewer than three z leave the milliseconds unpadded; three or more pad them to three
            // digits.
            out += count < 3 ? QString::number(time.msec()) : pad(time.msec(), 3);
            break;
        case u't':
            // One t gives hours and minutes, and two or more give the full time.
            out +=
                count == 1 ? pad(time.hour(), 2) + kTimeSeparator + pad(time.minute(), 2) : formatTime(time);
            break;
        case u'c':
            out += formatDateTime(wallClock(date, time));
            break;
        case u'/':
            // Each '/' or ':' becomes one date or time separator, so "//" gives two.
            out += QString(count, kDateSeparator);
            break;
        case u':':
            out += QString(count, kTimeSeparator);
            break;
        default:
            // Anything else is copied as it stands and leaves lastToken alone, so "h m" still
            // reads the m as minutes.
            out += picture.mid(i, count);
            i += count;
            continue; // a literal leaves the last token as it was
        }
        // Separators also leave lastToken alone, which is what lets "hh:mm" reach the minutes
        // branch.
        if (c != u'/' && c != u':')
            lastToken = c;
        i += count;
    }
    return out;
}

// Reads the day, the month and an optional year, in that order, split on whichever of '/', '-' or
// '.' comes first; that one separator must split every part. Each part must be one to four digits
// after trimming, or the result is nullopt.
std::optional<QDate> PtBr::parseDate(QStringView text, const QDate& today)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QChar separator;
    for (const QChar c : trimmed) {
        if (c == u'/' || c == u'-' || c == u'.') {
            separator = c;
            break;
        }
    }
    if (separator.isNull())
        return std::nullopt;
    const QList<QStringView> parts = trimmed.split(separator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Without a third part the year is today's, and yearDigits stays 4, so no window applies.
    int numbers[3] = {0, 0, today.year()};
    qsizetype yearDigits = 4;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const QStringView part = parts[p].trimmed();
        if (part.isEmpty() || part.size() > 4)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        numbers[p] = value;
        if (p == 2)
            yearDigits = part.size();
    }
    int year = numbers[2];
    // Example with a window start of 1944: the base is 1900, so "25" becomes 1925, which is below
    // the start and moves to 2025, while "50" stays 1950. Years of three or four digits are taken
    // as written.
    if (yearDigits <= 2) {
        // The 100-year window that starts kTwoDigitYearCenturyWindow years before today.
        const int windowStart = today.year() - kTwoDigitYearCenturyWindow;
        year += windowStart / 100 * 100;
        if (year < windowStart)
            year += 100;
    }
    // Year 0, as in "0000", is rejected before QDate sees it.
    if (year < 1)
        return std::nullopt;
    // QDate rejects impossible days and months, such as 31/02.
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<Decimal> PtBr::parseNumber(QStringView text)
{
    return Decimal::parse(text, kDecimalSeparator, kThousandSeparator);
}

QString PtBr::formatCount(qint64 value)
{
    // An integer written with grouping and no decimals.
    return formatNumber(Decimal::fromInt(value), 0, true);
}

QString PtBr::formatNumber(const Decimal& value, int decimals, bool thousands)
{
    // Negative decimals count as zero, and rounding happens before the sign is judged.
    const Decimal rounded = value.rescaled(std::max(decimals, 0));
    QString text = rounded.abs().toString(kDecimalSeparator);
    if (thousands) {
        // Only the integer part is grouped; the decimal part is appended unchanged.
        const qsizetype point = text.indexOf(kDecimalSeparator);
        const QString integerPart = point < 0 ? text : text.left(point);
        text = groupThousands(integerPart) + (point < 0 ? QString() : text.mid(point));
    }
    // A value that rounds to zero is written without a sign.
    return rounded.isNegative() ? u'-' + text : text;
}

namespace {

// A picture's sections, parsed once: reports format every row of a column with one picture.
struct ParsedPicture {
    Picture positive;
    std::optional<Picture> negative;
    std::optional<Picture> zero;
};

const ParsedPicture& parsedPicture(QStringView picture)
{
    // Each thread has its own cache, so none is shared; it is emptied wholesale once it holds 256
    // pictures. The returned reference is good only until the next call on the same thread,
    // because the next insert or clear may move or drop it. formatFloat uses it before calling
    // again.
    thread_local QHash<QString, ParsedPicture> cache;
    const QString key = picture.toString();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() >= 256)
        cache.clear();
    const QStringList sections = splitSections(picture);
    ParsedPicture parsed;
    // splitSections always returns at least one section, so sections[0] exists; an empty negative
    // or zero section counts as absent.
    parsed.positive = parsePicture(sections[0]);
    if (sections.size() >= 2 && !sections[1].isEmpty())
        parsed.negative = parsePicture(sections[1]);
    if (sections.size() >= 3 && !sections[2].isEmpty())
        parsed.zero = parsePicture(sections[2]);
    return *cache.insert(key, std::move(parsed));
}

} // namespace

QString PtBr::formatFloat(QStringView picture, const Decimal& value)
{
    if (picture.isEmpty())
        return generalNumber(value);
    const ParsedPicture& parsed = parsedPicture(picture);
    const Decimal magnitude = value.abs();

    // When a negative section exists, it gets the magnitude and no '-' is added: under
    // "0.00;(0.00)", −5 is written from the second section, whose parentheses are its only sign.
    // Without a negative section, the positive one is used and render prefixes '-'.
    const bool useNegative = value.isNegative() && parsed.negative.has_value();
    const Picture& chosen = useNegative ? *parsed.negative : parsed.positive;
    const Shaped shaped = shape(chosen, magnitude);
    // The zero section (or the positive one, without a sign) serves every value that
    // rounds to zero at the chosen section's decimals.
    if (shaped.zero) {
        if (parsed.zero)
            return render(*parsed.zero, shape(*parsed.zero, Decimal()), false);
        // The positive section is shaped again because the chosen one may have been the negative
        // section, with a different number of decimals. No sign is written, so under
        // "0.00;(0.00)", −0.001 gives 0 with two zero decimals.
        return render(parsed.positive, shape(parsed.positive, magnitude), false);
    }
    return render(chosen, shaped, value.isNegative() && !useNegative);
}

} // namespace port
