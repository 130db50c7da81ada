/*
 * Runs the contractor layouts of the load, a May monthly run for entity 1 by default, on
 * dados_contratados.sql with a database per test. Each test fills a local Rodada, which rodadaDe
 * turns into the base class's round before executar runs it. The test then lists the written
 * files, reads fields with valores, and reads counters and stored names straight from the database
 * with ler. usarBanco edits the test's database before a run. RescisaoNumeraComoOContrato runs
 * twice in one test, so its second pass sees what the first stored.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QDir>

#include "data/ClientDataSet.h"
#include "db/Transaction.h"

namespace {

using namespace engine;
using namespace cargas;

// Its defaults make a bare {.layouts = ...} a May monthly run for entity 1. The tests override
// only mes and layouts.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 5;
    int entidade = 1;
    QStringList layouts;
};

class ContratadosTest : public CargaDeLayouts<ContratadosTest> {
public:
    // Each test has a database of its own: the writers number documents and store their names.
    static constexpr const char* kScript = "tests/layouts/dados_contratados.sql";
    static constexpr bool kBancoPorTeste = true;

protected:
    // Converts the local round with rodadaDe and returns whatever executar returns.
    QString executarConcluida(const Rodada& r) { return executar(rodadaDe(r)); }

    // Sorted so the expected lists have a fixed order. sort() compares character codes, so
    // "CONTAC_" comes before "CONTRATADO" and "PARALISACAO" before "PCONT_".
    QStringList arquivos() const
    {
        QStringList nomes = QDir(pasta).entryList(QDir::Files);
        nomes.sort();
        return nomes;
    }
    QStringList valores(const char* arquivo, const char* campo) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
    // Reads in a read-only transaction and returns the first column of the first row, or a null
    // Value when the query yields no row.
    db::Value ler(const QString& sql)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(t, sql, {});
        return cds.isEmpty() ? db::Value() : cds.recordAt(0).value(0);
    }
};

// The five layouts MaioComTodosOsArquivos runs together.
const QStringList kTodos = {"CONTRATADO", "CONTRATADO_CERTIDAO", "PUBLICACAO_CONTRATO",
                            "CONTRATO_ACOMPANHAMENTO", "PARALISACAO_RESCISAO_CONTRATO"};

// Menu path expected as the fix text of the duplicate-certificate entry.
const char* const kFornecedores =
    "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores > Certidão de Registro "
    "Cadastral do Fornecedor";

TEST_F(ContratadosTest, MaioComTodosOsArquivos)
{
    // Besides the five XMLs, the run copies two follow-up reports (CONTAC_) and two publications
    // (PCONT_), numbered 3 to 6 in May's names.
    executarConcluida({.layouts = kTodos});
    EXPECT_EQ(arquivos(), QStringList({"CONTAC_201905_00003.PDF", "CONTAC_201905_00004.PDF", "CONTRATADO.XML",
                                       "CONTRATADO_CERTIDAO.XML", "CONTRATO_ACOMPANHAMENTO.XML",
                                       "PARALISACAO_RESCISAO_CONTRATO.XML", "PCONT_201905_00005.PDF",
                                       "PCONT_201905_00006.PDF", "PUBLICACAO_CONTRATO.XML"}));
    // The golden set includes the four copied PDFs, so their contents are compared as well as the
    // XML files.
    compararComGolden(QStringLiteral("contratados"),
                      {"CONTRATADO.XML", "CONTRATADO_CERTIDAO.XML", "PUBLICACAO_CONTRATO.XML",
                       "CONTRATO_ACOMPANHAMENTO.XML", "PARALISACAO_RESCISAO_CONTRATO.XML",
                       "PCONT_201905_00005.PDF", "PCONT_201905_00006.PDF", "CONTAC_201905_00003.PDF",
                       "CONTAC_201905_00004.PDF"});
    // Contract 0041/19 lacks a CPF/CNPJ and 0042/19 a type; the missing type is reported in both
    // CONTRATADO and CONTRATADO_CERTIDAO. The certificate whose validity comes before its issue is
    // logged, yet it still appears among the written numbers below.
    conferirLog({
        {"CONTRATADO",
         {
             L("CONTRATADO.00002", "E", 5,
               "CPF/CNPJ do Contratado Contrato n.º 00000000041/2019 não pode ser vazio"),
             L("CONTRATADO.00001", "E", 6, "Tipo do Contrato n.º 00000000042/2019 não pode ser vazio"),
         }},
        {"CONTRATADO_CERTIDAO",
         {
             L("CONTRATADO_CERTIDAO.00001", "E", 1,
               "O Código da Certidão do Contratado (Código: 2) não pode ser vazio"),
             L("CONTRATADO_CERTIDAO.00008", "A", 3,
               "Número do Documento \"CND-1\" duplicado para o CNPJ \"529.982.247-25\". Observação: O "
               "registro foi "
               "considerado somente os Numeros, portanto procure o Código parecido com o citado ignorando "
               "letras e "
               "outros caracteres. (Contratado: 2)"),
             L("CONTRATADO_CERTIDAO.00007", "E", 4,
               "A Data de Validade \"10/02/2019\" não pode ser Menor qua a Data de Emissão \"11/02/2019\" do "
               "Contratado (Código: 2)"),
             L("CONTRATADO_CERTIDAO.00003", "E", 5,
               "Tipo de Certidão do Contratado (Código: 2) não pode ser vazio"),
             L("CONTRATADO_CERTIDAO.00005", "E", 6,
               "Data da Emissão da Certidão do Contratado (Código: 2) não pode ser vazio"),
             L("CONTRATADO_CERTIDAO.00006", "E", 7,
               "Data de Validade do Contratado (Código: 2) não pode ser vazio"),
             L("CONTRATADO_CERTIDAO.00002", "E", 8, "CPF/CNPJ do Contratado (Código: 5) não pode ser vazio"),
             L("CONTRATADO_CERTIDAO.00004", "E", 9,
               "Tipo do Contrato n.º 00000000042/2019 não pode ser vazio"),
         }},
        {"PARALISACAO_RESCISAO_CONTRATO",
         {
             L("PARALISACAO_RESCISAO_CONTRATO.00002", "E", 1,
               "Prazo do Contrato não pode ser vazia (Contrato: 00000000036/2019)"),
             L("PARALISACAO_RESCISAO_CONTRATO.00003", "E", 2,
               "Motivo de Rescisão/Paralisação do Contrato não pode ser vazio (Contrato: 00000000037/2019)"),
         }},
    });
    // The duplicate points to the supplier's certificate screen, while the missing CPF/CNPJ and
    // the missing term point to the contract register.
    EXPECT_EQ(textosDe(QStringLiteral("CONTRATADO_CERTIDAO.00008")),
              Textos(QStringLiteral("Número do Documento"), QString::fromUtf8(kFornecedores)));
    EXPECT_EQ(textosDe(QStringLiteral("CONTRATADO_CERTIDAO.00002")),
              Textos(QStringLiteral("CPF/CNPJ"),
                     QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos")));
    EXPECT_EQ(textosDe(QStringLiteral("PARALISACAO_RESCISAO_CONTRATO.00002")),
              Textos(QStringLiteral("Prazo do Contrato"),
                     QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos > Botão Anula")));

    // A contract signed and an amendment registered in the month: two rows of 0034/19.
    EXPECT_EQ(valores("CONTRATADO.XML", "CONT_Numero"),
              QStringList({"00000000020/2018", "00000000034/2019", "00000000034/2019", "00000000035/2019",
                           "00000000041/2019", "00000000042/2019"}));
    // These pair with the numbers above. 0020/18 appears through its amendment 2/2019, and 0034/19
    // appears as the contract (zeros) and as amendment 1. Contracts without an amendment carry
    // zeros with the year 2019.
    EXPECT_EQ(valores("CONTRATADO.XML", "CONT_NumAditivo"),
              QStringList({"00000000002/2019", "00000000000/2019", "00000000001/2019", "00000000000/2019",
                           "00000000000/2019", "00000000000/2019"}));
    // Only the first of the repeated certificate CND-1 of 0035/19; the invalid dates still written.
    EXPECT_EQ(valores("CONTRATADO_CERTIDAO.XML", "CCERT_Numero"),
              QStringList({"", "CND-1", "CND-2", "CND-5", "CND-6", "CND-7", "X-1", "X-2"}));
    // The second certificate, CND-1, carries the type code "01".
    EXPECT_EQ(valores("CONTRATADO_CERTIDAO.XML", "TCERT_Codigo").at(1), "01");

    // Publications by entity and court number (0035/19 has none, so it comes first): 0035/19's
    // by a vehicle the court does not list, its name stored by an earlier run; the contract's
    // and the amendment's of 0034/19.
    EXPECT_EQ(valores("PUBLICACAO_CONTRATO.XML", "CONT_NumAditivo"),
              QStringList({"00000000000/2019", "00000000000/2019", "00000000001/2019"}));
    // Same row order as the amendment column above.
    EXPECT_EQ(valores("PUBLICACAO_CONTRATO.XML", "PCONT_Tipo"), QStringList({"2", "1", "3"}));
    EXPECT_EQ(valores("PUBLICACAO_CONTRATO.XML", "PCONT_VeicComunicacao"),
              QStringList({"", "DJE (Diário da Justiça Eletrônico)", "DOU"}));
    // Only the two May names were copied into the folder. The first row keeps its April name, and
    // its vehicle field is empty.
    EXPECT_EQ(valores("PUBLICACAO_CONTRATO.XML", "PCONT_NomeArqPDF"),
              QStringList({"PCONT_201904_00001.PDF", "PCONT_201905_00005.PDF", "PCONT_201905_00006.PDF"}));
    // The publication counter ends at 6, the number in the last copied name,
    // PCONT_201905_00006.PDF.
    EXPECT_EQ(
        ler(QStringLiteral("SELECT ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = 'Publicacao_Contrato.xml'"))
            .toInt(),
        6);

    // The follow-up report of the type-1 contract is exported, not listed.
    EXPECT_EQ(valores("CONTRATO_ACOMPANHAMENTO.XML", "CONT_Numero"), QStringList({"00000000035/2019"}));
    // The run writes the chosen name back to DOCUMENTOS_RTF, so document 206 now holds
    // CONTAC_201905_00003.PDF.
    EXPECT_EQ(
        ler(QStringLiteral("SELECT NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF WHERE ID_DOC = 206")).toString(),
        "CONTAC_201905_00003.PDF");

    // Stoppages and rescissions.
    EXPECT_EQ(valores("PARALISACAO_RESCISAO_CONTRATO.XML", "PRCONT_Tipo"), QStringList({"1", "2", "1"}));
    // "00/00/0000" and an empty text are distinct outputs for a term; the third row has a real
    // date.
    EXPECT_EQ(valores("PARALISACAO_RESCISAO_CONTRATO.XML", "PRCONT_Prazo"),
              QStringList({"00/00/0000", "", "01/07/2019"}));
}

TEST_F(ContratadosTest, NumeracaoDoTribunal)
{
    // With VUVAD_CONTRATO set to 'D' for every row of CADCLI, numbers turn into the sixteen-digit
    // form.
    usarBanco(QStringLiteral("UPDATE CADCLI SET VUVAD_CONTRATO = 'D';\n"));
    executarConcluida({.layouts = {"CONTRATADO"}});
    // 0035/19 has no court number: the code's form.
    EXPECT_EQ(valores("CONTRATADO.XML", "CONT_Numero"),
              QStringList({"0000000000000020", "0000000000000034", "0000000000000034", "0000000000000041",
                           "0000000000000042", "00000000035/2019"}));
    // Only the third row, amendment 1 of 0034/19, gets the sixteen-digit form; the first two keep
    // number/year.
    EXPECT_EQ(valores("CONTRATADO.XML", "CONT_NumAditivo").mid(0, 3),
              QStringList({"00000000002/2019", "00000000000/2019", "0000000000007001"}));
}

// The termination file names each contract as the contract file does, under both numbering
// settings: the contracts annulled in May were signed in February.
TEST_F(ContratadosTest, RescisaoNumeraComoOContrato)
{
    // Both passes share this test's database, so the 'D' pass runs over whatever the 'N' pass
    // stored.
    for (const char* numeracao : {"N", "D"}) {
        SCOPED_TRACE(numeracao);
        usarBanco(
            QStringLiteral("UPDATE CADCLI SET VUVAD_CONTRATO = '%1';\n").arg(QString::fromLatin1(numeracao)));
        // February's CONTRATO shows how each contract is numbered under the setting, and May's
        // terminations must carry the same numbers in the same order. Each file is read right
        // after its own run, before the next run.
        executarConcluida({.mes = 2, .layouts = {"CONTRATO"}});
        const QStringList contratos = valores("CONTRATO.XML", "CONT_Numero");
        executarConcluida({.layouts = {"PARALISACAO_RESCISAO_CONTRATO"}});
        const QStringList rescisoes = valores("PARALISACAO_RESCISAO_CONTRATO.XML", "CONT_Numero");
        // ASSERT stops the pass on a wrong count before the lists are compared.
        ASSERT_EQ(rescisoes.size(), 3);
        EXPECT_EQ(rescisoes, contratos);
    }
}

TEST_F(ContratadosTest, TipoDeContratoQueNaoENumeroViraLinhaDoLog)
{
    // Both contracts get the non-numeric type 'A'.
    usarBanco(QStringLiteral("UPDATE CONTRATOS SET TIPOCO = 'A' WHERE CODIGO IN ('0035/19', '0034/19');\n"));
    executarConcluida({.layouts = {"CONTRATADO", "CONTRATO_ACOMPANHAMENTO"}});
    // Rows 2 to 4, the two rows of 0034/19 and the one of 0035/19, lose their type. The last row,
    // 0042/19, whose type is empty, is written as "0".
    EXPECT_EQ(valores("CONTRATADO.XML", "CONT_Tipo"), QStringList({"3", "", "", "", "1", "0"}));
    // One entry per contract under the same code, 0034/19 first, each quoting the bad value.
    EXPECT_EQ(logDe(QStringLiteral("CONTRATO_ACOMPANHAMENTO")),
              std::vector<LinhaLog>(
                  {L("CONTRATO.TIPO.00001", "E", 1, "Tipo do Contrato n.º 0034/19 inválido (A)"),
                   L("CONTRATO.TIPO.00001", "E", 2, "Tipo do Contrato n.º 0035/19 inválido (A)")}));
    // Both reports are exported, neither listed: the file has no rows (and is not written).
    EXPECT_FALSE(arquivos().contains(QStringLiteral("CONTRATO_ACOMPANHAMENTO.XML")));
    // Both follow-up reports are still copied even though their XML has no rows.
    EXPECT_EQ(arquivos().filter(QStringLiteral("CONTAC_")).size(), 2);
}

TEST_F(ContratadosTest, DuasCertidoesDeNumerosDiferentesDaoDuasLinhas)
{
    // Certificate 2 now has a different number, so the pair is no longer a duplicate: both rows
    // are written and no .00008 entry appears.
    usarBanco(QStringLiteral("UPDATE DESFORCRC SET DOCNUMCRC = 'CND-1B' WHERE CODIGO = 2;\n"));
    executarConcluida({.layouts = {"CONTRATADO_CERTIDAO"}});
    EXPECT_EQ(valores("CONTRATADO_CERTIDAO.XML", "CCERT_Numero").mid(0, 3),
              QStringList({"", "CND-1", "CND-1B"}));
    // Checks each entry on its own, since only the absence of the duplicate code matters here;
    // std::get<0> takes the entry's code.
    for (const LinhaLog& l : logDe(QStringLiteral("CONTRATADO_CERTIDAO")))
        EXPECT_NE(std::get<0>(l), "CONTRATADO_CERTIDAO.00008");
}

} // namespace
