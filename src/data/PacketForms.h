#pragma once

#include <QByteArray>

#include "data/ClientDataSet.h"
#include "data/Packet.h"

namespace data {

// The readers of each form; loadPacket picks one by the first bytes.
ClientDataSet readXmlPacket(const QByteArray& bytes);
ClientDataSet readBinaryPacket(const QByteArray& bytes);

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

// Calls put(values, state) for every row a packet holds, in the order both forms store them:
// the deleted records (their original values) first, then each record in physical order, a
// modified one as its original values followed by its current ones.
template <typename Put> void forEachPacketRow(const ClientDataSet& dataSet, Put&& put)
{
    for (const auto& row : dataSet.deletedRows())
        put(row->original, kRowDeleted);
    const int count = dataSet.physicalRowCount();
    for (int r = 0; r < count; ++r) {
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
