#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace port {

// The date as dd/MM/yyyy, the very text of QDate::toString(u"dd/MM/yyyy") (empty for an
// invalid date), made directly: the writers format a date or more on every record.
QString dateText(const QDate& date);

// A date typed into a date mask as its eight digits alone, day, month and year ("15032019"),
// written as the mask shows it ("15/03/2019"); any other text as it is.
QString dateFromMaskDigits(const QString& text);

// A date and time with no time zone, as the database's TIMESTAMP, a packet's date-time without
// an offset and a date taken as a date-time hold it: the same wall-clock value on every machine.
// It is carried as UTC, which has no clock changes, so a local time that never happened on the
// machine's zone (the midnight a daylight-saving time began) stays valid, and date() and time()
// give back what was stored. Two of them compare as their wall clocks do.
QDateTime wallClock(const QDate& date, const QTime& time = QTime(0, 0));

// The same value as a wall clock: a date-time in the machine's local time (the clock, a date
// edit) keeps its date and time; one with a zone or an offset is kept as it is.
QDateTime asWallClock(const QDateTime& dateTime);

} // namespace port
