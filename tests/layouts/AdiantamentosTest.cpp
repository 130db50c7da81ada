/*
 * Runs export generation against a database seeded by a script, for February (advances, per diem
 * and their accountability) and March (vehicles), then checks each XML it writes by golden file,
 * by single fields and by log rows. The fixture's constructor writes a court position table before
 * each test, `executarMes` runs one month for entity 1 with chosen layouts, and `campo` reads one
 * field's values from the run's folder in record order. Tests that need bad data first change the
 * database with `usarBanco`, then run, then read. A missing position table makes the run stop.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace cargas {
// Declared in namespace `cargas`, beside `LinhaLog`, so gtest's argument-dependent lookup finds it
// and failed log comparisons print the four tuple members in order instead of raw bytes.
inline void PrintTo(const LinhaLog& l, std::ostream* os)
{
    *os << '(' << std::get<0>(l).toStdString() << ", " << std::get<1>(l).toStdString() << ", "
        << std::get<2>(l) << ", " << std::get<3>(l).toStdString() << ')';
}
} // namespace cargas

namespace {

using namespace engine;
using namespace cargas;

// The nine layouts of the February golden run; `ordenados` sorts the file names derived from them,
// so the order written here does not matter for the golden check.
const QStringList kLayoutsFevereiro = {"ADIANTAMENTO",
                                       "DEVOLUCAO_ADIANTAMENTO",
                                       "BILHETE_PASSAGEM",
                                       "DIARIA",
                                       "ANULACAO_ESTORNO_DIARIA",
                                       "SOLICITACAO",
                                       "PRESTACAO_CONTAS_ADIANTAMENTO",
                                       "PRESTACAO_CONTAS_ADIANT_DOC",
                                       "PRESTACAO_CONTAS_DIARIA"};
// The three vehicle layouts shared by the March golden run and the golden check that follows it.
const QStringList kLayoutsVeiculos = {"VEICULO", "USO_MENSAL_VEICULO", "SEGURO_OBRIGATORIO_VEICULO"};

// The test class is passed to the `CargaDeLayouts` template as its parameter, and the static
// members below are exposed on it.
class AdiantamentosTest : public CargaDeLayouts<AdiantamentosTest> {
public:
    // SQL script that seeds the database the runs read from.
    static constexpr const char* kScript = "tests/layouts/dados_adiantamentos.sql";
    // Set together with the constructor below, which writes the court position table into
    // `tabelas`.
    static constexpr bool kTabelasDoTribunal = true;

protected:
    // Writes the position table as a data packet before each test; `SemTabelaDeCargos` deletes
    // this file to show that the run then stops.
    AdiantamentosTest()
    {
        // The court's positions: the six-digit code in the court's form, and another.
        data::ClientDataSet cargos;
        // Width 7 fits exactly six digits plus the dot, as in "1234.56", which
        // `DiariasPorLiquidacao` expects to see written unchanged.
        cargos.addField(data::stringField(QStringLiteral("CFPESS_CODIGO"), 7));
        cargos.addField(data::stringField(QStringLiteral("CFPESS_DESCRICAO"), 60));
        cargos.createDataSet();
        // Two rows, each through append, two values, post; "12345" is absent, which is why the
        // golden log reports that code as not valid.
        for (const char* codigo : {"1234.56", "9876.54"}) {
            cargos.append();
            cargos.setValue(QStringLiteral("CFPESS_CODIGO"), QString::fromLatin1(codigo));
            cargos.setValue(QStringLiteral("CFPESS_DESCRICAO"), QStringLiteral("CARGO"));
            cargos.post();
        }
        // The file name matters: the engine's failure message in `SemTabelaDeCargos` must contain
        // "CARGO_FUNCAO_PESSOAL".
        data::savePacket(cargos, tabelas.filePath(QStringLiteral("CARGO_FUNCAO_PESSOAL.xml")));
    }

    // Entity is fixed at 1; callers ignore the returned string and read files through `campo`,
    // which uses `pasta`.
    QString executarMes(int mes, const QStringList& layouts, bool numeroBemDiferenciado = false,
                        IndiceCarga carga = IndiceCarga::Mensal)
    {
        // Designated initializers, so the fields must stay in the order the options struct
        // declares them.
        return executar({.carga = carga,
                         .mes = mes,
                         .entidade = 1,
                         .layouts = layouts,
                         .ajustar = [numeroBemDiferenciado](OpcoesGeracao& opcoes) {
                             // The flag reaches the options as `simNao`; with it on,
                             // `CamposDoVeiculo` expects "103" or "104" inside `MOV_NumRP`
                             // depending on the vehicle type.
                             opcoes.NumeroBemMovelDiferenciado = simNao(numeroBemDiferenciado);
                         }});
    }
    // Returns one string per record in file order, with "" for a record whose field is empty, as
    // the expectations below show.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// Takes the list by value and sorts the copy, so constants such as `kLayoutsFevereiro` stay
// unchanged.
QStringList ordenados(QStringList arquivos)
{
    arquivos.sort();
    return arquivos;
}

TEST_F(AdiantamentosTest, FevereiroGolden)
{
    executarMes(2, kLayoutsFevereiro);
    // `comXml` turns the layout names into the output file names that are compared with the golden
    // set.
    conferirGolden(QStringLiteral("adiantamentos_mensal_02"), ordenados(comXml(kLayoutsFevereiro)));
    // Kept in a variable because this exact text is the expected row of the DIARIA.00001 warning.
    const QString semDetalhe = QStringLiteral("Informações da Diária não informados para o Empenho: 53");
    // One entry per layout that logs; each `L` row gives code, severity "E" or "A", a number and
    // the full message text.
    conferirLog({
        {"ADIANTAMENTO",
         {L("ADIANTAMENTO", "E", 1, "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 51)"),
          L("VERIF.LEI.00004", "E", 1, "Lei/Ano não pode ser vazio")}},
        {"DEVOLUCAO_ADIANTAMENTO",
         {L("DEVOLUCAO_ADIANTAMENTO.00001", "E", 2,
            "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 51)")}},
        {"DIARIA",
         {L("DIARIA.00001", "A", 1, semDetalhe),
          L("DIARIA.00006", "E", 2,
            "O conteúdo do campo Data de Retorno \"21/02/2019\" não pode ser menor que o conteúdo do campo "
            "Data "
            "de Saida \"22/02/2019\" - Nº Empenho: 52"),
          L("DIARIA.00004", "E", 3,
            "O conteúdo do campo \"DIAR_Objetivo\" (\"\") é obrigatório e deve estar preenchido com um valor "
            "válido, Nº Empenho: 52"),
          L("DIARIA.00006", "E", 3,
            "O conteúdo do campo \"Codigo do Cargo\" (\"12345\") não é um valor válido. Nº Empenho: 52"),
          L("DIARIA.00003", "E", 4,
            "A Matrícula ou CPF do Funcionário não pode ser vazio (CPF: 111.444.777-35) Nº Empenho: 52"),
          L("CONVERSAO.00001", "E", 4,
            "O valor \"X\" do campo DIAR_IdentificTipo do layout DIARIA não é um número inteiro; o campo "
            "foi gerado sem valor.")}},
        {"ANULACAO_ESTORNO_DIARIA",
         {L("ANULACAO_ESTORNO_DIARIA.00002", "E", 1,
            "CPF do Beneficiado da Liquidação (Empenho N.º: 52 Inválido"),
          L("ANULACAO_ESTORNO_DIARIA.00003", "E", 2,
            "CNPJ do Beneficiado da Liquidação (Empenho N.º: 52 Inválido"),
          L("ANULACAO_ESTORNO_DIARIA.00004", "E", 3,
            "Identificação do Beneficiado da Liquidação (Empenho N.º: 52 Inválido")}},
        {"SOLICITACAO",
         {L("SOLICITACAO.00001", "E", 1,
            "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 51) Forn: 810002"),
          L("SOLICITACAO.00001", "E", 4,
            "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 53) Forn: 810002")}},
        {"PRESTACAO_CONTAS_DIARIA",
         {L("PRESTACAO_CONTAS_DIARIA.00003", "E", 1,
            "O conteúdo do campo \"PCDIARIA_MotivoNaoAprovacao\" (\"\") é obrigatório e deve estar "
            "preenchido "
            "com um valor válido"),
          L("PRESTACAO_CONTAS_DIARIA.00003", "E", 1,
            "O conteúdo do campo \"PCDIARIA_Providencias\" (\"\") é obrigatório e deve estar preenchido com "
            "um "
            "valor válido")}},
    });
    // `textosDe` gives the title and the menu path attached to a check code; the trailing space
    // after "Diária " is part of the expected path.
    EXPECT_EQ(textosDe(QStringLiteral("DIARIA.00001")),
              (Textos{QStringLiteral("Diária"), QStringLiteral("Módulo Contas > Liquidação > Diárias")}));
    EXPECT_EQ(textosDe(QStringLiteral("ANULACAO_ESTORNO_DIARIA.00002")),
              (Textos{QStringLiteral("CPF do Beneficiado"),
                      QStringLiteral("Módulo Contas > Despesas > Liquidação > Diária ")}));
}

// The limit of every advance is the last day of the run month; the law is the first of
// nature 09 published by the advance's date, none before the first publication.
TEST_F(AdiantamentosTest, AdiantamentosDoMes)
{
    // Records come in the order 51 then 50; the first has no law, which matches the golden log's
    // "Lei/Ano" error.
    executarMes(2, {"ADIANTAMENTO"});
    const char* arquivo = "ADIANTAMENTO.XML";
    EXPECT_EQ(campo(arquivo, "SOLIC_NumProcesso"), (QStringList{"00000000051/2019", "00000000050/2019"}));
    // 2019 is not a leap year, so the last day of February is the 28th.
    EXPECT_EQ(campo(arquivo, "ADTO_DataLimite"), (QStringList{"28/02/2019", "28/02/2019"}));
    EXPECT_EQ(campo(arquivo, "LEI_Numero"), (QStringList{"", "00015/2019"}));
    EXPECT_EQ(campo(arquivo, "PESS_Matricula"), (QStringList{"", "0000001234"}));
    // The advance without registration is type 2 and the one with registration is type 1.
    EXPECT_EQ(campo(arquivo, "ADTO_Tipo"), (QStringList{"2", "1"}));
    EXPECT_EQ(campo(arquivo, "DECR_Numero"), (QStringList{"", ""}));
}

// One record per return entry, positive, whatever the accountability items of the advance:
// the advance with two items gives one record, the one without any gives one too.
TEST_F(AdiantamentosTest, UmaDevolucaoPorLancamento)
{
    executarMes(2, {"DEVOLUCAO_ADIANTAMENTO"});
    const char* arquivo = "DEVOLUCAO_ADIANTAMENTO.XML";
    // Two return entries give exactly two records, even though one advance has two accountability
    // items and another none.
    EXPECT_EQ(campo(arquivo, "SOLIC_NumProcesso"), (QStringList{"00000000049/2019", "00000000051/2019"}));
    EXPECT_EQ(campo(arquivo, "DVADTO_NumDocumento"), (QStringList{"54", "56"}));
    // Amounts are written with two decimals and no sign.
    EXPECT_EQ(campo(arquivo, "DVADTO_Valor"), (QStringList{"120.00", "50.00"}));
    EXPECT_EQ(campo(arquivo, "DVADTO_TipoDocumento"), (QStringList{"2", "2"}));
}

// Each detail once, under its own liquidation; a servant without registration is identified
// by formatted CPF as type 2 without the servant fields; a six-digit position in the court's
// form; a person type given as a letter is written without type.
TEST_F(AdiantamentosTest, DiariasPorLiquidacao)
{
    executarMes(2, {"DIARIA"});
    const char* arquivo = "DIARIA.XML";
    EXPECT_EQ(campo(arquivo, "DIAR_IdentificBeneficiado"),
              (QStringList{"0000001234", "529.982.247-25", "0000000077", ""}));
    // The fourth record had "X" as its type, so the field is empty and the golden log holds a
    // CONVERSAO.00001 row for record 4.
    EXPECT_EQ(campo(arquivo, "DIAR_IdentificTipo"), (QStringList{"1", "2", "1", ""}));
    EXPECT_EQ(campo(arquivo, "DIAR_DataLiquidacao"),
              (QStringList{"13/02/2019", "15/02/2019", "15/02/2019", "15/02/2019"}));
    // "12345" is written as given even though the golden log rejects it as a position code.
    EXPECT_EQ(campo(arquivo, "CFPESS_Codigo"), (QStringList{"1234.56", "", "12345", ""}));
    EXPECT_EQ(campo(arquivo, "CFPESSD_TipoDiaria"), (QStringList{"1", "", "2", ""}));
    // Quantities keep one decimal, including half days such as "0.5".
    EXPECT_EQ(campo(arquivo, "DIAR_QtdeDiaria"), (QStringList{"2.5", "1.0", "1.0", "0.5"}));
    EXPECT_EQ(campo(arquivo, "SOLIC_NumProcesso"),
              (QStringList{"00000000052/2019", "00000000052/2019", "00000000052/2019", "00000000052/2019"}));
    // `value(0)` returns an empty string on an empty list, so a missing file fails this comparison
    // instead of crashing.
    EXPECT_EQ(campo(arquivo, "DIAR_CidadeOrigem").value(0), QStringLiteral("SÃO JOSÉ DO RIO CLARO"));
}

// Every annulled per diem is written with its identification as formatted, logged or not.
TEST_F(AdiantamentosTest, AnulacoesDeDiaria)
{
    executarMes(2, {"ANULACAO_ESTORNO_DIARIA"});
    const char* arquivo = "ANULACAO_ESTORNO_DIARIA.XML";
    // CPF and CNPJ are formatted, and "4321" is written as is; the golden log flags the first
    // three as invalid, yet all four records are written.
    EXPECT_EQ(campo(arquivo, "DIAR_IdentificBeneficiado"),
              (QStringList{"123.456.789-00", "11.222.333/0001-00", "4321", "529.982.247-25"}));
    EXPECT_EQ(campo(arquivo, "AEDIAR_Valor"), (QStringList{"180.00", "180.00", "180.00", "180.00"}));
}

// Accountability: a not-approved item carries its reason and measures, an approved one (or
// one without flag) none; an item without documents gives one record of type 9 worth 0.00;
// only a type-1 document carries its creditor's number.
TEST_F(AdiantamentosTest, PrestacaoDeContas)
{
    // Both accountability layouts come from one run, so the item and document files describe the
    // same items.
    executarMes(2, {"PRESTACAO_CONTAS_ADIANTAMENTO", "PRESTACAO_CONTAS_ADIANT_DOC"});
    const char* itens = "PRESTACAO_CONTAS_ADIANTAMENTO.XML";
    EXPECT_EQ(campo(itens, "PCAD_Aprovada"), (QStringList{"S", "N", "S"}));
    // Only the item with "N" carries a reason and measures; the golden log's
    // PRESTACAO_CONTAS_DIARIA errors concern the per-diem file, not this one.
    EXPECT_EQ(campo(itens, "PCAD_MotivoNaoAprovacao"), (QStringList{"", "NOTA SEM ATESTO", ""}));
    EXPECT_EQ(campo(itens, "PCAD_Providencias"), (QStringList{"", QStringLiteral("DEVOLUÇÃO DO VALOR"), ""}));

    const char* documentos = "PRESTACAO_CONTAS_ADIANT_DOC.XML";
    // The fourth record, type 9, is the item without documents: value "0.00" and no number.
    EXPECT_EQ(campo(documentos, "PCADDOC_TipoDocumento"), (QStringList{"1", "2", "1", "9"}));
    // A CPF or CNPJ is written only for type-1 documents; the type-2 receipt has none.
    EXPECT_EQ(campo(documentos, "PCADDOC_CPF_CNPJ"),
              (QStringList{"11.222.333/0001-81", "", "529.982.247-25", ""}));
    EXPECT_EQ(campo(documentos, "PCADDOC_Valor"), (QStringList{"60.00", "40.00", "80.00", "0.00"}));
    EXPECT_EQ(campo(documentos, "PCADDOC_NumDocumento"), (QStringList{"000123", "R-45", "000777", ""}));
}

TEST_F(AdiantamentosTest, MarcoVeiculosGolden)
{
    // Runs March with the movable-asset numbering option on.
    executarMes(3, kLayoutsVeiculos, true);
    conferirGolden(QStringLiteral("veiculos_mensal_03"), ordenados(comXml(kLayoutsVeiculos)));
    conferirLog({
        {"VEICULO", {L("VEICULO.00001", "E", 2, "Tipo do Veículo não Informado (Veiculo:TCE-0001-XYZ)")}},
        {"SEGURO_OBRIGATORIO_VEICULO",
         {L("SEGURO_OBRIGATORIO_VEICULO.00001", "A", 1,
            "Veículo pago o Seguro Obrigatório porém não cadastrado no patrimônio. Ignorado para geração! "
            "(Veiculo Placa: FORA123)"),
          L("SEGURO_OBRIGATORIO_VEICULO.00003", "E", 3,
            "Valor de pagamento do Seguro Obrigatório não foi Informado (Veiculo Placa: XYZ9876)")}},
    });
}

TEST_F(AdiantamentosTest, VeiculosDaCargaInicial)
{
    // Initial load for month 1; `conferirLog({})` requires that no layout logs anything.
    executarMes(1, {"VEICULO"}, false, IndiceCarga::Inicial);
    conferirGolden(QStringLiteral("veiculos_inicial"), {"VEICULO.XML"});
    conferirLog({});
}

// A plate of seven characters is written with its dash; type 5 is the court's 2; with movable
// assets numbered apart, type 1 carries "103" and type 2 "104".
TEST_F(AdiantamentosTest, CamposDoVeiculo)
{
    executarMes(3, {"VEICULO", "USO_MENSAL_VEICULO"}, true);
    // The second identification is not a seven-character plate, so it gets no plate and no type.
    EXPECT_EQ(campo("VEICULO.XML", "VEIC_Identificacao"), (QStringList{"ABC1234", "TCE-0001-XYZ"}));
    EXPECT_EQ(campo("VEICULO.XML", "VEIC_Placa"), (QStringList{"ABC-1234", ""}));
    EXPECT_EQ(campo("VEICULO.XML", "TVEIC_Codigo"), (QStringList{"2", ""}));
    // Twenty digits: leading zeros, then "103" or "104" by vehicle type, then the asset number.
    EXPECT_EQ(campo("VEICULO.XML", "MOV_NumRP"),
              (QStringList{"00000000001030012345", "00000000001040004455"}));

    const char* uso = "USO_MENSAL_VEICULO.XML";
    EXPECT_EQ(campo(uso, "VEIC_Identificacao"), (QStringList{"ABC1234", "TCE-0001-XYZ"}));
    // The month is zero-padded to two digits.
    EXPECT_EQ(campo(uso, "UMVEIC_MesReferencia"), (QStringList{"03", "03"}));
    EXPECT_EQ(campo(uso, "UMVEIC_KmRodado"), (QStringList{"850", ""}));
    EXPECT_EQ(campo(uso, "UMVEIC_OdomInicial"), (QStringList{"10000", ""}));
    EXPECT_EQ(campo(uso, "UMVEIC_OdomFinal"), (QStringList{"10850", ""}));
    EXPECT_EQ(campo(uso, "UMVEIC_HoraMaquina"), (QStringList{"0.00", ""}));
}

// Without any gate-log row the month's fuel requisitions give the readings.
TEST_F(AdiantamentosTest, UsoPelasRequisicoes)
{
    // `usarBanco` runs SQL on the seeded database before the run; emptying PORTARIA forces the
    // requisition path.
    usarBanco(QStringLiteral("DELETE FROM PORTARIA;"));
    executarMes(3, {"USO_MENSAL_VEICULO"});
    const char* uso = "USO_MENSAL_VEICULO.XML";
    EXPECT_EQ(campo(uso, "VEIC_Identificacao"), (QStringList{"ABC1234", "FORA123"}));
    // FORA123 has readings but no distance run, giving "0".
    EXPECT_EQ(campo(uso, "UMVEIC_KmRodado"), (QStringList{"300", "0"}));
    EXPECT_EQ(campo(uso, "UMVEIC_OdomInicial"), (QStringList{"20000", "5000"}));
}

// Values the court's integer fields cannot take (a document type given as a letter, a
// reading beyond the integer range) leave the field empty and a row in the log; the run goes
// to the end.
TEST_F(AdiantamentosTest, ValoresQueNaoSaoInteiros)
{
    // One script alters data for both runs in this test: a document type for February and an
    // odometer reading for March.
    usarBanco(QStringLiteral(
        "UPDATE DESPESADDOC SET TIPODOC = 'A' WHERE PKEMP = 5000 AND NUMSUB = 1 AND ITEM = 2;\n"
        "UPDATE PORTARIA SET KMFIM = 99999999999 WHERE CODIGO = 2;\n"));
    executarMes(2, {"PRESTACAO_CONTAS_ADIANT_DOC"});
    // Exactly one log row: only the altered document fails conversion.
    EXPECT_EQ(logDe(QStringLiteral("PRESTACAO_CONTAS_ADIANT_DOC")),
              (std::vector<LinhaLog>{L("CONVERSAO.00001", "E", 2,
                                       "O valor \"A\" do campo PCADDOC_TipoDocumento do layout "
                                       "PRESTACAO_CONTAS_ADIANT_DOC não é um número inteiro; o campo foi "
                                       "gerado sem valor.")}));
    // Only the second record loses its type; the run goes on to the fourth.
    EXPECT_EQ(campo("PRESTACAO_CONTAS_ADIANT_DOC.XML", "PCADDOC_TipoDocumento"),
              (QStringList{"1", "", "1", "9"}));

    // Second run in the same test, against the database already altered above.
    executarMes(3, {"USO_MENSAL_VEICULO"});
    // 99999999999 is beyond the 32-bit signed range (2147483647); two rows are expected from the
    // altered reading.
    EXPECT_EQ(logDe(QStringLiteral("USO_MENSAL_VEICULO")).size(), 2U);
    EXPECT_EQ(campo("USO_MENSAL_VEICULO.XML", "UMVEIC_OdomInicial"), (QStringList{"10000", ""}));
    // Before the change the first vehicle's final reading was "10850"; now it is empty.
    EXPECT_EQ(campo("USO_MENSAL_VEICULO.XML", "UMVEIC_OdomFinal"), (QStringList{"", ""}));
}

// The checks the February data leaves quiet, each on a row made bad: an advance without
// description, an accounted advance whose supplier lost the registration, a per-diem detail
// without type, one of a servant without position and dates, and per-diem items without
// identification.
TEST_F(AdiantamentosTest, ChecagensDeCadaCampo)
{
    // Each statement breaks one row for one check; the inserted DESPESAD row gives the third
    // per-diem detail an accountability.
    usarBanco(QStringLiteral(
        "UPDATE DESPES SET PRODU = NULL WHERE PKEMP = 5001;\n"
        "UPDATE DESPES SET CODIF = 810002 WHERE PKEMP = 5000;\n"
        "UPDATE TCMCE_DIARIA SET TIPO_IDENTIF = NULL WHERE PKEMP = 5003 AND NUMSUB = 2 AND ITEM = 1;\n"
        "UPDATE TCMCE_DIARIA SET CARGO_CODIGO = NULL, DT_SAIDA = NULL, DT_RETORNO = NULL "
        "WHERE PKEMP = 5003 AND NUMSUB = 2 AND ITEM = 2;\n"
        "INSERT INTO DESPESAD (PKEMP, NUMSUB, DTPRESTACAO, APROVADA, TOTALPRESTACAO) "
        "VALUES (5003, 2, '2019-02-28', 'S', 300.00);\n"
        "UPDATE TCMCE_DIARIA SET TIPO_IDENTIF = '1', MATRICULA = NULL WHERE PKEMP = 5003 AND NUMSUB = 2 AND "
        "ITEM = 3;\n"));
    // The four layouts in one run, so each log can be read separately with `logDe`.
    executarMes(2, {"ADIANTAMENTO", "DIARIA", "PRESTACAO_CONTAS_ADIANTAMENTO", "PRESTACAO_CONTAS_DIARIA"});
    // `at(2)` throws if fewer than three rows were logged, which fails the test; rows 0 and 1 are
    // the ones already in the golden log.
    EXPECT_EQ(logDe(QStringLiteral("ADIANTAMENTO")).at(2),
              L("ADIANTAMENTO", "E", 2, "Histórico do Empenho não pode ser vazia (Empenho n.º 50)"));
    // Both items of the accounted advance report the supplier whose registration was cleared.
    EXPECT_EQ(
        logDe(QStringLiteral("PRESTACAO_CONTAS_ADIANTAMENTO")),
        (std::vector<LinhaLog>{L("PRESTACAO_CONTAS_ADIANTAMENTO.00001", "E", 1,
                                 "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 49)"),
                               L("PRESTACAO_CONTAS_ADIANTAMENTO.00001", "E", 2,
                                 "Matrícula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 49)")}));
    const std::vector<LinhaLog> diaria = logDe(QStringLiteral("DIARIA"));
    // Matched by search, not by equality, because the per-diem log also keeps the rows of the
    // golden run.
    const std::vector<LinhaLog> esperadas = {
        L("DIARIA.00002", "E", 2,
          "Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: 52 - CPF: 52998224725). "
          "Alguns "
          "campos deste xml necessitam desta informação para serem preenchidos."),
        L("DIARIA.00005", "E", 3,
          "O conteúdo do campo \"Codigo do Cargo\" (\"\") é obrigatório quando a diária for concedida a "
          "servidor (Nº Empenho: 52"),
        L("DIARIA.00007", "E", 3, "O conteúdo do campo Data de Retorno \"\" está em branco!\""),
        L("DIARIA.00008", "E", 3, "O conteúdo do campo Data de Saída \"\" está em branco!\""),
    };
    for (const LinhaLog& l : esperadas)
        EXPECT_NE(std::find(diaria.begin(), diaria.end(), l), diaria.end()) << std::get<3>(l).toStdString();
    EXPECT_EQ(
        logDe(QStringLiteral("PRESTACAO_CONTAS_DIARIA")),
        (std::vector<LinhaLog>{
            L("PRESTACAO_CONTAS_DIARIA.00003", "E", 1,
              "O conteúdo do campo \"PCDIARIA_MotivoNaoAprovacao\" (\"\") é obrigatório e deve estar "
              "preenchido com um valor válido"),
            L("PRESTACAO_CONTAS_DIARIA.00003", "E", 1,
              "O conteúdo do campo \"PCDIARIA_Providencias\" (\"\") é obrigatório e deve estar preenchido "
              "com um valor válido"),
            L("PRESTACAO_CONTAS_DIARIA.00001", "E", 2,
              "Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: 52 - CPF: 52998224725). "
              "Alguns campos deste xml necessitam desta informação para serem preenchidos."),
            L("PRESTACAO_CONTAS_DIARIA.00002", "E", 4,
              "A Matrícula ou CPF do Funcionário não pode ser vazio (CPF: 111.444.777-35)")}));
    // No fallback from registration to CPF in the accountability file.
    EXPECT_EQ(campo("PRESTACAO_CONTAS_DIARIA.XML", "DIAR_IdentificBeneficiado"),
              (QStringList{"0000001234", "", "0000000077", ""}));
}

// Without the court's position table the per-diem file cannot be checked: the run stops
// with the engine's message naming the file.
TEST_F(AdiantamentosTest, SemTabelaDeCargos)
{
    // Deletes the table the constructor wrote, before any run.
    QFile::remove(tabelas.filePath(QStringLiteral("CARGO_FUNCAO_PESSOAL.xml")));
    // `rodar` returns the whole result instead of a folder, so the failure state and message can
    // be checked.
    const ResultadoGeracao resultado = rodar({.carga = IndiceCarga::Mensal, .mes = 2, .layouts = {"DIARIA"}});
    EXPECT_FALSE(resultado.concluida);
    // The message is printed on failure so a changed wording can be seen.
    EXPECT_TRUE(resultado.mensagem.text.contains(QStringLiteral("CARGO_FUNCAO_PESSOAL")))
        << qPrintable(resultado.mensagem.text);
}

} // namespace
