#pragma once

// What the pension registers add to the register frame: the folders each form keeps, the PDF
// copies in the NOTAS folder with their generated names, the number-and-year check, the
// slash-number zero fill, the combo mapping by position and the exercise stamp of the yearly
// registers. The rules are pure functions; the form steps take the frame. UI thread only.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "registers/FrmRegistro.h"

namespace registers {

// The number-and-year check of a field masked as five places, a slash and four places.
// `valido` false: the number is refused; otherwise `texto` is what the field shows (an empty
// number is allowed and kept as it is).
struct NumeroAno {
    bool valido = false;
    QString texto;
};
NumeroAno validaNumeroAno(const QString& texto);

// The slash-number zero fill: the places before the first "/" padded to `casas`, those after it
// to four ("5/2019" with 11 places: "00000000005/2019").
QString preencheNumeroBarra(const QString& texto, int casas);

// The NOTAS subfolder of the year's data folder, with a trailing separator.
QString pastaNotasDe(const QString& pastaDados);

// The generated name: prefix + year (4) + month (2) + "_" + the number's digits padded to five +
// ".PDF". Empty when the number has more than five digits (the name would not fit its column).
QString nomeArquivoNotas(const QString& prefixo, const QString& ano, const QString& mes,
                         const QString& numero);

// Copies `arquivo` into `pastaNotas` under `nome`. The file already there is replaced only after
// the copy succeeded; choosing the very file that stands there keeps it. False after a failure
// (the old file kept).
bool copiarParaNotas(const QString& arquivo, const QString& pastaNotas, const QString& nome);

// One register's attach step.
struct PassoAnexar {
    QString prefixo{};       // "INVDOC_"
    QString campoNumero{};   // the document number field
    QString campoNome{};     // NOMEARQ
    QString campoData{};     // year and month from this dd/mm/yyyy date ("" = from the two fields below)
    QString campoAno{};      // the year field
    QString campoMes{};      // the month field
    QString campoExigido{};  // a field required before the copy ("" = none), checked for a digit
    QString mensagemFalta{}; // its message
};

// The attach button after the file choice (`arquivo` "" = cancelled): the checks, the copy and the
// name. Only in the edit look. True when the name was written.
bool anexarEmNotas(FrmRegistro& f, const PassoAnexar& passo, const QString& arquivo,
                   const QString& pastaNotas);

// The combo mapping: the item of a stored code (code n is item n; null or below 1: none), and the
// code of an item (its leading `digitos` characters; 0 when it has none).
QString itemDoCodigo(const QStringList& itens, qint64 codigo);
int codigoDoItem(const QString& item, int digitos = 1);

// The investment lookup of the child registers over VUVAD_INVEST ("Pesquisar Investimentos").
Consulta consultaInvestimento(const QString& campo);

// The court-table list of a register: one item per row in file order, the code padded with
// zeros to `digitos`, " - " and the description, with the code as the item's value. `arquivo`
// is the court folder followed by the table's name; throws core::TabelaTribunalAusente when
// the table is not there and data::PacketError when it cannot be read.
struct ItemCodigo {
    QString texto;
    QString codigo;
};
std::vector<ItemCodigo> itensDoTribunal(const QString& arquivo, const QString& colunaCodigo,
                                        const QString& colunaDescricao, int digitos);

// A quota text rewritten with exactly ten decimals and the pt_BR comma, no grouping
// ("1234,5" gives "1234,5000000000"), whatever the process locale; nothing for a text that is
// not a number.
std::optional<QString> textoCota(const QString& texto);

// The head of the registers of an entity, a load and a year (family B): the fields "Entidade",
// "Mês" (the load list) and "Ano" with their three checks, the focus on the entity.
DescritorRegistro descritorEntidadeMesAno(const QString& titulo, data::ClientDataSet core::TDM::*cadeia);

// The attach step of a document named after its date `DATADOC` (required before the copy).
PassoAnexar anexoPorData(const QString& prefixo);

// A field of the edit area from its column, kind and caption (UTF-8).
CampoRegistro campoDe(const char* coluna, TipoCampo tipo, const char* rotulo);

// The exercise of the open database (CADCLI.MEXER); 0 when unreadable.
int exercicioAberto(core::TDM& dm);

} // namespace registers
