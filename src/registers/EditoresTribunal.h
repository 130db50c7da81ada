#pragma once

// The single-grid editors of court columns: bank branches, price-registration biddings, assets,
// suppliers and materials, each a descriptor of FrmEditorColunas.

#include <optional>

#include <QString>
#include <QStringList>

#include "registers/FrmEditorColunas.h"

namespace registers {

DescritorEditor descritorCadAgencia();
DescritorEditor descritorCadastroLicitacao();
DescritorEditor descritorCadastroPatrimonio();
DescritorEditor descritorCadastroGeral();
// The material work list; `unidades` are the court's units of measure of the supplier-unit
// drop-down (each "code<tab>NAME..."; the code alone is stored).
DescritorEditor descritorCadastroMaterial(const QStringList& unidades);

// The file of the court's units of measure in the table-definitions folder.
inline constexpr QStringView kArquivoUnidades = u"UNIDADE_MEDIDA_TCE.TXT";
// Reads the court's units of measure, one a line; nothing when the file is missing.
std::optional<QStringList> lerUnidadesTribunal(const QString& arquivo);
// The units of measure for the material editor: a missing file gives its message and an empty
// list.
QStringList unidadesTribunal(const QString& pastaTabelas);

} // namespace registers
