#pragma once

#include <QString>

namespace data {
class ClientDataSet;
}

namespace engine {

// The sort of a grid by a clicked column title: ascending on the first click, descending
// when the same column is clicked again. Blob and memo columns are left alone.
void ORDENA_GRID(data::ClientDataSet& cds, const QString& campo);

} // namespace engine
