#pragma once

#include <initializer_list>
#include <utility>

#include <QTemporaryDir>

#include "Base.h"

namespace registrostest {

// The simple registers on a fresh copy of the fixture database with their test rows, and a
// court folder with the impact types, the contingent-liability types, the document types (codes
// 1, 2, 5, 107 and 108: not numbered from 1 without gaps), the publication places and the
// bidding document types.
class BaseRegistrosDiversos : public coretest::ModuloComBanco<BaseRegistrosDiversos> {
public:
    static constexpr const char* kScript = "tests/registers/registros_diversos_data.sql";

protected:
    void SetUp() override
    {
        coretest::ModuloComBanco<BaseRegistrosDiversos>::SetUp();
        tabelaDoTribunal("TIPO_IMPACTO_LRF.XML", "TIMPLRF",
                         {{1, "AUMENTO DE DESPESA"}, {2, "RENUNCIA DE RECEITA"}});
        tabelaDoTribunal("TIPO_PASSIVO_CONTINGENTE.XML", "TPC", {{1, "DEMANDAS JUDICIAIS"}, {2, "AVAIS"}});
        tabelaDoTribunal("TIPO_DOCUMENTO_DIVERSO.XML", "TDD",
                         {{1, "JUSTIFICATIVA"}, {2, "PARECER"}, {5, "OUTROS"}, {107, "RREO"}, {108, "RGF"}});
        tabelaDoTribunal("LOCAL_PUBLICACAO.XML", "LCPUBL", {{1, "DIARIO OFICIAL"}, {2, "MURAL"}});
        tabelaDoTribunal("PROC_LICIT_TIPO_DOCUMENTO.XML", "PLICTDOC",
                         {{1, "EDITAL"}, {2, "ATA"}, {3, "HOMOLOGACAO"}});
    }

    // A court table of integer codes and descriptions (<prefix>_CODIGO, <prefix>_DESCRICAO).
    void tabelaDoTribunal(const char* arquivo, const char* prefixo,
                          std::initializer_list<std::pair<int, const char*>> linhas)
    {
        gravarTabelaTribunal(m_tribunal.path(), arquivo, prefixo, linhas);
    }

    QString pastaTribunal() const { return m_tribunal.path() + u'/'; }

    QTemporaryDir m_tribunal;
};

} // namespace registrostest
