#pragma once

#include <QChar>
#include <QString>

#include "port/Decimal.h"

namespace controls {

// The pop-up calculator's arithmetic and display, free of widgets. The accumulator and the
// entry are exact decimals; a result is kept to 15 significant digits, as the calculator
// always showed. The display shows "E" after a division by zero or a result of magnitude
// 10^15 or more.
class Calculator {
public:
    enum class Op { None, Add, Sub, Mul, Div };
    enum class KeyEffect { None, Ok };

    static constexpr int kMaxEntry = 14;

    // Resets and takes the edit's value as accumulator (shown in the display).
    void start(const port::Decimal& value);
    void reset();

    // A key as the calculator window receives it; "O" asks for OK, which the window performs.
    KeyEffect key(QChar key);

    void sendKeyToDisplay(QChar key);
    void operatorButton(Op op);
    void resultButton();
    void signButton();
    void percentButton();
    void clearAllButton(); // CE
    void clearButton();    // C: the entry only; the pending operation stays

    const QString& display() const { return m_display; }
    bool showsError() const { return m_display == QStringLiteral("E"); }
    // The value of the display, for the owner edit on OK.
    port::Decimal displayValue() const;
    const port::Decimal& accumulator() const { return m_valBuffer; }
    Op pendingOperator() const { return m_operator; }

private:
    port::Decimal entryValue() const;
    void calcOperation();
    void showResult();

    bool m_enterChanged = false;
    QString m_lastEnter;
    Op m_operator = Op::None;
    port::Decimal m_valBuffer;
    QString m_display = QStringLiteral("0");
};

} // namespace controls
