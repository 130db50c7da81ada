#pragma once

#include "report/Pipeline.h"

namespace data {
class ClientDataSet;
}

namespace report {

// A pipeline over a client dataset (not owned): its cursor is the dataset's own, so the
// code of a report's events sees the row being printed, and a filter set in an event
// applies to the rows that follow. A row being appended (a header filled in code and
// left unposted) is read as the current row. A closed dataset reads as empty.
class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(data::ClientDataSet& dataSet) : m_dataSet(dataSet) {}

    data::ClientDataSet& dataSet() const { return m_dataSet; }

    void first() override;
    void next() override;
    [[nodiscard]] bool eof() const override;
    [[nodiscard]] int recordCount() const override;
    [[nodiscard]] db::Value value(const QString& field) const override;
    [[nodiscard]] QStringList fieldNames() const override;
    void moveTo(int recNo) override;

private:
    bool pending() const;

    data::ClientDataSet& m_dataSet;
};

} // namespace report
