/*
 * Holds the key rules of a numeric edit as pure functions over a copied NumEditState of text,
 * caret and selection. filterNumKey takes one key and returns the new state with flags that tell
 * the widget to beep, start editing, pass a clipboard key on, or run the calculator or reset
 * action. strToValue and plainNumberText convert between text and port::Decimal with "," as
 * separator. pasteNumber reuses filterNumKey by typing a clipboard number into an empty state one
 * character at a time.
 */
#include "controls/NumEditRules.h"

#include <algorithm>

namespace controls {

namespace {

constexpr QChar kSeparator = u',';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isControlKey(QChar key)
{
    return key == kKeyCopy || key == kKeyBackspace || key == kKeyPaste || key == kKeyCut;
}

bool wholeTextSelected(const NumEditState& s)
{
    return s.selLength == s.text.size();
}

// Replaces the selection (or inserts at the caret) with `insert`.
void typeText(NumEditState& s, const QString& insert)
{
    // With a selection, the text replaces it from its start, otherwise it goes in at the caret:
    // "123" with caret 1 and "9" gives "1923" with caret 2.
    const int at = s.selLength > 0 ? s.selStart : s.caret;
    s.text.replace(at, s.selLength, insert);
    s.caret = at + int(insert.size());
    s.selStart = s.caret;
    s.selLength = 0;
}

void backspace(NumEditState& s)
{
    if (s.selLength > 0) {
        typeText(s, QString());
    } else if (s.caret > 0) {
        s.text.remove(s.caret - 1, 1);
        --s.caret;
        s.selStart = s.caret;
    }
}

void placeCaret(NumEditState& s, int caret)
{
    s.caret = std::clamp(caret, 0, int(s.text.size()));
    s.selStart = s.caret;
    s.selLength = 0;
}

} // namespace

port::Decimal strToValue(QStringView text)
{
    // Starting from "0" lets "" and ",5" parse, as "0" and "0,5".
    QString plain = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            plain += c;
        } else if (c == kSeparator && !separatorSeen) {
            plain += c;
            separatorSeen = true;
        }
    }
    const std::optional<port::Decimal> value = port::Decimal::parse(plain, kSeparator);
    if (!value)
        return {};
    // Only the first character sets the sign, and a zero never becomes negative.
    if (!value->isZero() && !text.isEmpty() && text.front() == u'-')
        return -*value;
    return *value;
}

QString plainNumberText(const port::Decimal& value)
{
    QString text = value.toString(kSeparator);
    // Trimming happens only after a separator, so "1200" keeps its zeros while "12,50" reads
    // "12,5" and "3,00" reads "3".
    if (text.contains(kSeparator)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(kSeparator))
            text.chop(1);
    }
    // A negative zero such as "-0,00" trims to "-0" and is shown as "0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

NumKeyResult filterNumKey(const NumEditState& state, QChar key, int decimals, bool buttonEnabled,
                          bool roomForKey)
{
    NumKeyResult r;
    r.state = state;
    NumEditState& s = r.state;
    // Later steps use selStart as the insertion point, so it is aligned with the caret when
    // nothing is selected.
    if (s.selLength == 0)
        s.selStart = s.caret;
    // The sign is read before the key changes the text.
    const bool negative = strToValue(s.text).isNegative();

    if (key == kKeyEnter || key == kKeyEscape)
        r.postToForm = true;

    if ((key == u'C' || key == u'c') && buttonEnabled) {
        r.action = NumKeyAction::OpenCalculator;
        return r;
    }

    // No room left for one more character: dropped without a beep, but a "-" that shortens a
    // negative value still works.
    if ((isDigit(key) || key == u',' || key == u'.' || key == u'-') && !roomForKey && s.selLength == 0 &&
        !(key == u'-' && negative))
        return r;

    if (key == u',' || key == u'.')
        key = kSeparator;

    const bool allowedKey =
        isControlKey(key) || key == kKeyEscape || key == kSeparator || key == u'-' || isDigit(key);
    const bool beforeMinus = key != u'-' && s.caret == 0 && s.selLength == 0 && negative;
    if (!allowedKey || beforeMinus || (key == kSeparator && decimals == 0)) {
        // Enter is refused here without a beep because it also goes to the form.
        r.beep = key != kKeyEnter;
        return r;
    }

    if (key == kKeyBackspace || key == kKeyPaste || key == kKeyCut || isDigit(key) || key == kSeparator)
        r.startEdit = true;
    if (key == kKeyEscape) {
        r.action = NumKeyAction::ResetField;
        return r;
    }

    // "-" flips the sign wherever the caret is, and the caret moves by the length change: "-12"
    // with caret 2 gives "12" with caret 1. A zero value is left alone. With the whole text
    // selected, "-" simply replaces the text.
    if (key == u'-' && !wholeTextSelected(s)) {
        const int before = int(s.text.size());
        const port::Decimal value = strToValue(s.text);
        if (value.isZero())
            return r;
        if (value.isNegative())
            s.text.remove(0, 1);
        else
            s.text.prepend(u'-');
        placeCaret(s, s.caret + int(s.text.size()) - before);
        r.startEdit = true;
        return r;
    }

    if (key == kSeparator && !wholeTextSelected(s)) {
        const qsizetype at = s.text.indexOf(kSeparator);
        // A second separator is never typed, and the caret jumps past the existing one: "12,5"
        // with caret 0 moves the caret to 3.
        if (at >= 0) {
            placeCaret(s, int(at) + 1);
            return r;
        }
        const int caret = s.selStart;
        // The digits after the caret become the decimal part, cut to `decimals`: "12345" with
        // caret 2 and 2 decimals gives "1234", then typing "," gives "12,34".
        s.text.truncate(caret + decimals);
        placeCaret(s, caret);
    }

    // A full decimal part: a digit typed inside it pushes the last digit out, one typed at the
    // end is refused. Backspace and the clipboard keys never take this path (Backspace would
    // otherwise remove two characters).
    if (!isControlKey(key)) {
        const qsizetype at = s.text.indexOf(kSeparator);
        // For "1,25" with 2 decimals, a "7" at caret 2 drops the final "5" and gives "1,72". The
        // same key at caret 4 is refused with a beep.
        if (at >= 0 && s.caret > at && s.selLength == 0 && s.text.size() - at - 1 >= decimals) {
            if (s.caret < s.text.size()) {
                s.text.chop(1);
            } else {
                r.beep = true;
                r.startEdit = false;
                return r;
            }
        }
    }

    if (key == kKeyBackspace)
        backspace(s);
    else if (isControlKey(key))
        r.passOn = true;
    else
        typeText(s, QString(key));
    return r;
}

QString pasteNumber(QStringView clipboard, int decimals, bool* beeped)
{
    // Rounded to the edit's decimals first: typed as it stands, "7,5" would become 75 in an
    // edit without decimals (the separator refused, the digits run together).
    port::Decimal value = strToValue(clipboard);
    if (value.scale() > decimals)
        value = value.rescaled(decimals);
    const QString typed = plainNumberText(value);
    NumEditState s;
    bool anyBeep = false;
    for (QChar c : typed) {
        // The caret is placed at the end before each character, so the characters are appended in
        // order.
        placeCaret(s, int(s.text.size()));
        // The calculator button is passed as disabled, so a "C" can never open it from a paste.
        const NumKeyResult r = filterNumKey(s, c, decimals, false);
        anyBeep = anyBeep || r.beep;
        s = r.state;
    }
    if (beeped)
        *beeped = anyBeep;
    return s.text;
}

bool inRange(const port::Decimal& value, const port::Decimal& minValue, const port::Decimal& maxValue)
{
    // Two zero bounds turn the check off, so a range of exactly [0, 0] cannot be enforced.
    if (minValue.isZero() && maxValue.isZero())
        return true;
    return minValue <= value && value <= maxValue;
}

} // namespace controls
