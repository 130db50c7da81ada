#pragma once

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include <QByteArray>

#include "data/ClientDataSet.h"
#include "data/Packet.h"

namespace data {

// The records and values a packet holds, its nested datasets' included, counted as a reader
// meets them (or a writer writes them) against the records and values of `bounds`.
class PacketBudget {
public:
    explicit PacketBudget(const PacketBounds& bounds = kPacketBounds) : m_bounds(bounds) {}

    // Counts `rows` records of `fields` fields each; throws PacketError (TooLarge, at
    // `position`) when the packet goes beyond its bounds with them.
    void take(quint64 rows, quint64 fields, qsizetype position)
    {
        if (rows > quint64(m_bounds.rows) - m_rows ||
            (fields > 0 && rows > (quint64(m_bounds.values) - m_values) / fields))
            throw PacketError(PacketError::Cause::TooLarge, QString(),
                              QStringLiteral("Data packet too large: %1 more records of %2 fields go beyond "
                                             "%3 records or %4 values")
                                  .arg(rows)
                                  .arg(fields)
                                  .arg(m_bounds.rows)
                                  .arg(m_bounds.values),
                              position);
        m_rows += rows;
        m_values += rows * fields;
    }

private:
    PacketBounds m_bounds;
    quint64 m_rows = 0;
    quint64 m_values = 0;
};

// The readers of each form; loadPacket picks one by the first bytes. Given a sink, the XML
// reader hands it each record the loaded dataset would show, in order, and keeps none: the
// dataset returned then has the packet's fields and no records.
ClientDataSet readXmlPacket(const QByteArray& bytes, const RecordSink& sink = {});
ClientDataSet readBinaryPacket(const QByteArray& bytes);
// The dataset of a nested value, for the writer: read as a packet is, but for the names of its
// fields, which the writer makes writable (a dataset made in memory may hold any).
ClientDataSet readNestedPacket(const QByteArray& bytes);

// Why fields read from a packet could not be written in the XML forms so that they read
// back as they were, or "" when they can: a name no attribute can carry (one holding a
// backslash, "&", "<", ">", an apostrophe, a quote, "=", "/" or a character XML cannot
// carry), or two fields the readers would take for one (names alike but for letter case, or
// alike as the attribute names of either form). Nested fields' own fields are looked at too.
QString unwritableFieldNames(const std::vector<FieldDef>& fields);

// A value read from a packet as the field stores it: text without its trailing blanks and
// cut to the field's width, integers checked against their type's range. Both readers pass
// every value through it. Throws DataSetError for a value the field cannot hold.
db::Value storedPacketValue(const ClientDataSet& dataSet, int field, db::Value value);

// First bytes of the binary form.
inline constexpr char kBinaryMagic[] = "ZDSPKT1";
inline constexpr qsizetype kBinaryMagicSize = 8; // with the terminating zero

// Change states of the rows of a packet whose change log was not merged (0: unchanged).
inline constexpr int kRowOriginal = 1;
inline constexpr int kRowDeleted = 2;
inline constexpr int kRowInserted = 4;
inline constexpr int kRowModified = 8;

// The rows of a large dataset lie all over the heap, and writing one takes less time than
// fetching it from memory. So while a row is written, the memory of the rows ahead of it is
// asked for in the order it can be found, each step needing the one before it at hand: the
// record three steps ahead, the values of the one two steps ahead, the texts of the next.
// Only a hint to the processor: nothing is read that the writer would not read anyway.
// Always inlined: the compiler may drop a call to a function that does nothing but this.
[[gnu::always_inline]] inline void prefetchLines(const void* data, std::size_t size)
{
    constexpr std::uintptr_t kLine = 64;
    if (size == 0)
        return;
    const auto last = reinterpret_cast<std::uintptr_t>(data) + size - 1;
    for (auto line = reinterpret_cast<std::uintptr_t>(data) & ~(kLine - 1); line <= last; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

[[gnu::always_inline]] inline void prefetchValues(const std::vector<db::Value>& values)
{
    prefetchLines(values.data(), values.size() * sizeof(db::Value));
}

[[gnu::always_inline]] inline void prefetchTexts(const std::vector<db::Value>& values)
{
    // The first kilobyte of each text: past it the processor sees the run by itself.
    constexpr std::size_t kMost = 1024;
    for (const db::Value& v : values)
        if (const auto* s = std::get_if<QString>(&v.storage()))
            prefetchLines(s->constData(), std::min(std::size_t(s->size()) * 2, kMost));
}

template <typename RowAt> void prefetchRowsAhead(int index, int count, RowAt&& rowAt)
{
    constexpr int kStep = 2; // rows per step
    if (index + 3 * kStep < count)
        __builtin_prefetch(&rowAt(index + 3 * kStep));
    if (index + 2 * kStep < count) {
        const Row& row = rowAt(index + 2 * kStep);
        prefetchValues(row.values);
        prefetchValues(row.original);
    }
    if (index + kStep < count) {
        const Row& row = rowAt(index + kStep);
        prefetchTexts(row.values);
        prefetchTexts(row.original);
    }
}

// The rows a packet of the dataset holds in either form: the deleted records, then each
// record, a modified one twice (its original values and its current ones).
quint64 packetRowCount(const ClientDataSet& dataSet);

// Calls put(values, state) for every row a packet holds, in the order both forms store them:
// the deleted records (their original values) first, then each record in physical order, a
// modified one as its original values followed by its current ones.
template <typename Put> void forEachPacketRow(const ClientDataSet& dataSet, Put&& put)
{
    const auto& deleted = dataSet.deletedRows();
    const auto deletedAt = [&](int index) -> const Row& { return *deleted[std::size_t(index)]; };
    for (int r = 0; r < int(deleted.size()); ++r) {
        prefetchRowsAhead(r, int(deleted.size()), deletedAt);
        put(deleted[std::size_t(r)]->original, kRowDeleted);
    }
    const int count = dataSet.physicalRowCount();
    const auto rowAt = [&](int index) -> const Row& { return dataSet.physicalRow(index); };
    for (int r = 0; r < count; ++r) {
        prefetchRowsAhead(r, count, rowAt);
        const Row& row = dataSet.physicalRow(r);
        switch (row.status) {
        case UpdateStatus::Unmodified:
        case UpdateStatus::Deleted:
            put(row.values, 0);
            break;
        case UpdateStatus::Inserted:
            put(row.values, kRowInserted);
            break;
        case UpdateStatus::Modified:
            put(row.original, kRowOriginal);
            put(row.values, kRowModified);
            break;
        }
    }
}

} // namespace data
