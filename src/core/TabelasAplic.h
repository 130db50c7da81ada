#pragma once

#include <array>

#include <QString>

#include "core/Configuracao.h"

namespace data {
class ClientDataSet;
}

// Where the court's reference tables live: the settings packet beside the program names
// the folder (field LOCAL_APLIC), which every screen that reads a court table asks for.
namespace core {

inline constexpr QStringView kArquivoParametros = u"PARAM_VUVAD_PCASP.XML";
inline constexpr QStringView kArquivoParametrosAntigo = u"PARAM_VUVAD.XML";

// Personnel tables of the court that the program must not offer: removed from the court
// tables' folder each time the folder is looked up.
inline constexpr std::array<QStringView, 12> kTabelasPessoal{
    u"BENEFICIO_ESPECIE.XML", u"BENEFICIO_TIPO_DESCONTO.XML", u"BENEFICIO_TIPO_DOC_REVISAO.XML",
    u"CARGO_NATUREZA.XML",    u"CONCURSO_TIPO_DOCUMENTO.XML", u"PESSOAL_TIPO_DOCUMENTO.XML",
    u"SITUACAO_CONCURSO.XML", u"TIPO_ALTERACAO_CARGO.XML",    u"TIPO_ALTERACAO_PCCS.XML",
    u"TIPO_ATO_PESSOAL.XML",  u"TIPO_CARGO_CONTRIBUICAO.XML", u"TIPO_DOCUMENTO_ATO_PESSOAL.XML"};

// The court tables' folder, ending in the separator, or "" after a warning (settings packet
// missing, folder missing). Takes the older settings packet over under the new name, moves a
// folder that still points at the court program's "APLIC_XML" to the table-definitions
// folder + "MT", and removes the personnel tables from the folder found. `CdsVer` is the
// settings dataset the packet is read through. Throws data::PacketError when the settings
// packet cannot be read or has no field LOCAL_APLIC, and port::IoError when it cannot be
// written back.
QString VerSeTemProgAplic(data::ClientDataSet& CdsVer, const Ambiente& ambiente);

// The folder the settings packet names (LOCAL_APLIC), as stored, loaded through `CdsVer`
// without any check or fix. Throws data::PacketError when the packet is missing, unreadable
// or has no field LOCAL_APLIC.
QString lerLocalAplic(data::ClientDataSet& CdsVer, const Ambiente& ambiente);

} // namespace core
