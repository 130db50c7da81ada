#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include "controls/CalcRules.h"
#include "controls/FieldLink.h"
#include "controls/NumEditRules.h"
#include "port/Decimal.h"

class QLabel;

namespace controls {

class TEvBtnDateEdit;
class TEvDBNumEdit;
using TEvBtnDBNumEdit = TEvBtnDateEdit;

// The pop-up calculator of the numeric edit: a tool window "Calculadora" with the display, the
// digit and operator buttons, "&Cancelar" and "&OK". Keys typed anywhere in it go to the
// calculator. OK gives the display's value to the owner edit (unless it shows "E"); the owner
// is held weakly and never used once destroyed.
class TFrmDBNumEdCalc : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDBNumEdCalc(QWidget* parent = nullptr);

    void start(TEvDBNumEdit* owner, const port::Decimal& value);
    TEvDBNumEdit* ownerEdit() const { return m_ownerEdt; }
    void setAutoHide(bool on) { m_autoHide = on; }
    const Calculator& calculator() const { return m_calc; }
    QString display() const;
    void EvalKey(QChar key);
    void BtnOKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    Calculator m_calc;
    QPointer<TEvDBNumEdit> m_ownerEdt;
    QLabel* m_display = nullptr;
    bool m_autoHide = true;
};

// A numeric edit bound to a numeric field of a client dataset, with a fixed number of decimals.
// Focused, it holds a plain number and filters every key (digits, one separator, "-" toggling
// the sign); unfocused, it shows the value with its decimals and, by default, thousands
// separators. Leaving checks the range (MinValue..MaxValue, unless both are 0): a value out of
// range raises outOfRange() (or beeps), selects the text and keeps the focus. Amounts are
// exact decimals throughout. The dataset must outlive the edit (or be unlinked first).
class TEvDBNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDBNumEdit(QWidget* parent = nullptr);
    ~TEvDBNumEdit() override;

    void setDataSource(data::ClientDataSet* dataSet) { m_link.setDataSet(dataSet); }
    data::ClientDataSet* dataSource() const { return m_link.dataSet(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    const QString& dataField() const { return m_link.fieldName(); }
    void setLinkReadOnly(bool on);
    const data::FieldDef* GetField() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);
    bool showButton() const { return m_showButton; }
    void setShowButton(bool on);
    bool enabledBtn() const { return m_enabledBtn; }
    void setEnabledBtn(bool on);
    const QString& hintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString& hint);
    bool autoHideCalculator() const { return m_autoHideCalculator; }
    void setAutoHideCalculator(bool on) { m_autoHideCalculator = on; }
    const port::Decimal& minValue() const { return m_minValue; }
    void setMinValue(const port::Decimal& value) { m_minValue = value; }
    const port::Decimal& maxValue() const { return m_maxValue; }
    void setMaxValue(const port::Decimal& value) { m_maxValue = value; }

    port::Decimal GetValue() const { return strToValue(text()); }
    bool CheckRange();
    // Writes the edit's value into the field when it was changed (a form saving without
    // leaving the edit first); false, with the range error shown, when out of range.
    bool UpdateData();
    void ButtonClick();
    void ShowCalculator();
    TFrmDBNumEdCalc* calculator() const { return m_calculator; }
    TEvBtnDateEdit* button() const { return m_button; }
    // Pastes the clipboard as a number (typed anew, key by key).
    void pasteNumberFromClipboard();
    // The same from the X11 selection (middle click).
    void pasteNumberFromSelection();
    // The calculator's OK: the edit takes the value when its field may be edited.
    void takeCalculatorValue(const port::Decimal& value);

signals:
    void btnClick();   // replaces the calculator when connected
    void outOfRange(); // replaces the beep when connected
    void exited();     // the edit was left with an accepted value
    void updateFailed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DataChange();
    void setFocused(bool focused);
    bool roomFor(QChar key) const;
    void refocus();
    void pasteNumberText(const QString& clip);

    FieldLink m_link;
    int m_decimals = 2;
    bool m_showSeparator = true;
    bool m_showButton = false;
    bool m_enabledBtn = true;
    bool m_autoHideCalculator = true;
    QString m_hintBtn;
    port::Decimal m_minValue;
    port::Decimal m_maxValue;
    bool m_focused = false;
    bool m_showing = false;
    TEvBtnDateEdit* m_button = nullptr;
    TFrmDBNumEdCalc* m_calculator = nullptr;
};

} // namespace controls
