// The provider half of the client dataset: filling it from a query and writing its change
// log back to the table.
#include "data/ClientDataSet.h"

#include <map>
#include <memory>

#include <QRegularExpression>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace data {

namespace {

FieldDef fieldFromColumn(const db::ColumnInfo& column)
{
    FieldDef f;
    f.name = column.name;
    f.originColumn = column.field.isEmpty() ? column.name : column.field;
    // A NOT NULL column of the table is a required field; computed columns never are.
    f.required = !column.nullable && !column.relation.isEmpty();
    switch (column.type) {
    case db::FieldType::SmallInt:
        f.type = FieldType::SmallInt;
        break;
    case db::FieldType::Integer:
        f.type = FieldType::Integer;
        break;
    case db::FieldType::BigInt:
        f.type = FieldType::LargeInt;
        break;
    case db::FieldType::Decimal:
        f.type = FieldType::Fixed;
        f.size = 18;
        f.decimals = column.scale;
        break;
    case db::FieldType::Float:
        f.type = FieldType::Float;
        break;
    case db::FieldType::Char:
    case db::FieldType::VarChar:
        // A Unicode column keeps every character it holds; a WIN1252 one is the "string" field.
        f.type = column.unicode ? FieldType::WideString : FieldType::String;
        f.size = column.size;
        break;
    case db::FieldType::Date:
        f.type = FieldType::Date;
        break;
    case db::FieldType::Time:
        f.type = FieldType::Time;
        break;
    case db::FieldType::Timestamp:
        f.type = FieldType::DateTime;
        break;
    case db::FieldType::Memo:
        f.type = column.unicode ? FieldType::WideMemo : FieldType::Memo;
        break;
    case db::FieldType::Blob:
        f.type = FieldType::Blob;
        break;
    case db::FieldType::Boolean:
        f.type = FieldType::Boolean;
        break;
    }
    return f;
}

// Names come from our own field definitions, never from outside input; anything that is not
// a plain identifier is quoted all the same.
QString sqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString columnOf(const FieldDef& f)
{
    return sqlName(f.originColumn.isEmpty() ? f.name : f.originColumn);
}

// The table a select reads first: the name after the first FROM outside parentheses and
// quotes, as the provider takes its table from the select text; empty when there is none.
QString tableOfSelect(const QString& sql)
{
    int depth = 0;
    qsizetype i = 0;
    auto isWordChar = [&](qsizetype at) {
        return at >= 0 && at < sql.size() &&
               (sql.at(at).isLetterOrNumber() || sql.at(at) == u'_' || sql.at(at) == u'$');
    };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0)
                return {};
            i = close + 1;
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth == 0 && !isWordChar(i - 1) && sql.mid(i, 4).compare(u"FROM", Qt::CaseInsensitive) == 0 &&
            !isWordChar(i + 4)) {
            qsizetype p = i + 4;
            while (p < sql.size() && sql.at(p).isSpace())
                ++p;
            if (p < sql.size() && sql.at(p) == u'"') {
                const qsizetype close = sql.indexOf(u'"', p + 1);
                return close < 0 ? QString() : sql.mid(p + 1, close - p - 1);
            }
            const qsizetype start = p;
            while (isWordChar(p))
                ++p;
            return sql.mid(start, p - start).toUpper();
        }
        ++i;
    }
    return {};
}

struct Statement {
    QString sql;
    std::vector<db::Value> params;
};

// Whether the database refused the row for a reason of its own, by the statement's SQLCODE: a
// unique or primary key (-803), a foreign key (-530), a NOT NULL or domain rule (-625), a check
// (-297), an exception a trigger raised (-836), another transaction's change or lock of the row
// (-913), or a value the column cannot take. Anything else (a lost link, a shut or read-only
// database, an I/O error of the server, a refused login, an unknown table) is not the row's.
bool refusesRow(const db::DbError& e)
{
    switch (e.sqlCode()) {
    case -803:
    case -530:
    case -625:
    case -297:
    case -836:
    case -913:
        return true;
    default:
        return e.isDataError();
    }
}

} // namespace

const ApplyError* ApplyResult::failure() const
{
    for (const ApplyError& e : errors)
        if (!e.rowRefused)
            return &e;
    return nullptr;
}

void ClientDataSet::openFromQuery(db::Transaction& transaction, const QString& sql,
                                  const std::vector<db::Value>& params)
{
    close();
    db::Query query(transaction, sql);
    for (int i = 0; i < int(params.size()); ++i)
        query.bind(i, params[i]);
    query.execute();
    const auto& columns = query.columns();
    if (m_store->fields.empty()) {
        for (const auto& column : columns)
            m_store->fields.push_back(fieldFromColumn(column));
        m_store->fieldNamesValid = false;
    }
    // Every persistent data field must come from a column of the query.
    std::vector<int> source;
    for (FieldDef& f : m_store->fields) {
        int column = -1;
        if (f.isDataField()) {
            column = query.columnIndex(f.name);
            if (column < 0)
                throw DataSetError::fieldNotFound(m_name, f.name);
            f.originTable = columns[column].relation;
            // A text field defined for a WIN1252 column holds what a Unicode column of a
            // database made in UTF8 gives as it is, rather than '?' for what the code page lacks.
            if (columns[column].unicode && f.type == FieldType::String)
                f.type = FieldType::WideString;
            else if (columns[column].unicode && f.type == FieldType::Memo)
                f.type = FieldType::WideMemo;
        }
        source.push_back(column);
    }
    m_tableName = tableOfSelect(sql);
    for (const auto& column : columns) {
        if (!m_tableName.isEmpty())
            break;
        m_tableName = column.relation;
    }
    m_state = State::Browse;
    while (query.next()) {
        std::vector<db::Value> values(m_store->fields.size());
        for (int i = 0; i < int(source.size()); ++i)
            if (source[i] >= 0)
                values[i] = normalizedValue(i, query.takeValue(source[i]));
        appendStoredRow(std::move(values));
    }
    invalidateView();
    first();
    changed();
}

void ClientDataSet::openForStreaming(const db::Query& query)
{
    close();
    m_store->fields.clear();
    for (const auto& column : query.columns())
        m_store->fields.push_back(fieldFromColumn(column));
    m_store->fieldNamesValid = false;
    m_tableName.clear();
    m_state = State::Browse;
    invalidateView();
    first();
}

bool ClientDataSet::streamNextRow(db::Query& query)
{
    checkActive();
    auto& rows = m_store->rows;
    // The record of the row before is filled again with the next one: nothing is allocated
    // for the record itself, and its texts are taken from the query, not copied.
    std::unique_ptr<Row> row = rows.size() == 1 ? std::move(rows.front()) : nullptr;
    rows.clear();
    ++m_store->generation;
    const bool fetched = query.next();
    if (fetched) {
        if (!row)
            row = std::make_unique<Row>();
        row->values.resize(m_store->fields.size());
        for (int i = 0; i < int(row->values.size()); ++i)
            row->values[std::size_t(i)] = normalizedValue(i, query.takeValue(i));
        row->original.clear();
        row->status = UpdateStatus::Unmodified;
        row->id = m_store->nextId++;
        rows.push_back(std::move(row));
    }
    invalidateView();
    first();
    return fetched;
}

ApplyResult ClientDataSet::applyUpdates(db::Transaction& transaction, const ApplyOptions& options)
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    ApplyResult result;
    const QString table = options.tableName.isEmpty() ? m_tableName : options.tableName;
    if (table.isEmpty())
        throw DataSetError(QStringLiteral("Unable to resolve: no table name given"));
    const auto& fields = m_store->fields;
    // Columns of the table itself: not lookups and not read from another table of a join.
    // A column without a known table (an expression) is left to the flags.
    std::vector<bool> ofTable(fields.size(), false);
    std::vector<bool> isKey(fields.size(), false);
    bool anyKey = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        ofTable[i] = f.isDataField() &&
                     (f.originTable.isEmpty() || f.originTable.compare(table, Qt::CaseInsensitive) == 0);
        isKey[i] =
            ofTable[i] &&
            (options.keyFields.isEmpty() ? f.inKey : options.keyFields.contains(f.name, Qt::CaseInsensitive));
        anyKey = anyKey || isKey[i];
    }

    // The names as the statements spell them, worked out once for the whole apply.
    std::vector<QString> columnNames(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        columnNames[i] = columnOf(fields[i]);
    const QString tableSql = sqlName(table);

    // WHERE over the record's original values; a column without value must be NULL there.
    auto where = [&](const std::vector<db::Value>& original, const std::vector<db::Value>* current,
                     Statement& st) {
        QStringList terms;
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            const bool memo = f.type == FieldType::Memo || f.type == FieldType::WideMemo;
            if (!ofTable[i] || (isBlobType(f.type) && !(options.matchMemos && memo)))
                continue;
            bool use = false;
            switch (options.mode) {
            case UpdateMode::WhereAll:
                use = f.inWhere || isKey[i];
                break;
            case UpdateMode::WhereKeyOnly:
                use = isKey[i];
                break;
            case UpdateMode::WhereChanged:
                use = isKey[i] || (current != nullptr && f.inWhere && (*current)[i] != original[i]);
                break;
            }
            if (!use)
                continue;
            if (original[i].isNull()) {
                terms << columnNames[i] + QStringLiteral(" IS NULL");
            } else {
                terms << columnNames[i] + QStringLiteral(" = ?");
                st.params.push_back(original[i]);
            }
        }
        if (terms.isEmpty())
            throw DataSetError(QStringLiteral("Unable to find record. No key specified"));
        st.sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    };

    // Fields an insert reads back, and the values read, assigned only when nothing fails.
    std::vector<int> returning;
    for (const QString& name : options.returningFields) {
        const int i = fieldIndex(name);
        if (i < 0)
            throw DataSetError::fieldNotFound(m_name, name);
        if (ofTable[i])
            returning.push_back(i);
    }
    std::vector<std::pair<Row*, std::vector<db::Value>>> readBack;

    // Rows changed alike share one statement text: each text is prepared once per apply.
    std::map<QString, std::unique_ptr<db::Query>> prepared;
    auto run = [&](const Statement& st, bool mustFindRow, std::vector<db::Value>* returned) {
        // An insert reading back its key runs on a statement of its own.
        std::unique_ptr<db::Query> own;
        std::unique_ptr<db::Query>& cached = returned ? own : prepared[st.sql];
        if (!cached)
            cached = std::make_unique<db::Query>(transaction, st.sql);
        db::Query& query = *cached;
        for (int i = 0; i < int(st.params.size()); ++i)
            query.bind(i, st.params[i]);
        try {
            query.execute();
        } catch (...) {
            if (!returned)
                prepared.erase(st.sql);
            throw;
        }
        if (mustFindRow && query.rowsAffected() == 0)
            throw DataSetError::recordChanged();
        if (mustFindRow && options.singleRow && query.rowsAffected() > 1)
            throw DataSetError(QStringLiteral("More than one record matched the changed record"));
        if (returned && query.next()) {
            for (int i = 0; i < int(returning.size()); ++i)
                returned->push_back(normalizedValue(returning[i], query.value(i)));
        }
    };

    auto attempt = [&](UpdateStatus kind, const std::vector<db::Value>& values, auto&& build,
                       bool mustFindRow, Row* readInto = nullptr) {
        if (result.stopped)
            return;
        try {
            if (options.mode == UpdateMode::WhereKeyOnly && !anyKey && kind != UpdateStatus::Inserted)
                throw DataSetError(QStringLiteral("Unable to find record. No key specified"));
            Statement st;
            if (!build(st))
                return; // nothing to write
            std::vector<db::Value> returned;
            run(st, mustFindRow, readInto ? &returned : nullptr);
            if (readInto && !returned.empty())
                readBack.emplace_back(readInto, std::move(returned));
            ++result.appliedCount;
        } catch (const db::DbError& e) {
            result.errors.push_back(ApplyError{kind, values, e.message(), refusesRow(e)});
        } catch (const DataSetError& e) {
            result.errors.push_back(ApplyError{kind, values, e.message()});
        }
        if (int(result.errors.size()) > result.errorCount) {
            result.errorCount = int(result.errors.size());
            if (options.onError)
                options.onError(result.errors.back());
            // A lost link or a server that cannot write fails every row after it, each after its
            // own wait: the first one is told, and nothing more is sent.
            if ((options.maxErrors >= 0 && result.errorCount > options.maxErrors) ||
                !result.errors.back().rowRefused)
                result.stopped = true;
        }
    };

    // Deletions first, so that a key deleted and inserted again does not collide.
    for (const auto& row : m_store->deleted) {
        attempt(
            UpdateStatus::Deleted, row->original,
            [&](Statement& st) {
                st.sql = QStringLiteral("DELETE FROM ") + tableSql;
                where(row->original, nullptr, st);
                return true;
            },
            true);
    }
    for (const auto& row : m_store->rows) {
        if (row->status != UpdateStatus::Modified)
            continue;
        attempt(
            UpdateStatus::Modified, row->values,
            [&](Statement& st) {
                QStringList sets;
                for (size_t i = 0; i < fields.size(); ++i) {
                    const FieldDef& f = fields[i];
                    if (!ofTable[i] || !f.inUpdate || row->values[i] == row->original[i])
                        continue;
                    sets << columnNames[i] + QStringLiteral(" = ?");
                    st.params.push_back(row->values[i]);
                }
                if (sets.isEmpty())
                    return false;
                st.sql = QStringLiteral("UPDATE ") + tableSql + QStringLiteral(" SET ") +
                         sets.join(QStringLiteral(", "));
                where(row->original, &row->values, st);
                return true;
            },
            true);
    }
    for (const auto& row : m_store->rows) {
        if (row->status != UpdateStatus::Inserted)
            continue;
        attempt(
            UpdateStatus::Inserted, row->values,
            [&](Statement& st) {
                QStringList columns;
                QStringList marks;
                for (size_t i = 0; i < fields.size(); ++i) {
                    const FieldDef& f = fields[i];
                    // Columns without value are left to the table's defaults and triggers.
                    if (!ofTable[i] || !f.inUpdate || row->values[i].isNull())
                        continue;
                    columns << columnNames[i];
                    marks << QStringLiteral("?");
                    st.params.push_back(row->values[i]);
                }
                st.sql = QStringLiteral("INSERT INTO ") + tableSql +
                         (columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                            : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                                  QStringLiteral(") VALUES (") +
                                                  marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
                if (!returning.empty()) {
                    QStringList names;
                    for (int i : returning)
                        names << columnNames[size_t(i)];
                    st.sql += QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
                }
                return true;
            },
            false, returning.empty() ? nullptr : row.get());
    }
    // The caller commits only when nothing failed; keeping the whole log otherwise means a
    // rollback never loses the rows that did apply.
    if (result.errorCount == 0) {
        for (auto& [row, returned] : readBack)
            for (int i = 0; i < int(returning.size()); ++i)
                row->values[size_t(returning[i])] = returned[size_t(i)];
        mergeChangeLog();
    }
    return result;
}

} // namespace data
