/*
 * Tests the generation of the bank-transfer and realized-financial-transfer layouts through the
 * CargaDeLayouts fixture template, which gets this class as its template argument together with
 * its two static constants. The constructor writes the court's bank table before any test body
 * runs. Each test builds a Rodada and runs it through executar, which always turns on left zero
 * padding of bank accounts. It then checks the output against a golden file, against field values
 * read back with campo, or against the log. The December tests run once so that `pasta` names the
 * output folder, write a movement file there, empty the log and run again.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QStringList>

namespace {

using namespace engine;
using namespace cargas;

// Output file names, as compared against the listed XML files and the golden sets.
const QString kBancaria = QStringLiteral("TRANSFERENCIA_BANCARIA.XML");
const QString kFinanceira = QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD.XML");

// Defaults describe the May monthly run of entity 1 with both layouts, so `executar({})` is that
// run and each test changes only what it needs, such as `mes = 12`.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 5;
    int entidade = 1;
    QStringList layouts = {QStringLiteral("TRANSFERENCIA_BANCARIA"),
                           QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD")};
};

// The class is passed to its own base so the template can reach kScript and kTabelasDoTribunal as
// static members.
class TransferenciasTest : public CargaDeLayouts<TransferenciasTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_conciliacao.sql";
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Written in the constructor so the table exists in `tabelas` before any run of any test.
    TransferenciasTest() { gravarTabelaDeBancos(); }

    // The court's bank table: 001 and 104.
    void gravarTabelaDeBancos()
    {
        // Field widths are 3 for the code, as in "001" and "104", 60 for the name and 1 for the
        // S/N flag.
        data::ClientDataSet banco({data::stringField(QStringLiteral("BCO_CODIGO"), 3),
                                   data::stringField(QStringLiteral("BCO_NOME"), 60),
                                   data::stringField(QStringLiteral("BCO_OFICIAL"), 1)});
        banco.createDataSet();
        banco.appendRecord({db::Value(QStringLiteral("001")),
                            db::Value(QStringLiteral("BANCO DO BRASIL S.A.")),
                            db::Value(QStringLiteral("S"))});
        banco.appendRecord({db::Value(QStringLiteral("104")),
                            db::Value(QStringLiteral("CAIXA ECONÔMICA FEDERAL")),
                            db::Value(QStringLiteral("S"))});
        data::savePacket(banco, tabelas.path() + QStringLiteral("/banco.xml"));
    }

    // The account-movement file of the run, with its transfer accounts: rows of
    // (account, movement type, debit, credit).
    void gravarMovimento(const QString& nome, const std::vector<std::array<const char*, 4>>& linhas)
    {
        // Amounts are stored as strings of up to 17 characters, so unparsable text such as
        // "7OO,00" can reach the generator. The account field's 11 characters fit "35112000000",
        // and the date's 10 fit "31/12/2019".
        data::ClientDataSet cds({data::stringField(QStringLiteral("ECTCE_Codigo"), 11),
                                 data::stringField(QStringLiteral("MCC_Data"), 10),
                                 data::stringField(QStringLiteral("TMC_Codigo"), 1),
                                 data::stringField(QStringLiteral("MCC_ValorDebito"), 17),
                                 data::stringField(QStringLiteral("MCC_ValorCredito"), 17)});
        cds.createDataSet();
        // Every row gets the date 31/12/2019; l[0] to l[3] are the account, movement type, debit
        // and credit.
        for (const auto& l : linhas)
            cds.appendRecord({db::Value(QString::fromLatin1(l[0])), db::Value(QStringLiteral("31/12/2019")),
                              db::Value(QString::fromLatin1(l[1])), db::Value(QString::fromLatin1(l[2])),
                              db::Value(QString::fromLatin1(l[3]))});
        // Saved into the previous run's output folder. One test writes the name in lower case and
        // another in upper case, and both expect it to be read.
        data::savePacket(cds, pasta + nome);
    }

    QString executar(const Rodada& r)
    {
        return CargaDeLayouts::executar(
            rodadaDe(r, [](OpcoesGeracao& opcoes) { opcoes.ZeroAEsquerdaNaContaBancaria = simNao(true); }));
    }
    // Every value of the named field in the file, in row order, so positions match row order in
    // the assertions.
    QStringList campo(const QString& arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + arquivo, QString::fromLatin1(nome));
    }
};

TEST_F(TransferenciasTest, Maio)
{
    executar({});
    conferirGolden(QStringLiteral("transferencias_mensal_05"), {kBancaria, kFinanceira});
}

// December: the granted total matches the movement file (two rows of 35112000000 and a
// closing row that does not count), the received total differs by a cent.
TEST_F(TransferenciasTest, DezembroConferidoComOMovimento)
{
    Rodada r;
    r.mes = 12;
    // Only rows of type 2 are expected to count: 400.00 + 300.00 = 700.00, while the type 3 row of
    // 99.00 is left out.
    executar(r); // learns the folder
    gravarMovimento(QStringLiteral("movimento_conta_contabil_vuvad.xml"),
                    {{{"35112000000", "2", "400.00", "0.00"}},
                     {{"35112000000", "2", "300.00", "0.00"}},
                     {{"35112000000", "3", "99.00", "0.00"}},
                     {{"45112000000", "2", "0.00", "450.01"}}});
    // Without emptying, the first run's entries would still be in the log checked below.
    cdsLog.emptyDataSet();
    executar(r);
    compararComGolden(QStringLiteral("transferencias_mensal_12"), {kBancaria, kFinanceira});
    // An empty list for the bank layout asserts that it logged nothing at all.
    conferirLog(
        {{"TRANSFERENCIA_BANCARIA", {}},
         {"TRANSFERENCIA_FINANCEIRA_RLZD",
          {L("TRANSFERENCIA_FINANCEIRA_RLZD.00003", "E", 2,
             "O movimento contábil devedor de transferências financeiras recebida (tabela "
             "MOVIMENTO_CONTA_CONTABIL, contas 45112000000) deverá ser igual à soma das transferências "
             "financeiras recebidas deste XML.")}}});
}

// Without the movement file the check is skipped with a warning and the file is written.
TEST_F(TransferenciasTest, DezembroSemOArquivoDeMovimento)
{
    Rodada r;
    r.mes = 12;
    // Only the financial layout is requested, so it is the only XML expected in the folder.
    r.layouts = {QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD")};
    executar(r);
    EXPECT_EQ(arquivosXml(pasta), QStringList{kFinanceira});
    conferirLog({{"TRANSFERENCIA_FINANCEIRA_RLZD",
                  {L("TRANSFERENCIA_FINANCEIRA_RLZD.00004", "A", 0,
                     "Arquivo XML \"MOVIMENTO_CONTA_CONTABIL_VUVAD.XML\" não encontrado ou ilegível; as "
                     "transferências financeiras não foram conferidas com o movimento contábil.")}}});
}

// An amount of the movement file that is no number: the same warning, nothing stops.
TEST_F(TransferenciasTest, DezembroComMovimentoIlegivel)
{
    Rodada r;
    r.mes = 12;
    r.layouts = {QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD")};
    executar(r);
    gravarMovimento(QStringLiteral("MOVIMENTO_CONTA_CONTABIL_VUVAD.XML"),
                    {{{"35112000000", "2", "7OO,00", "0"}}});
    cdsLog.emptyDataSet();
    executar(r);
    // Exactly one entry, the 00004 warning, shows that the bad amount raised no error of its own.
    ASSERT_EQ(logDe(QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD")).size(), 1u);
    EXPECT_EQ(std::get<0>(logDe(QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD"))[0]),
              QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD.00004"));
}

// May: granted and received rows with the other entity's court code, the negative amount
// swapped, the consortium absent, the entity without a court code logged; two rows of one
// bank transfer summed; the branch "-" logged.
TEST_F(TransferenciasTest, LinhasELogDeMaio)
{
    executar({});
    EXPECT_EQ(campo(kFinanceira, "TTRF_Tipo"), QStringList({"1", "2", "1", "2"}));
    // Sequence 4 is absent from the realized rows.
    EXPECT_EQ(campo(kFinanceira, "TRFREAL_NumSequencial"), QStringList({"1", "2", "3", "5"}));
    // The fourth row has an empty entity code.
    EXPECT_EQ(campo(kFinanceira, "TRFREAL_Cod_Entidade"), QStringList({"5555555", "5555555", "5555555", ""}));
    EXPECT_EQ(campo(kFinanceira, "TRFREAL_Valor"), QStringList({"1000.00", "1000.00", "80.00", "25.00"}));
    EXPECT_EQ(campo(kFinanceira, "TRFREAL_Data").first(), QStringLiteral("03/05/2019"));
    EXPECT_EQ(campo(kFinanceira, "TRFREAL_Competencia").first(), QStringLiteral("2019/05"));
    EXPECT_EQ(campo(kBancaria, "TBANC_NumSequencial"), QStringList({"10", "11"}));
    EXPECT_EQ(campo(kBancaria, "TBANC_Valor"), QStringList({"150.50", "20.00"}));
    EXPECT_EQ(campo(kBancaria, "TBANC_Data"), QStringList({"10/05/2019", "15/05/2019"}));
    EXPECT_EQ(campo(kBancaria, "TBANC_Motivo").first(), QStringLiteral("TRANSFERENCIA ENTRE CONTAS"));
    conferirLog({{"TRANSFERENCIA_BANCARIA",
                  {L("TRANSFERENCIA_BANCARIA.00006", "E", 2,
                     "Código da Agência não pode ser vazio  (Conta: 66666-6)")}},
                 {"TRANSFERENCIA_FINANCEIRA_RLZD",
                  {L("TRANSFERENCIA_FINANCEIRA_RLZD.00001", "E", 4,
                     "Código da Entidade(TCE MT) não foi encontrado (Entidade KORV: 4)")}}});
}

} // namespace
