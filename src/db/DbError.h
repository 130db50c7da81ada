#pragma once

#include <stdexcept>
#include <vector>

#include <QString>

namespace db {

// Every failure of the database layer. message() is the engine's text composed from its
// status vector, one line per status item, in the engine's own English wording (the error
// translator matches on it, e.g. "Table unknown" with the table name on the next line;
// the texts are kept in db/EngineTexts.h). The generic opening items "Dynamic SQL Error"
// and "SQL error code = N" are left out, so the message begins with its specific item;
// the code itself is sqlCode(). When the system refused the embedded engine its lock folder or
// the database file, the message opens with Portuguese lines that say so and what to do, and
// the engine's text follows. what() adds the SQL on a last line, for logs and tests.
class DbError : public std::runtime_error {
public:
    // dataError: an item of the engine's status, not only the first, names an error of the
    // values (see isDataError()). codes: every ISC error code of the engine's status, in order
    // (gdsCode alone when not given).
    DbError(QString message, QString sql = {}, int sqlCode = 0, long gdsCode = 0, bool dataError = false,
            std::vector<long> codes = {});

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    int sqlCode() const { return m_sqlCode; }  // SQLCODE (negative for errors)
    long gdsCode() const { return m_gdsCode; } // first ISC error code of the vector
    // An error in the values a statement computes or converts (a conversion error from
    // string, an arithmetic overflow, a division by zero, a truncation, a date out of range),
    // as opposed to an error of the statement, the metadata or the connection.
    bool isDataError() const;
    // Whether an item of the engine's status, not only the first, is this ISC error code: the one
    // that names the cause often follows a generic one.
    bool hasCode(long gdsCode) const;

private:
    QString m_message;
    QString m_sql;
    int m_sqlCode;
    long m_gdsCode;
    bool m_dataError;
    std::vector<long> m_codes;
};

} // namespace db
