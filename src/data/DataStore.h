#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QString>

#include "data/FieldDef.h"
#include "db/Value.h"

namespace data {

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// One record of a dataset. `original` holds the values as they were at the last merge of
// the change log (only for modified and deleted records).
struct Row {
    std::vector<db::Value> values;
    std::vector<db::Value> original;
    UpdateStatus status = UpdateStatus::Unmodified;
    std::uint64_t id = 0;
};

// Hash and equality of field names without regard to case, the way fieldIndex compares them
// (Unicode case folding, as QString::compare with Qt::CaseInsensitive).
struct FieldNameHash {
    size_t operator()(const QString& name) const;
};
struct FieldNameEqual {
    bool operator()(const QString& a, const QString& b) const
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

// The records and fields shared by a dataset and its clones. Live rows stand in their
// physical order (the order of appending); deleted rows wait in `deleted` until the change
// log is merged or applied.
struct DataStore {
    std::vector<FieldDef> fields;
    // Position of each field name (the first field of a name wins). Rebuilt on the next
    // lookup after fieldNamesValid was cleared; anything that changes `fields` other than
    // by appending through addField must clear it.
    std::unordered_map<QString, int, FieldNameHash, FieldNameEqual> fieldNames;
    bool fieldNamesValid = false;
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<std::unique_ptr<Row>> deleted;
    std::uint64_t nextId = 1;
    // Bumped by every change that can move, add or remove rows, or change values; cursors
    // rebuild their filtered or sorted view when it moves.
    std::uint64_t generation = 0;
    // Told of every change made through any cursor over these records (grid models).
    struct Listener {
        int id;
        const void* owner; // the dataset that subscribed (its identity)
        std::function<void()> notify;
    };
    std::vector<Listener> listeners;
};

} // namespace data
