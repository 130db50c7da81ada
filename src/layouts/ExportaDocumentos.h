#pragma once

#include <QString>
#include <QStringView>

#include "engine/Escrita.h"
#include "engine/ExportaAnexos.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// The writers of the contract and bidding layouts that export the documents of their records
// from DOCUMENTOS_RTF beside the layout files, and how each names and numbers them. Every such
// writer reads its row here; the export itself is engine::ExportaAnexos.
struct ExportadorDocumentos {
    const char16_t* escritor;                                           // "CONTRATO"
    const char16_t* prefixo;                                            // "CONT_"
    engine::Numeracao numeracao;                                        // how a document takes its number
    engine::Numeracao semContador = engine::Numeracao::NumeroDocumento; // a yearly counter without its row
    const char16_t* contador = u"";                                     // "Contrato.xml"
    bool preencher = true;         // the number padded to five in the name (all but the contract writer)
    bool mesDoEnvio = false;       // the month of the immediate load's date instead of the run's month
    const char16_t* solucao = u""; // where a refused name is fixed
};

inline constexpr auto kSolucaoContratos = u"Módulo Contas > Cadastros Auxiliares > 12 - Contratos";
inline constexpr auto kSolucaoLicitacoes = u"Módulo Compras > Licitação > Documentos";

inline constexpr ExportadorDocumentos kExportadores[] = {
    {.escritor = u"CONTRATO",
     .prefixo = u"CONT_",
     .numeracao = engine::Numeracao::ContadorAnual,
     .semContador = engine::Numeracao::CodigoContrato,
     .contador = u"Contrato.xml",
     .preencher = false,
     .solucao = kSolucaoContratos},
    {.escritor = u"CONTRATO_APOSTILAMENTO",
     .prefixo = u"CONTA_",
     .numeracao = engine::Numeracao::CodigoContrato,
     .solucao = kSolucaoContratos},
    {.escritor = u"CONTRATO_FISCAL",
     .prefixo = u"CONTF_",
     .numeracao = engine::Numeracao::ContadorAnual,
     .semContador = engine::Numeracao::NumeroDocumento,
     .contador = u"Contrato_Fiscal.xml",
     .solucao = kSolucaoContratos},
    {.escritor = u"PUBLICACAO_CONTRATO",
     .prefixo = u"PCONT_",
     .numeracao = engine::Numeracao::ContadorAnual,
     .semContador = engine::Numeracao::NumeroDocumento,
     .contador = u"Publicacao_Contrato.xml",
     .solucao = kSolucaoContratos},
    {.escritor = u"CONTRATO_ACOMPANHAMENTO",
     .prefixo = u"CONTAC_",
     .numeracao = engine::Numeracao::ContadorAnual,
     .semContador = engine::Numeracao::CodigoContrato,
     .contador = u"Contrato_Acompanhamento.xml",
     .solucao = kSolucaoContratos},
    {.escritor = u"PROC_LICIT_ATA_REGISTRO_PRECO",
     .prefixo = u"PLICATA_",
     .numeracao = engine::Numeracao::NumeroDocumento,
     .mesDoEnvio = true,
     .solucao = kSolucaoLicitacoes},
    {.escritor = u"PROCESSO_LICITATORIO_DOCUMENTO",
     .prefixo = u"PLICDOC_",
     .numeracao = engine::Numeracao::NumeroDocumento,
     .mesDoEnvio = true,
     .solucao = kSolucaoLicitacoes},
    {.escritor = u"CONVIDADO_PROC_LICIT",
     .prefixo = u"CVLIC_",
     .numeracao = engine::Numeracao::ContadorMensal,
     .contador = u"Convidado_Proc_Licit.xml",
     .mesDoEnvio = true,
     .solucao = kSolucaoLicitacoes},
};

// The table's row of `escritor`; throws std::out_of_range for a writer that exports nothing.
const ExportadorDocumentos& exportadorDe(QStringView escritor);

// The export settings of `escritor` for the run: the row above with the month of the file
// names (the run's month, or characters 4 and 5 of the immediate load's date).
engine::DocumentosExportacao exportacaoDe(const engine::TdmArqs& e, QStringView escritor);

// Runs the writer's document query (columns NUMERO, TIPO, CHAVE, ID_DOC, TPARQDIGITAL,
// PLICDOC_NumeroDocumento, PLICDOC_AnoDocumento) and exports its documents in its order, each
// written file's name stored in DOCUMENTOS_RTF. No writer pauses between files: each file is
// whole, synced and renamed before the next one is drawn.
engine::ResumoExportacao exportarDocumentos(engine::TdmArqs& e, QStringView escritor,
                                            const engine::Consulta& documentos);

// True when the file `nome` stands in the run's output folder (in any letter case). An empty
// name, or one that would leave the folder, is never there.
bool arquivoNaPasta(const engine::TdmArqs& e, const QString& nome);

} // namespace layouts
