/*
 * Runs a keypad calculator over exact decimals. key maps each character to an action: digits build
 * the entry text m_lastEnter, operators fold that entry into the accumulator m_valBuffer under the
 * pending m_operator, and each step sets m_display. m_enterChanged records a digit typed since the
 * last operator, so that a repeated operator or "=" does not apply the operation again. Every
 * result is normalised to at most 15 significant digits; division by zero, arithmetic failures and
 * results of magnitude 10^15 or more show "E".
 */
#include "controls/CalcRules.h"

#include <algorithm>
#include <stdexcept>

#include "controls/NumEditRules.h"

namespace controls {

namespace {

constexpr QChar kSeparator = u',';
constexpr int kSignificantDigits = 15;

// Zero counts as one digit; example: -12345 gives 5.
int digitCount(__int128 mantissa)
{
    if (mantissa < 0)
        mantissa = -mantissa;
    int digits = 1;
    while (mantissa >= 10) {
        mantissa /= 10;
        ++digits;
    }
    return digits;
}

// Keeps 15 significant digits (what the display could ever show) and drops trailing zeros,
// so that chained operations never grow the number of decimals without bound.
port::Decimal normalised(port::Decimal value)
{
    // Example: 19 digits at scale 10 gives excess 4, so scale 6; only decimals are dropped, an
    // integer keeps all its digits. Then 1.500 (mantissa 1500, scale 3) becomes 1.5.
    const int excess = digitCount(value.mantissa()) - kSignificantDigits;
    if (excess > 0 && value.scale() > 0)
        value = value.rescaled(std::max(0, value.scale() - excess));
    while (value.scale() > 0 && value.mantissa() % 10 == 0)
        value = value.rescaled(value.scale() - 1);
    return value;
}

bool tooLarge(const port::Decimal& value)
{
    static const port::Decimal kLimit = port::Decimal::fromInt(1'000'000'000'000'000);
    return value.abs() >= kLimit;
}

} // namespace

void Calculator::start(const port::Decimal& value)
{
    reset();
    m_valBuffer = normalised(value);
    m_display = plainNumberText(m_valBuffer);
}

void Calculator::reset()
{
    m_valBuffer = port::Decimal();
    m_lastEnter.clear();
    m_operator = Op::None;
    m_enterChanged = false;
}

Calculator::KeyEffect Calculator::key(QChar key)
{
    // Comma, point and the middle dot (183) all act as the decimal separator.
    if (key == u',' || key == u'.' || key == QChar(183))
        key = kSeparator;
    // A second separator in one entry is ignored; 8 is backspace, 13 Enter, 27 Escape.
    if (key == QChar(8) || (key >= u'0' && key <= u'9') ||
        (key == kSeparator && !m_lastEnter.contains(kSeparator)))
        sendKeyToDisplay(key);
    else if (key == u'+')
        operatorButton(Op::Add);
    else if (key == u'-')
        operatorButton(Op::Sub);
    else if (key == u'/')
        operatorButton(Op::Div);
    else if (key == u'*')
        operatorButton(Op::Mul);
    else if (key == u'%')
        percentButton();
    else if (key == QChar(13) || key == u'=')
        resultButton();
    else if (key == QChar(27))
        clearAllButton();
    else if (key == u'C' || key == u'c')
        clearButton();
    else if (key == u'T' || key == u't')
        signButton();
    else if (key == u'O' || key == u'o')
        return KeyEffect::Ok;
    // Unknown keys do nothing; only O reports Ok to the caller.
    return KeyEffect::None;
}

void Calculator::sendKeyToDisplay(QChar key)
{
    // Backspace changes the entry text but not m_enterChanged.
    if (key == QChar(8)) {
        if (m_lastEnter.isEmpty())
            return;
        m_lastEnter.chop(1);
        m_display = m_lastEnter.isEmpty() ? QStringLiteral("0") : m_lastEnter;
        return;
    }
    if (m_lastEnter.size() >= kMaxEntry)
        return;
    m_lastEnter += key;
    m_enterChanged = true;
    m_display = m_lastEnter;
}

port::Decimal Calculator::entryValue() const
{
    return strToValue(m_lastEnter);
}

void Calculator::calcOperation()
{
    const port::Decimal entry = entryValue();
    try {
        switch (m_operator) {
        case Op::Add:
            m_valBuffer = normalised(m_valBuffer + entry);
            break;
        case Op::Sub:
            m_valBuffer = normalised(m_valBuffer - entry);
            break;
        case Op::Mul:
            m_valBuffer = normalised(m_valBuffer * entry);
            break;
        case Op::Div:
            // Dividing by zero clears the accumulator and the pending operator as well.
            if (entry.isZero()) {
                reset();
                m_display = QStringLiteral("E");
                return;
            }
            m_valBuffer = normalised(m_valBuffer.divided(entry, 18));
            break;
        case Op::None:
            break;
        }
    } catch (const std::exception&) {
        // Beyond what exact arithmetic can hold: far past the display's limit anyway.
        reset();
        m_display = QStringLiteral("E");
    }
}

void Calculator::showResult()
{
    // An "E" set by calcOperation is left showing.
    if (showsError())
        return;
    m_display = tooLarge(m_valBuffer) ? QStringLiteral("E") : plainNumberText(m_valBuffer);
}

void Calculator::operatorButton(Op op)
{
    // Example: 2 + 3 + computes 5 on the second "+", shows it and makes "+" pending again; "+ +"
    // with no digit between only replaces the operator.
    if (m_enterChanged && m_operator != Op::None) {
        calcOperation();
        showResult();
        m_lastEnter.clear();
    } else if (m_valBuffer.isZero() || !m_lastEnter.isEmpty()) {
        m_valBuffer = normalised(entryValue());
        m_lastEnter.clear();
    }
    m_operator = op;
    m_enterChanged = false;
}

void Calculator::resultButton()
{
    // "=" without a new entry or without an operator does nothing, so pressing it again does not
    // repeat the last operation.
    if (!m_enterChanged || m_operator == Op::None)
        return;
    calcOperation();
    showResult();
    m_lastEnter.clear();
    m_operator = Op::None;
    m_enterChanged = false;
}

void Calculator::signButton()
{
    // With no entry, T negates the shown result in the accumulator; a zero one is left alone.
    if (m_lastEnter.isEmpty()) {
        if (!m_valBuffer.isZero()) {
            m_valBuffer = -m_valBuffer;
            m_display = plainNumberText(m_valBuffer);
        }
        return;
    }
    if (m_lastEnter.startsWith(u'-'))
        m_lastEnter.remove(0, 1);
    else
        m_lastEnter.prepend(u'-');
    m_display = m_lastEnter;
}

void Calculator::percentButton()
{
    if (m_lastEnter.isEmpty())
        return;
    port::Decimal part;
    try {
        // Example: accumulator 200 and entry 15 give 15 / 100 = 0.15, times 200 = 30, which
        // becomes the entry, cut to kMaxEntry characters, for the pending operator.
        part = normalised(normalised(entryValue().divided(port::Decimal::fromInt(100), 18)) * m_valBuffer);
    } catch (const std::exception&) {
        reset();
        m_display = QStringLiteral("E");
        return;
    }
    m_lastEnter = plainNumberText(part).left(kMaxEntry);
    m_display = m_lastEnter;
}

void Calculator::clearAllButton()
{
    reset();
    // Escape also drops the accumulator and the pending operator; C clears only the entry.
    m_display = QStringLiteral("0");
}

void Calculator::clearButton()
{
    m_lastEnter.clear();
    m_display = QStringLiteral("0");
}

port::Decimal Calculator::displayValue() const
{
    return strToValue(m_display);
}

} // namespace controls
