#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/DataSetError.h"
#include "data/DataStore.h"
#include "data/FieldDef.h"
#include "db/Value.h"

namespace db {
class Query;
class Transaction;
} // namespace db

namespace data {

class ClientDataSet;

// Read access to one record, for filters, lookups and the packet writer.
class RecordView {
public:
    RecordView(const ClientDataSet& dataSet, const Row& row) : m_dataSet(&dataSet), m_row(&row) {}
    // By field name (case-insensitive); lookup fields are computed. Throws DataSetError.
    db::Value value(const QString& field) const;
    // By field position; lookup fields are computed.
    db::Value value(int field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    const Row& row() const { return *m_row; }

private:
    const ClientDataSet* m_dataSet;
    const Row* m_row;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match when the field starts with the value given
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool descending = false;
    bool caseInsensitive = false;
};

// How applyUpdates finds a changed or deleted row in the table.
enum class UpdateMode {
    WhereAll,     // every data column with its original value (NULL-aware); blobs and memos left out
                  //   (memos kept with ApplyOptions::matchMemos)
    WhereChanged, // the key columns and the changed columns with their original values
    WhereKeyOnly, // the key columns only
};

struct ApplyError {
    UpdateStatus kind = UpdateStatus::Modified; // the change that failed
    std::vector<db::Value> values;              // the record's values (original ones for a deletion)
    QString message;                            // the database's (or the dataset's) message
    // The database refused this row for a reason of its own: a key or a constraint, an exception
    // of a trigger (a lock of retroactive entries), another user's change or lock of the row, a
    // value the column cannot take. False for a failure that is not the row's: the link to the
    // server, the server or its database, or the statement itself.
    bool rowRefused = true;
};

struct ApplyResult {
    int errorCount = 0;
    int appliedCount = 0;
    // The error count went past maxErrors, or a failure that is not a row's came (every row after
    // it would meet it too): the rest was not tried.
    bool stopped = false;
    std::vector<ApplyError> errors;
    // The first failure that is not a row's refusal (nullptr: none, every error is a row's own).
    const ApplyError* failure() const;
};

struct ApplyOptions {
    QString tableName{}; // empty: the table the dataset was opened from (openFromQuery)
    UpdateMode mode = UpdateMode::WhereAll;
    QStringList keyFields{}; // empty: the fields flagged inKey
    // -1: no limit; 0: stop at the first error; n: stop once the errors exceed n.
    int maxErrors = -1;
    // Called for each failed row (the reconcile-error handler of the forms).
    std::function<void(const ApplyError&)> onError{};
    // Columns an insert reads back (INSERT ... RETURNING) into its record once the whole
    // apply succeeds: a key the database assigns, so the row can be found again later.
    QStringList returningFields{};
    // WhereAll also matches the text memos (a table whose rows differ only in a memo).
    bool matchMemos = false;
    // An update or delete that reaches more than one row fails (and the caller rolls back).
    bool singleRow = false;
};

// A text stored in a "string" field that Windows-1252 could not hold whole: the field, and the
// text as it was given (the field holds '?' for each character the code page lacks).
struct TextNotInCodePage {
    int field = -1;
    QString text;
};

// An in-memory table with a cursor: the client dataset and its provider.
//
// Records keep "no value" (null) apart from empty text. Storing a value converts it to the
// field's type; text fields ("string", "string.uni") drop trailing blanks and are cut to
// their width. Edits go through a change log (changeCount, mergeChangeLog, cancelUpdates)
// that applyUpdates writes back to the database. Filters, indexes and master links only
// change what the cursor shows; the packet writer always sees every record in the order of
// appending.
//
// Clones made with cloneCursor share the records (and see each other's changes) but each
// has its own cursor, filter and index. Not thread-safe: UI thread only. Errors throw
// DataSetError (field rules, states) or db::DbError (openFromQuery).
class ClientDataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    ClientDataSet();
    explicit ClientDataSet(std::vector<FieldDef> fields); // structure only; call createDataSet()
    ~ClientDataSet();
    // A copy owns a deep copy of the records and change log, with its cursor on the first record.
    ClientDataSet(const ClientDataSet& other);
    ClientDataSet& operator=(const ClientDataSet& other);
    // Assigning (as in `cds = loadPacket(...)`) keeps this dataset's subscribers.
    ClientDataSet(ClientDataSet&& other) noexcept;
    ClientDataSet& operator=(ClientDataSet&& other);

    // Name used in the "not found" messages (the component's name).
    void setName(const QString& name) { m_name = name; }
    const QString& name() const { return m_name; }

    // --- structure ---
    const std::vector<FieldDef>& fieldDefs() const;
    void addField(const FieldDef& field); // only while inactive
    void clearFields();                   // closes the dataset
    int fieldCount() const;
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    const FieldDef& field(int index) const;
    const FieldDef& field(const QString& name) const; // throws fieldNotFound
    // Flags, labels and provider settings only; never the name, nor the type or size of a
    // field with data.
    FieldDef& fieldDef(const QString& name);
    void setKeyFields(const QStringList& names); // sets inKey on these fields, clears it on the others

    // --- opening ---
    void createDataSet(); // active and empty, with the fields defined
    void close();         // inactive; records and change log are dropped, fields kept
    void emptyDataSet();  // drops every record and the change log
    bool isActive() const;
    State state() const { return m_state; }

    // --- cursor (over the records the filter, master link and index leave visible) ---
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    int recNo() const;                    // 1-based; 0 when there is no current record
    void setRecNo(int recNo);             // clamped to 1..recordCount
    RecordView recordAt(int index) const; // 0-based position in the cursor's view

    // --- editing ---
    void append(); // new record at the end, state Insert
    void insert(); // new record before the current one, state Insert
    void edit();   // state Edit on the current record
    void post();   // checks required fields, stores the record
    void cancel(); // drops the pending edit or insert
    void remove(); // deletes the current record (posting a pending edit first)
    // Appends, fills in field order and posts in one step (fast path of writers and loaders).
    void appendRecord(const std::vector<db::Value>& values);

    // Store a value: converted to the field's type; null stays null. Needs state Edit or Insert.
    void setValue(const QString& field, const db::Value& value);
    void setValue(int field, db::Value value);
    void clearValue(const QString& field) { setValue(field, db::Value()); }
    // The texts setValue stored with '?' in a "string" field since the last call (the first 16),
    // in the order stored: a writer of a file in that code page tells them (a database made in
    // Unicode).
    [[nodiscard]] std::vector<TextNotInCodePage> takeTextsNotInCodePage();
    db::Value value(const QString& field) const;
    db::Value value(int field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // The value the current record stores for a field, read in place: null while a record is
    // being edited or inserted, for a lookup field and when there is no current record (where
    // value() is the one to ask).
    const db::Value* storedValue(int field) const;
    // Record status of the current record.
    UpdateStatus updateStatus() const;
    // Original (pre-edit) value of the current record's field; the current one when unmodified.
    db::Value oldValue(const QString& field) const;

    // Called after append/insert, before the user fills the record (e.g. CODIGO := 0).
    void setOnNewRecord(std::function<void(ClientDataSet&)> handler) { m_onNewRecord = std::move(handler); }

    // --- locate and lookup ---
    // Moves to the first visible record whose fields hold the values; false leaves the cursor.
    bool locate(const QStringList& fields, const std::vector<db::Value>& values, LocateOptions options = {});
    bool locate(const QString& field, const db::Value& value, LocateOptions options = {});
    // The first visible record whose fields hold the values, without moving the cursor.
    std::optional<RecordView> findRecord(const QStringList& fields, const std::vector<db::Value>& values,
                                         LocateOptions options = {}) const;
    // resultField of that record; null when there is none.
    db::Value lookup(const QStringList& fields, const std::vector<db::Value>& values,
                     const QString& resultField) const;

    // --- filters ---
    using FilterFunction = std::function<bool(const RecordView&)>;
    void setFilter(FilterFunction filter);
    // A filter expression in the dataset's syntax: comparisons (=, <>, <, >, <=, >=, LIKE with
    // % and _, IS NULL, IS NOT NULL) of fields with quoted texts or numbers, AND, OR, NOT and
    // parentheses, e.g. "(CODIGO LIKE '%12%') or (OBJETO LIKE '%12%')". Throws DataSetError
    // on a syntax error or an unknown field. An empty text clears the filter.
    void setFilterText(const QString& expression, bool caseInsensitive = false);
    const QString& filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // --- indexes ---
    void addIndex(const QString& name, const QStringList& fields, bool descending = false,
                  bool caseInsensitive = false);
    const std::vector<IndexDef>& indexDefs() const { return m_indexes; }
    void clearIndexDefs();                  // also clears the index name
    void setIndexName(const QString& name); // "" = physical order; throws indexNotFound
    const QString& indexName() const { return m_indexName; }
    // Ascending order on fields given as "A;B" (a temporary index); "" = physical order.
    void setIndexFieldNames(const QString& fields);
    // Fields of the current order, ";"-separated ("" when physical).
    QString indexFieldNames() const;
    // Moves to the first record whose index fields equal the values (exact); false leaves the cursor.
    bool findKey(const std::vector<db::Value>& values);

    // --- master / detail ---
    // Shows only the records whose detailFields equal the master's current masterFields.
    void setMasterSource(const ClientDataSet* master, const QStringList& masterFields,
                         const QStringList& detailFields);
    void clearMasterSource();

    // --- clone ---
    // A new cursor over the same records; keepSettings copies filter, index and master link.
    ClientDataSet cloneCursor(bool keepSettings = false);

    // --- change log ---
    int changeCount() const;
    void mergeChangeLog();
    void cancelUpdates();
    void revertRecord(); // undoes the current record's logged change
    // When off, posting changes nothing in the log (plain in-memory tables).
    void setLogChanges(bool on) { m_logChanges = on; }
    bool logChanges() const { return m_logChanges; }

    // --- provider ---
    // Runs a SELECT and fills the dataset from its columns and rows (fields made from the
    // query's columns when the dataset has none; otherwise every field must be a column).
    // Remembers the table the select reads first (the name after its FROM; else the first
    // column's table) as the table that applyUpdates writes to.
    void openFromQuery(db::Transaction& transaction, const QString& sql,
                       const std::vector<db::Value>& params = {});
    // Forward reading of a large result: openForStreaming makes the fields from an executed
    // query's columns (dropping any fields and rows) and holds no row; each streamNextRow
    // replaces the record with the query's next row, stored as openFromQuery stores it, and
    // leaves the cursor on it. At the end it returns false and the dataset is empty (eof). The
    // caller keeps the query and its transaction alive in between.
    void openForStreaming(const db::Query& query);
    bool streamNextRow(db::Query& query);
    void setTableName(const QString& table) { m_tableName = table; }
    const QString& tableName() const { return m_tableName; }
    // Writes the change log to the table inside the caller's transaction: inserts, updates
    // (rows found as options.mode says) and deletes. A row that fails, or that the update or
    // delete does not find, counts as an error. A failure that is not the row's (a lost link, a
    // server or database that cannot write, see ApplyError::rowRefused) counts as one too, and
    // stops the apply there. When no row fails the change log is merged; otherwise it is kept
    // whole (the caller rolls back), so the user can correct and retry.
    [[nodiscard]] ApplyResult applyUpdates(db::Transaction& transaction, const ApplyOptions& options = {});

    // --- stored records, for packets and models ---
    int physicalRowCount() const;
    const Row& physicalRow(int index) const;
    const std::vector<std::unique_ptr<Row>>& deletedRows() const;
    // Adds a stored record as a packet holds it (values already typed; no rules checked).
    void appendStoredRow(std::vector<db::Value> values, UpdateStatus status = UpdateStatus::Unmodified,
                         std::vector<db::Value> original = {});
    // Converts a value to a field's type as storing does (text trimmed and cut, numbers checked).
    db::Value normalizedValue(int field, const db::Value& value) const;
    // The same for a value that is going away: its text is reused, not copied.
    db::Value normalizedValue(int field, db::Value&& value) const;

    // --- notifications (item models) ---
    // Called after any change of the records (through this dataset or a clone) or of what
    // this cursor shows. Returns an id.
    // Expires when this dataset is destroyed: lets an observer that may outlive it (a grid's
    // model inside a form whose members go first) tell that it is gone.
    std::weak_ptr<const void> lifetime() const { return m_identity; }
    int subscribe(std::function<void()> listener);
    void unsubscribe(int id);

private:
    const Row* currentRow() const;
    Row* currentRowMutable();
    const std::vector<Row*>& view() const;
    bool viewIsPhysical() const;
    void invalidateView();
    void changed();
    void checkActive() const;
    void checkEditing() const;
    db::Value lookupValue(const FieldDef& field, const Row& row) const;
    int positionOfRow(const Row* row) const;
    bool rowMatches(const Row& row, const std::vector<int>& fields, const std::vector<db::Value>& values,
                    LocateOptions options) const;
    void finishPost();
    void insertNew(bool atEnd);

    friend class RecordView;

    std::vector<DataStore::Listener> detachListeners();
    void attachListeners(std::vector<DataStore::Listener> listeners);
    void copySettings(const ClientDataSet& other);

    std::shared_ptr<DataStore> m_store;
    // Tells this dataset's subscriptions apart from those of its clones in the shared store.
    std::shared_ptr<char> m_identity = std::make_shared<char>();
    int m_nextListenerId = 1;
    QString m_name;
    QString m_tableName;
    State m_state = State::Inactive;
    int m_pos = -1; // index in view(); -1 when none
    bool m_eof = true;
    bool m_bof = true;

    // Record being edited or inserted.
    std::vector<db::Value> m_buffer;
    std::vector<TextNotInCodePage> m_textsNotInCodePage;
    int m_insertAt = -1; // physical position of a pending insert

    bool m_logChanges = true;
    std::function<void(ClientDataSet&)> m_onNewRecord;

    FilterFunction m_filter;
    QString m_filterText;
    bool m_filtered = false;
    std::vector<IndexDef> m_indexes;
    QString m_indexName;
    std::optional<IndexDef> m_activeIndex;

    const ClientDataSet* m_master = nullptr;
    QStringList m_masterFields;
    QStringList m_detailFields;

    // Cached view for filters, indexes and master links.
    mutable std::vector<Row*> m_view;
    mutable std::uint64_t m_viewGeneration = ~std::uint64_t(0);
    mutable std::vector<db::Value> m_viewMasterKey;
    mutable bool m_viewValid = false;
};

} // namespace data
