/*
 * Keeps a table in memory and lets callers browse it with a cursor, edit it through a buffer and
 * track changes against a base. Fields, rows, deleted rows, a generation counter and change
 * listeners live in a shared DataStore, which clones made by cloneCursor share, while each object
 * keeps its own cursor, state, filter, index and master link. The cursor walks either the stored
 * rows directly or a cached view of row pointers, narrowed by the master's key and the filter and
 * sorted by the active index, rebuilt whenever the generation or the master key changes. edit,
 * insert and append fill the buffer, setValue converts each value to its field's type, and post
 * writes the buffer into the store, marking rows Inserted, Modified or Deleted when changes are
 * logged. The dataset must be made active with createDataSet before editing, and every change to
 * data or order ends in changed(), which tells the listeners.
 */
#include "data/ClientDataSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "data/ValueCompare.h"
#include "port/DateText.h"
#include "port/Win1252.h"

namespace data {

namespace {

// Only the space character U+0020 is dropped, not tabs or other blanks. For example "ab  " becomes
// "ab", and an all-blank text becomes empty.
QString trimTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

// A "string" field holds Windows-1252 text, as the database column and the court's files do:
// a character the code page lacks is stored as '?', the way the database would store it. Such
// a text is kept in `original`, when given, as it came.
QString toAnsiRange(QString text, QString* original)
{
    // Read through a view: looping over the string itself would make a copy of its shared text.
    for (QChar c : QStringView(text)) {
        // Code points below 0x80 are taken to be in the code page and are not checked. The first
        // character that charToWin1252 cannot map, shown by a negative result, sends the whole
        // text through the round trip below.
        if (c.unicode() >= 0x80 && port::charToWin1252(c.unicode()) < 0) {
            // `original` is only written when a character is missing from the code page, so
            // callers tell the two cases apart by whether it stays null.
            if (original)
                *original = text;
            // Encoding the whole text and decoding it again replaces every character the code page
            // lacks in a single pass.
            return port::fromWin1252(port::toWin1252(text));
        }
    }
    return text;
}

// A text field's value: trailing blanks dropped, cut to the field's width.
db::Value normalizedText(const FieldDef& def, QString text, QString* original = nullptr)
{
    // Only String fields are forced into the code page. WideString keeps full Unicode but is still
    // trimmed and cut to width.
    if (def.type == FieldType::String)
        text = toAnsiRange(std::move(text), original);
    text = trimTrailingBlanks(std::move(text));
    // Trimming comes before cutting, and a size of zero or less means no limit. With size 4, "abc
    // " becomes "abc", and "abcdefg" becomes "abcd". The width is counted in UTF-16 units.
    if (def.size > 0 && text.size() > def.size)
        text.truncate(def.size);
    return db::Value(std::move(text));
}

// Integers pass as they are, decimals are rescaled to no fraction digits, and doubles are rounded.
// Any other kind of value is read from its text.
std::int64_t toIntegerOrThrow(const db::Value& value)
{
    const auto& s = value.storage();
    if (const auto* i = std::get_if<std::int64_t>(&s))
        return *i;
    if (const auto* d = std::get_if<port::Decimal>(&s))
        return d->rescaled(0).toInt64();
    if (const auto* f = std::get_if<double>(&s)) {
        // NaN, infinities and anything beyond about 9.2e18 are refused, so the rounding below
        // stays inside the range of std::int64_t.
        if (!std::isfinite(*f) || std::fabs(*f) > 9.2e18)
            throw DataSetError::invalidValue(QString::number(*f), QStringLiteral("integer"));
        // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        return std::llround(*f);
    }
    // Surrounding whitespace is ignored, so " 42 " gives 42. A text such as "4.2" or "abc" throws,
    // and the error quotes the untrimmed text.
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        throw DataSetError::invalidValue(value.toString(), QStringLiteral("integer"));
    return n;
}

} // namespace

// Each character is folded and mixed in with an FNV-1a step. Names that differ only in case, such
// as "Nome" and "NOME", therefore hash alike and land in the same bucket of fieldNames.
size_t FieldNameHash::operator()(const QString& name) const
{
    // Folds code points as QString::compare does, so names it calls equal hash alike.
    size_t hash = 14695981039346656037ULL;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = name.at(i).unicode();
        // ASCII takes a fast path that lowercases only A to Z. Other characters go through Unicode
        // case folding.
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
        } else {
            // A surrogate pair is joined into one code point so that characters beyond the BMP
            // fold correctly. A lone surrogate is folded as it stands.
            if (QChar::isHighSurrogate(c) && i + 1 < n && name.at(i + 1).isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name.at(++i).unicode());
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 1099511628211ULL;
    }
    return hash;
}

// --- RecordView ---

db::Value RecordView::value(const QString& field) const
{
    // An unknown name throws, naming both the dataset and the field.
    const int index = m_dataSet->fieldIndex(field);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_dataSet->name(), field);
    return value(index);
}

db::Value RecordView::value(int field) const
{
    const FieldDef& def = m_dataSet->field(field);
    // Lookup fields have no stored value. Every read looks the value up again in the lookup
    // dataset, using this row's key fields.
    if (def.lookup)
        return m_dataSet->lookupValue(def, *m_row);
    return m_row->values[field];
}

// --- construction ---

ClientDataSet::ClientDataSet() : m_store(std::make_shared<DataStore>())
{
}

// The fields go into a fresh store, and the dataset stays Inactive until createDataSet opens it.
ClientDataSet::ClientDataSet(std::vector<FieldDef> fields) : ClientDataSet()
{
    m_store->fields = std::move(fields);
}

ClientDataSet::~ClientDataSet() = default;

// A private store is made first so that the assignment has a store from which to detach this
// object's listeners.
ClientDataSet::ClientDataSet(const ClientDataSet& other) : m_store(std::make_shared<DataStore>())
{
    *this = other;
}

// Copying is deep: every row, deleted row and the nextId counter are duplicated into a new store,
// so the copy shares no rows with the source, unlike cloneCursor. Keeping the ids keeps the order
// cancelUpdates relies on.
ClientDataSet& ClientDataSet::operator=(const ClientDataSet& other)
{
    if (this == &other)
        return *this;
    auto store = std::make_shared<DataStore>();
    store->fields = other.m_store->fields;
    store->nextId = other.m_store->nextId;
    for (const auto& row : other.m_store->rows)
        store->rows.push_back(std::make_unique<Row>(*row));
    for (const auto& row : other.m_store->deleted)
        store->deleted.push_back(std::make_unique<Row>(*row));
    // Listeners this object subscribed move with it into the new store. Listeners of clones on the
    // old store stay there.
    auto listeners = detachListeners();
    m_store = std::move(store);
    attachListeners(std::move(listeners));
    copySettings(other);
    // An edit or insert pending in the source is not carried over. The copy is in Browse, or
    // Inactive, with an empty buffer.
    m_state = other.m_state == State::Inactive ? State::Inactive : State::Browse;
    m_buffer.clear();
    invalidateView();
    if (m_state != State::Inactive)
        first();
    changed();
    return *this;
}

ClientDataSet::ClientDataSet(ClientDataSet&& other) noexcept = default;

// The store is taken whole, and the source gets an empty store and the Inactive state, so it can
// still be used or destroyed.
ClientDataSet& ClientDataSet::operator=(ClientDataSet&& other)
{
    if (this == &other)
        return *this;
    auto listeners = detachListeners();
    m_store = std::move(other.m_store);
    other.m_store = std::make_shared<DataStore>();
    attachListeners(std::move(listeners));
    copySettings(other);
    m_state = other.m_state;
    m_pos = other.m_pos;
    m_eof = other.m_eof;
    m_bof = other.m_bof;
    m_buffer = std::move(other.m_buffer);
    m_insertAt = other.m_insertAt;
    other.m_state = State::Inactive;
    invalidateView();
    changed();
    return *this;
}

// Only settings are copied: name, logging, filter, indexes and the master link. The store, state
// and cursor are handled by each caller.
void ClientDataSet::copySettings(const ClientDataSet& other)
{
    m_name = other.m_name;
    m_tableName = other.m_tableName;
    m_logChanges = other.m_logChanges;
    m_onNewRecord = other.m_onNewRecord;
    m_filter = other.m_filter;
    m_filterText = other.m_filterText;
    m_filtered = other.m_filtered;
    m_indexes = other.m_indexes;
    m_indexName = other.m_indexName;
    m_activeIndex = other.m_activeIndex;
    m_master = other.m_master;
    m_masterFields = other.m_masterFields;
    m_detailFields = other.m_detailFields;
}

// Only listeners tagged with this object's identity are removed. They are returned in their
// original order, and those of clones sharing the store stay in place.
std::vector<DataStore::Listener> ClientDataSet::detachListeners()
{
    std::vector<DataStore::Listener> mine;
    // The store pointer can be null after the defaulted move constructor has moved it out.
    if (!m_store)
        return mine;
    auto& all = m_store->listeners;
    for (auto it = all.begin(); it != all.end();) {
        if (it->owner == m_identity.get()) {
            mine.push_back(std::move(*it));
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    return mine;
}

void ClientDataSet::attachListeners(std::vector<DataStore::Listener> listeners)
{
    for (auto& l : listeners)
        m_store->listeners.push_back(std::move(l));
}

// --- structure ---

const std::vector<FieldDef>& ClientDataSet::fieldDefs() const
{
    return m_store->fields;
}

// Fields can only be added while the dataset is closed. try_emplace keeps the first index for a
// duplicate name, so fieldIndex goes on finding the earlier field.
void ClientDataSet::addField(const FieldDef& field)
{
    if (isActive())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_store->fields.push_back(field);
    if (m_store->fieldNamesValid)
        m_store->fieldNames.try_emplace(field.name, int(m_store->fields.size()) - 1);
}

// close() drops the rows first, so no row is left with more values than there are fields.
void ClientDataSet::clearFields()
{
    close();
    m_store->fields.clear();
    m_store->fieldNamesValid = false;
}

int ClientDataSet::fieldCount() const
{
    return int(m_store->fields.size());
}

// The name map is rebuilt lazily after any change that cleared fieldNamesValid, and its hash folds
// case. With duplicate names the first field wins, and an unknown name gives -1.
int ClientDataSet::fieldIndex(const QString& name) const
{
    // The method is const but still fills the store's cache, because the store is reached through
    // a pointer.
    DataStore& store = *m_store;
    if (!store.fieldNamesValid) {
        store.fieldNames.clear();
        store.fieldNames.reserve(store.fields.size());
        for (int i = 0; i < int(store.fields.size()); ++i)
            store.fieldNames.try_emplace(store.fields[i].name, i);
        store.fieldNamesValid = true;
    }
    const auto it = store.fieldNames.find(name);
    return it == store.fieldNames.end() ? -1 : it->second;
}

const FieldDef& ClientDataSet::field(int index) const
{
    return m_store->fields.at(index);
}

const FieldDef& ClientDataSet::field(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_name, name);
    return m_store->fields[index];
}

FieldDef& ClientDataSet::fieldDef(const QString& name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_name, name);
    // The caller may rename the field through the returned reference, so the map is rebuilt on the
    // next lookup.
    m_store->fieldNamesValid = false; // the caller holds a writable field
    return m_store->fields[index];
}

// All names are checked first, so an unknown name throws before any inKey flag changes. Matching
// ignores case, and an empty list clears every key flag.
void ClientDataSet::setKeyFields(const QStringList& names)
{
    for (const QString& name : names)
        field(name); // throws for an unknown name
    for (auto& f : m_store->fields)
        f.inKey = names.contains(f.name, Qt::CaseInsensitive);
}

// --- opening ---

void ClientDataSet::createDataSet()
{
    // The fields are kept while rows and the deletion log are dropped. The generation bump makes
    // cached views, in this object and in any clone, rebuild.
    m_store->rows.clear();
    m_store->deleted.clear();
    ++m_store->generation;
    m_state = State::Browse;
    m_buffer.clear();
    invalidateView();
    first();
    changed();
}

// Closing a closed dataset does nothing. Otherwise the cursor goes to -1 with both bof and eof
// set.
void ClientDataSet::close()
{
    if (!isActive())
        return;
    m_store->rows.clear();
    m_store->deleted.clear();
    ++m_store->generation;
    m_state = State::Inactive;
    m_buffer.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    invalidateView();
    changed();
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    createDataSet();
}

bool ClientDataSet::isActive() const
{
    return m_state != State::Inactive;
}

void ClientDataSet::checkActive() const
{
    if (!isActive())
        throw DataSetError::closed();
}

void ClientDataSet::checkEditing() const
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError::notEditing();
}

// --- view ---

bool ClientDataSet::viewIsPhysical() const
{
    // A filter only counts when it is switched on and a function is set. Any filter, index or
    // master link turns on the cached view.
    return !(m_filtered && m_filter) && !m_activeIndex && m_master == nullptr;
}

void ClientDataSet::invalidateView()
{
    m_viewValid = false;
}

const std::vector<Row*>& ClientDataSet::view() const
{
    // The master key is read on every call, even with a valid cache, because the master may have
    // moved since the last call. When the master has no current row the key is all nulls, which
    // matches no detail row.
    std::vector<db::Value> masterKey;
    if (m_master != nullptr) {
        const bool masterHasRow = m_master->isActive() && m_master->currentRow() != nullptr;
        for (const QString& f : m_masterFields)
            masterKey.push_back(masterHasRow ? m_master->value(f) : db::Value());
    }
    // The cache is reused only when it is marked valid, the store's generation has not changed and
    // the master key is the same.
    if (m_viewValid && m_viewGeneration == m_store->generation && masterKey == m_viewMasterKey)
        return m_view;

    m_view.clear();
    m_view.reserve(m_store->rows.size());
    std::vector<int> detail;
    for (const QString& f : m_detailFields)
        detail.push_back(fieldIndex(f));
    for (const auto& row : m_store->rows) {
        if (m_master != nullptr) {
            bool match = true;
            // A detail field that does not exist, or a null master value, excludes the row, so a
            // master with no current record gives an empty detail.
            for (size_t i = 0; i < detail.size() && match; ++i)
                match = detail[i] >= 0 && !masterKey[i].isNull() &&
                        compareValues(row->values[detail[i]], masterKey[i]) == 0;
            if (!match)
                continue;
        }
        if (m_filtered && m_filter && !m_filter(RecordView(*this, *row)))
            continue;
        m_view.push_back(row.get());
    }
    // The sort is stable, so rows with equal keys keep their stored order. Values are read through
    // RecordView, so lookup fields can be sort keys.
    if (m_activeIndex) {
        std::vector<int> keys;
        for (const QString& f : m_activeIndex->fields)
            keys.push_back(fieldIndex(f));
        const bool descending = m_activeIndex->descending;
        const bool noCase = m_activeIndex->caseInsensitive;
        std::stable_sort(m_view.begin(), m_view.end(), [&](const Row* a, const Row* b) {
            for (int k : keys) {
                const int c =
                    compareValues(RecordView(*this, *a).value(k), RecordView(*this, *b).value(k), noCase);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    const bool masterMoved = masterKey != m_viewMasterKey;
    m_viewMasterKey = std::move(masterKey);
    m_viewGeneration = m_store->generation;
    m_viewValid = true;
    // When the master moves, for example to another customer, the detail's cursor goes back to
    // index 0, or to -1 when no detail row matches. The cast is needed because view() is const
    // while the cursor must change.
    if (masterMoved) {
        // The detail follows its master: back to its first record.
        auto* self = const_cast<ClientDataSet*>(this);
        self->m_pos = m_view.empty() ? -1 : 0;
        self->m_bof = true;
        self->m_eof = m_view.empty();
    }
    return m_view;
}

int ClientDataSet::recordCount() const
{
    if (!isActive())
        return 0;
    // With no filter, index or master the stored rows are counted directly, without building a
    // view.
    return viewIsPhysical() ? int(m_store->rows.size()) : int(view().size());
}

RecordView ClientDataSet::recordAt(int index) const
{
    if (viewIsPhysical())
        return RecordView(*this, *m_store->rows.at(index));
    return RecordView(*this, *view().at(index));
}

const Row* ClientDataSet::currentRow() const
{
    if (!isActive())
        return nullptr;
    // recordCount runs first because it may rebuild a master-linked view and move m_pos, which the
    // bounds check below then uses.
    const int count = recordCount(); // also refreshes a master-linked view
    if (m_pos < 0 || m_pos >= count)
        return nullptr;
    return viewIsPhysical() ? m_store->rows[m_pos].get() : view()[m_pos];
}

Row* ClientDataSet::currentRowMutable()
{
    return const_cast<Row*>(currentRow());
}

// Gives the row's index in the current order, or -1 when the row is not in it, for example after a
// post took it out of the filter.
int ClientDataSet::positionOfRow(const Row* row) const
{
    // The cursor's own row first: posting an edit finds it at once.
    if (viewIsPhysical()) {
        const auto& rows = m_store->rows;
        if (m_pos >= 0 && m_pos < int(rows.size()) && rows[size_t(m_pos)].get() == row)
            return m_pos;
        // The stored rows are scanned from the end, and the first match from the back is returned.
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (rows[i].get() == row)
                return i;
        return -1;
    }
    const auto& v = view();
    if (m_pos >= 0 && m_pos < int(v.size()) && v[m_pos] == row)
        return m_pos;
    const auto it = std::find(v.begin(), v.end(), row);
    return it == v.end() ? -1 : int(it - v.begin());
}

// Listeners are kept in the store, so a change made through any clone reaches the listeners of
// every clone.
void ClientDataSet::changed()
{
    // A copy, so that a listener may subscribe or unsubscribe while being told.
    const auto listeners = m_store->listeners;
    for (const auto& listener : listeners)
        listener.notify();
}

int ClientDataSet::subscribe(std::function<void()> listener)
{
    // Ids come from a counter in each object, so two clones can hand out the same id. The owner
    // tag keeps unsubscribe from removing another clone's listener.
    const int id = m_nextListenerId++;
    m_store->listeners.push_back(DataStore::Listener{id, m_identity.get(), std::move(listener)});
    return id;
}

void ClientDataSet::unsubscribe(int id)
{
    std::erase_if(m_store->listeners,
                  [&](const auto& l) { return l.id == id && l.owner == m_identity.get(); });
}

// --- cursor ---

void ClientDataSet::first()
{
    // Every cursor move posts a pending edit first, so a move can throw, for example when a
    // required field is still empty.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const int count = recordCount();
    m_pos = count > 0 ? 0 : -1;
    m_bof = true;
    m_eof = count == 0;
}

void ClientDataSet::last()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const int count = recordCount();
    // On an empty dataset m_pos becomes -1 with both bof and eof set.
    m_pos = count - 1;
    m_eof = true;
    m_bof = count == 0;
}

void ClientDataSet::next()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const int count = recordCount();
    m_bof = false;
    // next() at the last record does not move the cursor and only sets eof.
    if (m_pos + 1 < count) {
        ++m_pos;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // Moving back clears eof, and at index 0 it only sets bof.
    m_eof = false;
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
    } else {
        m_bof = true;
    }
}

bool ClientDataSet::eof() const
{
    // eof is true for a closed or empty dataset whatever the flag says. bof() below works the same
    // way.
    return !isActive() || recordCount() == 0 || m_eof;
}

bool ClientDataSet::bof() const
{
    return !isActive() || recordCount() == 0 || m_bof;
}

int ClientDataSet::recNo() const
{
    // A record being inserted has no position yet, so it reports 0. Other positions count from 1.
    if (m_state == State::Insert)
        return 0;
    return currentRow() == nullptr ? 0 : m_pos + 1;
}

void ClientDataSet::setRecNo(int recNo)
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const int count = recordCount();
    if (count == 0)
        return;
    // Out-of-range numbers are clamped. With 10 records, 0 gives record 1 and 99 gives record 10.
    m_pos = std::clamp(recNo, 1, count) - 1;
    m_bof = m_eof = false;
}

// --- editing ---

void ClientDataSet::insertNew(bool atEnd)
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // The buffer holds one null value per field.
    m_buffer.assign(m_store->fields.size(), db::Value());
    m_insertAt = -1;
    // insert() places the new row before the current row in stored order, and append() places it
    // at the end. Under an index or filter its place in the view depends on the sort.
    if (!atEnd) {
        const Row* current = currentRow();
        if (current != nullptr) {
            const auto& rows = m_store->rows;
            for (int i = 0; i < int(rows.size()); ++i)
                if (rows[i].get() == current)
                    m_insertAt = i;
        }
    }
    m_state = State::Insert;
    // The handler runs after the state becomes Insert, so it can call setValue to fill defaults.
    if (m_onNewRecord)
        m_onNewRecord(*this);
}

void ClientDataSet::append()
{
    insertNew(true);
}

void ClientDataSet::insert()
{
    insertNew(false);
}

void ClientDataSet::edit()
{
    checkActive();
    // Calling edit() while editing keeps the buffer and the changes already made in it.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    const Row* row = currentRow();
    if (row == nullptr) {
        // Editing an empty dataset starts a new record, as grids expect.
        append();
        return;
    }
    // The buffer is a copy of the row's values, and the row itself stays unchanged until post.
    m_buffer = row->values;
    m_state = State::Edit;
}

void ClientDataSet::post()
{
    checkActive();
    if (m_state == State::Browse)
        return;
    const auto& fields = m_store->fields;
    // Only data fields are checked. On a missing value it throws and leaves the state and buffer
    // as they were, so the caller can fill the field and post again.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].required && fields[i].isDataField() && m_buffer[i].isNull())
            throw DataSetError::fieldRequired(fields[i].name);

    Row* target = nullptr;
    if (m_state == State::Insert) {
        auto row = std::make_unique<Row>();
        row->values = std::move(m_buffer);
        // Without logging a new row counts as base data, so cancelUpdates and changeCount ignore
        // it.
        row->status = m_logChanges ? UpdateStatus::Inserted : UpdateStatus::Unmodified;
        // Ids grow with each stored row and are never reused. cancelUpdates uses them to put
        // deleted rows back in order.
        row->id = m_store->nextId++;
        target = row.get();
        auto& rows = m_store->rows;
        // An insert position that no longer fits the rows, for example after rows were removed
        // meanwhile, falls back to the end.
        if (m_insertAt >= 0 && m_insertAt < int(rows.size()))
            rows.insert(rows.begin() + m_insertAt, std::move(row));
        else
            rows.push_back(std::move(row));
    } else {
        target = currentRowMutable();
        if (target == nullptr)
            throw DataSetError::empty();
        // Posting unchanged values logs nothing.
        if (target->values != m_buffer) {
            // The original is saved only at the first change, so later edits keep the oldest
            // values. A row still marked Inserted stays Inserted.
            if (m_logChanges && target->status == UpdateStatus::Unmodified) {
                target->original = target->values;
                target->status = UpdateStatus::Modified;
            }
            target->values = std::move(m_buffer);
            // Editing back to the old values clears the mark. A value changed from 10 to 12 and
            // posted, then back to 10 and posted, leaves the row Unmodified.
            if (target->status == UpdateStatus::Modified && target->values == target->original) {
                target->status = UpdateStatus::Unmodified;
                target->original.clear();
            }
        }
    }
    m_buffer.clear();
    m_state = State::Browse;
    ++m_store->generation;
    // A row that ends up last in stored order needs no search. Any other row is found in the
    // current view.
    m_pos = (viewIsPhysical() && target == m_store->rows.back().get()) ? int(m_store->rows.size()) - 1
                                                                       : positionOfRow(target);
    // When the posted row has left the view, the cursor goes to index 0, or stays at -1 when the
    // view is empty.
    if (m_pos < 0) // posted out of the filter: stay near where it was
        m_pos = std::min(std::max(m_pos, 0), recordCount() - 1);
    m_bof = m_eof = false;
    changed();
}

// Nothing in the store changes, because edits live only in the buffer, yet listeners are still
// told so that editors can show the stored values again.
void ClientDataSet::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        m_buffer.clear();
        m_state = State::Browse;
        changed();
    }
}

void ClientDataSet::remove()
{
    checkActive();
    // Removing during an insert only drops the unposted record.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending Edit buffer is discarded, not posted, before the row is deleted.
    m_buffer.clear();
    m_state = State::Browse;
    Row* row = currentRowMutable();
    if (row == nullptr)
        throw DataSetError::empty();
    auto& rows = m_store->rows;
    const auto it = std::find_if(rows.begin(), rows.end(), [row](const auto& r) { return r.get() == row; });
    std::unique_ptr<Row> owned = std::move(*it);
    rows.erase(it);
    // A row never posted to the base (Inserted) disappears without a trace. An Unmodified row
    // keeps its values as the original, and a Modified row already has one.
    if (m_logChanges && owned->status != UpdateStatus::Inserted) {
        if (owned->status == UpdateStatus::Unmodified)
            owned->original = owned->values;
        owned->status = UpdateStatus::Deleted;
        m_store->deleted.push_back(std::move(owned));
    }
    ++m_store->generation;
    const int count = recordCount();
    // The cursor keeps its index, which now holds the next record. If the last record was removed,
    // the cursor moves back one.
    if (m_pos >= count)
        m_pos = count - 1;
    m_bof = false;
    m_eof = count == 0;
    changed();
}

// Values beyond the field count are ignored, and missing ones stay null. If a value is refused, or
// post finds a required field empty, the dataset is left in Insert.
void ClientDataSet::appendRecord(const std::vector<db::Value>& values)
{
    append();
    for (int i = 0; i < int(values.size()) && i < fieldCount(); ++i)
        setValue(i, values[i]);
    post();
}

void ClientDataSet::setValue(const QString& field, const db::Value& value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_name, field);
    setValue(index, value);
}

void ClientDataSet::setValue(int field, db::Value value)
{
    checkEditing();
    const FieldDef& def = m_store->fields.at(field);
    if (def.readOnly || def.lookup)
        throw DataSetError::fieldReadOnly(def.name);
    // Only texts put into String fields are checked against the code page and recorded. Other
    // values for such fields are converted by normalizedValue without recording.
    if (def.type == FieldType::String && std::holds_alternative<QString>(value.storage())) {
        QString original;
        m_buffer[field] = normalizedText(def, std::move(value).toString(), &original);
        // A few are enough to tell where they are; a dataset nobody asks keeps no more.
        constexpr std::size_t kKept = 16;
        // At most 16 such texts are kept until taken. Later ones are still converted but not
        // recorded.
        if (!original.isNull() && m_textsNotInCodePage.size() < kKept)
            m_textsNotInCodePage.push_back({.field = field, .text = std::move(original)});
        return;
    }
    m_buffer[field] = normalizedValue(field, std::move(value));
}

std::vector<TextNotInCodePage> ClientDataSet::takeTextsNotInCodePage()
{
    // The recorded texts are returned and the list is emptied, so each text is reported once.
    return std::exchange(m_textsNotInCodePage, {});
}

db::Value ClientDataSet::value(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_name, field);
    return value(index);
}

db::Value ClientDataSet::value(int field) const
{
    checkActive();
    const FieldDef& def = m_store->fields.at(field);
    // While editing, reads come from the buffer, so values not yet posted are visible. A lookup
    // field is worked out from the buffer through a temporary row.
    if (m_state == State::Edit || m_state == State::Insert) {
        if (def.lookup) {
            Row temp;
            temp.values = m_buffer;
            return lookupValue(def, temp);
        }
        return m_buffer[field];
    }
    const Row* row = currentRow();
    // With no current record the value is null rather than an error.
    if (row == nullptr)
        return db::Value();
    return RecordView(*this, *row).value(field);
}

// The pointer refers to the row's own values. It is only meaningful until that row's values are
// replaced or the row is removed, and it is null while editing, for lookup fields and when there
// is no current row.
const db::Value* ClientDataSet::storedValue(int field) const
{
    if (m_state != State::Browse || m_store->fields.at(field).lookup)
        return nullptr;
    const Row* row = currentRow();
    return row == nullptr ? nullptr : &row->values[std::size_t(field)];
}

UpdateStatus ClientDataSet::updateStatus() const
{
    if (m_state == State::Insert)
        return UpdateStatus::Inserted;
    const Row* row = currentRow();
    return row == nullptr ? UpdateStatus::Unmodified : row->status;
}

db::Value ClientDataSet::oldValue(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DataSetError::fieldNotFound(m_name, field);
    const Row* row = currentRow();
    if (row == nullptr)
        return db::Value();
    // Only a Modified row has a separate original. For any other row the old value is the current
    // one.
    if (row->status == UpdateStatus::Modified)
        return row->original[index];
    return row->values[index];
}

db::Value ClientDataSet::lookupValue(const FieldDef& field, const Row& row) const
{
    const LookupSpec& spec = field.lookupSpec;
    // With no lookup dataset, or a closed one, the value is null.
    if (spec.dataSet == nullptr || !spec.dataSet->isActive())
        return db::Value();
    std::vector<db::Value> keys;
    for (const QString& k : spec.keyFields) {
        const int index = fieldIndex(k);
        if (index < 0)
            throw DataSetError::fieldNotFound(m_name, k);
        // A key field that is itself a lookup gives null, so lookups never chain through one
        // another.
        if (m_store->fields[index].lookup)
            return db::Value();
        keys.push_back(row.values[index]);
    }
    // The first matching record of the lookup dataset, in that dataset's current order, supplies
    // the result.
    return spec.dataSet->lookup(spec.lookupKeyFields, keys, spec.resultField);
}

// For text fields the string is moved in instead of copied. Other types go to the const overload.
db::Value ClientDataSet::normalizedValue(int field, db::Value&& value) const
{
    if (value.isNull())
        return std::move(value);
    const FieldDef& def = m_store->fields.at(field);
    if (def.type == FieldType::String || def.type == FieldType::WideString)
        return normalizedText(def, std::move(value).toString());
    return normalizedValue(field, std::as_const(value));
}

db::Value ClientDataSet::normalizedValue(int field, const db::Value& value) const
{
    if (value.isNull())
        return value;
    const FieldDef& def = m_store->fields.at(field);
    const auto& s = value.storage();
    switch (def.type) {
    case FieldType::String:
    case FieldType::WideString:
        return normalizedText(def, value.toString());
    case FieldType::Memo:
    case FieldType::WideMemo:
        // Memo texts are kept whole, with no width cut or code page mapping. Other values are
        // turned into text.
        return std::holds_alternative<QString>(s) ? value : db::Value(value.toString());
    case FieldType::ShortInt:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::LongWord: {
        const std::int64_t n = toIntegerOrThrow(value);
        const IntegerRange range = integerRange(def.type);
        // A value outside the type's range throws with the field name and both bounds, instead of
        // being cut.
        if (n < range.minimum || n > range.maximum)
            throw DataSetError::outOfRange(QString::number(n), def.name, QString::number(range.minimum),
                                           QString::number(range.maximum));
        return db::Value(n);
    }
    case FieldType::Boolean: {
        // Text is accepted only as "true", "false", "1" or "0", ignoring case and surrounding
        // blanks, so "yes" throws. The value is stored as the integer 1 or 0.
        if (const auto* text = std::get_if<QString>(&s)) {
            const QString t = text->trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
                return db::Value(std::int64_t(1));
            if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
                return db::Value(std::int64_t(0));
            throw DataSetError::invalidValue(*text, QStringLiteral("boolean"));
        }
        // A number is rounded first and then tested for zero, so 2.7 gives 1 and 0.4 gives 0.
        return db::Value(std::int64_t(toIntegerOrThrow(value) != 0 ? 1 : 0));
    }
    case FieldType::Float:
    case FieldType::Single: {
        double d = 0;
        if (const auto* text = std::get_if<QString>(&s)) {
            bool ok = false;
            d = text->trimmed().toDouble(&ok);
            if (!ok)
                throw DataSetError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(quotedText(*text)));
        } else {
            d = value.toDouble();
        }
        // Single values are rounded to float precision, so 0.1 is stored as the double nearest to
        // the float 0.1.
        if (def.type == FieldType::Single)
            d = double(float(d));
        return db::Value(d);
    }
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        port::Decimal d;
        if (const auto* text = std::get_if<QString>(&s)) {
            const auto parsed = port::Decimal::parse(*text);
            if (!parsed)
                throw DataSetError::invalidValue(*text, QStringLiteral("BCD"));
            d = *parsed;
        } else {
            d = value.toDecimal();
        }
        // A negative decimals means no limit. Only extra digits are removed, so with decimals 2
        // the value 1.2345 is rescaled to two places while 1.5 keeps its scale.
        if (def.decimals >= 0 && d.scale() > def.decimals)
            d = d.rescaled(def.decimals);
        return db::Value(d);
    }
    case FieldType::Date: {
        // A date and time keeps only its date, and the time is dropped.
        if (const auto* dt = std::get_if<QDateTime>(&s))
            return db::Value(dt->date());
        const QDate date = value.toDate();
        if (!date.isValid())
            throw DataSetError::invalidDate(value.toString());
        return db::Value(date);
    }
    case FieldType::Time: {
        if (const auto* dt = std::get_if<QDateTime>(&s))
            return db::Value(dt->time());
        const QTime time = value.toTime();
        if (!time.isValid())
            throw DataSetError(QStringLiteral("'%1' is not a valid time").arg(quotedText(value.toString())));
        return db::Value(time);
    }
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
    case FieldType::SqlDateTimeOffset: {
        // A plain date is turned into a date and time by port::wallClock.
        if (const auto* d = std::get_if<QDate>(&s))
            return db::Value(port::wallClock(*d));
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            throw DataSetError(
                QStringLiteral("'%1' is not a valid date and time").arg(quotedText(value.toString())));
        return db::Value(dt);
    }
    case FieldType::Blob:
    case FieldType::Nested:
        // Binary values stay as they are, and other values are converted to bytes, with no size
        // cut.
        return std::holds_alternative<QByteArray>(s) ? value : db::Value(value.toBytes());
    case FieldType::Bytes: {
        QByteArray bytes = value.toBytes();
        // Bytes fields are cut to their size, and a size of zero or less means no limit.
        if (def.size > 0 && bytes.size() > def.size)
            bytes.truncate(def.size);
        return db::Value(bytes);
    }
    }
    return value;
}

// --- locate ---

bool ClientDataSet::rowMatches(const Row& row, const std::vector<int>& fields,
                               const std::vector<db::Value>& values, LocateOptions options) const
{
    // Null matches only null. With partialKey, a text field matches when it starts with the wanted
    // text. Everything else must compare equal through compareValues.
    for (size_t i = 0; i < fields.size(); ++i) {
        const db::Value actual = RecordView(*this, row).value(fields[i]);
        const db::Value& wanted = values[i];
        if (wanted.isNull() || actual.isNull()) {
            if (wanted.isNull() != actual.isNull())
                return false;
            continue;
        }
        if (options.partialKey && isTextType(m_store->fields[fields[i]].type)) {
            if (!actual.toString().startsWith(wanted.toString(), options.caseInsensitive ? Qt::CaseInsensitive
                                                                                         : Qt::CaseSensitive))
                return false;
            continue;
        }
        if (compareValues(actual, wanted, options.caseInsensitive) != 0)
            return false;
    }
    return true;
}

std::optional<RecordView> ClientDataSet::findRecord(const QStringList& fields,
                                                    const std::vector<db::Value>& values,
                                                    LocateOptions options) const
{
    // A closed dataset, or lists of different lengths, finds nothing instead of throwing.
    if (!isActive() || fields.size() != qsizetype(values.size()))
        return std::nullopt;
    std::vector<int> indexes;
    std::vector<db::Value> wanted;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int index = fieldIndex(fields[i]);
        if (index < 0)
            throw DataSetError::fieldNotFound(m_name, fields[i]);
        indexes.push_back(index);
        // Compare in the field's own type: "12" finds the integer 12; a text that is no
        // number finds nothing instead of failing.
        db::Value v = values[i];
        const FieldDef& def = m_store->fields[index];
        // A partial text key is not normalized, so the prefix is used as given. Lookup fields have
        // no type conversion to apply.
        if (!def.lookup && !(options.partialKey && isTextType(def.type))) {
            try {
                v = normalizedValue(index, v);
            } catch (const DataSetError&) {
                return std::nullopt;
            }
        }
        wanted.push_back(std::move(v));
    }
    // Records are scanned in the current view's order, so the first match depends on the filter,
    // index and master link.
    const int count = recordCount();
    for (int i = 0; i < count; ++i) {
        const RecordView record = recordAt(i);
        if (rowMatches(record.row(), indexes, wanted, options))
            return record;
    }
    return std::nullopt;
}

// A pending edit is posted before searching. When nothing is found the cursor does not move.
bool ClientDataSet::locate(const QStringList& fields, const std::vector<db::Value>& values,
                           LocateOptions options)
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const auto found = findRecord(fields, values, options);
    if (!found)
        return false;
    m_pos = positionOfRow(&found->row());
    m_bof = m_eof = false;
    return true;
}

bool ClientDataSet::locate(const QString& field, const db::Value& value, LocateOptions options)
{
    return locate(QStringList{field}, std::vector<db::Value>{value}, options);
}

db::Value ClientDataSet::lookup(const QStringList& fields, const std::vector<db::Value>& values,
                                const QString& resultField) const
{
    // lookup never moves the cursor and uses the default LocateOptions.
    const auto found = findRecord(fields, values);
    return found ? found->value(resultField) : db::Value();
}

// --- filters ---

void ClientDataSet::setFilter(FilterFunction filter)
{
    m_filter = std::move(filter);
    m_filterText.clear();
    invalidateView();
    // Only a browsing cursor is moved to the first record.
    if (isActive() && m_state == State::Browse)
        first();
    changed();
}

void ClientDataSet::setFiltered(bool on)
{
    // A pending edit is posted before the filter switches, because the record might leave the
    // view.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_filtered = on;
    invalidateView();
    if (isActive())
        first();
    changed();
}

// --- indexes ---

void ClientDataSet::addIndex(const QString& name, const QStringList& fields, bool descending,
                             bool caseInsensitive)
{
    // Every field must exist. A definition with the same name, ignoring case, is replaced, but a
    // new definition is not made active here.
    for (const QString& f : fields)
        field(f);
    std::erase_if(m_indexes,
                  [&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    m_indexes.push_back(IndexDef{name, fields, descending, caseInsensitive});
}

void ClientDataSet::clearIndexDefs()
{
    m_indexes.clear();
    m_indexName.clear();
    m_activeIndex.reset();
    invalidateView();
    changed();
}

void ClientDataSet::setIndexName(const QString& name)
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // The current row is noted before the order changes, so the cursor can follow the same record
    // to its new position.
    const Row* current = currentRow();
    if (name.isEmpty()) {
        m_indexName.clear();
        m_activeIndex.reset();
    } else {
        const auto it = std::find_if(m_indexes.begin(), m_indexes.end(), [&](const IndexDef& d) {
            return d.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == m_indexes.end())
            throw DataSetError::indexNotFound(name);
        m_indexName = it->name;
        // The active index is a copy, so a later addIndex under the same name has no effect until
        // setIndexName is called again.
        m_activeIndex = *it;
    }
    invalidateView();
    // A new order keeps the current record.
    if (current != nullptr)
        m_pos = positionOfRow(current);
    changed();
}

void ClientDataSet::setIndexFieldNames(const QString& fields)
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const Row* current = currentRow();
    m_indexName.clear();
    // The list is split on ';' with empty parts skipped and names trimmed, so "Nome; Data" gives
    // Nome and Data. An empty text removes the index and restores stored order.
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        m_activeIndex.reset();
    } else {
        for (const QString& f : names)
            field(f.trimmed());
        IndexDef def;
        for (const QString& f : names)
            def.fields << f.trimmed();
        m_activeIndex = def;
    }
    invalidateView();
    if (current != nullptr)
        m_pos = positionOfRow(current);
    changed();
}

QString ClientDataSet::indexFieldNames() const
{
    return m_activeIndex ? m_activeIndex->fields.join(u';') : QString();
}

bool ClientDataSet::findKey(const std::vector<db::Value>& values)
{
    if (!m_activeIndex)
        throw DataSetError(QStringLiteral("No index currently active"));
    // Only the first values.size() index fields are searched, so one value on an index over
    // Nome;Data searches Nome alone. If there are more values than fields, the lists differ in
    // length and nothing is found.
    QStringList fields = m_activeIndex->fields.mid(0, qsizetype(values.size()));
    LocateOptions options;
    options.caseInsensitive = m_activeIndex->caseInsensitive;
    return locate(fields, values, options);
}

// --- master / detail ---

void ClientDataSet::setMasterSource(const ClientDataSet* master, const QStringList& masterFields,
                                    const QStringList& detailFields)
{
    // The lists must match in length only when a master is given, so clearing the link needs no
    // lists.
    if (master != nullptr && masterFields.size() != detailFields.size())
        throw DataSetError(QStringLiteral("Master and detail field lists differ in length"));
    for (const QString& f : detailFields)
        field(f);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    // Clearing the cached key makes the next view() rebuild and treat the master as moved.
    m_viewMasterKey.clear();
    invalidateView();
    if (isActive())
        first();
    changed();
}

void ClientDataSet::clearMasterSource()
{
    setMasterSource(nullptr, {}, {});
}

// --- clone ---

ClientDataSet ClientDataSet::cloneCursor(bool keepSettings)
{
    // The clone shares the store, so rows, edits and notifications are common to both. The cursor,
    // state and settings belong to each object.
    ClientDataSet clone;
    clone.m_store = m_store;
    clone.m_name = m_name;
    clone.m_tableName = m_tableName;
    // A pending edit in this dataset does not pass to the clone, which starts in Browse at the
    // first record.
    clone.m_state = isActive() ? State::Browse : State::Inactive;
    clone.m_logChanges = m_logChanges;
    if (keepSettings) {
        clone.m_filter = m_filter;
        clone.m_filterText = m_filterText;
        clone.m_filtered = m_filtered;
        clone.m_indexes = m_indexes;
        clone.m_indexName = m_indexName;
        clone.m_activeIndex = m_activeIndex;
        clone.m_master = m_master;
        clone.m_masterFields = m_masterFields;
        clone.m_detailFields = m_detailFields;
    }
    if (clone.isActive())
        clone.first();
    return clone;
}

// --- change log ---

int ClientDataSet::changeCount() const
{
    // Deleted rows count along with every row that is not Unmodified. Two deleted rows, one
    // modified row and one inserted row give 4.
    int count = int(m_store->deleted.size());
    for (const auto& row : m_store->rows)
        if (row->status != UpdateStatus::Unmodified)
            ++count;
    return count;
}

void ClientDataSet::mergeChangeLog()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // Every row becomes base data. The deletion log is dropped, so the deleted rows are gone for
    // good.
    for (auto& row : m_store->rows) {
        row->status = UpdateStatus::Unmodified;
        row->original.clear();
    }
    m_store->deleted.clear();
    ++m_store->generation;
    changed();
}

// The pending edit is dropped, inserted rows are removed and modified rows get their originals
// back. Deleted rows are put back among the others.
void ClientDataSet::cancelUpdates()
{
    cancel();
    auto& rows = m_store->rows;
    std::erase_if(rows, [](const auto& r) { return r->status == UpdateStatus::Inserted; });
    for (auto& row : rows) {
        if (row->status == UpdateStatus::Modified) {
            row->values = std::move(row->original);
            row->original.clear();
            row->status = UpdateStatus::Unmodified;
        }
    }
    // Deleted records go back before the first record that came after them.
    for (auto& row : m_store->deleted) {
        row->values = std::move(row->original);
        row->original.clear();
        row->status = UpdateStatus::Unmodified;
        // The row is placed before the first row with a larger id. With ids 1, 2 and 3 where 2 was
        // deleted, row 2 goes back before row 3.
        const auto at =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->id > row->id; });
        rows.insert(at, std::move(row));
    }
    m_store->deleted.clear();
    ++m_store->generation;
    if (isActive())
        first();
    changed();
}

void ClientDataSet::revertRecord()
{
    cancel();
    Row* row = currentRowMutable();
    // Only the current row is reverted. Deleted rows are never current, so only cancelUpdates
    // brings them back.
    if (row == nullptr)
        return;
    if (row->status == UpdateStatus::Inserted) {
        auto& rows = m_store->rows;
        std::erase_if(rows, [row](const auto& r) { return r.get() == row; });
    } else if (row->status == UpdateStatus::Modified) {
        row->values = std::move(row->original);
        row->original.clear();
        row->status = UpdateStatus::Unmodified;
    }
    ++m_store->generation;
    // As in remove(), the cursor keeps its index and moves back one only when past the end.
    const int count = recordCount();
    if (m_pos >= count)
        m_pos = count - 1;
    changed();
}

// --- stored records ---

int ClientDataSet::physicalRowCount() const
{
    return int(m_store->rows.size());
}

const Row& ClientDataSet::physicalRow(int index) const
{
    return *m_store->rows.at(index);
}

const std::vector<std::unique_ptr<Row>>& ClientDataSet::deletedRows() const
{
    return m_store->deleted;
}

// Adds a row with a status given by the caller. The values are padded with nulls or cut to the
// field count, and a Modified or Deleted row gets an original of the same length. It does not
// notify listeners.
void ClientDataSet::appendStoredRow(std::vector<db::Value> values, UpdateStatus status,
                                    std::vector<db::Value> original)
{
    checkActive();
    auto row = std::make_unique<Row>();
    row->values = std::move(values);
    row->values.resize(m_store->fields.size());
    row->status = status;
    row->original = std::move(original);
    if (status == UpdateStatus::Modified || status == UpdateStatus::Deleted)
        row->original.resize(m_store->fields.size());
    row->id = m_store->nextId++;
    if (status == UpdateStatus::Deleted)
        m_store->deleted.push_back(std::move(row));
    else
        m_store->rows.push_back(std::move(row));
    ++m_store->generation;
    // The first stored row puts a cursor that was at -1 onto index 0.
    if (m_pos < 0) {
        m_pos = 0;
        m_eof = m_bof = false;
    }
}

} // namespace data
