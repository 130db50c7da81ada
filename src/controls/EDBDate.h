#pragma once

#include <memory>

#include "controls/EDateEd.h"
#include "controls/FieldLink.h"

namespace controls {

using TFrmDBDateEdCal = TFrmDateEdCal;
using TEvBtnDBDateEdit = TEvBtnDateEdit;

// A date edit bound to a date field of a client dataset. Read-only until the dataset edits; the
// first key that changes the date puts the dataset into edit mode; leaving writes the field
// (an empty date clears it, an impossible one is repaired or refused as in TEvDateEdit); Esc
// shows the field's value again. The calendar opens without blocking and only when the field
// may be changed. The dataset must outlive the edit (or be unlinked first).
class TEvDBDateEdit : public EvDateEditBase {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* parent = nullptr);
    ~TEvDBDateEdit() override;

    void setDataSource(data::ClientDataSet* dataSet) { m_link.setDataSet(dataSet); }
    data::ClientDataSet* dataSource() const { return m_link.dataSet(); }
    void setDataField(const QString& field) { m_link.setFieldName(field); }
    const QString& dataField() const { return m_link.fieldName(); }
    bool linkReadOnly() const { return m_link.readOnly(); }
    void setLinkReadOnly(bool on);
    const data::FieldDef* GetField() const { return m_link.field(); }
    FieldLink& link() { return m_link; }

    QDate GetDateValue() const override;
    // With a field linked the mask always applies, also to an empty date shown unfocused:
    // the text then is "  /  /    ", never empty. Without a field, empty.
    QString Text() const override;
    void ShowCalendar() override;
    // Writes the edit's date into the field; false when the date was refused (the focus stays).
    bool UpdateData();

signals:
    // The dataset refused the value on leaving; the focus stays in the edit.
    void updateFailed(const QString& message);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool beforeEditingKey() override;
    void escapePressed() override;
    void settingsChanged() override;

private:
    void DataChange();
    void setFocused(bool focused);

    FieldLink m_link;
    bool m_focused = false;
    bool m_showing = false;
};

} // namespace controls
