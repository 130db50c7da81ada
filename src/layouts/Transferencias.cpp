// Bank and financial transfer layouts: the run month's transfers between two bank accounts of
// the entity, and the transfers made to or received from the municipality's other entities,
// checked in December against the account movements of the same run.
#include <QDate>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasTesouraria.h"
#include "port/FileLookup.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// TRANSFERENCIA_BANCARIA: one record per transfer, origin and destination account, and date
// (the rows of one transfer with the same accounts and date are added up).

constexpr Layout kTransferenciaBancaria{
    .nome = u"TRANSFERENCIA_BANCARIA",
    .saida = u"CdsTransferencia_Bancaria",
    .campos = {S(u"BCO_CodigoOrigem", 3), Livre(u"AGN_CodigoOrigem", 10), Livre(u"CCBCO_NumeroOrigem", 16),
               S(u"CCBCO_TipoOrigem", 1), S(u"BCO_CodigoDestino", 3), Livre(u"AGN_CodigoDestino", 10),
               Livre(u"CCBCO_NumeroDestino", 16), S(u"CCBCO_TipoDestino", 1), D(u"TBANC_Data"),
               I(u"TBANC_NumSequencial"), V(u"TBANC_Valor", 17), S(u"TBANC_Motivo", 255)},
};

// Neither account is a cash account; %1 and %2 the account-type texts of the origin and the
// destination. Placeholder: the run month.
constexpr auto kSqlTransferenciaBancaria = R"(
SELECT A.NTRANSF,
       ORIG.EMPRESA,
       ORIG.BANCO AS BCO_CODIGOORIGEM,
       ORIG.AGENCIA AS AGN_CODIGOORIGEM,
       ORIGAG.AGENCIA_XML AS AGENCIA_XML_ORIGEM,
       ORIG.CONTAC AS CCBCO_NUMEROORIGEM,
       %1 AS CCBCO_TIPOORIGEM,
       DEST.BANCO AS BCO_CODIGODESTINO,
       DEST.AGENCIA AS AGN_CODIGODESTINO,
       DESTAG.AGENCIA_XML AS AGENCIA_XML_DESTINO,
       DEST.CONTAC AS CCBCO_NUMERODESTINO,
       %2 AS CCBCO_TIPODESTINO,
       A.DTLAN AS TBANC_DATA,
       'TRANSFERENCIA ENTRE CONTAS ' AS TBANC_MOTIVO,
       SUM(A.VALOR) AS TBANC_VALOR
  FROM TRANSFERENCIA A
 INNER JOIN DESCON DEST ON DEST.CONTA = A.CONTADESTINO
 INNER JOIN DESCON ORIG ON ORIG.CONTA = A.CONTAORIGEM
  LEFT JOIN AGENCIA DESTAG ON DESTAG.AGENCIA = DEST.AGENCIA
  LEFT JOIN AGENCIA ORIGAG ON ORIGAG.AGENCIA = ORIG.AGENCIA
 WHERE NOT DEST.BALCO LIKE '3111%'
   AND NOT ORIG.BALCO LIKE '3111%'
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
)";

// Every bank-transfer check sends the user to this same account-maintenance screen, passed as the
// third value of each Checagem below.
constexpr auto kManutencao = u"Módulo Contas > Conta Corrente > Manutenção";
// Codes 00001 to 00003 are the origin account's checks (bank empty, bank not in the table, branch
// empty) and 00004 to 00006 the destination's, in the same order; a pair shares its description
// and differs only in the side checarTransferenciaBancaria uses it for.
const Checagem kTransferencia00001{"TRANSFERENCIA_BANCARIA.00001", u"Código do Banco", kManutencao};
const Checagem kTransferencia00002{"TRANSFERENCIA_BANCARIA.00002", u"Código do Banco", kManutencao};
const Checagem kTransferencia00003{"TRANSFERENCIA_BANCARIA.00003", u"Código da Agência", kManutencao};
const Checagem kTransferencia00004{"TRANSFERENCIA_BANCARIA.00004", u"Código do Banco", kManutencao};
const Checagem kTransferencia00005{"TRANSFERENCIA_BANCARIA.00005", u"Código do Banco", kManutencao};
const Checagem kTransferencia00006{"TRANSFERENCIA_BANCARIA.00006", u"Código da Agência", kManutencao};

// "(Conta: 12345-6)", the account as the query gives it.
QString daConta(const QString& conta)
{
    // Added to every problem text so the user can tell which of the transfer's two accounts
    // failed; the number is shown as the query read it, before contaBancaria formats it.
    return QStringLiteral("(Conta: %1)").arg(conta);
}

// Runs on each source row before its fields are written, so a row with problems is logged and
// still output; the origin side is checked first, then the destination, each bank before branch.
void checarTransferenciaBancaria(TdmArqs& e, const Fonte& f)
{
    const QString origem = f("CCBCO_NUMEROORIGEM");
    const QString destino = f("CCBCO_NUMERODESTINO");
    // Both origin bank checks go together here: the first pair holds the check and text for an
    // empty code, the second for a code missing from the bank table, both naming the origin
    // account.
    checarBanco(
        e, f("BCO_CODIGOORIGEM"),
        {kTransferencia00001, QStringLiteral("Código do Banco não pode ser vazio ") + daConta(origem)},
        {kTransferencia00002,
         QStringLiteral("Código do Banco não encontrado nas Tabela de Bancos do Aplic ") + daConta(origem)});
    // A branch without any digit counts as empty; this row's fix location names the account.
    if (core::OnlyDigit(f("AGN_CODIGOORIGEM")).isEmpty())
        e.Log(QString::fromLatin1(kTransferencia00003.erro),
              QString::fromUtf16(kTransferencia00003.descricao), QStringLiteral("E"), e.Arq,
              QStringLiteral("Código da Agência não pode ser vazio"),
              QString::fromUtf16(kManutencao) + u' ' + daConta(origem), e.linhaAtual());
    checarBanco(
        e, f("BCO_CODIGODESTINO"),
        {kTransferencia00004, QStringLiteral("Código do Banco não pode ser vazio ") + daConta(destino)},
        {kTransferencia00005,
         QStringLiteral("Código do Banco não encontrado nas Tabela de Bancos do Aplic ") + daConta(destino)});
    // The same digit-only test for the destination branch, so a branch such as "AG-" counts as
    // empty while "0" does not.
    if (core::OnlyDigit(f("AGN_CODIGODESTINO")).isEmpty())
        logar(e, kTransferencia00006,
              QStringLiteral("Código da Agência não pode ser vazio  ") + daConta(destino));
}

// Goes through the shared escrever helper: the first lambda builds the query, the second maps each
// source row to the layout fields.
void TRANSFERENCIA_BANCARIA(TdmArqs& e)
{
    // Read once before writing starts; the branch and account numbers of both sides use it, so
    // origin and destination are padded alike.
    const bool zeroAEsquerda = e.carga().CkZeroAEsquerdaNaContaBancaria;
    escrever(
        e, kTransferenciaBancaria,
        [&] {
            // The bank table that checarBanco looks codes up in is loaded here, together with the
            // query, not once per row.
            carregarBancos(e);
            // %1 and %2 become the account-type expressions for the ORIG and DEST aliases, and the
            // single ? takes the run month.
            return Consulta{.sql = QString::fromUtf8(kSqlTransferenciaBancaria)
                                       .arg(sqlTipoContaBancaria(QStringLiteral("ORIG")),
                                            sqlTipoContaBancaria(QStringLiteral("DEST"))),
                            .porEntidade = true,
                            .parametros = {e.carga().Mes}};
        },
        [&](const Fonte& f, Saida& s) {
            checarTransferenciaBancaria(e, f);
            s(u"BCO_CodigoOrigem", f("BCO_CODIGOORIGEM"));
            // The AGENCIA columns come through a LEFT JOIN, so the XML form of the branch is null
            // when the branch has no AGENCIA row.
            s(u"AGN_CodigoOrigem",
              agenciaBancaria(f("AGN_CODIGOORIGEM"), f("AGENCIA_XML_ORIGEM"), zeroAEsquerda));
            s(u"CCBCO_NumeroOrigem", contaBancaria(f("CCBCO_NUMEROORIGEM"), zeroAEsquerda));
            // The type column holds whatever the sqlTipoContaBancaria expression produced;
            // tipoContaBancaria turns it into the one-character field.
            s(u"CCBCO_TipoOrigem", tipoContaBancaria(f("CCBCO_TIPOORIGEM")));
            s(u"BCO_CodigoDestino", f("BCO_CODIGODESTINO"));
            s(u"AGN_CodigoDestino",
              agenciaBancaria(f("AGN_CODIGODESTINO"), f("AGENCIA_XML_DESTINO"), zeroAEsquerda));
            s(u"CCBCO_NumeroDestino", contaBancaria(f("CCBCO_NUMERODESTINO"), zeroAEsquerda));
            s(u"CCBCO_TipoDestino", tipoContaBancaria(f("CCBCO_TIPODESTINO")));
            s(u"TBANC_Data", f.data("TBANC_DATA"));
            // NTRANSF is the first grouping column, so rows of different transfers are never added
            // together.
            s(u"TBANC_NumSequencial", f("NTRANSF"));
            // SUM(A.VALOR) over the group: two rows of 100.00 and 50.00 with the same transfer,
            // accounts and date give one record of 150.00.
            s(u"TBANC_Valor", f.decimal("TBANC_VALOR"));
            s(u"TBANC_Motivo", f("TBANC_MOTIVO"));
        });
}

// ---------------------------------------------------------------------------------------
// TRANSFERENCIA_FINANCEIRA_RLZD: one record per transfer the entity granted to (type 1) or
// received from (type 2) another entity of the municipality in the run month.

constexpr Layout kTransferenciaFinanceira{
    .nome = u"TRANSFERENCIA_FINANCEIRA_RLZD",
    .saida = u"CdsTransferencia_Financeira_Rlzd",
    .campos = {S(u"TTRF_Tipo", 1), D(u"TRFREAL_Data"), S(u"TRFREAL_Cod_Entidade", 7),
               I(u"TRFREAL_NumSequencial"), S(u"TRFREAL_Finalidade", 255), V(u"TRFREAL_Valor", 17),
               S(u"TRFREAL_Competencia", 7)},
};

// Granted, then received; transfers to an entity of type '8' are left out on both sides. The
// other entity's court code is the destination's on granted rows and the origin's on received
// ones (%1: the selects' differences). Placeholders, per select: the entity, the run month.
constexpr auto kSqlTransferenciaFinanceira = R"(
SELECT A.ENTIDADEORIGEM,
       A.ENTIDADEDESTINO,
       %1 AS TTRF_TIPO,
       A.DTLAN AS TRFREAL_DATA,
       %2.COD_TCE AS TRFREAL_COD_ENTIDADE,
       %2.EMPRESA AS ENTIDADE_OUTRA,
       A.TRANSFENTIDADE AS TRFREAL_NUMSEQUENCIAL,
       A.VALOR AS TRFREAL_VALOR,
       A.HISTO AS TRFREAL_FINALIDADE,
       CAST(EXTRACT(YEAR FROM A.DTLAN)||'/'||LPAD(EXTRACT(MONTH FROM A.DTLAN), 2, '0') AS VARCHAR(7))
         AS TRFREAL_COMPETENCIA
  FROM TRANSFENTIDADE A
 INNER JOIN TABEMPRESA B ON B.EMPRESA = A.ENTIDADEORIGEM
 INNER JOIN TABEMPRESA C ON C.EMPRESA = A.ENTIDADEDESTINO
 WHERE %3 = ?
   AND EXTRACT(MONTH FROM A.DTLAN) = ?
   AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND ((C.TIPO <> '8') OR (C.TIPO IS NULL)))";
// Added after the UNION ALL so it sorts the combined rows, by select-list position: type, date,
// then sequence number.
constexpr auto kOrdemFinanceira = "\n ORDER BY 3, 4, 7\n";

// Logged per row when the other entity has no court code; its fix location is the entity
// configuration screen.
const Checagem kFinanceira00001{"TRANSFERENCIA_FINANCEIRA_RLZD.00001", u"Código da Entidade",
                                u"Módulo TCE-MT > Configurações > Entidade"};
// 00002 and 00003 are the December total checks and are logged once, on the last row, not per row.
const Checagem kFinanceira00002{
    "TRANSFERENCIA_FINANCEIRA_RLZD.00002", u"Movimento Contábil",
    u"Verifique no Módulo Contas se foi concedidas transferencias de valores para outra entidade."};
const Checagem kFinanceira00003{
    "TRANSFERENCIA_FINANCEIRA_RLZD.00003", u"Movimento Contábil",
    u"Verifique no Módulo Contas se foi recebida transferencias de valores de outras entidades."};
// The only check given a fourth value; the row checks logged through logar leave it out.
const Checagem kFinanceira00004{
    "TRANSFERENCIA_FINANCEIRA_RLZD.00004", u"Arquivo XML",
    u"Execute a rotina por completo para gerar os xmls necessários para validação.", u"A"};

// Looked up under the run's XML path; the text of 00004 asks for a full run to produce it.
constexpr auto kArquivoMovimento = "MOVIMENTO_CONTA_CONTABIL_VUVAD.XML";

// Fills the same template twice. Granted rows (type 1) filter on ENTIDADEORIGEM and take the
// destination C's code; received rows (type 2) filter on ENTIDADEDESTINO and take the origin B's.
// The four parameters follow the placeholders in order: entity and month for the first select,
// then again for the second.
Consulta consultaTransferenciaFinanceira(const TdmArqs& e)
{
    const QString concedidas =
        QString::fromUtf8(kSqlTransferenciaFinanceira)
            .arg(QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("A.ENTIDADEORIGEM"));
    const QString recebidas =
        QString::fromUtf8(kSqlTransferenciaFinanceira)
            .arg(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("A.ENTIDADEDESTINO"));
    const int entidade = e.carga().Entidade;
    return {.sql = concedidas + QStringLiteral("\nUNION ALL") + recebidas +
                   QString::fromLatin1(kOrdemFinanceira),
            .parametros = {entidade, e.carga().Mes, entidade, e.carga().Mes}};
}

// The December movement of the court's transfer accounts in the account-movement file of the
// run: the debits of 35112000000 (granted) and the credits of 45112000000 (received), movement
// type 2, to the ten-thousandth.
struct MovimentoDeTransferencias {
    // Sum of MCC_ValorDebito over the type-2 records of account 35112000000.
    port::Decimal concedidas;
    // Sum of MCC_ValorCredito over the type-2 records of account 45112000000.
    port::Decimal recebidas;
};

// Both the file totals and this file's own totals add values passed through here, so the final
// comparison is between sums at the same four-decimal scale.
port::Decimal aoDecimoDeMilesimo(const port::Decimal& valor)
{
    return valor.rescaled(4);
}

// Empty when the file is missing or cannot be read as the movement file.
std::optional<MovimentoDeTransferencias> lerMovimento(const TdmArqs& e)
{
    const QString caminho = port::findFile(e.carga().PathXml + QString::fromLatin1(kArquivoMovimento));
    // An empty path from the lookup counts as a missing file.
    if (caminho.isEmpty())
        return std::nullopt;
    MovimentoDeTransferencias movimento;
    // Returning from the callback only ends the current record, so once an amount fails to parse
    // this flag makes the rest of the walk skip every record.
    bool legivel = true;
    try {
        // The file has a record per account and movement of the month: walked, not loaded.
        data::forEachPacketRecord(caminho, [&](const data::RecordView& r) {
            // Movement type is compared as text, and only "2" counts.
            if (!legivel || r.value(QStringLiteral("TMC_Codigo")).toString() != u"2")
                return;
            const QString conta = r.value(QStringLiteral("ECTCE_Codigo")).toString();
            // Granted transfers come from the debit column of 35112000000 and received ones from
            // the credit column of 45112000000; any other account gets nullptr and its record is
            // skipped.
            const char16_t* campo = conta == u"35112000000"   ? u"MCC_ValorDebito"
                                    : conta == u"45112000000" ? u"MCC_ValorCredito"
                                                              : nullptr;
            if (campo == nullptr)
                return;
            const std::optional<port::Decimal> valor =
                port::Decimal::parse(r.value(QString::fromUtf16(campo)).toString());
            // One unparsable amount makes the whole file unusable, so the totals are never
            // compared against a partial sum.
            if (!valor) {
                legivel = false;
                return;
            }
            (conta == u"35112000000" ? movimento.concedidas : movimento.recebidas) +=
                aoDecimoDeMilesimo(*valor);
        });
    } catch (const std::exception&) {
        // A read failure in the walk gives the same result, and so the same 00004 log, as a
        // missing file.
        return std::nullopt;
    }
    if (!legivel)
        return std::nullopt;
    return movimento;
}

// Uses Escrita directly because it must read the movement file before the query, keep totals
// across rows and log after the last row, before closing.
void TRANSFERENCIA_FINANCEIRA_RLZD(TdmArqs& e)
{
    Escrita w(e, kTransferenciaFinanceira);
    // When the layout is not selected, nothing is read, queried or logged.
    if (!w.selecionada())
        return;
    // The month is compared as the text "12"; only December is checked against the movement file.
    const bool dezembro = e.carga().Mes == u"12";
    std::optional<MovimentoDeTransferencias> movimento;
    if (dezembro) {
        movimento = lerMovimento(e);
        // Without a usable file the totals are not compared, but the rows are still written.
        if (!movimento)
            logarSemLinha(e, kFinanceira00004,
                          QStringLiteral("Arquivo XML \"%1\" não encontrado ou ilegível; as transferências "
                                         "financeiras não foram conferidas com o movimento contábil.")
                              .arg(QString::fromLatin1(kArquivoMovimento)));
    }
    w.SQL(consultaTransferenciaFinanceira(e));
    // This file's totals, split and rescaled the same way as in lerMovimento so the two compare
    // directly.
    MovimentoDeTransferencias soma;
    int ultimaLinha = 0; // the December totals are logged on the last source row
    w.percorrerLinhas([&](const Fonte& f, Saida& s) {
        ultimaLinha = e.linhaAtual();
        // A missing court code is logged, and the row is still written with the empty code.
        if (f.vazio("TRFREAL_COD_ENTIDADE"))
            logar(e, kFinanceira00001,
                  QStringLiteral("Código da Entidade(TCE MT) não foi encontrado (Entidade KORV: %1)")
                      .arg(f("ENTIDADE_OUTRA")));
        QString tipo = f("TTRF_TIPO");
        port::Decimal valor = f.decimal("TRFREAL_VALOR");
        // A negative transfer is written as a positive one in the other direction: a granted row
        // (type 1) of -300.00 becomes received (type 2) of 300.00 and counts toward the received
        // total. Any type other than "1" flips to "1".
        if (valor.isNegative()) {
            valor = valor.abs();
            tipo = tipo == u"1" ? QStringLiteral("2") : QStringLiteral("1");
        }
        // A type other than 1 or 2 would be written but added to neither total; both selects set
        // the type to 1 or 2.
        if (tipo == u"1")
            soma.concedidas += aoDecimoDeMilesimo(valor);
        else if (tipo == u"2")
            soma.recebidas += aoDecimoDeMilesimo(valor);
        s(u"TTRF_Tipo", tipo);
        s(u"TRFREAL_Data", f.data("TRFREAL_DATA"));
        s(u"TRFREAL_Cod_Entidade", f("TRFREAL_COD_ENTIDADE"));
        s(u"TRFREAL_NumSequencial", f("TRFREAL_NUMSEQUENCIAL"));
        s(u"TRFREAL_Finalidade", f("TRFREAL_FINALIDADE"));
        s(u"TRFREAL_Valor", valor);
        s(u"TRFREAL_Competencia", f("TRFREAL_COMPETENCIA"));
    });
    // Logs with ultimaLinha instead of the current line, since the walk is over by the time the
    // totals are known.
    const auto logarTotal = [&](const Checagem& c, const QString& problema) {
        e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
              problema, QString::fromUtf16(c.solucao), ultimaLinha);
    };
    // In December with a readable file, a month with no transfers still compares zero totals
    // against the file, so movement without matching transfers is reported.
    if (movimento) {
        // Exact equality of the rescaled sums: file debits of 1000.0000 against rows adding to
        // 999.9900 log 00002.
        if (soma.concedidas != movimento->concedidas)
            logarTotal(kFinanceira00002,
                       QStringLiteral(
                           "O movimento contábil devedor de transferências financeiras concedidas (tabela "
                           "MOVIMENTO_CONTA_CONTABIL, contas 35112000000) deverá ser igual à soma das "
                           "transferências financeiras realizadas deste XML."));
        if (soma.recebidas != movimento->recebidas)
            logarTotal(
                kFinanceira00003,
                QStringLiteral("O movimento contábil devedor de transferências financeiras recebida (tabela "
                               "MOVIMENTO_CONTA_CONTABIL, contas 45112000000) deverá ser igual à soma das "
                               "transferências financeiras recebidas deste XML."));
    }
    // Closed in every month, after any total checks have been logged.
    w.fechar();
}

// Each name is the nome of the layout its function writes.
const EntradaEscritor kEscritores[] = {
    {u"TRANSFERENCIA_BANCARIA", &TRANSFERENCIA_BANCARIA},
    {u"TRANSFERENCIA_FINANCEIRA_RLZD", &TRANSFERENCIA_FINANCEIRA_RLZD},
};

} // namespace

// kEscritores has static storage, so the table built from it outlives this call.
TabelaEscritores escritoresTransferencias()
{
    return kEscritores;
}

} // namespace layouts
