#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include "port/Decimal.h"

namespace controls {

// The key rules of the numeric edit, free of widgets. While focused the edit holds a plain
// number: digits, at most one decimal separator (",") and a leading "-".

// Digits and the first decimal separator count; everything else (thousands separators, blanks,
// letters, signs) is dropped; a leading "-" negates a non-zero result. "1.234,56" reads 1234.56,
// "-12" reads -12, "" and "-" read 0, "12-" reads 12.
port::Decimal strToValue(QStringView text);

// The plain number text of a value: no grouping, "," as separator, no trailing zeros
// after the separator ("1234,5", "-12", "0").
QString plainNumberText(const port::Decimal& value);

struct NumEditState {
    QString text;
    int caret = 0;     // cursor position
    int selStart = 0;  // selection start (equals caret when nothing is selected)
    int selLength = 0; // selection length
};

enum class NumKeyAction {
    None,
    OpenCalculator, // "C" with the button enabled
    ResetField,     // Esc: the field's stored value comes back
};

struct NumKeyResult {
    NumEditState state;      // the edit after the key
    bool beep = false;       // the key was refused audibly
    bool postToForm = false; // Enter and Esc also go to the form (default and cancel buttons)
    bool startEdit = false;  // the key changes the value: the field is to enter edit mode
    bool passOn = false;     // a clipboard shortcut (Ctrl+C, Ctrl+V, Ctrl+X) for the edit itself
    NumKeyAction action = NumKeyAction::None;
};

// Control characters as the keys arrive.
inline constexpr QChar kKeyCopy = QChar(3);
inline constexpr QChar kKeyBackspace = QChar(8);
inline constexpr QChar kKeyEnter = QChar(13);
inline constexpr QChar kKeyPaste = QChar(22);
inline constexpr QChar kKeyCut = QChar(24);
inline constexpr QChar kKeyEscape = QChar(27);

// One key typed into the focused numeric edit. `buttonEnabled`: the calculator button may be
// used; `roomForKey`: the key's width still fits in the edit (the widget measures it).
NumKeyResult filterNumKey(const NumEditState& state, QChar key, int decimals, bool buttonEnabled,
                          bool roomForKey = true);

// Pasting: the clipboard text is read as a number, rounded to the edit's decimals and typed
// anew into an empty edit, caret at the end for each character. A text without digits gives "0". `beeped`
// tells whether any of the typed characters was refused.
QString pasteNumber(QStringView clipboard, int decimals, bool* beeped = nullptr);

// The value passes when both bounds are 0 (no check) or it lies within them.
bool inRange(const port::Decimal& value, const port::Decimal& minValue, const port::Decimal& maxValue);

} // namespace controls
