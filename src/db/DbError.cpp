#include "db/DbError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <QStringDecoder>
#include <QStringList>

#include "db/FbStatus.h"
#include "port/Win1252.h"

namespace db {

namespace {

std::string whatText(const QString& message, const QString& sql)
{
    QString text = message;
    if (!sql.isEmpty())
        text += QStringLiteral("\nSQL: ") + sql;
    return text.toStdString();
}

bool isDataErrorCode(long gdsCode)
{
    switch (gdsCode) {
    case isc_arith_except:
    case isc_convert_error:
    case isc_exception_float_divide_by_zero:
    case isc_exception_float_overflow:
    case isc_exception_integer_divide_by_zero:
    case isc_exception_integer_overflow:
    case isc_date_range_exceeded:
    case isc_datetime_range_exceeded:
    case isc_string_truncation:
    case isc_numeric_out_of_range:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DbError::isDataError() const
{
    // -413: conversion error; -802: arithmetic exception, overflow or truncation.
    return m_dataError || isDataErrorCode(m_gdsCode) || m_sqlCode == -413 || m_sqlCode == -802;
}

bool DbError::hasCode(long gdsCode) const
{
    return std::find(m_codes.begin(), m_codes.end(), gdsCode) != m_codes.end();
}

DbError::DbError(QString message, QString sql, int sqlCode, long gdsCode, bool dataError,
                 std::vector<long> codes)
    : std::runtime_error(whatText(message, sql)), m_message(std::move(message)), m_sql(std::move(sql)),
      m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_dataError(dataError), m_codes(std::move(codes))
{
    if (m_codes.empty() && gdsCode != 0)
        m_codes.push_back(gdsCode);
}

namespace fb {

namespace {

// What a Windows server's system says for the errors the program tells apart, in English and in
// Portuguese: a server sends the text, not the code.
struct WindowsText {
    int error;
    const char16_t* text;
};

constexpr WindowsText kWindowsTexts[] = {
    {ENOSPC, u"There is not enough space on the disk"},
    {ENOSPC, u"The disk is full"},
    {ENOSPC, u"Não há espaço suficiente no disco"},
    {ENOSPC, u"O disco está cheio"},
    {ENOENT, u"The system cannot find the file specified"},
    {ENOENT, u"The system cannot find the path specified"},
    {ENOENT, u"O sistema não pode encontrar o arquivo especificado"},
    {ENOENT, u"O sistema não pode encontrar o caminho especificado"},
    {EACCES, u"Access is denied"},
    {EACCES, u"Acesso negado"},
    {EIO, u"The request could not be performed because of an I/O device error"},
    {EIO, u"A solicitação não pôde ser executada devido a um erro de dispositivo de E/S"},
};

QString withoutFinalStop(QString text)
{
    text = text.trimmed();
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

bool isSystemErrorText(const QString& text, int error)
{
    const QString said = withoutFinalStop(text);
    // A Linux server's C library gives its English description, whatever its locale.
    if (const char* linux = strerrordesc_np(error);
        linux && said.compare(QLatin1StringView(linux), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(std::begin(kWindowsTexts), std::end(kWindowsTexts), [&](const WindowsText& w) {
        return w.error == error && said.compare(QString::fromUtf16(w.text), Qt::CaseInsensitive) == 0;
    });
}

// How the client prints a code it has no text for: "unknown ISC error 335545130".
constexpr char kUnknownCode[] = "unknown ISC error";

QString statusText(const ISC_STATUS* status)
{
    // "Dynamic SQL Error" and "SQL error code = -204" open most statement errors and say
    // nothing of their own (the code is in sqlCode()). Dropping them makes the message
    // begin with its specific item, e.g. "Table unknown" and the table on the next line,
    // as the error translator expects from the driver.
    bool skipGeneric = status[0] == isc_arg_gds && status[1] == isc_dsql_error;
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (true) {
        const ISC_STATUS* item = cursor;
        const ISC_LONG length = fb_interpret(buffer, sizeof buffer, &cursor);
        if (length <= 0)
            break;
        if (skipGeneric && item[0] == isc_arg_gds && (item[1] == isc_dsql_error || item[1] == isc_sqlerr))
            continue;
        skipGeneric = false;
        // Item texts come in the attachment's character set; names are mostly ASCII.
        QByteArrayView bytes(buffer, length);
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString line = utf8(bytes);
        if (utf8.hasError())
            line = port::fromWin1252(bytes);
        lines << line;
    }
    // A code of a newer server that this client has no text for (Firebird 4 adds the reason of an
    // attachment's shutdown) says nothing to the clerk: the codes are told by what they are
    // (ServerEvent.h), and the line is left out when the others say something.
    QStringList known;
    for (const QString& line : std::as_const(lines))
        if (!line.startsWith(QLatin1StringView(kUnknownCode)))
            known << line;
    return (known.isEmpty() ? lines : known).join(u'\n');
}

bool StatusItems::has(ISC_STATUS code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool StatusItems::hasSystemError(ISC_STATUS error) const
{
    if (std::find(systemErrors.begin(), systemErrors.end(), error) != systemErrors.end())
        return true;
    return std::any_of(systemTexts.begin(), systemTexts.end(),
                       [error](const QString& text) { return isSystemErrorText(text, int(error)); });
}

StatusItems statusItems(const ISC_STATUS* status)
{
    StatusItems items;
    const ISC_STATUS* end = status + ISC_STATUS_LENGTH;
    for (const ISC_STATUS* item = status; item + 1 < end && *item != isc_arg_end;) {
        switch (*item) {
        case isc_arg_gds:
            items.codes.push_back(item[1]);
            break;
        case isc_arg_string:
            items.texts << QString::fromLocal8Bit(reinterpret_cast<const char*>(item[1]));
            break;
        case isc_arg_interpreted:
            items.texts << QString::fromLocal8Bit(reinterpret_cast<const char*>(item[1]));
            items.systemTexts << items.texts.back();
            break;
        case isc_arg_cstring:
            if (item + 2 < end)
                items.texts << QString::fromLocal8Bit(reinterpret_cast<const char*>(item[2]),
                                                      qsizetype(item[1]));
            break;
        case isc_arg_number:
            items.numbers.push_back(item[1]);
            break;
        case isc_arg_unix:
            items.systemErrors.push_back(item[1]);
            break;
        default:
            break;
        }
        item += *item == isc_arg_cstring ? 3 : 2;
    }
    return items;
}

void raise(const ISC_STATUS* status, const QString& sql, const QString& opening)
{
    ISC_STATUS copy[ISC_STATUS_LENGTH];
    std::copy(status, status + ISC_STATUS_LENGTH, copy);
    const int sqlCode = isc_sqlcode(copy);
    const long gdsCode = status[0] == isc_arg_gds ? long(status[1]) : 0;
    QString text = statusText(copy);
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error %1").arg(gdsCode);
    if (!opening.isEmpty())
        text = opening + u'\n' + text;
    // Whether any error item names an error of the values: a statement error ("Dynamic SQL
    // Error") often carries it further down.
    const std::vector<ISC_STATUS> items = statusItems(copy).codes;
    std::vector<long> codes(items.begin(), items.end());
    const bool dataError = std::any_of(codes.begin(), codes.end(), isDataErrorCode);
    throw DbError(text, sql, sqlCode, gdsCode, dataError, std::move(codes));
}

void check(const ISC_STATUS* status, const QString& sql)
{
    if (status[0] == isc_arg_gds && status[1] != 0)
        raise(status, sql);
}

} // namespace fb

} // namespace db
