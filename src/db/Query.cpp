/*
 * Runs one SQL statement on a Firebird transaction through the fbclient DSQL calls. The
 * constructor allocates and prepares the statement, then describes its result columns and its
 * parameters into buffers that the engine reads and writes in place. Values bound by index are
 * kept until execute(), which turns each one into an XSQLVAR of a type the engine converts,
 * writing any blobs first. It then either opens a cursor for a select or runs the statement at
 * once, and a row the statement returns waits as a singleton. next() fetches into the output
 * buffers, and value() decodes a column of the current row into a per-row cache. Calls into the
 * engine go under an EngineCallWatch of the transaction's connection, and statements and blobs are
 * released or cancelled only while the attachment is not lost.
 */
#include "db/Query.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <ibase.h>

#include "db/Connection.h"
#include "db/EngineCallWatch.h"
#include "db/FbStatus.h"
#include "db/Transaction.h"
#include "port/DateText.h"
#include "port/Win1252.h"

namespace db {

namespace {

// Character set numbers as the engine gives them in the low byte of a text's sqlsubtype, or of a
// text blob's sqlscale.
constexpr short kCharsetNone = 0;
constexpr short kCharsetOctets = 1;
constexpr short kCharsetUnicodeFss = 3;
constexpr short kCharsetUtf8 = 4;
constexpr short kCharsetWin1252 = 53;
constexpr short kBlobSubtypeText = 1;
// Largest byte count that setText() sends as a VARCHAR parameter; longer text throws DbError.
constexpr int kMaxVarying = 32765;
// Bytes per blob segment written and read, which fits the unsigned short that the segment calls
// take. Example: 70000 bytes go as segments of 32768, 32768 and 4464.
constexpr int kBlobSegment = 32768;
// Days from the Julian day number to Firebird's day zero, 17 November 1858.
constexpr qint64 kJulianDayOfIscZero = 2400001;

// Frees with std::free because allocateSqlda() takes the memory from calloc.
struct SqldaDeleter {
    void operator()(XSQLDA* da) const { std::free(da); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, SqldaDeleter>;

// Gives a zeroed area with room for at least one variable, so a describe into it can still report
// through sqld how many it needs. Callers compare sqld with sqln and allocate again when sqld is
// larger.
SqldaPtr allocateSqlda(int count)
{
    const int n = std::max(count, 1);
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!da)
        throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return SqldaPtr(da);
}

// Clears the low bit, which only marks a column or parameter as nullable, so SQL_LONG and SQL_LONG
// | 1 compare alike.
int baseType(const XSQLVAR& var)
{
    return var.sqltype & ~1;
}

bool isExactNumeric(int type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

// An exact integer counts as Decimal when it is scaled (sqlscale below zero) or has a subtype of 1
// or 2, so even a scale-0 column of such a subtype reads as port::Decimal. Any type not listed,
// SQL_VARYING included, is VarChar.
FieldType fieldTypeOf(const XSQLVAR& var)
{
    const int type = baseType(var);
    if (isExactNumeric(type) && (var.sqlscale < 0 || var.sqlsubtype == 1 || var.sqlsubtype == 2))
        return FieldType::Decimal;
    switch (type) {
    case SQL_SHORT:
        return FieldType::SmallInt;
    case SQL_LONG:
        return FieldType::Integer;
    case SQL_INT64:
        return FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TEXT:
        return FieldType::Char;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::Timestamp;
    case SQL_BLOB:
        return var.sqlsubtype == kBlobSubtypeText ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::VarChar;
    }
}

// The character set of a text column or parameter as the engine describes it (its low byte; the
// high one is the collation).
short characterSetOf(short sqlsubtype)
{
    // Example: a sqlsubtype of 0x0104 gives 4, kCharsetUtf8, whatever the collation.
    return short(sqlsubtype & 0xFF);
}

// The bytes one character may take in a text of that character set.
int bytesPerCharacter(short sqlsubtype)
{
    // Turns a text's byte length into characters: a UTF8 CHAR(10) is described with sqllen 40,
    // which gives size 10. NONE, OCTETS and WIN1252 take one byte per character.
    switch (characterSetOf(sqlsubtype)) {
    case kCharsetUtf8:
        return 4;
    case kCharsetUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

bool isUnicode(short sqlsubtype)
{
    return bytesPerCharacter(sqlsubtype) > 1;
}

// A CHAR(n) of a Unicode character set comes padded with blanks to its n * 4 bytes: its text is
// cut back to n characters, as a CHAR(n) of WIN1252 reads.
void cutCharPadding(QString& text, int characters)
{
    // Counts characters, not UTF-16 units: the low half of a surrogate pair is skipped, so the
    // pair counts once.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate())
            ++count;
    qsizetype end = text.size();
    // Drops only trailing blanks beyond `characters`. Example: a UTF8 CHAR(3) holding "ab" comes
    // as 12 bytes, "ab" and ten blanks, and is cut to "ab ", which is three characters.
    while (count > characters && end > 0 && text.at(end - 1) == u' ') {
        --end;
        --count;
    }
    text.truncate(end);
}

ISC_DATE toIscDate(const QDate& date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDayOfIscZero);
}

ISC_TIME toIscTime(const QTime& time)
{
    // The engine counts time in tenths of a millisecond: 01:00:00 is 3,600,000 ms, sent as
    // 36,000,000.
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kJulianDayOfIscZero);
}

QTime fromIscTime(ISC_TIME time)
{
    // Dividing by 10 drops any sub-millisecond digit the engine holds.
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

// memcpy reads from the engine's byte buffer at any alignment.
template <typename T> T readRaw(const char* data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// One parameter as described by the engine, plus the value bound to it.
struct Parameter {
    short sqltype = 0;
    short sqlsubtype = 0;
    short sqlscale = 0;
    short sqllen = 0;
    // Empty until bind(); buildInput() throws while it stays empty. A Value() here is a bound
    // NULL, which is sent with the described type.
    std::optional<Value> value;
};

} // namespace

// Holds one prepared statement: its handle, the descriptor areas, and the buffers their sqldata
// and sqlind point into. These buffers must stay in place between a describe or bind and the
// engine call that uses them.
struct Query::Impl {
    Transaction& transaction;
    QString sql;
    // Zero means there is no statement, and freeStatement() then does nothing.
    isc_stmt_handle statement = 0;
    int statementType = 0;
    SqldaPtr input;
    SqldaPtr output;
    std::vector<Parameter> parameters;
    // Own each parameter's bound bytes and null flag. bindParameter points the input XSQLVARs at
    // them, and buildInput() replaces them on each execute().
    std::vector<std::vector<char>> inputData;
    std::vector<short> inputNull;
    std::vector<std::vector<char>> outputData;
    std::vector<short> outputNull;
    std::vector<ColumnInfo> columns;
    // Holds the decoded value of each column of the current row: filled on first read, emptied by
    // next().
    std::vector<std::optional<Value>> rowCache;
    bool cursorOpen = false;
    // Set when execute2 has filled the output with the one row of a non-select; the next call of
    // next() hands that row out without a fetch.
    bool singletonPending = false;
    bool hasRow = false;
    long rowsAffected = 0;

    explicit Impl(Transaction& t) : transaction(t) {}

    isc_db_handle* db() { return static_cast<isc_db_handle*>(transaction.connection().handle()); }
    isc_tr_handle* tr() { return static_cast<isc_tr_handle*>(transaction.handle()); }

    // The watch of one call into fbclient; its check() throws for the call's status.
    EngineCallWatch watch() { return EngineCallWatch(transaction.connection()); }
    // One call into fbclient, given a status to fill, under that watch; throws for its status.
    template <class Call> void run(Call&& call)
    {
        // The watch is built before the call so the watchdog covers it. Its check() throws a
        // DbError carrying `sql` when the status holds an error.
        ISC_STATUS_ARRAY status;
        EngineCallWatch watching(transaction.connection());
        call(status);
        watching.check(status, sql);
    }
    bool attachmentLost() { return transaction.connection().attachmentLost(); }
    // Releases the statement, or only forgets it when its attachment is gone.
    void freeStatement(unsigned short option);

    QString nameText(const char* name, short length) const
    {
        return transaction.connection().decodeText(QByteArrayView(name, length));
    }
    // Text of a column in the character set `sqlsubtype`: UTF-8 for a Unicode one, else the
    // connection's (WIN1252, or the bytes of a column of NONE).
    QString columnText(const char* data, int length, short sqlsubtype) const
    {
        if (isUnicode(sqlsubtype))
            return QString::fromUtf8(data, length);
        return port::fromWin1252(QByteArrayView(data, length));
    }

    void prepare();
    void describeOutput();
    void describeInput();
    int readStatementType();
    void closeCursor();
    void buildInput();
    void bindParameter(int index, XSQLVAR& var);
    ISC_QUAD writeBlob(const QByteArray& bytes);
    QByteArray readBlob(ISC_QUAD id);
    Value readColumn(int index);
    // The cache of a column of the current row; throws DbError without one.
    std::optional<Value>& cacheOf(int column);
    long readRowsAffected();
};

void Query::Impl::prepare()
{
    // The statement is allocated first, and the constructor drops it if a later step throws. The
    // prepare call is given a one-slot output area and sets its sqld to the real column count.
    run([&](ISC_STATUS* s) { isc_dsql_allocate_statement(s, db(), &statement); });
    output = allocateSqlda(1);
    const QByteArray text = transaction.connection().encodeText(sql);
    run([&](ISC_STATUS* s) {
        isc_dsql_prepare(s, tr(), &statement, 0, text.constData(), SQL_DIALECT_V6, output.get());
    });
    // execute() uses this type to choose between opening a cursor and running the statement
    // directly.
    statementType = readStatementType();
    describeOutput();
    describeInput();
}

void Query::Impl::describeOutput()
{
    // When there are more columns than slots, the output is described again into an area of the
    // right size; otherwise prepare has already filled the slot.
    if (output->sqld > output->sqln) {
        output = allocateSqlda(output->sqld);
        run([&](ISC_STATUS* s) { isc_dsql_describe(s, &statement, SQLDA_VERSION1, output.get()); });
    }
    const int count = output->sqld;
    outputData.assign(std::size_t(count), {});
    outputNull.assign(std::size_t(count), 0);
    columns.clear();
    for (int i = 0; i < count; ++i) {
        XSQLVAR& var = output->sqlvar[i];
        if (baseType(var) == SQL_ARRAY)
            throw DbError(QStringLiteral("Array columns are not supported"), sql);
        // A VARCHAR buffer holds a two-byte length before its sqllen bytes. The buffer is at least
        // one byte long so data() points somewhere even for a zero length.
        const std::size_t size = std::size_t(var.sqllen) + (baseType(var) == SQL_VARYING ? 2 : 0);
        outputData[std::size_t(i)].assign(std::max<std::size_t>(size, 1), 0);
        // Fetched values land directly in outputData and outputNull through these pointers; the
        // vectors are resized only by the next describe.
        var.sqldata = outputData[std::size_t(i)].data();
        var.sqlind = &outputNull[std::size_t(i)];
        // Read before the bit is forced below, so ColumnInfo still tells whether the column
        // accepts NULL.
        const bool nullable = (var.sqltype & 1) != 0;
        var.sqltype |= 1; // always ask for the null flag

        ColumnInfo info;
        info.field = nameText(var.sqlname, var.sqlname_length);
        info.name = var.aliasname_length > 0 ? nameText(var.aliasname, var.aliasname_length) : info.field;
        info.relation = nameText(var.relname, var.relname_length);
        info.type = fieldTypeOf(var);
        const bool text = baseType(var) == SQL_TEXT || baseType(var) == SQL_VARYING;
        // A text's size is in characters (sqllen divided by bytes per character); any other type's
        // size is its byte length.
        info.size = text ? var.sqllen / bytesPerCharacter(var.sqlsubtype) : var.sqllen;
        const bool memo = baseType(var) == SQL_BLOB && var.sqlsubtype == kBlobSubtypeText;
        info.unicode =
            (text && isUnicode(var.sqlsubtype)) || (memo && transaction.connection().unicodeTexts());
        // The scale is kept as a count of decimals: -2 becomes 2.
        info.scale = var.sqlscale < 0 ? -var.sqlscale : 0;
        info.nullable = nullable;
        columns.push_back(info);
    }
    rowCache.assign(std::size_t(count), std::nullopt);
}

void Query::Impl::describeInput()
{
    input = allocateSqlda(1);
    run([&](ISC_STATUS* s) { isc_dsql_describe_bind(s, &statement, SQLDA_VERSION1, input.get()); });
    if (input->sqld > input->sqln) {
        input = allocateSqlda(input->sqld);
        run([&](ISC_STATUS* s) { isc_dsql_describe_bind(s, &statement, SQLDA_VERSION1, input.get()); });
    }
    // Replaces every parameter along with any bound value; only prepare() reaches this.
    parameters.assign(std::size_t(input->sqld), {});
    for (int i = 0; i < input->sqld; ++i) {
        const XSQLVAR& var = input->sqlvar[i];
        Parameter& p = parameters[std::size_t(i)];
        p.sqltype = short(var.sqltype & ~1);
        p.sqlsubtype = var.sqlsubtype;
        p.sqlscale = var.sqlscale;
        p.sqllen = var.sqllen;
    }
}

int Query::Impl::readStatementType()
{
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16] = {};
    run([&](ISC_STATUS* s) { isc_dsql_sql_info(s, &statement, sizeof items, items, sizeof buffer, buffer); });
    // The answer is the item byte, a two-byte length, then a little-endian integer of that length.
    // Without the item the type is 0, which execute() treats as neither a select nor a counted
    // statement.
    if (buffer[0] != isc_info_sql_stmt_type)
        return 0;
    const short length = short(isc_vax_integer(buffer + 1, 2));
    return int(isc_vax_integer(buffer + 3, length));
}

long Query::Impl::readRowsAffected()
{
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    run([&](ISC_STATUS* s) { isc_dsql_sql_info(s, &statement, sizeof items, items, sizeof buffer, buffer); });
    if (buffer[0] != isc_info_sql_records)
        return 0;
    long total = 0;
    // After the item byte and its two-byte length come sub-items, each a byte, a two-byte length
    // and a count, until isc_info_end. Only insert, update and delete counts are summed: an UPDATE
    // of 3 rows gives 3.
    const char* p = buffer + 3;
    const char* end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const long count = long(isc_vax_integer(p, length));
        p += length;
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            total += count;
    }
    return total;
}

void Query::Impl::closeCursor()
{
    // Both flags drop even without an open cursor, so a row waiting from execute2 is discarded
    // too.
    singletonPending = false;
    hasRow = false;
    if (!cursorOpen)
        return;
    // DSQL_close keeps the statement prepared, so the same Query can execute() again.
    cursorOpen = false;
    // Closing a cursor whose transaction has ended fails; nothing is left to release then.
    freeStatement(DSQL_close);
}

void Query::Impl::freeStatement(unsigned short option)
{
    if (!statement)
        return;
    // With the attachment lost, no call is made. A drop only forgets the handle so the destructor
    // does not try again; a close leaves the handle as it is.
    if (attachmentLost()) {
        if (option == DSQL_drop)
            statement = 0;
        return;
    }
    // The status is never checked, so a failing release throws nothing, although the watch still
    // covers the call.
    ISC_STATUS_ARRAY status;
    auto call = watch();
    isc_dsql_free_statement(status, &statement, option);
}

ISC_QUAD Query::Impl::writeBlob(const QByteArray& bytes)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    // The blob is created in the statement's transaction, and its id is what the parameter then
    // carries. An empty array writes no segment and closes an empty blob.
    run([&](ISC_STATUS* s) { isc_create_blob2(s, db(), tr(), &blob, &id, 0, nullptr); });
    for (qsizetype offset = 0; offset < bytes.size(); offset += kBlobSegment) {
        const auto length =
            static_cast<unsigned short>(std::min<qsizetype>(kBlobSegment, bytes.size() - offset));
        auto call = watch();
        isc_put_segment(status, &blob, length, bytes.constData() + offset);
        // The watch ends before the status is examined, so the cancel below runs under its own
        // watch.
        call.end();
        // On an error the blob is cancelled unless the attachment is lost, and the put's own
        // status is thrown, not the cancel's.
        if (status[0] == isc_arg_gds && status[1] != 0) {
            if (!attachmentLost()) {
                ISC_STATUS_ARRAY ignored;
                auto cancel = watch();
                isc_cancel_blob(ignored, &blob);
            }
            call.check(status, sql);
        }
    }
    run([&](ISC_STATUS* s) { isc_close_blob(s, &blob); });
    return id;
}

QByteArray Query::Impl::readBlob(ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    run([&](ISC_STATUS* s) { isc_open_blob2(s, db(), tr(), &blob, &id, 0, nullptr); });
    QByteArray bytes;
    std::vector<char> segment(kBlobSegment);
    while (true) {
        unsigned short length = 0;
        auto call = watch();
        const ISC_STATUS rc = isc_get_segment(status, &blob, &length,
                                              static_cast<unsigned short>(segment.size()), segment.data());
        call.end();
        // isc_segment means the segment was longer than the buffer and the rest comes on the next
        // call; both it and 0 append what was read. isc_segstr_eof ends the loop, and the blob is
        // then closed with its status checked.
        if (rc == 0 || rc == isc_segment) {
            bytes.append(segment.data(), length);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        // Any other result closes the blob with its status ignored, then throws the get's status.
        if (!attachmentLost()) {
            ISC_STATUS_ARRAY ignored;
            auto close = watch();
            isc_close_blob(ignored, &blob);
        }
        call.check(status, sql);
    }
    run([&](ISC_STATUS* s) { isc_close_blob(s, &blob); });
    return bytes;
}

void Query::Impl::bindParameter(int index, XSQLVAR& var)
{
    const Parameter& p = parameters[std::size_t(index)];
    std::vector<char>& data = inputData[std::size_t(index)];
    short& nullFlag = inputNull[std::size_t(index)];
    var.sqlind = &nullFlag;
    // Null flag, scale and subtype are reset on every bind, so a value of another kind bound
    // earlier leaves nothing behind.
    nullFlag = 0;
    var.sqlscale = 0;
    var.sqlsubtype = p.sqlsubtype;

    // Copies the value into this parameter's own buffer and sends its type with the null bit set,
    // so the engine reads nullFlag and converts the value to the target's type.
    auto setRaw = [&](short type, const void* raw, std::size_t size) {
        var.sqltype = short(type | 1);
        var.sqllen = short(size);
        data.assign(static_cast<const char*>(raw), static_cast<const char*>(raw) + size);
        var.sqldata = data.data();
    };
    auto setBlob = [&](const QByteArray& bytes) {
        const ISC_QUAD id = writeBlob(bytes);
        setRaw(SQL_BLOB, &id, sizeof id);
    };
    // Sends text as a VARCHAR: a two-byte length, then the bytes. Example: "héllo" in UTF-8 is 6
    // bytes, sent with sqllen 6 as the length 6 and those 6 bytes.
    auto setText = [&](const QByteArray& bytes, short charset) {
        if (bytes.size() > kMaxVarying)
            throw DbError(
                QStringLiteral("Parameter %1 text too long (%2 bytes)").arg(index).arg(bytes.size()), sql);
        var.sqltype = SQL_VARYING | 1;
        var.sqlsubtype = charset;
        var.sqllen = short(bytes.size());
        data.assign(std::size_t(bytes.size()) + 2, 0);
        const auto length = short(bytes.size());
        std::memcpy(data.data(), &length, 2);
        std::memcpy(data.data() + 2, bytes.constData(), std::size_t(bytes.size()));
        var.sqldata = data.data();
    };
    // Text against a text column travels in that column's character set (UTF-8 for a Unicode
    // one); against any other type the engine converts from WIN1252 text, as it converts a
    // quoted literal. A text blob is written in the connection's character set, one of NONE or
    // OCTETS (bytes kept in a memo) in WIN1252 as ever.
    const bool textTarget = p.sqltype == SQL_TEXT || p.sqltype == SQL_VARYING;
    // Any non-text target gets WIN1252 text, which the engine converts as it would a quoted
    // literal.
    const short textCharset = textTarget ? p.sqlsubtype : kCharsetWin1252;
    const bool blobTarget = p.sqltype == SQL_BLOB;
    const Connection& connection = transaction.connection();

    // buildInput() has already thrown for an unbound parameter, so the optional holds a value
    // here.
    const Value& value = *p.value;
    const Value::Storage& v = value.storage();
    if (std::holds_alternative<std::monostate>(v)) {
        // A NULL keeps the described type, scale and length, with a zeroed buffer long enough for
        // it and the flag set to -1.
        var.sqltype = short(p.sqltype | 1);
        var.sqlscale = p.sqlscale;
        var.sqllen = p.sqllen;
        data.assign(std::size_t(std::max<short>(p.sqllen, 0)) + 2, 0);
        var.sqldata = data.data();
        nullFlag = -1;
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        // A BOOLEAN target gets one byte, 0 or 1; a blob gets the decimal digits; any other target
        // gets a BIGINT that the engine converts.
        if (p.sqltype == SQL_BOOLEAN) {
            const char b = *i != 0;
            setRaw(SQL_BOOLEAN, &b, 1);
        } else if (blobTarget) {
            setBlob(QByteArray::number(qlonglong(*i)));
        } else {
            const ISC_INT64 raw = *i;
            setRaw(SQL_INT64, &raw, sizeof raw);
        }
    } else if (const auto* d = std::get_if<port::Decimal>(&v)) {
        const __int128 mantissa = d->mantissa();
        if (blobTarget) {
            setBlob(d->toString().toLatin1());
        } else if (mantissa >= std::numeric_limits<ISC_INT64>::min() &&
                   mantissa <= std::numeric_limits<ISC_INT64>::max()) {
            const ISC_INT64 raw = ISC_INT64(mantissa);
            setRaw(SQL_INT64, &raw, sizeof raw);
            var.sqlscale = short(-d->scale());
        } else {
            setText(d->toString().toLatin1(), kCharsetWin1252);
        }
    } else if (const auto* f = std::get_if<double>(&v)) {
        if (blobTarget) {
            // Written with 17 significant digits, enough for a double to read back to the same
            // value.
            setBlob(QByteArray::number(*f, 'g', 17));
        } else {
            const double raw = *f;
            setRaw(SQL_DOUBLE, &raw, sizeof raw);
        }
    } else if (const auto* s = std::get_if<QString>(&v)) {
        // A text blob's character set is the low byte of its scale. NONE or OCTETS get WIN1252
        // bytes, the same mapping readColumn() uses to read them back; other blobs get the
        // connection's encoding.
        const short blobCharset = characterSetOf(p.sqlscale);
        if (blobTarget && (blobCharset == kCharsetNone || blobCharset == kCharsetOctets))
            setBlob(port::toWin1252(*s));
        else if (blobTarget)
            setBlob(connection.encodeText(*s));
        else
            setText(isUnicode(textCharset) ? s->toUtf8() : port::toWin1252(*s), textCharset);
    } else if (const auto* date = std::get_if<QDate>(&v)) {
        if (!date->isValid())
            throw DbError(QStringLiteral("Parameter %1 holds an invalid date").arg(index), sql);
        const ISC_DATE raw = toIscDate(*date);
        setRaw(SQL_TYPE_DATE, &raw, sizeof raw);
    } else if (const auto* time = std::get_if<QTime>(&v)) {
        if (!time->isValid())
            throw DbError(QStringLiteral("Parameter %1 holds an invalid time").arg(index), sql);
        const ISC_TIME raw = toIscTime(*time);
        setRaw(SQL_TYPE_TIME, &raw, sizeof raw);
    } else if (const auto* stamp = std::get_if<QDateTime>(&v)) {
        if (!stamp->isValid())
            throw DbError(QStringLiteral("Parameter %1 holds an invalid timestamp").arg(index), sql);
        ISC_TIMESTAMP raw{toIscDate(stamp->date()), toIscTime(stamp->time())};
        setRaw(SQL_TIMESTAMP, &raw, sizeof raw);
    } else if (const auto* bytes = std::get_if<QByteArray>(&v)) {
        // Bytes go unchanged: into a blob, or as a VARCHAR in the column's character set, or in
        // NONE when the target is not text.
        if (blobTarget)
            setBlob(*bytes);
        else
            setText(*bytes, textTarget ? p.sqlsubtype : kCharsetNone);
    }
}

void Query::Impl::buildInput()
{
    const int count = int(parameters.size());
    inputData.assign(std::size_t(count), {});
    inputNull.assign(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        if (!parameters[std::size_t(i)].value)
            throw DbError(QStringLiteral("Parameter %1 has no value bound").arg(i), sql);
        bindParameter(i, input->sqlvar[i]);
    }
}

std::optional<Value>& Query::Impl::cacheOf(int column)
{
    if (column < 0 || column >= int(columns.size()))
        throw DbError(QStringLiteral("Column index %1 out of range").arg(column), sql);
    if (!hasRow)
        throw DbError(QStringLiteral("No current row"), sql);
    return rowCache[std::size_t(column)];
}

Value Query::Impl::readColumn(int index)
{
    const XSQLVAR& var = output->sqlvar[index];
    // The null flag, requested on every column by describeOutput(), reads as an empty Value when
    // it is negative.
    if (*var.sqlind < 0)
        return {};
    const char* data = var.sqldata;
    switch (baseType(var)) {
    case SQL_TEXT: {
        if (characterSetOf(var.sqlsubtype) == kCharsetOctets)
            return QByteArray(data, var.sqllen);
        QString text = columnText(data, var.sqllen, var.sqlsubtype);
        // Only Unicode CHARs need cutting, because a one-byte CHAR(n) already arrives as n
        // characters.
        if (isUnicode(var.sqlsubtype))
            cutCharPadding(text, columns[std::size_t(index)].size);
        return text;
    }
    case SQL_VARYING: {
        const short length = readRaw<short>(data);
        if (characterSetOf(var.sqlsubtype) == kCharsetOctets)
            return QByteArray(data + 2, length);
        return columnText(data + 2, length, var.sqlsubtype);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        std::int64_t raw = 0;
        if (baseType(var) == SQL_SHORT)
            raw = readRaw<ISC_SHORT>(data);
        else if (baseType(var) == SQL_LONG)
            raw = readRaw<ISC_LONG>(data);
        else
            raw = readRaw<ISC_INT64>(data);
        // Example: a NUMERIC(9,2) holding 1234 with sqlscale -2 reads as 12.34.
        if (columns[std::size_t(index)].type == FieldType::Decimal)
            return port::Decimal::fromUnscaled(raw, -var.sqlscale);
        return raw;
    }
    case SQL_FLOAT:
        return double(readRaw<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readRaw<double>(data);
    case SQL_TYPE_DATE:
        return fromIscDate(readRaw<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return fromIscTime(readRaw<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        const auto raw = readRaw<ISC_TIMESTAMP>(data);
        return port::wallClock(fromIscDate(raw.timestamp_date), fromIscTime(raw.timestamp_time));
    }
    case SQL_BLOB: {
        // The whole blob is read each time the column is decoded; the row cache keeps it from
        // being read twice within one row.
        const QByteArray bytes = readBlob(readRaw<ISC_QUAD>(data));
        if (var.sqlsubtype != kBlobSubtypeText)
            return bytes;
        // A text blob's character set is its scale. Those of NONE and OCTETS are bytes the
        // engine passes as they are (a file kept in a memo): read as WIN1252, so toBytes()
        // gives them back; any other comes in the connection's character set.
        if (characterSetOf(var.sqlscale) == kCharsetNone || characterSetOf(var.sqlscale) == kCharsetOctets)
            return port::fromWin1252(bytes);
        return transaction.connection().decodeText(bytes);
    }
    case SQL_BOOLEAN:
        return std::int64_t(*data != 0);
    default:
        // Types without a case here read as an empty Value.
        return {};
    }
}

Query::Query(Transaction& transaction, const QString& sql) : m_impl(std::make_unique<Impl>(transaction))
{
    m_impl->sql = sql;
    // If preparing throws, the statement allocated so far is dropped before the error is rethrown.
    try {
        m_impl->prepare();
    } catch (...) {
        m_impl->freeStatement(DSQL_drop);
        throw;
    }
}

Query::~Query()
{
    m_impl->freeStatement(DSQL_drop);
}

const QString& Query::sql() const
{
    return m_impl->sql;
}

QString Query::plan() const
{
    const char items[] = {isc_info_sql_get_plan};
    // The answer's length is a short: the largest buffer the call takes.
    std::vector<char> buffer(32767, 0);
    m_impl->run([&](ISC_STATUS* s) {
        isc_dsql_sql_info(s, &m_impl->statement, sizeof items, items, short(buffer.size()), buffer.data());
    });
    // The answer is the item byte, a two-byte length, then the plan text, which is decoded like
    // names and trimmed; without the item the result is empty.
    if (buffer[0] != isc_info_sql_get_plan)
        return {};
    const int length = int(isc_vax_integer(buffer.data() + 1, 2));
    return m_impl->nameText(buffer.data() + 3, short(length)).trimmed();
}

int Query::parameterCount() const
{
    return int(m_impl->parameters.size());
}

void Query::bind(int index, const Value& value)
{
    if (index < 0 || index >= parameterCount())
        throw DbError(QStringLiteral("Parameter index %1 out of range (%2 parameters)")
                          .arg(index)
                          .arg(parameterCount()),
                      m_impl->sql);
    // The value stays bound until clearBindings() or another bind(), so every later execute() uses
    // it.
    m_impl->parameters[std::size_t(index)].value = value;
}

void Query::bindNull(int index)
{
    // An empty Value binds NULL rather than leaving the parameter unbound.
    bind(index, Value());
}

void Query::clearBindings()
{
    for (Parameter& p : m_impl->parameters)
        p.value.reset();
}

void Query::execute()
{
    Impl& d = *m_impl;
    // Closing first lets a select run again on the same Query and drops any row still waiting.
    d.closeCursor();
    d.rowsAffected = 0;
    d.buildInput();
    // The hook sees the SQL and every bound value after buildInput() has bound them all, just
    // before the engine runs the statement.
    if (const Connection::StatementHook& hook = d.transaction.connection().statementHook()) {
        std::vector<Value> values;
        values.reserve(d.parameters.size());
        for (const Parameter& p : d.parameters)
            values.push_back(*p.value);
        hook(d.sql, values);
    }
    XSQLDA* input = d.parameters.empty() ? nullptr : d.input.get();
    // A select only opens the cursor: its rows come through next(), and rowsAffected stays 0.
    if (d.statementType == isc_info_sql_stmt_select || d.statementType == isc_info_sql_stmt_select_for_upd) {
        d.run([&](ISC_STATUS* s) { isc_dsql_execute(s, d.tr(), &d.statement, SQLDA_VERSION1, input); });
        d.cursorOpen = true;
        return;
    }
    if (d.output->sqld > 0) {
        // EXECUTE PROCEDURE and INSERT ... RETURNING give one row straight away.
        d.run([&](ISC_STATUS* s) {
            isc_dsql_execute2(s, d.tr(), &d.statement, SQLDA_VERSION1, input, d.output.get());
        });
        d.singletonPending = true;
    } else {
        d.run([&](ISC_STATUS* s) { isc_dsql_execute(s, d.tr(), &d.statement, SQLDA_VERSION1, input); });
    }
    // Counts are read only for inserts, updates, deletes and procedure calls; other statements
    // leave rowsAffected at 0.
    if (d.statementType == isc_info_sql_stmt_insert || d.statementType == isc_info_sql_stmt_update ||
        d.statementType == isc_info_sql_stmt_delete || d.statementType == isc_info_sql_stmt_exec_procedure)
        d.rowsAffected = d.readRowsAffected();
}

bool Query::next()
{
    Impl& d = *m_impl;
    // The cache is emptied first, so a value of the previous row is never returned.
    std::fill(d.rowCache.begin(), d.rowCache.end(), std::nullopt);
    if (d.singletonPending) {
        d.singletonPending = false;
        d.hasRow = true;
        return true;
    }
    d.hasRow = false;
    if (!d.cursorOpen)
        return false;
    ISC_STATUS_ARRAY status;
    auto call = d.watch();
    const ISC_STATUS rc = isc_dsql_fetch(status, &d.statement, SQLDA_VERSION1, d.output.get());
    // 100 ends the result: the watch ends without a check and the cursor is closed, so later calls
    // return false until the next execute().
    if (rc == 100) {
        call.end();
        d.closeCursor();
        return false;
    }
    call.check(status, d.sql);
    d.hasRow = true;
    return true;
}

long Query::rowsAffected() const
{
    return m_impl->rowsAffected;
}

const std::vector<ColumnInfo>& Query::columns() const
{
    return m_impl->columns;
}

int Query::columnIndex(const QString& name) const
{
    const auto& columns = m_impl->columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Value Query::value(int column) const
{
    std::optional<Value>& cached = m_impl->cacheOf(column);
    if (!cached)
        cached = m_impl->readColumn(column);
    return *cached;
}

Value Query::takeValue(int column)
{
    // Moves the cached value out and leaves the cache empty, so a later value() decodes the column
    // again. An uncached column is decoded without being cached.
    std::optional<Value>& cached = m_impl->cacheOf(column);
    if (!cached)
        return m_impl->readColumn(column);
    Value v = std::move(*cached);
    cached.reset();
    return v;
}

Value Query::value(const QString& name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Column unknown\n%1").arg(name), m_impl->sql);
    return value(index);
}

} // namespace db
