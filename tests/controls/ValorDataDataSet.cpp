/*
 * Builds the one-record dataset the data-aware edit tests bind to: it defines the fixed-point
 * VALOR and date DATA fields, creates the dataset, appends the parsed amount with the date, and
 * moves onto that record.
 */
#include "ValorDataDataSet.h"

#include "port/Decimal.h"

namespace controlstest {

data::ClientDataSet valorDataDataSet(QStringView valor, const QDate& dia)
{
    data::FieldDef valorField;
    valorField.name = QStringLiteral("VALOR");
    valorField.type = data::FieldType::Fixed;
    valorField.size = 15;
    valorField.decimals = 2;
    data::FieldDef diaField;
    diaField.name = QStringLiteral("DATA");
    diaField.type = data::FieldType::Date;
    data::ClientDataSet ds({valorField, diaField});
    ds.createDataSet();
    ds.appendRecord({db::Value(*port::Decimal::parse(valor)), db::Value(dia)});
    ds.first();
    return ds;
}

} // namespace controlstest
