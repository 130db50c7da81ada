#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/Value.h"

namespace report {

// A named source of rows for a report: a cursor with first/next/eof over rows whose
// values are read by field name. The report moves only the pipeline of the layout whose
// detail band it prints; every other pipeline (a header, the signatories) is read at the
// row it stands on. A field the pipeline does not have reads as null and prints empty.
class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    [[nodiscard]] virtual bool eof() const = 0;
    [[nodiscard]] virtual int recordCount() const = 0;
    [[nodiscard]] virtual db::Value value(const QString& field) const = 0;
    [[nodiscard]] virtual QStringList fieldNames() const = 0;

    // Stands on the zero-based row `recNo` (eof past the last). The default walks from the
    // first row; a pipeline that can seek overrides it.
    virtual void moveTo(int recNo);
};

// Rows held in memory: for tests, benchmarks and the program's in-memory tables.
// Field names match without regard to case.
class MemoryPipeline : public Pipeline {
public:
    explicit MemoryPipeline(QStringList fields = {});

    void addRow(std::vector<db::Value> values); // in the order of the field list
    void clear();
    // Keeps only the rows for which `keep` returns true (a sub-report's per-master filter);
    // an empty filter shows every row again. Moves to the first row.
    void setFilter(std::function<bool(const MemoryPipeline&, int row)> keep);
    [[nodiscard]] db::Value rowValue(int row, const QString& field) const;

    void first() override;
    void next() override;
    [[nodiscard]] bool eof() const override;
    [[nodiscard]] int recordCount() const override;
    [[nodiscard]] db::Value value(const QString& field) const override;
    [[nodiscard]] QStringList fieldNames() const override { return m_fields; }
    void moveTo(int recNo) override;

private:
    int column(const QString& field) const;

    QStringList m_fields;
    std::vector<std::vector<db::Value>> m_rows;
    std::vector<int> m_visible; // indexes of the rows the filter keeps
    std::function<bool(const MemoryPipeline&, int)> m_filter;
    int m_pos = 0;
};

} // namespace report
