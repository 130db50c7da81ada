/*
 * Sorts a dataset by a clicked column, toggling between a field-name order and a named descending
 * index.
 */
#include "engine/OrdenaGrid.h"

#include "data/ClientDataSet.h"

namespace engine {

void ORDENA_GRID(data::ClientDataSet& cds, const QString& campo)
{
    const int indice = cds.fieldIndex(campo);
    if (indice < 0 || !cds.field(indice).isDataField())
        return;
    if (data::isBlobType(cds.field(indice).type))
        return;
    const QString nome = cds.field(indice).name;
    // Counts as ascending only with no named index active and this field as the index field names,
    // ignoring case.
    const bool jaAscendente =
        cds.indexName().isEmpty() && cds.indexFieldNames().compare(nome, Qt::CaseInsensitive) == 0;
    if (jaAscendente) {
        const QString indiceDesc = QStringLiteral("ORDEM_DESC_") + nome;
        cds.clearIndexDefs();
        cds.addIndex(indiceDesc, {nome}, true);
        cds.setIndexName(indiceDesc);
        return;
    }
    cds.clearIndexDefs();
    cds.setIndexFieldNames(nome);
}

} // namespace engine
