#pragma once

#include <functional>

#include <QString>

#include "db/Value.h"

class QLineEdit;

namespace data {
class ClientDataSet;
struct FieldDef;
} // namespace data

namespace controls {

// Binds an own data-aware edit to one field of a client dataset: reads the current record's
// value, puts the dataset into edit mode on the first key that changes the value (the dataset
// edits automatically), writes the edited value back, and calls `onDataChange` whenever the
// dataset reports a change. The dataset is not owned and must outlive the link, or be
// unlinked first (setDataSet(nullptr)). UI thread only.
class FieldLink {
public:
    explicit FieldLink(std::function<void()> onDataChange);
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void setDataSet(data::ClientDataSet* dataSet);
    data::ClientDataSet* dataSet() const { return m_dataSet; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }
    // The link's own read-only flag (the edit's ReadOnly).
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // An open dataset with the named field.
    bool active() const;
    const data::FieldDef* field() const;
    // The current record's value; null without a field or a record.
    db::Value value() const;
    // The dataset is in edit or insert mode.
    bool editing() const;
    // The value may be changed (field linked, neither the link nor the field read-only).
    bool canModify() const;
    // Puts the dataset into edit mode when it browses; true when it is then editing.
    bool edit();
    // Stores a value into the current record (throws the dataset's errors).
    void setValue(const db::Value& value);
    // Shows the field's value again (Esc).
    void reset();
    // The edit changed the text since the value was last shown.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Counts every text change of the edit as an edit, except the ones made while `showing` is
    // set (the edit putting the field's value on screen). `showing` is a member of the edit.
    void trackEdits(QLineEdit& edit, const bool& showing);

private:
    void subscribe();
    void unsubscribe();
    void notify();

    std::function<void()> m_onDataChange;
    data::ClientDataSet* m_dataSet = nullptr;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_quiet = false;
    int m_subscription = 0;
};

} // namespace controls
