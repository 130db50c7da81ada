/*
 * Adapts a ClientDataSet to the Pipeline cursor by forwarding to the dataset's own cursor. A
 * closed dataset reads as empty and at eof.
 */
#include "report/DataSetPipeline.h"

#include "data/ClientDataSet.h"

namespace report {

bool DataSetPipeline::pending() const
{
    using State = data::ClientDataSet::State;
    return m_dataSet.state() == State::Insert || m_dataSet.state() == State::Edit;
}

void DataSetPipeline::first()
{
    if (m_dataSet.isActive())
        m_dataSet.first();
}

void DataSetPipeline::next()
{
    if (m_dataSet.isActive())
        m_dataSet.next();
}

bool DataSetPipeline::eof() const
{
    if (!m_dataSet.isActive())
        return true;
    // A row in insert or edit is never eof, so an unposted appended row still reads as current.
    return !pending() && m_dataSet.eof();
}

int DataSetPipeline::recordCount() const
{
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

db::Value DataSetPipeline::value(const QString& field) const
{
    if (eof())
        return {};
    const int index = m_dataSet.fieldIndex(field);
    if (index < 0)
        return {};
    return m_dataSet.value(index);
}

QStringList DataSetPipeline::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataSet.fieldCount(); ++i)
        names << m_dataSet.field(i).name;
    return names;
}

void DataSetPipeline::moveTo(int recNo)
{
    if (!m_dataSet.isActive())
        return;
    // recNo is zero-based and setRecNo one-based, so recNo 0 goes to RecNo 1. With 3 records,
    // recNo 3 takes last then next, which leaves the dataset at eof.
    if (recNo < m_dataSet.recordCount()) {
        m_dataSet.setRecNo(recNo + 1);
    } else {
        m_dataSet.last();
        m_dataSet.next();
    }
}

} // namespace report
