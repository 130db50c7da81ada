#pragma once

#include <QDate>
#include <QString>

namespace port {

// The date as dd/MM/yyyy, the very text of QDate::toString(u"dd/MM/yyyy") (empty for an
// invalid date), made directly: the writers format a date or more on every record.
QString dateText(const QDate& date);

} // namespace port
