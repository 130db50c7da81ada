// Revenue forecast layout: the budget's revenue forecast per level code and resource source,
// with the forecast deductions.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPlanejamento.h"
#include "port/PtBr.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// PREVISAO_RECEITA: one record per level code, resource source and deduction type; rows of the
// same key are summed into one record.

constexpr Layout kPrevisao{
    .nome = u"PREVISAO_RECEITA",
    .saida = u"CdsPrevisao_Receita",
    .campos = {S(u"DRIDS_Codigo", 1), S(u"DRGRP_Codigo", 1), S(u"DRESP_Codigo", 2), S(u"DESTREC_Codigo", 6),
               S(u"TOPR_Codigo", 2), S(u"ESPRC_Codigo", 23), S(u"PVRC_MesReferencia", 2),
               S(u"DESTREC_OUTRO", 60), I(u"PVRC_TipoPrevisao"), V(u"PVRC_Valor", 17)},
};

// %1: the level, %2: its condition. The level's code joins the revenue row of that code (R2:
// its deepest level N11 is the code itself), which must be a code of its own origin.
constexpr auto kSqlPrevisaoReceita = R"(
SELECT RT.N%1 AS ESPRC_CODIGO,
       RO.FONINDUSO AS DRIDS_CODIGO,
       RO.FONGRUPO AS DRGRP_CODIGO,
       RO.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RO.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN RO.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,
       '1' AS PVRC_TIPOPREVISAO,
       '00' AS TOPR_CODIGO,
       SUM(PR.TOTAL) AS VALOR,
       SUM(RO.TOTOR) AS TOTOR
  FROM PREREC PR
  JOIN RECTAB RT ON RT.CODRE = PR.CODRE
  LEFT JOIN RECORC RO ON RO.CODRE = RT.CODRE AND RO.FICHA = PR.FICHARECORC
  LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO
  LEFT JOIN RECTAB R2 ON R2.N11 = RT.N%1
 WHERE RO.CODRE NOT LIKE '9%'
   AND RO.EMPRESA = ?
   AND R2.CODRE_ORIGEM = R2.CODRE%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8)";

// A deduction forecast's code is "9" and the code of the revenue it reduces. %3: the deduction
// type of the budget line's code.
constexpr auto kSqlPrevisaoDeducao = R"(
SELECT RT.N%1 AS ESPRC_CODIGO,
       RO.FONINDUSO AS DRIDS_CODIGO,
       RO.FONGRUPO AS DRGRP_CODIGO,
       RO.FONCODIGO AS DRESP_CODIGO,
       LPAD(COALESCE(RO.FONRO, '0'), 6, '0') AS DESTREC_CODIGO,
       CASE WHEN RO.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO,
       '1' AS PVRC_TIPOPREVISAO,
       %3 AS TOPR_CODIGO,
       SUM(PR.TOTAL) AS VALOR
  FROM PREREC PR
  JOIN RECTAB RT ON '9' || RT.CODRE = PR.CODRE
  LEFT JOIN RECORC RO ON RO.FICHA = PR.FICHARECORC
  LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO
  LEFT JOIN RECTAB R2 ON R2.N11 = RT.N%1
 WHERE PR.CODRE LIKE '9%'
   AND PR.CODRE NOT LIKE '9999%'
   AND RO.EMPRESA = ?
   AND R2.CODRE_ORIGEM = R2.CODRE%2
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8)";

// The revenue query is ordered by its first five columns, the deduction query not at all; both
// end with the remaining columns so that a run is reproducible.
constexpr auto kOrdemPrevisao = "\n ORDER BY 1, 2, 3, 4, 5, 6, 7, 8";

constexpr int kNiveisPrevisao = 11;
constexpr int kNiveisPrevisaoDeducao = 8;

const Checagem kPrevisao00001{"PREVISAO_RECEITA.00001", u"Previsão de Receit",
                              u"Orçamento > Cronograma > Previsão de Arrecadação"};

QString mascara(const port::Decimal& valor)
{
    return port::PtBr::formatFloat(u"#,##0.00", valor);
}

// Formats the row, then either starts the record of its key or adds to it.
void mapearPrevisao(TdmArqs& e, Saida& s, const Fonte& f, SomaPorChave& somas, const QString& codigo,
                    bool compararComOrcamento)
{
    const port::Decimal valor = f.decimal("VALOR");
    const FonteRecurso fonte =
        fonteRecurso(f("DRIDS_CODIGO"), f("DRGRP_CODIGO"), f("DRESP_CODIGO"), f("DESTREC_CODIGO"), QString());
    const QString topr = core::STRZERO(f("TOPR_CODIGO"), 2);
    const QString tipo = core::STRZERO(f("PVRC_TIPOPREVISAO"), 1);
    const QString chave = QStringList{fonte.DRIDS_Codigo.left(1),
                                      fonte.DRGRP_Codigo.left(1),
                                      fonte.DRESP_Codigo.left(2),
                                      fonte.DESTREC_Codigo.left(6),
                                      codigo.left(23),
                                      topr.left(2),
                                      QStringLiteral("00"),
                                      tipo.left(1)}
                              .join(u'\x1f');
    if (somas.somar(s, chave, valor.abs()))
        return;
    if (compararComOrcamento && !codigo.startsWith(u'9')) {
        const port::Decimal totor = f.decimal("TOTOR");
        if (Arredonda_decimal(valor, 2) != Arredonda_decimal(totor, 2))
            e.Log(
                QStringLiteral("PREVISAO_RECEITA.00002"), QStringLiteral("Previsão de Receit"),
                QStringLiteral("A"), e.Arq,
                QStringLiteral("Receitas orçamentárias lançadas no periodo esta divergentes com a receita."),
                QStringLiteral("Receita = ") + codigo + QStringLiteral(" - PREV. RECEITA = ") +
                    mascara(valor) + QStringLiteral(" - RECEITA ORÇAM. = ") + mascara(totor),
                e.linhaAtual());
    }
    somas.registrar(chave, valor.abs());
    s(u"DRIDS_Codigo", fonte.DRIDS_Codigo);
    s(u"DRGRP_Codigo", fonte.DRGRP_Codigo);
    s(u"DRESP_Codigo", fonte.DRESP_Codigo);
    s(u"DESTREC_Codigo", fonte.DESTREC_Codigo);
    s(u"TOPR_Codigo", topr);
    s(u"ESPRC_Codigo", codigo);
    s(u"PVRC_MesReferencia", QStringLiteral("00"));
    s(u"DESTREC_OUTRO", f("DESTREC_OUTRO").left(60));
    s(u"PVRC_TipoPrevisao", tipo);
    s(u"PVRC_Valor", valor.abs());
}

void PREVISAO_RECEITA(TdmArqs& e)
{
    Escrita w(e, kPrevisao);
    if (!w.selecionada())
        return;
    carregarEspecificacaoReceita(e);
    e.FazAnaliseDeducao();
    // Only the planning load reads the forecast; the others write an empty file.
    if (e.carga().TipoArq != u"PEÇAS DE PLANEJAMENTO") {
        w.fechar();
        return;
    }
    const std::vector<db::Value> entidade = {db::Value(QString::number(e.carga().Entidade))};
    SomaPorChave somas(u"PVRC_Valor");

    w.SQL({.sql =
               sql(membrosPorNivel(kSqlPrevisaoReceita, kNiveisPrevisao, kCondicoesPrevisao), kOrdemPrevisao),
           .parametros = repetir(entidade, kNiveisPrevisao)});
    if (w.fonteVazia())
        logarSemLinha(e, kPrevisao00001,
                      QStringLiteral("Previsão de Receita está sem lançamento e é necessário."));
    percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
        const QString codigo = e.ProcuraReceitaManual(f("ESPRC_CODIGO"));
        if (codigo.isEmpty())
            return;
        mapearPrevisao(e, s, f, somas, codigo, true);
    });

    const QString deducoes =
        sql(kSqlPrevisaoDeducao).replace(QStringLiteral("%3"), sqlTipoOperacao(QStringLiteral("RO.CODRE")));
    w.SQL({.sql = sql(membrosPorNivel(deducoes.toUtf8().constData(), kNiveisPrevisaoDeducao,
                                      kCondicoesPrevisaoDeducao),
                      kOrdemPrevisao),
           .parametros = repetir(entidade, kNiveisPrevisaoDeducao)});
    percorrerFonte(e, w, [&](const Fonte& f, Saida& s) {
        mapearPrevisao(e, s, f, somas, e.ProcuraReceitaManual(f("ESPRC_CODIGO")), false);
    });
    w.fechar();
}

const EntradaEscritor kEscritores[] = {
    {u"PREVISAO_RECEITA", &PREVISAO_RECEITA},
};

} // namespace

TabelaEscritores escritoresPrevisaoReceita()
{
    return kEscritores;
}

} // namespace layouts
