#pragma once

#include <QDate>
#include <QStringView>

#include "data/ClientDataSet.h"

namespace controlstest {

// An open dataset of one record with the two fields the data-aware edits bind to: VALOR, a
// fixed-point amount of 15 digits with 2 decimals, and DATA, a date; positioned on the record.
data::ClientDataSet valorDataDataSet(QStringView valor, const QDate& dia);

} // namespace controlstest
