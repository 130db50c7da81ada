/*
 * Connects an edit widget to one named field of a ClientDataSet. setDataSet moves the dataset
 * subscription, and each change the dataset reports reaches notify, which clears the modified flag
 * and calls the owner's callback. edit and setValue set m_quiet around their own dataset calls, so
 * the changes they cause do not redraw the edit over the text being typed. trackEdits marks the
 * link modified for text changes made while `showing` is false.
 */
#include "controls/FieldLink.h"

#include <QLineEdit>

#include "data/ClientDataSet.h"

namespace controls {

FieldLink::FieldLink(std::function<void()> onDataChange) : m_onDataChange(std::move(onDataChange))
{
}

FieldLink::~FieldLink()
{
    // The subscription's callback captures `this`, so it is removed before the link goes away.
    unsubscribe();
}

void FieldLink::subscribe()
{
    if (m_dataSet)
        m_subscription = m_dataSet->subscribe([this] { notify(); });
}

void FieldLink::unsubscribe()
{
    if (m_dataSet && m_subscription != 0)
        m_dataSet->unsubscribe(m_subscription);
    // Cleared even without a dataset, so an old id is never passed to unsubscribe again.
    m_subscription = 0;
}

void FieldLink::notify()
{
    if (m_quiet)
        return;
    m_modified = false;
    if (m_onDataChange)
        m_onDataChange();
}

void FieldLink::setDataSet(data::ClientDataSet* dataSet)
{
    // The same dataset keeps its one subscription instead of gaining a second callback.
    if (dataSet == m_dataSet)
        return;
    unsubscribe();
    m_dataSet = dataSet;
    subscribe();
    notify();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    notify();
}

bool FieldLink::active() const
{
    return m_dataSet && m_dataSet->isActive() && !m_fieldName.isEmpty() &&
           m_dataSet->fieldIndex(m_fieldName) >= 0;
}

const data::FieldDef* FieldLink::field() const
{
    return active() ? &m_dataSet->field(m_fieldName) : nullptr;
}

db::Value FieldLink::value() const
{
    if (!active())
        return {};
    // A browsing dataset at record number 0 has no current record to read, so the value is null.
    if (m_dataSet->state() == data::ClientDataSet::State::Browse && m_dataSet->recNo() == 0)
        return {};
    return m_dataSet->value(m_fieldName);
}

bool FieldLink::editing() const
{
    if (!m_dataSet)
        return false;
    const auto state = m_dataSet->state();
    return state == data::ClientDataSet::State::Edit || state == data::ClientDataSet::State::Insert;
}

bool FieldLink::canModify() const
{
    const data::FieldDef* f = field();
    return f && !m_readOnly && !f->readOnly;
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (!editing()) {
        // With no current record there is nothing to edit, so the dataset is left in browse mode.
        if (m_dataSet->recNo() == 0)
            return false;
        // The edit keeps its text while the dataset changes state.
        m_quiet = true;
        try {
            m_dataSet->edit();
        } catch (...) {
            // m_quiet is restored before rethrowing, or the link would ignore every later change.
            m_quiet = false;
            throw;
        }
        m_quiet = false;
    }
    return editing();
}

void FieldLink::setValue(const db::Value& value)
{
    m_quiet = true;
    try {
        m_dataSet->setValue(m_fieldName, value);
    } catch (...) {
        m_quiet = false;
        throw;
    }
    m_quiet = false;
    // The field now holds the typed value, so the edit no longer counts as changed.
    m_modified = false;
}

void FieldLink::trackEdits(QLineEdit& edit, const bool& showing)
{
    // `showing` is read through the reference at each change; the connection's context is the
    // edit, so it ends with the edit.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [this, &showing] {
        if (!showing)
            m_modified = true;
    });
}

void FieldLink::reset()
{
    notify();
}

} // namespace controls
