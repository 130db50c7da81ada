#pragma once

#include <QDate>
#include <QString>

#include "db/Value.h"
#include "port/Decimal.h"

namespace report {

// How a report prints a value: numbers through the numeric picture ("#,0.00;-#,0.00",
// "#000000") or, without one, with a decimal comma; dates through the date picture or as
// dd/mm/yyyy; a null prints empty.
QString formatValue(const db::Value& value, const QString& displayFormat);
QString formatDecimal(const port::Decimal& value, const QString& displayFormat);
// "12 de março de 2019."
QString longDate(const QDate& date);

} // namespace report
