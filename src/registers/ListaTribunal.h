#pragma once

// A drop-down list filled from a court reference table: one item per row of the table, in its
// order, with the row's integer code as the item's data, so the registers select and store by
// the code and never by the item's position. UI thread only.

#include <functional>

#include <QString>

class QComboBox;

namespace data {
class ClientDataSet;
}

namespace registers {

// Replaces the items of `lista` by one per row of `arquivo` (looked up in `pastaTribunal`,
// exact name first): the text `texto` builds from the row, the data the integer of
// `colunaCodigo` as text. An unreadable table leaves the list empty; answers whether the table
// was read. A table missing from the folder leaves the list empty and throws
// core::TabelaTribunalAusente (the register's frame tells it).
bool preencherListaTribunal(QComboBox& lista, const QString& pastaTribunal, const QString& arquivo,
                            const QString& colunaCodigo,
                            const std::function<QString(const data::ClientDataSet&)>& texto);

// The item whose code is `codigo` (-1 when none).
int itemDoCodigo(const QComboBox& lista, const QString& codigo);

} // namespace registers
