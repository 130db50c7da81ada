/*
 * Holds the default seek and the in-memory pipeline. MemoryPipeline stores every row but walks
 * only m_visible, the indexes the filter keeps. m_pos indexes m_visible, not m_rows, so rowValue
 * takes raw row numbers while value takes the cursor's.
 */
#include "report/Pipeline.h"

#include <algorithm>
#include <utility>

namespace report {

void Pipeline::moveTo(int recNo)
{
    first();
    // Stops at eof, so a recNo past the last row leaves the cursor at eof; a negative recNo stays
    // on the first row.
    for (int i = 0; i < recNo && !eof(); ++i)
        next();
}

MemoryPipeline::MemoryPipeline(QStringList fields) : m_fields(std::move(fields))
{
}

void MemoryPipeline::addRow(std::vector<db::Value> values)
{
    // Short rows are padded with null values and long ones cut, so every row has exactly one value
    // per field.
    values.resize(m_fields.size());
    m_rows.push_back(std::move(values));
    const int row = int(m_rows.size()) - 1;
    // The row is stored before the filter runs, so the filter can already read it through
    // rowValue.
    if (!m_filter || m_filter(*this, row))
        m_visible.push_back(row);
}

void MemoryPipeline::clear()
{
    m_rows.clear();
    m_visible.clear();
    // The field list and the filter stay in place for rows added later.
    m_pos = 0;
}

void MemoryPipeline::setFilter(std::function<bool(const MemoryPipeline&, int)> keep)
{
    m_filter = std::move(keep);
    m_visible.clear();
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (!m_filter || m_filter(*this, row))
            m_visible.push_back(row);
    }
    m_pos = 0;
}

db::Value MemoryPipeline::rowValue(int row, const QString& field) const
{
    const int col = column(field);
    if (col < 0 || row < 0 || row >= int(m_rows.size()))
        return {};
    return m_rows[row][col];
}

void MemoryPipeline::first()
{
    m_pos = 0;
}

void MemoryPipeline::next()
{
    // Never passes m_visible.size(), so repeated next calls stay at eof.
    if (m_pos < int(m_visible.size()))
        ++m_pos;
}

bool MemoryPipeline::eof() const
{
    return m_pos >= int(m_visible.size());
}

int MemoryPipeline::recordCount() const
{
    return int(m_visible.size());
}

db::Value MemoryPipeline::value(const QString& field) const
{
    if (eof())
        return {};
    return rowValue(m_visible[m_pos], field);
}

void MemoryPipeline::moveTo(int recNo)
{
    // With 5 visible rows, moveTo(9) gives m_pos 5 (eof) and moveTo(-2) gives 0.
    m_pos = std::clamp(recNo, 0, int(m_visible.size()));
}

int MemoryPipeline::column(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // A linear, case-insensitive search; with duplicate names the first one wins.
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace report
