// Public-debt layouts: the debts of the program's public-debt register, their balances before
// the exercise, and the month's movements of the commitments tied to them (liquidations,
// their annulments, instalment payments and their reversals).
#include <QDate>

#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// Solution text shared by every DIVIDA_PUBLICA check below; it tells the user where the
// inscription is corrected.
constexpr auto kSolucaoDivida = u"Menu Aplic > Lançamento Manual > 12-Divida Pública > Inscrição";

// 1 January of the run's year, the limit of the initial load.
QDate inicioDoAno(const TdmArqs& e)
{
    // Upper limit of the annual debt query (inscriptions on or before this day) and of the balance
    // query (balances strictly before it); a year text that is not a number gives toInt 0, and
    // QDate(0, 1, 1) is an invalid date.
    return QDate(e.carga().Ano.toInt(), 1, 1);
}

// ---------------------------------------------------------------------------------------
// DIVIDA_PUBLICA: one record per debt of the register inscribed in the period.

constexpr Layout kDividaPublica{
    .nome = u"DIVIDA_PUBLICA",
    .saida = u"CdsDivida_Publica",
    .campos = {I(u"DVPB_NumSequencial"),
               S(u"BCO_Codigo", 3),
               S(u"CG_Identificacao", 20),
               S(u"CONT_NumAditivo", 16),
               S(u"CONT_Numero", 16),
               Inteiro(u"CONT_Tipo"),
               S(u"DVPB_ContratoTitulo", 1),
               D(u"DVPB_Data"),
               D(u"DVPB_DataPrimeiraParcela"),
               S(u"DVPB_NumDocumento", 20),
               I(u"DVPB_QtdeParcela"),
               I(u"DVPB_SeqInscricao"),
               Livre(u"DVPB_ValorAutorizadoLei", 17),
               V(u"DVPB_ValorContratado", 17),
               V(u"DVPB_ValorParcela", 17),
               S(u"LEI_Numero", 10),
               Inteiro(u"TDVPB_Codigo"),
               S(u"TDVPB_Outro", 50),
               I(u"TIT_NumInicial"),
               S(u"TMO_Codigo", 1)},
};

// The register keeps the authorising law as its number (LEI) and date (DTLEI): the law's year
// is the year of that date. The contract type stays text, so that a type that is no number
// reaches the conversion guard. %1: the contract-amendment columns; %2: the period.
constexpr auto kSqlDividaPublica = R"(
SELECT A.EMPRESA,
       A.CODIGO AS DVPB_NUMSEQUENCIAL,
       A.BANCO,
       B.INSMF,
       A.CONTRATOTITULO,
       A.DATAINSC,
       A.DTPRIMEIRAPARCELA,
       A.NUMDOCUMENTO,
       A.QTDPARCELA,
       A.SEQPRECATORIO,
       A.VALORAUTORIZADO,
       A.VALORCONTRATADO,
       A.VALORPARCELA,
       A.LEI AS LEI_NUMERO,
       EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI,
       A.TIPO,
       A.OUTRO_TIPO,
       A.NUMINICIAL,
       A.TIPOMOEDA,
       CT.CONTRATONUM AS CONTRATO_XML,
       CT.CODIGO AS CONT_NUMERO,
       CT.ANO AS CONT_ANO,
       %1CT.TIPOCO AS CONT_TIPO
  FROM VUVAD_DIVIDAPUBLICA A
  LEFT JOIN DESFOR B ON B.CODIF = A.CODIF
  LEFT JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO
 WHERE %2
 ORDER BY A.CODIGO)";

// Each check pairs an error id with the field it concerns; the record is still written after a
// check is logged, and the message text is built at the call with comCodigo.
const Checagem kDivida0001{"DIVIDA_PUBLICA.0001", u"Número do Contrato", kSolucaoDivida};
const Checagem kDivida0002{"DIVIDA_PUBLICA.0002", u"Lei da Dívida Pública", kSolucaoDivida};
const Checagem kDivida0003{"DIVIDA_PUBLICA.0003", u"Tipo de Dívida Pública", kSolucaoDivida};
const Checagem kDivida0004{"DIVIDA_PUBLICA.0004", u"Termo de Confissão", kSolucaoDivida};
const Checagem kDivida0005{"DIVIDA_PUBLICA.0005", u"Valor Autorizado", kSolucaoDivida};
const Checagem kDivida0006{"DIVIDA_PUBLICA.0006", u"Código do Banco", kSolucaoDivida};
const Checagem kDivida0007{"DIVIDA_PUBLICA.0007", u"Identificação da Empresa", kSolucaoDivida};
// Logged when a debt tied to a contract (DVPB_ContratoTitulo "1") has an empty or zero contract
// type.
const Checagem kDivida0008{"DIVIDA_PUBLICA.0008", u"Conteúdo do campo", kSolucaoDivida};

// The debt type in its two forms: as stored ("1" is not "01") and padded to two digits for
// the lists of types.
struct TipoDivida {
    // TIPO exactly as read; semLei and TDVPB_Codigo use this form.
    QString armazenado;
    // TIPO passed through core::STRZERO with width 2; only umDe reads it.
    QString dois;

    // True when the padded type equals any listed code, so the lists must be written with two
    // digits; an empty list gives false.
    bool umDe(std::initializer_list<const char16_t*> tipos) const
    {
        for (const char16_t* t : tipos) {
            if (dois == QStringView(t))
                return true;
        }
        return false;
    }
    // Court-ordered debts stored as "1" or "11" carry no law and no authorised value.
    bool semLei() const { return armazenado == u"1" || armazenado == u"11"; }
};

// Appends Código: "<code>" to the UTF-8 message, so a message ending in "vazio. " with code 15
// becomes one ending in vazio. Código: "15"; the messages passed in end with a space so the two
// parts stay apart.
QString comCodigo(const char* texto, const QString& codigo)
{
    return QString::fromUtf8(texto) + QStringLiteral("Código: \"") + codigo + u'"';
}

// The contract type, "0" taken as none.
QString tipoDoContrato(const QString& tipoco)
{
    // Trimming first lets " 0 " count as none too.
    const QString t = tipoco.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    // "0" and "00" give an empty string and " 3 " gives "3"; text that is no number, such as "A",
    // is returned unchanged and reaches campoInteiro instead of being dropped, while empty stays
    // empty.
    return ok && n == 0 ? QString() : t;
}

void DIVIDA_PUBLICA(TdmArqs& e)
{
    Escrita w(e, kDividaPublica);
    // Returns before any query is prepared when this layout is not selected for the run.
    if (!w.selecionada())
        return;
    // The amendment columns come first in the SQL (%1 precedes the WHERE's %2), so their
    // parameters must lead the list and the period parameters are appended after them.
    const TrechoSelect aditivo = e.PreparaSQL_CONT_NUMADITIVO();
    std::vector<db::Value> parametros = aditivo.parametros;
    QString periodo;
    // Monthly loads take the debts inscribed in the run's month; any other load takes every debt
    // inscribed up to and including 1 January of the year.
    if (e.carga().cargaMensal()) {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAINSC"));
        periodo = mes.texto;
        parametros.insert(parametros.end(), mes.parametros.begin(), mes.parametros.end());
    } else {
        periodo = QStringLiteral("A.DATAINSC <= ?");
        parametros.emplace_back(inicioDoAno(e));
    }
    // Both placeholders are filled by one arg call, so a % inside the amendment text is not read
    // as a placeholder for the period.
    w.SQL({.sql = sql(kSqlDividaPublica).arg(aditivo.texto, periodo),
           .porEntidade = true,
           .parametros = std::move(parametros)});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // The debt's sequence number, written as DVPB_NumSequencial and quoted in every message.
        const QString codigo = f("DVPB_NUMSEQUENCIAL");
        const TipoDivida tipo{.armazenado = f("TIPO"), .dois = core::STRZERO(f("TIPO"), 2)};
        // A contract-or-title flag of "0" is treated as empty; "1" drives the contract number,
        // amendment and type, and "2" drives TIT_NumInicial.
        const QString titulo = f("CONTRATOTITULO") == u"0" ? QString() : f("CONTRATOTITULO");

        // Stays default-built unless the flag is "1", so the contract number and amendment fields
        // are then written empty.
        NumeroComAditivo contrato;
        if (titulo == u"1") {
            contrato = e.VerificaCONT_NumAditivo(f("CONT_NATUREZA"), true);
            if (contrato.numero.isEmpty())
                logar(e, kDivida0001,
                      comCodigo("O Número do Contrato da Divida Pública não pode ser vazio quando "
                                "DVPB_ContratoTitulo for igual a 1. ",
                                codigo));
        }
        QString lei;
        // Types stored as "1" or "11" skip the law lookup: lei stays empty, LEI_Numero is written
        // empty and check 0002 is not raised.
        if (!tipo.semLei()) {
            lei = e.VerificaLEI(QStringLiteral("DIVIDAPUBLICA"), core::OnlyDigit(f("LEI_NUMERO")),
                                f("ANOLEI"), f("EMPRESA"), QString(), true);
            if (lei.isEmpty())
                logar(e, kDivida0002, comCodigo("A Lei da Dívida Pública não pode ser vazio. ", codigo));
        }
        // Only type 99 requires and writes the free-text type description.
        const bool outro = tipo.umDe({u"99"});
        if (outro && f.vazio("OUTRO_TIPO"))
            logar(e, kDivida0003,
                  comCodigo("A Identificação do Tipo de Dívida Pública não pode ser vazio. ", codigo));
        // Only these types require the confession or document number, and only for them is
        // NUMDOCUMENTO written; for other types the field is written empty even when the column is
        // filled.
        const bool comDocumento = tipo.umDe({u"01", u"06", u"07", u"08", u"09", u"10", u"11", u"12"});
        if (comDocumento && f.vazio("NUMDOCUMENTO"))
            logar(e, kDivida0004,
                  comCodigo("O Número do Termo de Confissão da Divida Fiscal ou Documento do "
                            "Precatório/ARO/Oper. Credito da Divida Pública não pode ser vazio. ",
                            codigo));
        QString autorizado;
        // Same exemption as the law: for types "1" and "11" the authorised value stays empty and
        // is not checked.
        if (!tipo.semLei()) {
            autorizado = Ret_MT(Formato::V, f.decimal("VALORAUTORIZADO"), 2);
            // Null and zero are both reported, but the formatted value is still written below.
            if (f.nulo("VALORAUTORIZADO") || f.decimal("VALORAUTORIZADO").isZero())
                logar(e, kDivida0005, comCodigo("O Valor Autorizado por Lei não foi Informado. ", codigo));
        }
        // Only types 01, 08 and 09 require and write a bank; a bank of "0" counts as not informed,
        // yet is still written as read.
        const bool comBanco = tipo.umDe({u"01", u"08", u"09"});
        if (comBanco && (f.vazio("BANCO") || f("BANCO").trimmed() == u"0"))
            logar(e, kDivida0006, comCodigo("O Código do Banco não foi Informado. ", codigo));
        // Creditor identification applies to types 02, 11, 16 and 17; the check runs on
        // core::OnlyDigit of the masked value rather than on the mask itself, and other types
        // write an empty CG_Identificacao.
        const bool comCredor = tipo.umDe({u"02", u"11", u"16", u"17"});
        const QString credor = comCredor ? MascaraCnpjCpfCei(f("INSMF")) : QString();
        if (comCredor && core::OnlyDigit(credor).isEmpty())
            logar(e, kDivida0007,
                  comCodigo("A Identificação da Empresa (CNPJ/CPF) não foi Informado. ", codigo));
        // The contract type is read only for flag "1"; empty or zero there raises 0008, while a
        // non-numeric value passes this check and is left to campoInteiro.
        const QString tipoContrato = titulo == u"1" ? tipoDoContrato(f("CONT_TIPO")) : QString();
        if (titulo == u"1" && tipoContrato.isEmpty())
            logar(e, kDivida0008,
                  comCodigo("O conteúdo do campo \"CONT_Tipo\" (\"\") não pertence ao intervalo de valores "
                            "válidos (\"1...21\"). ",
                            codigo));

        s(u"DVPB_NumSequencial", codigo);
        s(u"BCO_Codigo", comBanco ? f("BANCO") : QString());
        s(u"CG_Identificacao", credor);
        s(u"CONT_NumAditivo", contrato.numeroAditivo);
        s(u"CONT_Numero", contrato.numero);
        campoInteiro(e, s, u"CONT_Tipo", tipoContrato);
        s(u"DVPB_ContratoTitulo", titulo);
        s(u"DVPB_Data", f.data("DATAINSC"));
        s(u"DVPB_DataPrimeiraParcela", f.data("DTPRIMEIRAPARCELA"));
        s(u"DVPB_NumDocumento", comDocumento ? f("NUMDOCUMENTO") : QString());
        s(u"DVPB_QtdeParcela", f("QTDPARCELA"));
        // The inscription sequence is written only for the types "1" and "11", the same ones that
        // carry no law.
        if (tipo.semLei())
            s(u"DVPB_SeqInscricao", f("SEQPRECATORIO"));
        s(u"DVPB_ValorAutorizadoLei", autorizado);
        s(u"DVPB_ValorContratado", f.decimal("VALORCONTRATADO"));
        s(u"DVPB_ValorParcela", f.decimal("VALORPARCELA"));
        s(u"LEI_Numero", lei);
        // The debt type code is formatted from the stored form, not the padded one, and goes
        // through campoInteiro like CONT_Tipo.
        campoInteiro(e, s, u"TDVPB_Codigo", Ret_MT(Formato::I, tipo.armazenado, 0));
        s(u"TDVPB_Outro", outro ? f("OUTRO_TIPO") : QString());
        // The initial title number is written only when the flag is "2".
        if (titulo == u"2")
            s(u"TIT_NumInicial", f("NUMINICIAL"));
        s(u"TMO_Codigo", f("TIPOMOEDA"));
    });
}

// ---------------------------------------------------------------------------------------
// DIVIDA_PUBLICA_SALDO: one record per balance of a debt dated before the exercise.

constexpr Layout kDividaPublicaSaldo{
    .nome = u"DIVIDA_PUBLICA_SALDO",
    .saida = u"CdsDivida_Publica_Saldo",
    .campos = {I(u"DVPB_NumSequencial"), V(u"DVPBS_Saldo", 17), I(u"DVPBS_QtdeParcelasRestantes")},
};

// Reads every balance dated before 1 January of the run's year, joined to its debt's register row
// for the entity column; the query takes no month, so within one year it always returns the same
// balances.
constexpr auto kSqlDividaPublicaSaldo = R"(
SELECT B.EMPRESA,
       A.CODDIVIDA,
       A.DATAREF,
       A.VALOR,
       A.QTDPARCELA
  FROM VUVAD_DIVIDASALDO A
  JOIN VUVAD_DIVIDAPUBLICA B ON B.CODIGO = A.CODDIVIDA
 WHERE A.DATAREF < ?
 ORDER BY A.CODDIVIDA, A.DATAREF, A.VALOR, A.QTDPARCELA)";

// The query is passed as a callable, so inicioDoAno is evaluated only when escrever calls it.
void DIVIDA_PUBLICA_SALDO(TdmArqs& e)
{
    escrever(
        e, kDividaPublicaSaldo,
        [&] {
            return Consulta{.sql = sql(kSqlDividaPublicaSaldo),
                            .porEntidade = true,
                            .parametros = {db::Value(inicioDoAno(e))}};
        },
        [&](const Fonte& f, Saida& s) {
            // Debt, balance and remaining instalments are copied as read, with no checks.
            s(u"DVPB_NumSequencial", f("CODDIVIDA"));
            s(u"DVPBS_Saldo", f.decimal("VALOR"));
            s(u"DVPBS_QtdeParcelasRestantes", f("QTDPARCELA"));
        });
}

// ---------------------------------------------------------------------------------------
// MOVIMENTO_DIVIDA_PUBLICA: one record per movement of the month on a commitment of the debt
// elements: a liquidation (6), its annulment (8), an instalment paid (4) or reversed (10).

constexpr Layout kMovimentoDividaPublica{
    .nome = u"MOVIMENTO_DIVIDA_PUBLICA",
    .saida = u"CdsMovimento_Divida_Publica",
    .campos = {I(u"DVPB_NumSequencial"), D(u"MDVPB_Data"), I(u"MDVPB_Tipo"), I(u"MDVPB_NumSequencial"),
               V(u"MDVPB_Valor", 17), I(u"MDVPB_NumParcela"), D(u"MDVPB_DataVencimento"), S(u"ORG_Codigo", 2),
               Livre(u"UNOR_Codigo", 3), S(u"EMP_Numero", 11)},
};

// The commitment B of a debt element and its allocation C.
constexpr auto kSqlJuncaoDivida = R"(
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS C ON C.FICHA = B.FICHA
 WHERE B.ELEMENTO IN ('71', '72', '73', '74', '77'))";

// Liquidations (%1 the type, %2 the amount's sign); each of the four members takes the month
// of the exercise as its %3.
constexpr auto kSqlMovimentoLiquidacao = R"(
SELECT C.EMPRESA,
       B.VUVAD_DIVIDA AS DVPB_NUMSEQUENCIAL,
       A.DATAE AS MDVPB_DATA,
       %1 AS MDVPB_TIPO,
       A.VADEM * %2 AS MDVPB_VALOR,
       CAST(NULL AS INTEGER) AS MDVPB_NUMPARCELA,
       CAST(NULL AS DATE) AS MDVPB_DATAVENCIMENTO,
       CAST(NULL AS VARCHAR(3)) AS ORG_CODIGO,
       CAST(NULL AS VARCHAR(3)) AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO
  FROM VIEWLIQ A%4
   AND A.VADEM * %2 > 0
   AND %3)";

// Payment shares of the paid sub-entry D and its liquidation E, summed per instalment.
constexpr auto kSqlMovimentoPagamento = R"(
SELECT C.EMPRESA,
       B.VUVAD_DIVIDA AS DVPB_NUMSEQUENCIAL,
       A.DTLAN AS MDVPB_DATA,
       %1 AS MDVPB_TIPO,
       SUM(A.VALOR) * %2 AS MDVPB_VALOR,
       D.PARCELA_DIVIDA AS MDVPB_NUMPARCELA,
       E.VENCI AS MDVPB_DATAVENCIMENTO,
       C.ORGAO AS ORG_CODIGO,
       C.UNIDADE AS UNOR_CODIGO,
       B.NEMPG AS EMP_NUMERO,
       EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO
  FROM RATEIO_PAGAMENTO A
  JOIN DESSUB D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB
  JOIN VIEWLIQ E ON E.PKEMP = D.PKEMP AND E.NUMSUB = D.NUMLIQ%4
   AND A.VALOR * %2 > 0
   AND %3
 GROUP BY 1, 2, 3, 6, 7, 8, 9, 10, 11)";

// Movements of one date are ordered by type, debt and commitment, so that their numbers do not
// depend on the database's row order.
constexpr auto kSqlMovimentoOrdem = R"(
 ORDER BY 3, 4, 2, 11, 10, 6, 7, 5)";

// Builds one UNION ALL of four members: liquidations (6) and their annulments (8) from VIEWLIQ on
// the liquidation date, and payments (4) and their reversals (10) from the payment shares on the
// posting date.
Consulta consultaMovimentos(TdmArqs& e)
{
    Consulta c{.porEntidade = true};
    // The sign both filters and flips: a member keeps a row only when amount times sign is above
    // zero and writes that product, so a liquidation of -150 is dropped by the type 6 member (-150
    // × 1) and written as 150 by the type 8 member.
    const struct {
        const char* membro;
        const char* tipo;
        const char* sinal;
        const char* data;
    } membros[] = {
        {kSqlMovimentoLiquidacao, "6", "1", "A.DATAE"},
        {kSqlMovimentoLiquidacao, "8", "-1", "A.DATAE"},
        {kSqlMovimentoPagamento, "4", "1", "A.DTLAN"},
        {kSqlMovimentoPagamento, "10", "-1", "A.DTLAN"},
    };
    QStringList partes;
    for (const auto& m : membros) {
        // Each member gets its own month condition on its own date column.
        const TrechoSelect mes = condicaoMesDaCarga(e, QString::fromLatin1(m.data));
        // The junction goes in as %4 right after the member's FROM and JOIN list, so its WHERE
        // opens the clause that the member's AND lines continue; it adds no parameters.
        partes.append(sql(m.membro).arg(QString::fromLatin1(m.tipo), QString::fromLatin1(m.sinal), mes.texto,
                                        sql(kSqlJuncaoDivida)));
        // Parameters are appended member by member in the order the members are joined, which is
        // the order of their placeholders in the final text.
        c.parametros.insert(c.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    }
    // The ORDER BY follows the last member and sorts the whole union by column position, so every
    // member must keep the same column order.
    c.sql = partes.join(QStringLiteral("\nUNION ALL")) + sql(kSqlMovimentoOrdem);
    return c;
}

// Logs with the id and description passed directly instead of through a Checagem, adding the file
// e.Arq and the current line from e.linhaAtual().
void logarMovimento(TdmArqs& e, const char* erro, const char* descricao, const QString& problema,
                    const QString& solucao)
{
    e.Log(QString::fromLatin1(erro), QString::fromUtf8(descricao), QStringLiteral("E"), e.Arq, problema,
          solucao, e.linhaAtual());
}

void MOVIMENTO_DIVIDA_PUBLICA(TdmArqs& e)
{
    escrever(
        e, kMovimentoDividaPublica, [&] { return consultaMovimentos(e); },
        [&](const Fonte& f, Saida& s) {
            // Only type 4 counts as a payment: reversals (10) are written without instalment, due
            // date, organ, unit or commitment number, and liquidation rows carry those columns as
            // null anyway.
            const bool pagamento = f("MDVPB_TIPO") == u"4";
            // Commitment number combined with the commitment's year; used in both messages and in
            // EMP_Numero.
            const QString empenho = numeroEmpenho(f("EMP_NUMERO"), f("ANOEMPENHO"));
            // A payment without an instalment is reported but still written, with MDVPB_NumParcela
            // left out below.
            if (pagamento && f.vazio("MDVPB_NUMPARCELA"))
                logarMovimento(
                    e, "MOVIMENTO_DIVIDA_PUBLICA.00001", "Número da Parcela",
                    QStringLiteral("Número da Parcela da Divida não pode ser vazio"),
                    QStringLiteral("Entre no Módulo Contas > Parcela > e altere a Parcela do Empenho: ") +
                        empenho);
            // A movement whose commitment has no debt is reported and still written with an empty
            // debt number.
            if (f.vazio("DVPB_NUMSEQUENCIAL"))
                logarMovimento(e, "MOVIMENTO_DIVIDA_PUBLICA.00002", "Número da Dívida",
                               QStringLiteral("Número da Dívida não pode ser vazio. Empenho: ") + empenho,
                               QStringLiteral("Entre no Módulo Contas > Empenho > e altere o Empenho: ") +
                                   empenho);

            s(u"DVPB_NumSequencial", f("DVPB_NUMSEQUENCIAL"));
            s(u"MDVPB_Data", f.data("MDVPB_DATA"));
            s(u"MDVPB_Tipo", f("MDVPB_TIPO"));
            // The sequence number is the current output line from e.linhaAtual(), the same value
            // logarMovimento reports.
            s(u"MDVPB_NumSequencial", QString::number(e.linhaAtual()));
            s(u"MDVPB_Valor", f.decimal("MDVPB_VALOR"));
            if (pagamento && !f.vazio("MDVPB_NUMPARCELA"))
                s(u"MDVPB_NumParcela", f("MDVPB_NUMPARCELA"));
            if (pagamento)
                s(u"MDVPB_DataVencimento", f.data("MDVPB_DATAVENCIMENTO"));
            if (pagamento)
                s(u"ORG_Codigo", f("ORG_CODIGO"));
            // The unit is reshaped by the same right-zero switch that the allocation layout uses.
            if (pagamento)
                s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
            if (pagamento)
                s(u"EMP_Numero", empenho);
        });
}

// Maps each layout name to its writer; escritoresDividaPublica hands out this table.
constexpr EntradaEscritor kEscritores[] = {
    {u"DIVIDA_PUBLICA", DIVIDA_PUBLICA},
    {u"DIVIDA_PUBLICA_SALDO", DIVIDA_PUBLICA_SALDO},
    {u"MOVIMENTO_DIVIDA_PUBLICA", MOVIMENTO_DIVIDA_PUBLICA},
};

} // namespace

TabelaEscritores escritoresDividaPublica()
{
    return kEscritores;
}

} // namespace layouts
