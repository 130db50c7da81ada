// Revenue annulment layouts: the negative revenue entries of the month that annul revenue
// collected through bank accounts and in cash, each with the date of the entry it annuls.
#include <QSet>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// The pre-check of both writers: annulments of the month (of any entity) that name neither
// the entry they annul nor a repass entry. %1: the account condition.

constexpr auto kSqlAnulacaoSemReferencia = R"(
SELECT FIRST 1 A.NLANC
  FROM RECEIT A
  JOIN RECDIS B ON B.FICHA = A.FICHA
  JOIN DESCON C ON C.CONTA = A.CONTA
 WHERE B.CODRE not LIKE '9%'
   AND A.VAREC < 0
   AND %1
   AND B.EXTRA = 'N'
   AND (A.NLANC_ANULA IS NULL AND A.NLANC_REPASSE IS NULL)
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND not ( (B.CODRE LIKE '1328%') AND (CAST(A.VAREC AS NUMERIC(14,2)) < 0)))";

const Checagem kAnulacaoSemReferencia{"VERIFICA_RECEITA_ANULACAO_DESCONTO.00001", u"Lançamentos",
                                      u"Configurações > Receitas > Aba Receitas de Anulação e Desconto."};

// `tipo` "BANCO" checks bank accounts, any other text cash accounts.
void VerificaReceitaAnulacaoDesconto(TdmArqs& e, const QString& tipo)
{
    const QString conta = tipo == u"BANCO" ? QStringLiteral("C.BALCO not LIKE '3111%'")
                                           : QStringLiteral("C.BALCO LIKE '3111%'");
    const data::ClientDataSet semReferencia =
        e.consultar(sql(kSqlAnulacaoSemReferencia).arg(conta), {db::Value(e.carga().Mes)});
    if (!semReferencia.isEmpty())
        logarSemLinha(
            e, kAnulacaoSemReferencia,
            QStringLiteral("Existem Lançamentos sem referência de Anulação. Necessário referênciá-los "
                           "para que o gerador entenda para qual lançamento esta anulação pertence. "));
}

// ---------------------------------------------------------------------------------------
// ANULACAO_ESTORNO_REC_ARREC_BCO: one record per level code, resource source, bank account and
// annulment entry.

constexpr Layout kAnulacaoBco{
    .nome = u"ANULACAO_ESTORNO_REC_ARREC_BCO",
    .saida = u"CdsANULACAO_ESTORNO_REC_ARREC_BCO",
    .campos = {S(u"ESPRC_Codigo", 23),
               S(u"TOPR_Codigo", 2),
               D(u"RCARB_Data"),
               S(u"BCO_Codigo", 3),
               S(u"AGN_Codigo", 10),
               S(u"CCBCO_Numero", 16),
               S(u"CCBCO_Tipo", 1),
               S(u"DRIDS_CODIGO", 1),
               S(u"DRGRP_Codigo", 1),
               S(u"DRESP_Codigo", 2),
               S(u"DESTREC_Codigo", 6),
               S(u"AERAB_Tipo", 1),
               D(u"AERAB_Data"),
               I(u"AERAB_NumSequencial"),
               S(u"AERAB_Motivo", 120),
               V(u"AERAB_Valor", 17),
               S(u"BCO_CodigoCredora", 3),
               S(u"AGN_CodigoCredora", 10),
               S(u"CCBCO_NumeroCredora", 16),
               S(u"CCBCO_TipoCredora", 1)},
};

// The annulled entry RA is the one the repass entry RE annuls, else the one the annulment
// names itself. %1: the level, %2: nothing (no extra level condition).
constexpr auto kSqlAnulacaoBco = R"(
SELECT RT.N%1 AS ESPRC_CODIGO,
       '00' AS TOPR_CODIGO,
       RD.FONINDUSO AS DRIDS_CODIGO,
       RD.FONGRUPO AS DRGRP_CODIGO,
       RD.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RD.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       '1' AS AERAB_TIPO,
       CO.BANCO AS BCO_CODIGO,
       CO.AGENCIA AS AGN_CODIGO,
       AG.AGENCIA_XML,
       CO.CONTAC AS CCBCO_NUMERO,
       COALESCE(CO.CLASSPI, 0) || '-' || SUBSTRING(CO.BALCO FROM 1 FOR 4) AS CCBCO_TIPO,
       RA.DTLAN AS RCARB_DATA,
       AR.DTLAN AS AERAB_DATA,
       AR.NLANC AS AERAB_NUMSEQUENCIAL,
       AR.HISTO AS AERAB_MOTIVO,
       CAST(SUM(AR.VAREC) * -1 AS DECIMAL(18,2)) AS RCARB_VALBANCO
  FROM RECEIT AR
  LEFT JOIN RECEIT RE ON RE.NLANC = AR.NLANC_REPASSE
  LEFT JOIN RECEIT RA ON RA.NLANC = COALESCE(RE.NLANC_ANULA, AR.NLANC_ANULA)
  JOIN RECDIS RD ON RD.FICHA = AR.FICHA
  JOIN RECTAB RT ON RT.CODRE = RD.CODRE
  JOIN DESCON CO ON CO.CONTA = AR.CONTA
  LEFT JOIN AGENCIA AG ON AG.AGENCIA = CO.AGENCIA
  LEFT JOIN FONRO FO ON FO.FONRO = RD.FONRO
  LEFT JOIN RECTAB R2 ON R2.N11 = RT.N%1
 WHERE RD.EXTRA = 'N'
   AND RD.CODRE NOT LIKE '9%'
   AND not (CO.BALCO LIKE '3111%')
   AND RD.EMPRESA = ?
   AND R2.CODRE_ORIGEM = R2.CODRE
   AND EXTRACT(MONTH FROM AR.DTLAN) = ?
   AND EXTRACT(YEAR FROM AR.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND AR.VAREC < 0%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)";

// By the code as the file lists it, then by the entry, so that a run is reproducible.
constexpr auto kOrdemAnulacaoBco = "\n ORDER BY 1, 15, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16";

constexpr int kNiveisAnulacaoBco = 11;

void ANULACAO_ESTORNO_REC_ARREC_BCO(TdmArqs& e)
{
    Escrita w(e, kAnulacaoBco);
    if (!w.selecionada())
        return;
    carregarEspecificacaoReceita(e);
    VerificaReceitaAnulacaoDesconto(e, QStringLiteral("BANCO"));
    w.SQL({.sql = sql(membrosPorNivel(kSqlAnulacaoBco, kNiveisAnulacaoBco), kOrdemAnulacaoBco),
           .parametros = repetir({db::Value(QString::number(e.carga().Entidade)), db::Value(e.carga().Mes)},
                                 kNiveisAnulacaoBco)});
    // The first source row of a key wins. The key holds the agency and account as the file
    // writes them, so that a row is never written twice when the account rule rewrites them.
    QSet<QString> escritas;
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString codigo = e.ProcuraReceitaManual(f("ESPRC_CODIGO"));
        const QString VarCCBCO_TIPO = AchaTipoContaContabil(f("CCBCO_TIPO"));
        const ContaBancaria conta =
            contaBancariaReceita(f("AGN_CODIGO").left(10), f("CCBCO_NUMERO").left(16), f("AGENCIA_XML"),
                                 e.carga().CkZeroAEsquerdaNaContaBancaria, true);
        const QString chave =
            QStringList{codigo.left(23),         Ret_MT(Formato::D, f.data("RCARB_DATA"), 10),
                        f("BCO_CODIGO").left(3), conta.agencia.left(10),
                        conta.conta.left(16),    VarCCBCO_TIPO.left(1),
                        f("AERAB_TIPO").left(1), Ret_MT(Formato::D, f.data("AERAB_DATA"), 10),
                        f("AERAB_NUMSEQUENCIAL")}
                .join(u'\x1f');
        if (escritas.contains(chave))
            return;
        escritas.insert(chave);
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        s(u"ESPRC_Codigo", codigo);
        s(u"TOPR_Codigo", core::STRZERO(f("TOPR_CODIGO"), 2));
        s(u"RCARB_Data", f.data("RCARB_DATA"));
        s(u"BCO_Codigo", f("BCO_CODIGO"));
        s(u"AGN_Codigo", conta.agencia);
        s(u"CCBCO_Numero", conta.conta);
        s(u"CCBCO_Tipo", VarCCBCO_TIPO);
        s(u"DRIDS_CODIGO", fonte.DRIDS_Codigo);
        s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
        s(u"DRESP_Codigo", fonte.DRESP_Codigo);
        s(u"DESTREC_Codigo", fonte.DESTREC_Codigo);
        s(u"AERAB_Tipo", f("AERAB_TIPO"));
        s(u"AERAB_Data", f.data("AERAB_DATA"));
        s(u"AERAB_NumSequencial", f("AERAB_NUMSEQUENCIAL"));
        s(u"AERAB_Motivo", f("AERAB_MOTIVO"));
        s(u"AERAB_Valor", f.decimal("RCARB_VALBANCO"));
        s(u"BCO_CodigoCredora", QString());
        s(u"AGN_CodigoCredora", QString());
        s(u"CCBCO_NumeroCredora", QString());
        s(u"CCBCO_TipoCredora", QString());
    });
}

// ---------------------------------------------------------------------------------------
// ANULACAO_ESTORNO_REC_ARREC_OTR: one record per level code, resource source, annulled entry's
// date and annulment's date of the annulments of revenue collected in cash.

constexpr Layout kAnulacaoOtr{
    .nome = u"ANULACAO_ESTORNO_REC_ARREC_OTR",
    .saida = u"CdsANULACAO_ESTORNO_REC_ARREC_OTR",
    .campos = {S(u"ESPRC_Codigo", 16), D(u"RCARO_Data"), I(u"RCARO_Tipo"), S(u"AERAO_Tipo", 1),
               D(u"AERAO_Data"), V(u"AERAO_Valor", 17), S(u"AERAO_Motivo", 120), S(u"DRIDS_Codigo", 1),
               S(u"DRGRP_Codigo", 1), S(u"DRESP_Codigo", 2), S(u"DESTREC_Codigo", 6)},
};

// The account is the annulled entry's (D), so only annulments of an existing entry come out.
// %1: the level number (not selected), %2: the level's code, %3: its condition.
constexpr auto kSqlAnulacaoOtr = R"(
SELECT DISTINCT B.EMPRESA,
       D.DTLAN AS RCARB_DATA,
       A.DTLAN AS AERAO_DATA,
       %2 AS CODRE,
       B.FONINDUSO AS DRIDS_CODIGO,
       B.FONGRUPO AS DRGRP_CODIGO,
       B.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(B.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       SUM(A.VAREC) * -1 AS RCARB_VALBANCO
  FROM RECEIT A
  JOIN RECDIS B ON B.FICHA = A.FICHA
  LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE
  LEFT JOIN RECEIT D ON D.NLANC = A.NLANC_ANULA
  JOIN DESCON C ON C.CONTA = D.CONTA
 WHERE B.EXTRA = 'N'
   AND C.BALCO LIKE '3111%'
   AND A.NLANC_ANULA IS NOT NULL
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND %3
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8)";

// The Part's order, then the remaining columns so that a run is reproducible.
constexpr auto kOrdemAnulacaoOtr = " ORDER BY 1,2,3,4,5,6,7,8";
constexpr auto kCodigoOrigemOtr = "Coalesce(RT.CODRE_ORIGEM, B.CODRE)";
// The width the level codes of this layout are read at: codes in the product's older,
// shorter form.
constexpr int kLarguraCodigoOtr = 13;

const Checagem kAnulacaoOtr00001{"ANULACAO_ESTORNO_REC_ARREC_OTR.00001", u"Cód. Receita",
                                 u"Módulo Contas > Cadastros Auxiliares > Tabela da Receita", u"A"};

void ANULACAO_ESTORNO_REC_ARREC_OTR(TdmArqs& e)
{
    Escrita w(e, kAnulacaoOtr);
    if (!w.selecionada())
        return;
    carregarEspecificacaoReceita(e);
    w.SQL({.sql = sql(
               membrosDeCaixa(kSqlAnulacaoOtr, kNiveisAnulacaoCaixa, QString::fromLatin1(kCodigoOrigemOtr)),
               kOrdemAnulacaoOtr),
           .porEntidade = true,
           .parametros = repetir({db::Value(e.carga().Mes)}, int(kNiveisAnulacaoCaixa.size()))});
    VerificaReceitaAnulacaoDesconto(e, QStringLiteral("CAIXA"));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString codre = f("CODRE");
        if (!cabeNaLargura(codre, kLarguraCodigoOtr)) {
            logar(e, kAnulacaoOtr00001,
                  QStringLiteral("Cód. Receita \"") + codre + QStringLiteral("\" tem mais de ") +
                      QString::number(kLarguraCodigoOtr) +
                      QStringLiteral(" caracteres e não pode ser informado neste arquivo."));
            return;
        }
        const FonteRecurso fonte = fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"),
                                                f("DESTREC_CODIGO"), QString());
        s(u"ESPRC_Codigo", e.ProcuraReceitaManual(codre));
        s(u"RCARO_Data", f.data("RCARB_DATA"));
        s(u"RCARO_Tipo", QStringLiteral("1"));
        s(u"AERAO_Tipo", QStringLiteral("1"));
        s(u"AERAO_Data", f.data("AERAO_DATA"));
        s(u"AERAO_Valor", f.decimal("RCARB_VALBANCO"));
        s(u"AERAO_Motivo", QStringLiteral("ANULAÇÃO DE RECEITA NO CAIXA "));
        s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
        s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
        s(u"DRESP_Codigo", fonte.DRESP_Codigo);
        s(u"DESTREC_Codigo", fonte.DESTREC_Codigo);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"ANULACAO_ESTORNO_REC_ARREC_BCO", &ANULACAO_ESTORNO_REC_ARREC_BCO},
    {u"ANULACAO_ESTORNO_REC_ARREC_OTR", &ANULACAO_ESTORNO_REC_ARREC_OTR},
};

} // namespace

TabelaEscritores escritoresReceitaAnulada()
{
    return kEscritores;
}

} // namespace layouts
