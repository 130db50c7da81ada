// Bidding layouts of the immediate load that describe the object of a process: the lots of
// the processes judged by a global criterion, the items with their quantities and estimated
// prices, the items and lots declared deserted or failed, and the lots and items of the
// processes cancelled, deserted, failed or revoked. All filter their source by entity.
#include <QDate>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// The parents of the lot and item records.
constexpr ChavePai kPaiAberturaLote{u"PROC_LICIT_ABERTURA_RETIFIC", u"PLIC_Numero;MLIC_Codigo;PLIC_Data"};
// Same parent as kPaiAberturaLote, with the situation added to the key.
constexpr ChavePai kPaiAberturaItem{u"PROC_LICIT_ABERTURA_RETIFIC",
                                    u"PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao"};
// Keyed by the lot number alone; used by ITEM_PROC_LICIT only for a lot whose digits are non-zero.
constexpr ChavePai kPaiNumeroLote{u"PROC_LICIT_LOTE", u"PLICLOTE_NumeroLote"};
// The full lot key. Its values are written in this order by CANCELAMENTO_PROC_LICIT_LOTE.
constexpr ChavePai kPaiLote{u"PROC_LICIT_LOTE",
                            u"PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao;PLICLOTE_NumeroLote"};
// The item number comes before the lot number here. CANCELAMENTO_ITEM_PROC_LICIT passes its values
// in that same order.
constexpr ChavePai kPaiItem{u"ITEM_PROC_LICIT", u"PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao;"
                                                u"IPLIC_NumeroItem;PLICLOTE_NumeroLote"};

// The cancellation motive of a process that did not end normally (CADLIC.COMP).
constexpr auto kMotivoCancelamento = R"(CASE A.COMP WHEN 4 THEN 'ANULADA' WHEN 5 THEN 'DESERTA'
            WHEN 6 THEN 'FRACASSADA' WHEN 7 THEN 'REVOGADA' ELSE '' END)";

// Date text of width 10 used in the parent keys, which are compared as text.
QString dataTexto(const QDate& data)
{
    return Ret_MT(Formato::D, data, 10);
}

// The date and situation of the item records: a rectified process is cited in situation "2"
// at its rectification date; a process without a published opening in situation "1".
struct DataSituacao {
    QDate data;
    QString situacao;
};
// Only an exact "S" in HOUVE_RETIF counts. In that case the stored PLIC_SITUACAO is ignored and
// the rectification date replaces PLIC_DATA.
DataSituacao dataSituacaoItem(const Fonte& f)
{
    if (f("HOUVE_RETIF") == u"S")
        return {f.data("DTRETIF"), QStringLiteral("2")};
    const QString situacao = f("PLIC_SITUACAO").trimmed();
    return {f.data("PLIC_DATA"), situacao.isEmpty() ? QStringLiteral("1") : situacao};
}

// ---------------------------------------------------------------------------------------
// PROC_LICIT_LOTE: one record per lot of a process judged by a global criterion.

constexpr Layout kLote{
    .nome = u"PROC_LICIT_LOTE",
    .saida = u"CdsPROC_LICIT_LOTE",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), S(u"PLICLOTE_DescricaoLote", 255),
               V(u"PLICLOTE_QuantidadeItem", 13), V(u"PLICLOTE_ValEstimado", 17),
               S(u"PLICLOTE_LoteMicroEmpresa", 1)},
};

// %1: process columns. One "?": the sending date. A lot without items is one row of value 0.
constexpr auto kSqlLote = R"(
WITH TABAUX AS (
SELECT %1,
       C.LOTELIC AS PLICLOTE_NUMEROLOTE,
       C.DESCR AS PLICLOTE_DESCRICAOLOTE,
       C.MICROEMPRESA AS PLICLOTE_LOTEMICROEMPRESA,
       1 AS PLICLOTE_QUANTIDADEITEM,
       COALESCE(F.QUAN1 * CAST(F.VAMED1 AS NUMERIC(15,5)), 0) AS PLICLOTE_VALESTIMADO
  FROM CADLIC A
  LEFT JOIN CADLOTELIC C ON C.NUMLIC = A.NUMLIC
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  LEFT JOIN CADPROLIC F ON F.NUMLIC = C.NUMLIC AND F.LOTELIC = C.LOTELIC
 WHERE A.DTENVIO_TCE = ?
   AND TRIM(UPPER(A.DISCR7)) LIKE '%GLOBAL%'
   AND C.LOTELIC IS NOT NULL)
SELECT NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA,
       PLICLOTE_NUMEROLOTE, PLICLOTE_DESCRICAOLOTE, PLICLOTE_LOTEMICROEMPRESA,
       SUM(PLICLOTE_QUANTIDADEITEM) AS PLICLOTE_QUANTIDADEITEM,
       SUM(PLICLOTE_VALESTIMADO) AS PLICLOTE_VALESTIMADO
  FROM TABAUX
 GROUP BY NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA,
          PLICLOTE_NUMEROLOTE, PLICLOTE_DESCRICAOLOTE, PLICLOTE_LOTEMICROEMPRESA
 ORDER BY PROCLIC, PLICLOTE_NUMEROLOTE)";

// Logged once when the lot query returns nothing.
const Checagem kLote00001{
    "PROC_LICIT_LOTE.00001", u"Licitações por Lote",
    u"Este XML não precisará ser gerado. Caso tenha Licitação por Lote, verifique no "
    u"Compras > Licitações > Itens por Lote. Verifique se o lote foi informado nos Itens.",
    u"A"};
// Logged for each lot row with no description.
const Checagem kLote00002{
    "PROC_LICIT_LOTE.00002", u"Descrição do Lote",
    u"Inclua o Lote nos itens em Compras > 04-Licitações > 04.03-Itens do Lote > Coluna "
    u"Lote (Caso não tenha lote cadastrado, será necessário cadastrar um antes)"};

// Lists the lots of processes whose DISCR7 holds "GLOBAL". Each lot has its item count and its
// estimated value, and is checked against its opening record.
void PROC_LICIT_LOTE(TdmArqs& e)
{
    Escrita w(e, kLote);
    // An unselected layout runs no query and logs nothing.
    if (!w.selecionada())
        return;
    // Each item row adds 1 to the lot's count and QUAN1 × VAMED1 (0 when either is null) to its
    // value. Items of 2 × 10.5 and 4 × 3 give a count of 2 and a value of 33. A lot with no items
    // is one row with a count of 1 and a value of 0.
    w.SQL(
        {.sql = sql(kSqlLote).arg(colunasProcessoSql()), .porEntidade = true, .parametros = {dataEnvio(e)}});
    // Checked before escreverLinhas, so the message is logged once and then no rows are written.
    if (w.fonteVazia())
        logarSemLinha(e, kLote00001, QStringLiteral("Não há Licitações por Lote."));
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        // The situation comes from AchaSituacaoPublic for each row, not from the query.
        const QString situacao = e.AchaSituacaoPublic(f("NUMLIC"), f("PLIC_NUMERO"));
        if (f.vazio("PLICLOTE_DESCRICAOLOTE"))
            logarSemLinha(e, kLote00002,
                          QStringLiteral("Descrição do Lote da Licitação Nº.: ") + f("PROCLIC") +
                              QStringLiteral(" não Informado e é necessário."));
        const QString numero = numeroProcesso(f);
        const QString codigo = modalidade(f);
        const QDate data = f.data("PLIC_DATA");
        // The parent is checked only when number, modality and situation are all non-empty. The
        // number is cut to 16 characters, the width of PLIC_Numero.
        if (!numero.isEmpty() && !codigo.isEmpty() && !situacao.isEmpty())
            checarPai(e, kPaiAberturaLote, {numero.left(16), codigo, dataTexto(data)});
        s(u"PLIC_Numero", numero);
        s(u"MLIC_Codigo", codigo);
        s(u"PLIC_Data", data);
        s(u"PLIC_Situacao", situacao);
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        s(u"PLICLOTE_DescricaoLote", f("PLICLOTE_DESCRICAOLOTE"));
        s(u"PLICLOTE_QuantidadeItem", f.decimal("PLICLOTE_QUANTIDADEITEM"));
        s(u"PLICLOTE_ValEstimado", f.decimal("PLICLOTE_VALESTIMADO"));
        s(u"PLICLOTE_LoteMicroEmpresa", f("PLICLOTE_LOTEMICROEMPRESA"));
    });
}

// ---------------------------------------------------------------------------------------
// CANCELAMENTO_PROC_LICIT_LOTE: one record per lot of a global process that did not end
// normally, cancelled at the process date.

constexpr Layout kCancelamentoLote{
    .nome = u"CANCELAMENTO_PROC_LICIT_LOTE",
    .saida = u"CdsCANCELAMENTO_PROC_LICIT_LOTE",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), D(u"CLLIC_Data"), S(u"CLLIC_Motivo", 255)},
};

// %1: process columns, %2: the motive. One "?": the sending date.
constexpr auto kSqlCancelamentoLote = R"(
SELECT DISTINCT %1,
       C.LOTELIC AS PLICLOTE_NUMEROLOTE,
       %2 AS CLLIC_MOTIVO
  FROM CADLIC A
  LEFT JOIN CADLOTELIC C ON C.NUMLIC = A.NUMLIC
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
 WHERE A.DTENVIO_TCE = ?
   AND TRIM(UPPER(A.DISCR7)) LIKE '%GLOBAL%'
   AND C.LOTELIC IS NOT NULL
   AND A.COMP NOT IN (0, 1, 2, 3)
 ORDER BY 2, 8)";

// Takes the same global processes with lots as PROC_LICIT_LOTE, but only those whose COMP is
// outside 0 to 3. Each lot is written once, with its motive, and checked against its lot record.
void CANCELAMENTO_PROC_LICIT_LOTE(TdmArqs& e)
{
    // The motive follows kMotivoCancelamento: 4 gives ANULADA and 7 gives REVOGADA. Any other COMP
    // above 3 yields an empty motive.
    escrever(e, kCancelamentoLote,
             Consulta{.sql = sql(kSqlCancelamentoLote).arg(colunasProcessoSql(), sql(kMotivoCancelamento)),
                      .porEntidade = true,
                      .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 const LoteLicitacao lote =
                     e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
                 const QString situacao = e.AchaSituacaoPublic(f("NUMLIC"), f("PLIC_NUMERO"));
                 const QString numero = numeroProcesso(f);
                 const QString codigo = modalidade(f);
                 const QDate data = f.data("PLIC_DATA");
                 // The five values follow kPaiLote's key order; a row missing number, modality or
                 // situation skips the check but is still written.
                 if (!numero.isEmpty() && !codigo.isEmpty() && !situacao.isEmpty())
                     checarPai(e, kPaiLote,
                               {numero.left(16), codigo, dataTexto(data), situacao, lote.LOTE_NumeroLote});
                 s(u"PLIC_Numero", numero);
                 s(u"MLIC_Codigo", codigo);
                 s(u"PLIC_Data", data);
                 s(u"PLIC_Situacao", situacao);
                 s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
                 // The cancellation date is the process date; no separate date is read.
                 s(u"CLLIC_Data", data);
                 s(u"CLLIC_Motivo", f("CLLIC_MOTIVO"));
             });
}

// ---------------------------------------------------------------------------------------
// ITEM_PROC_LICIT: one record per item (per lot, in a global process whose items all have
// a lot).

constexpr Layout kItem{
    .nome = u"ITEM_PROC_LICIT",
    .saida = u"CdsItem_Proc_Licit",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), I(u"IPLIC_NumeroItem"), S(u"ELDE_Codigo", 2), S(u"SELDE_Codigo", 2),
               S(u"DELDE_Codigo", 2), S(u"TIPL_CODIGO", 12), Livre(u"IPLIC_DescricaoItem", 255),
               V(u"IPLIC_Quantidade", 13), S(u"IPLIC_UnidadeMedida", 2),
               V(u"IPLIC_ValorUnitarioEstimado", 19, 4), V(u"IPLIC_ValEstimado", 17),
               I(u"IPLIC_QtdeGerenciadorParticip"), I(u"IPLIC_QtdeCarona"), S(u"IPLIC_ItemMicroEmpresa", 1),
               I(u"UNDFRN_CODIGO")},
};

// %1: process columns, %2: the situation, %3: the last session. One "?": the sending date.
// The item number is the first status row (lowest ITEMP) of the last session: of the item's
// lot in a global process whose items all have a lot, of any item in another global process,
// of the item itself otherwise.
constexpr auto kSqlItem = R"(
SELECT NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLIC_SITUACAO,
       PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, IPLIC_DESCRICAOITEM, ELDE_CODIGO, SELDE_CODIGO,
       DELDE_CODIGO, IPLIC_UNIDADEMEDIDA, PLIC_ITEMMICROEMPRESA, CADPRO, TIPL_CODIGO, UNDFRN_CODIGO,
       HOUVE_RETIF, DTRETIF, REGISTROPRECO, QTDEMAXADESOES,
       SUM(QUAN1) AS IPLIC_QUANTIDADE,
       COALESCE(SUM(QUAN1) * SUM(CAST(VAMED1 AS NUMERIC(15, 5))), 0) AS IPLIC_VALORESTIMADO
  FROM (
SELECT %1,
       %2,
       F.LOTELIC AS PLICLOTE_NUMEROLOTE,
       CASE WHEN A.DISCR7 LIKE '%GLOBAL%'
                 AND NOT EXISTS(SELECT 1 FROM CADPROLIC X WHERE X.NUMLIC = A.NUMLIC AND X.LOTELIC IS NULL)
            THEN (SELECT FIRST 1 S.ITEMP FROM CADPRO_STATUS S
                   WHERE S.NUMLIC = A.NUMLIC AND S.SESSAO = %3 AND S.LOTELIC = F.LOTELIC
                   ORDER BY S.ITEMP)
            WHEN A.DISCR7 LIKE '%GLOBAL%'
            THEN (SELECT FIRST 1 S.ITEMP FROM CADPRO_STATUS S
                   WHERE S.NUMLIC = A.NUMLIC AND S.SESSAO = %3 ORDER BY S.ITEMP)
            ELSE (SELECT FIRST 1 S.ITEMP FROM CADPRO_STATUS S
                   WHERE S.NUMLIC = A.NUMLIC AND S.SESSAO = %3 AND S.ITEM = F.ITEM ORDER BY S.ITEMP)
       END AS IPLIC_NUMEROITEM,
       E.DISC1 AS IPLIC_DESCRICAOITEM,
       F.ELEMENTO AS ELDE_CODIGO,
       F.DESDOBRO AS SELDE_CODIGO,
       COALESCE(F.SUBDESDOBRO, '00') AS DELDE_CODIGO,
       CASE WHEN COALESCE(F.SUBDESDOBRO, '00') = '00' THEN '99' ELSE U.VUVAD_COD END AS IPLIC_UNIDADEMEDIDA,
       F.MICROEMPRESA AS PLIC_ITEMMICROEMPRESA,
       E.CADPRO,
       E.CADPROTCE AS TIPL_CODIGO,
       E.UNIDTCEFORNEC AS UNDFRN_CODIGO,
       A.HOUVE_RETIF,
       A.DTRETIF,
       A.REGISTROPRECO,
       COALESCE(A.QTDEMAXADESOES, 5) AS QTDEMAXADESOES,
       F.QUAN1,
       F.VAMED1
  FROM CADPROLIC F
  JOIN CADLIC A ON A.NUMLIC = F.NUMLIC
  JOIN CADEST E ON E.CADPRO = F.CADPRO
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = E.UNID1
 WHERE A.DTENVIO_TCE = ?) T
 GROUP BY NUMLIC, PROCLIC, EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, PLIC_DATA, PLIC_SITUACAO,
          PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, IPLIC_DESCRICAOITEM, ELDE_CODIGO, SELDE_CODIGO,
          DELDE_CODIGO, IPLIC_UNIDADEMEDIDA, PLIC_ITEMMICROEMPRESA, CADPRO, TIPL_CODIGO, UNDFRN_CODIGO,
          HOUVE_RETIF, DTRETIF, REGISTROPRECO, QTDEMAXADESOES
 ORDER BY PROCLIC, NUMLIC, IPLIC_NUMEROITEM, CADPRO)";

// Logged for an item with an empty unit; the unit "09" is then written.
const Checagem kItem00001{
    "ITEM_PROC_LICIT.00001", u"Unidade de Medida do TCE",
    u"Para colocar a Unidade certa entre no Módulo Conta > Cadastro Auxiliares > 12 - "
    u"Produtos > Unidade de Medida de Produtos > Campo Unidade de Medida TCE e verifique!!!",
    u"A"};
// Logged when the supplier unit holds characters other than digits.
const Checagem kItem00002{"ITEM_PROC_LICIT.00002", u"Unidade de Medida no TCE",
                          u"Atualizar em Configurações > Materiais.", u"A"};

// The modalities whose items carry the product type and supplier unit, and those whose items
// carry the expense classification.
const QStringList kModalidadesProduto = {"01", "03", "05", "08", "09", "12", "13", "15", "17", "23", "25"};
// These lists share no code, so an item carries at most one group of fields. A modality in neither
// list, such as "10", carries neither group.
const QStringList kModalidadesClassificacao = {"02", "04", "06", "07", "14", "19", "20", "21",
                                               "22", "24", "26", "27", "30", "31", "32"};

// Writes one record per grouped item. It checks the item against its opening and lot, normalises
// the units, and derives the unit price from the total. For price-registration processes it adds
// the adhesion quantities.
void ITEM_PROC_LICIT(TdmArqs& e)
{
    escrever(
        e, kItem,
        Consulta{.sql = sql(kSqlItem).arg(colunasProcessoSql(), situacaoAberturaSql("PLIC_SITUACAO"),
                                          sql(kUltimaSessaoSql)),
                 .porEntidade = true,
                 .parametros = {dataEnvio(e)}},
        [&](const Fonte& f, Saida& s) {
            // The lot number written and checked comes from BuscaLoteLicitacao.
            const LoteLicitacao lote =
                e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
            const DataSituacao ds = dataSituacaoItem(f);
            // The query yields "99" when SUBDESDOBRO is null or "00". Otherwise it takes VUVAD_COD
            // from a LEFT JOIN, which arrives empty when no unit matches.
            QString unidade = f("IPLIC_UNIDADEMEDIDA").trimmed();
            if (unidade.isEmpty()) {
                logarSemLinha(e, kItem00001,
                              QStringLiteral("Unidade de Medida do TCE não informado para o item ") +
                                  f("IPLIC_DESCRICAOITEM") +
                                  QStringLiteral(" (Será colocado a Unidade 09-Unidade no campo)"));
                unidade = QStringLiteral("09");
            } else {
                // Widened by core::STRZERO to 2 and cut to two characters, so a longer code keeps
                // only its first two.
                unidade = core::STRZERO(unidade, 2).left(2);
            }
            const QString numero = numeroProcesso(f);
            const QString codigo = modalidade(f);
            // Uses the date and situation of dataSituacaoItem, so a rectified process is checked
            // at DTRETIF in situation "2".
            if (!numero.isEmpty() && !codigo.isEmpty() && !ds.situacao.isEmpty())
                checarPai(e, kPaiAberturaItem, {numero.left(16), codigo, dataTexto(ds.data), ds.situacao});
            // A lot of "0" or one without digits converts to 0 and is not checked.
            if (core::OnlyDigit(lote.LOTE_NumeroLote).toLongLong() != 0)
                checarPai(e, kPaiNumeroLote, {lote.LOTE_NumeroLote});

            s(u"PLIC_Numero", numero);
            s(u"MLIC_Codigo", codigo);
            s(u"PLIC_Data", ds.data);
            s(u"PLIC_Situacao", ds.situacao);
            s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
            s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
            // Rows of other modalities leave the three classification fields unset.
            if (kModalidadesClassificacao.contains(codigo)) {
                s(u"ELDE_Codigo", f("ELDE_CODIGO"));
                s(u"SELDE_Codigo", f("SELDE_CODIGO"));
                s(u"DELDE_Codigo", f("DELDE_CODIGO"));
            }
            if (kModalidadesProduto.contains(codigo)) {
                s(u"TIPL_CODIGO", f("TIPL_CODIGO"));
                // A unit with other characters than digits is written as its digits.
                const QString fornecedor = f("UNDFRN_CODIGO").trimmed();
                // "12-A" becomes "12" and is logged. An empty unit is not logged and is written
                // empty.
                const QString digitos = core::OnlyDigit(fornecedor);
                if (!fornecedor.isEmpty() && digitos != fornecedor)
                    logarSemLinha(e, kItem00002,
                                  QStringLiteral("Unidade de Medida do TCE deve ser somente numérico para o "
                                                 "produto ") +
                                      f("CADPRO"));
                s(u"UNDFRN_CODIGO", digitos.left(12));
            }
            s(u"IPLIC_DescricaoItem", f("IPLIC_DESCRICAOITEM").left(255));
            // Both values are rescaled to two places before the unit price is derived.
            const port::Decimal quantidade = f.decimal("IPLIC_QUANTIDADE").rescaled(2);
            const port::Decimal valor = f.decimal("IPLIC_VALORESTIMADO").rescaled(2);
            // Unit price is the value divided by the quantity, to four places, and zero when the
            // quantity is not positive. For 4.00 and 10.00 it is 2.5000. The total written next is
            // recomputed as quantity × unit price, so it can differ from the queried value by the
            // unit price's rounding.
            const port::Decimal unitario =
                quantidade > port::Decimal() ? valor.divided(quantidade, 4) : port::Decimal().rescaled(4);
            s(u"IPLIC_Quantidade", quantidade);
            s(u"IPLIC_UnidadeMedida", unidade);
            s(u"IPLIC_ValorUnitarioEstimado", unitario);
            s(u"IPLIC_ValEstimado", (quantidade * unitario).rescaled(2));
            // Only a lot number exactly "0" counts as outside a lot.
            const bool foraDeLote = lote.LOTE_NumeroLote == u"0";
            // The items of a lot leave it empty.
            const QString microEmpresa =
                f.vazio("PLIC_ITEMMICROEMPRESA") ? QStringLiteral("N") : f("PLIC_ITEMMICROEMPRESA");
            // An item outside a lot writes its flag, or "N" when the flag is empty; an item in a
            // lot writes an empty string.
            s(u"IPLIC_ItemMicroEmpresa", foraDeLote ? microEmpresa : QString());
            if (f("REGISTROPRECO") == u"S") {
                // The adhesions count whole units: the quantity's fraction is dropped.
                const std::int64_t n = quantidade.rescaled(0, port::Decimal::Rounding::Truncate).toInt64();
                const std::int64_t m = f.decimal("QTDEMAXADESOES").toInt64();
                s(u"IPLIC_QtdeCarona", QString::number(n * m).left(12));
                s(u"IPLIC_QtdeGerenciadorParticip", QString::number(n * m + 1).left(12));
            }
        });
}

// ---------------------------------------------------------------------------------------
// ITEM_PROC_LICIT_SITUACAO: one record per item declared deserted or failed in the last
// session, alone, with its lot or with the whole process.

constexpr Layout kItemSituacao{
    .nome = u"ITEM_PROC_LICIT_SITUACAO",
    .saida = u"CdsITEM_PROC_LICIT_SITUACAO",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"PLICLOTE_NumeroLote"), I(u"IPLIC_NumeroItem"), I(u"MFRAC_Codigo"),
               S(u"IPLICS_Motivo", 255)},
};

// One branch: %1 tag, %2 process columns, %3 situation, %4 item number, %5 last session,
// %6 the status rows' condition. One "?": the sending date.
constexpr auto kSqlItemSituacaoRamo = R"(
SELECT DISTINCT '%1' AS TIPO,
       %2,
       %3,
       F.LOTELIC AS PLICLOTE_NUMEROLOTE,
       %4 AS IPLIC_NUMEROITEM,
       CASE S.ACEITO WHEN 'D' THEN '1' WHEN 'F' THEN '2' ELSE '9' END AS MFRAC_CODIGO,
       A.HOUVE_RETIF,
       A.DTRETIF
  FROM CADPROLIC F
  JOIN CADLIC A ON A.NUMLIC = F.NUMLIC
  JOIN CADPRO_STATUS S ON S.NUMLIC = F.NUMLIC AND S.SESSAO = %5
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
 WHERE A.DTENVIO_TCE = ?
   AND S.ACEITO IN ('D', 'F')
   AND %6)";

// Joins three branches with UNION. GLOBAL takes status rows with neither item nor lot, meaning the
// whole process; LOTE takes rows with no item for the item's lot; ITEM takes rows of the item
// itself in a process that is not global. The TIPO tag keeps equal rows from different branches
// apart. Each branch carries its own "?".
QString sqlItemSituacao(const TdmArqs& e, bool porLote)
{
    const QString item = numeroItemSql(e, u"ITEM_PROC_LICIT_SITUACAO", porLote);
    const auto ramo = [&](const char* tipo, const char* condicao) {
        return sql(kSqlItemSituacaoRamo)
            .arg(QString::fromLatin1(tipo), colunasProcessoSql(), situacaoAberturaSql("PLIC_SITUACAO"), item,
                 sql(kUltimaSessaoSql), sql(condicao));
    };
    // The condition strings go through sql() before being pasted in as %6.
    return ramo("GLOBAL", "UPPER(COALESCE(A.DISCR7, '')) LIKE '%GLOBAL%' AND COALESCE(S.ITEM, -1) = -1 "
                          "AND COALESCE(S.LOTELIC, '') = ''") +
           QStringLiteral("\nUNION") +
           ramo("LOTE", "UPPER(COALESCE(A.DISCR7, '')) LIKE '%GLOBAL%' AND COALESCE(S.ITEM, -1) = -1 "
                        "AND S.LOTELIC = F.LOTELIC") +
           QStringLiteral("\nUNION") +
           ramo("ITEM", "UPPER(COALESCE(A.DISCR7, '')) NOT LIKE '%GLOBAL%' AND S.ITEM = F.ITEM") +
           QStringLiteral("\nORDER BY 3, 10, 11");
}

// Writes one record per item and branch. Each status "D" becomes motive code 1 and each "F"
// becomes code 2, with an empty reason.
void ITEM_PROC_LICIT_SITUACAO(TdmArqs& e)
{
    Escrita w(e, kItemSituacao);
    if (!w.selecionada())
        return;
    const bool porLote = e.FazAgrupamentoItens();
    // Three parameters, one sending date for each branch of the union.
    w.SQL({.sql = sqlItemSituacao(e, porLote),
           .porEntidade = true,
           .parametros = {dataEnvio(e), dataEnvio(e), dataEnvio(e)}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        const DataSituacao ds = dataSituacaoItem(f);
        s(u"PLIC_Numero", numeroProcesso(f));
        s(u"MLIC_Codigo", modalidade(f));
        s(u"PLIC_Data", ds.data);
        s(u"PLIC_Situacao", ds.situacao);
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
        s(u"MFRAC_Codigo", f("MFRAC_CODIGO"));
        // The reason is always written empty.
        s(u"IPLICS_Motivo", QString());
    });
}

// ---------------------------------------------------------------------------------------
// CANCELAMENTO_ITEM_PROC_LICIT: one record per item of a process that did not end
// normally, cancelled at the process date.

constexpr Layout kCancelamentoItem{
    .nome = u"CANCELAMENTO_ITEM_PROC_LICIT",
    .saida = u"CdsCANCELAMENTO_ITEM_PROC_LICIT",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), D(u"PLIC_Data"), I(u"PLIC_Situacao"),
               I(u"IPLIC_NumeroItem"), I(u"PLICLOTE_NumeroLote"), D(u"CILIC_Data"), S(u"CILIC_Motivo", 255)},
};

// %1 process columns, %2 item number, %3 motive, %4 last session. One "?": the sending date.
constexpr auto kSqlCancelamentoItem = R"(
SELECT DISTINCT %1,
       F.LOTELIC AS PLICLOTE_NUMEROLOTE,
       %2 AS IPLIC_NUMEROITEM,
       %3 AS CILIC_MOTIVO
  FROM CADPROLIC F
  JOIN CADLIC A ON A.NUMLIC = F.NUMLIC
  JOIN CADEST E ON E.CADPRO = F.CADPRO
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
  LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = F.NUMLIC AND S.ITEM = F.ITEM AND S.SESSAO = %4
 WHERE A.DTENVIO_TCE = ?
   AND A.COMP NOT IN (0, 1, 2, 3)
 ORDER BY 2, 9)";

// Lists every item of a process whose COMP is outside 0 to 3, with the process motive and date.
// Each item is checked against its ITEM_PROC_LICIT record.
void CANCELAMENTO_ITEM_PROC_LICIT(TdmArqs& e)
{
    Escrita w(e, kCancelamentoItem);
    if (!w.selecionada())
        return;
    // The item-number expression depends on whether the items are grouped by lot.
    const QString item = numeroItemSql(e, u"CANCELAMENTO_ITEM_PROC_LICIT", e.FazAgrupamentoItens());
    w.SQL({.sql = sql(kSqlCancelamentoItem)
                      .arg(colunasProcessoSql(), item, sql(kMotivoCancelamento), sql(kUltimaSessaoSql)),
           .porEntidade = true,
           .parametros = {dataEnvio(e)}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const LoteLicitacao lote = e.BuscaLoteLicitacao(f("NUMLIC"), f("PROCLIC"), f("PLICLOTE_NUMEROLOTE"));
        const QString situacao = e.AchaSituacaoPublic(f("NUMLIC"), f("PLIC_NUMERO"));
        const QString numero = numeroProcesso(f);
        const QString codigo = modalidade(f);
        const QDate data = f.data("PLIC_DATA");
        // The situation comes from AchaSituacaoPublic, and the values follow kPaiItem's order of
        // item then lot.
        if (!numero.isEmpty() && !codigo.isEmpty() && !situacao.isEmpty())
            checarPai(e, kPaiItem,
                      {numero.left(16), codigo, dataTexto(data), situacao, f("IPLIC_NUMEROITEM"),
                       lote.LOTE_NumeroLote});
        s(u"PLIC_Numero", numero);
        s(u"MLIC_Codigo", codigo);
        s(u"PLIC_Data", data);
        s(u"PLIC_Situacao", situacao);
        s(u"IPLIC_NumeroItem", f("IPLIC_NUMEROITEM"));
        s(u"PLICLOTE_NumeroLote", lote.LOTE_NumeroLote);
        // As for the lots, the cancellation date is the process date.
        s(u"CILIC_Data", data);
        s(u"CILIC_Motivo", f("CILIC_MOTIVO"));
    });
}

// ---------------------------------------------------------------------------------------
// ITEM_PROC_LICIT_ADESAO: one record per item and supplier bought by adhesion to another
// body's price record, once the process has left its opening.

constexpr Layout kAdesao{
    .nome = u"ITEM_PROC_LICIT_ADESAO",
    .saida = u"CdsITEM_PROC_LICIT_ADESAO",
    .campos = {S(u"PLIC_Numero", 16), S(u"MLIC_Codigo", 2), I(u"PLIC_Situacao"), D(u"PLIC_DataSituacao"),
               I(u"IPLA_NumeroItem"), S(u"TIPL_Codigo", 12), I(u"UNDFRN_Codigo"), V(u"IPLA_Quantidade", 13),
               V(u"IPLA_ValorUnitario", 19, 4), V(u"IPLA_ValorTotal", 17), S(u"CG_Identificacao", 20)},
};

// %1 number and year, %2 modality, %3 situation and its date. One "?": the sending date.
constexpr auto kSqlAdesao = R"(
WITH TABSIT AS (
SELECT A.NUMLIC,
       COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,
       %1,
       %2,
       %3
  FROM CADLIC A
  LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO
 WHERE A.DTENVIO_TCE = ?)
SELECT T.NUMLIC, A.PROCLIC, T.EMPRESA, T.PLIC_NUMERO, T.ANOLICITACAO, T.MLIC_CODIGO, T.PLIC_SITUACAO,
       T.PLIC_DATASITUACAO, B.ITEM AS NUMEROITEM, C.CADPROTCE AS TIPL_CODIGO,
       C.UNIDTCEFORNEC AS UNDFRN_CODIGO, F.INSMF AS CG_IDENTIFICACAO,
       SUM(B.QTD) AS QUANTIDADE,
       SUM(B.VALOR) AS VALORUNITARIO,
       SUM(B.QTD * B.VALOR) AS VALORTOTAL
  FROM TABSIT T
  JOIN CADLIC A ON A.NUMLIC = T.NUMLIC
  JOIN CADLIC_CARONA_ITEM B ON B.NUMLIC = A.NUMLIC
  JOIN CADEST C ON C.CADPRO = B.CADPRO
  JOIN DESFOR F ON F.CODIF = B.CODIF
 WHERE T.PLIC_SITUACAO NOT IN ('1', '2')
 GROUP BY T.NUMLIC, A.PROCLIC, T.EMPRESA, T.PLIC_NUMERO, T.ANOLICITACAO, T.MLIC_CODIGO, T.PLIC_SITUACAO,
          T.PLIC_DATASITUACAO, B.ITEM, C.CADPROTCE, C.UNIDTCEFORNEC, F.INSMF
 ORDER BY A.PROCLIC, B.ITEM, F.INSMF)";

// Writes one record per adhesion item and supplier document, and only when the situation from
// situacaoAtualSql is neither "1" nor "2". VALORUNITARIO sums B.VALOR over the group and
// VALORTOTAL sums QTD × VALOR. A single row of 3 at 2.50 gives a unit price of 2.50 and a total of
// 7.50.
void ITEM_PROC_LICIT_ADESAO(TdmArqs& e)
{
    escrever(
        e, kAdesao,
        Consulta{.sql =
                     sql(kSqlAdesao).arg(numeroProcessoSql(), modalidadeSql(), situacaoAtualSql("A.NUMLIC")),
                 .porEntidade = true,
                 .parametros = {dataEnvio(e)}},
        [&](const Fonte& f, Saida& s) {
            const QString numero = numeroProcesso(f);
            const QString codigo = modalidade(f);
            // The parent is checked on the number, cut to 16 characters, and the modality only.
            if (!numero.isEmpty() && !codigo.isEmpty())
                checarPai(e, kPaiProcesso, {numero.left(16), codigo});
            s(u"PLIC_Numero", numero);
            s(u"MLIC_Codigo", codigo);
            // Modality "17" is always written in situation "12", whatever the query returned.
            s(u"PLIC_Situacao", codigo == u"17" ? QStringLiteral("12") : f("PLIC_SITUACAO"));
            s(u"PLIC_DataSituacao", f.data("PLIC_DATASITUACAO"));
            s(u"IPLA_NumeroItem", f("NUMEROITEM"));
            s(u"TIPL_Codigo", f("TIPL_CODIGO"));
            // Only the digits are kept and nothing is logged, unlike the same field in
            // ITEM_PROC_LICIT.
            s(u"UNDFRN_Codigo", core::OnlyDigit(f("UNDFRN_CODIGO")));
            s(u"IPLA_Quantidade", f.decimal("QUANTIDADE"));
            s(u"IPLA_ValorUnitario", f.decimal("VALORUNITARIO"));
            s(u"IPLA_ValorTotal", f.decimal("VALORTOTAL"));
            s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
        });
}

// Maps each layout name to its writer; escritoresLicitacaoItens exposes this table.
const EntradaEscritor kEscritores[] = {
    {u"ITEM_PROC_LICIT_ADESAO", &ITEM_PROC_LICIT_ADESAO},
    {u"PROC_LICIT_LOTE", &PROC_LICIT_LOTE},
    {u"CANCELAMENTO_PROC_LICIT_LOTE", &CANCELAMENTO_PROC_LICIT_LOTE},
    {u"ITEM_PROC_LICIT", &ITEM_PROC_LICIT},
    {u"ITEM_PROC_LICIT_SITUACAO", &ITEM_PROC_LICIT_SITUACAO},
    {u"CANCELAMENTO_ITEM_PROC_LICIT", &CANCELAMENTO_ITEM_PROC_LICIT},
};

} // namespace

TabelaEscritores escritoresLicitacaoItens()
{
    return kEscritores;
}

} // namespace layouts
