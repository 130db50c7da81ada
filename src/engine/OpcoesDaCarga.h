#pragma once

#include <QString>

#include "engine/OpcoesGeracao.h"

namespace engine {

// The run's options as the writers read them, typed: made once from the options record at
// the start of a run (with the load type's fixed day and month, the flag prefix and the
// procurement-situation condition) and never changed by the run. The names are those of the
// run state they always had (`_TipoArq` is TipoArq, `CkReg` is CkReg).
struct OpcoesDaCarga {
    QString TipoArq;     // load-type text
    QString TipoPrefixo; // prefix of the layout flags ("Pla-", "Mes-" ...)
    QString PathXml;     // output folder of the run, ending with the separator
    QString PastaDados;  // the year's data folder, ending with the separator
    QString Dia;         // two digits; "00" outside the monthly load
    QString Mes;         // two digits; "00" outside the monthly load
    QString Ano;         // "2019"
    int Entidade = 0;    // code of TABEMPRESA; 0: every entity
    QString DTemp;       // date of the immediate-sending load, "dd.mm.yyyy"
    // The compatibility switches ("S" in the record).
    bool CkTratarEmpenhoGlobal = false;
    bool CkOrcamentoPorModalidadeDeAplicacao = false;
    bool CkZeroADireitaNaUnidade = false;
    bool CkZeroAEsquerdaNaContaBancaria = false;
    bool CkAutorizacaoDaLiquidacaoPorPeriodo = false;
    bool CkZeroADireitaNoProjetoAtividade = true;
    bool CkNumeroAditivoDiferenciado = false;
    bool CkNumeroBemMovelDiferenciado = false;
    bool CkNovaClassificacaoItem = false;
    bool CkReg = false;           // "Gerar Arquivos sem Registros"
    bool CheckAssinatura = false; // "Gerar Assinatura Digital no Final da Geração"
    bool chkItensLote = true;     // the screen's lot-items choice
    QString vsSituacoes;          // SQL condition on the chosen procurement situations
    QString vsVUVAD_Contrato;     // CADCLI.VUVAD_CONTRATO, the contract numbering

    bool cargaMensal() const { return TipoArq == u"CARGA MENSAL"; }
    bool cargaInicial() const { return TipoArq == u"CARGA INICIAL"; }

    // Everything but vsVUVAD_Contrato, which the run reads from the database.
    static OpcoesDaCarga de(const OpcoesGeracao& dados);
};

} // namespace engine
