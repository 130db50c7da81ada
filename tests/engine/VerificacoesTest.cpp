#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "data/Packet.h"
#include "db/Connection.h"
#include "engine/ErroGeracao.h"
#include "engine/TdmArqs.h"
#include "ProgressoGravado.h"
#include "support/FixtureDb.h"

namespace {

using engine::TdmArqs;

struct LinhaLog {
    QString erro, descricao, tipo, arquivo, problema, solucao;
    int linha = 0;
};

class VerificacoesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/engine/dados_engine.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    VerificacoesTest() : dm(conexao, cdsLog, cdsHash, progresso, tabelas.path())
    {
        conexao.open(s_banco->params());
        for (const auto& campo : TdmArqs::camposLog())
            cdsLog.addField(campo);
        cdsLog.createDataSet();
        dm.PathXml = saida.path() + u'/';
        dm.Arq = QStringLiteral("ITEM_PROC_LICIT");
        dm.ArqXML = QStringLiteral("ITEM_PROC_LICIT.XML");
    }

    std::vector<LinhaLog> log()
    {
        std::vector<LinhaLog> linhas;
        for (int i = 0; i < cdsLog.recordCount(); ++i) {
            const data::RecordView r = cdsLog.recordAt(i);
            linhas.push_back(
                {r.value(QStringLiteral("erro")).toString(), r.value(QStringLiteral("descricao")).toString(),
                 r.value(QStringLiteral("tipo")).toString(), r.value(QStringLiteral("Arquivo")).toString(),
                 r.value(QStringLiteral("problema")).toString(),
                 r.value(QStringLiteral("solucao")).toString(),
                 int(r.value(QStringLiteral("linha")).toInt())});
        }
        cdsLog.emptyDataSet();
        return linhas;
    }

    static void gravarPacote(const QString& caminho, const std::vector<std::vector<db::Value>>& linhas)
    {
        data::ClientDataSet pai({data::stringField(QStringLiteral("PLIC_Numero"), 16),
                                 data::integerField(QStringLiteral("PLIC_Ano"))});
        pai.createDataSet();
        for (const auto& l : linhas)
            pai.appendRecord(l);
        data::savePacket(pai, caminho);
    }

    static testsupport::FixtureDb* s_banco;
    QTemporaryDir tabelas;
    QTemporaryDir saida;
    db::Connection conexao;
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    enginetest::ProgressoGravado progresso;
    TdmArqs dm;
};

testsupport::FixtureDb* VerificacoesTest::s_banco = nullptr;

TEST_F(VerificacoesTest, VerificaLEIComESemALeiRegistrada)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* lei;
        const char* ano;
        const char* empresa;
        const char* natureza;
        const char* resultado;
        const char* codigoLog; // "" when nothing is logged
        const char* problema;
    };
    const Caso casos[] = {
        {"registrada", "LEI", "12", "19", "", "", "00012/2019", "", ""},
        {"ano de quatro digitos", "LEI", "00012", "2019", "1", "05", "00012/2019", "", ""},
        {"seculo passado", "PPA", "7", "95", "", "07", "00007/1995", "", ""},
        {"nao registrada", "LEI", "13", "19", "", "", "00013/2019", "VERIF.LEI.00011",
         "Lei Não Registrada: 13 Ano: 2019 Tipo: "},
        {"outra natureza", "LDO", "12", "2019", "", "06", "00012/2019", "VERIF.LEI.00011",
         "Lei Não Registrada: 12 Ano: 2019 Tipo: 06"},
        {"outra entidade", "LEI", "12", "2019", "2", "", "00012/2019", "VERIF.LEI.00011",
         "Lei Não Registrada: 12 Ano: 2019 Tipo: "},
        {"patrimonio ignora natureza", "PATRIMONIO", "12", "2019", "", "06", "00012/2019", "", ""},
        {"patrimonio sem lei mostra tipo vazio", "PATRIMONIO", "14", "2019", "", "06", "00014/2019",
         "VERIF.LEI.00011", "Lei Não Registrada: 14 Ano: 2019 Tipo: "},
        {"numero que nao e numero", "LEI", "12A", "2019", "", "", "0012A/2019", "VERIF.LEI.00011",
         "Lei Não Registrada: 12A Ano: 2019 Tipo: "},
        {"vazia no orcamento", "ORCAMENTO", "", "2019", "", "", "", "VERIF.LEI.00001",
         "Lei/Ano não pode ser vazio"},
        {"ano zero", "SCI", "12", "0", "", "", "", "VERIF.LEI.00009", "Lei/Ano não pode ser vazio"},
        {"contas dotacao", "CONTAS DOTACAO", "", "", "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r =
            dm.VerificaLEI(QString::fromUtf8(c.tipo), QString::fromUtf8(c.lei), QString::fromUtf8(c.ano),
                           QString::fromUtf8(c.empresa), QString::fromUtf8(c.natureza), true);
        EXPECT_EQ(r, QString::fromUtf8(c.resultado));
        const auto linhas = log();
        if (*c.codigoLog == 0) {
            EXPECT_TRUE(linhas.empty());
            continue;
        }
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].erro, QString::fromUtf8(c.codigoLog));
        EXPECT_EQ(linhas[0].problema, QString::fromUtf8(c.problema));
        EXPECT_EQ(linhas[0].descricao, "Verificar Lei");
        EXPECT_EQ(linhas[0].arquivo, "ITEM_PROC_LICIT");
    }
    // The unregistered law is a warning on line 0; an empty one an error of the record.
    (void)dm.VerificaLEI(QStringLiteral("LEI"), QStringLiteral("13"), QStringLiteral("19"), {}, {}, true);
    (void)dm.VerificaLEI(QStringLiteral("ORCAMENTO"), {}, {}, {}, {}, true);
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].tipo, "A");
    EXPECT_EQ(linhas[0].linha, 0);
    EXPECT_EQ(linhas[0].solucao,
              "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. "
              "Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)");
    EXPECT_EQ(linhas[1].tipo, "E");
    EXPECT_EQ(linhas[1].solucao, "Orçamento > Parâmetros > Orçamentário");
    // Without MostraErro nothing is logged.
    (void)dm.VerificaLEI(QStringLiteral("LEI"), QStringLiteral("13"), QStringLiteral("19"), {}, {}, false);
    EXPECT_TRUE(log().empty());
}

TEST_F(VerificacoesTest, ChaveEstrangeiraSemArquivoPai)
{
    dm.ValidaChaveEstrangeira(QStringLiteral("PROCESSO_LICITATORIO"), QStringLiteral("PLIC_Numero;PLIC_Ano"),
                              QStringLiteral("001/2019|2019"));
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].erro, "VALIDA_CHAVE.00001");
    EXPECT_EQ(linhas[0].tipo, "A");
    EXPECT_EQ(linhas[0].descricao, "Arquivo XML");
    EXPECT_EQ(linhas[0].problema,
              "Arquivo XML \"PROCESSO_LICITATORIO\" não encontrado e é necessário para validar a "
              "integridade dos dados deste XML Filho \"ITEM_PROC_LICIT.XML\"");
    EXPECT_EQ(linhas[0].solucao,
              "Execute a rotina por completo para gerar os xmls necessários para validação.");
}

TEST_F(VerificacoesTest, ChaveEstrangeiraPresenteOuAusenteNoPai)
{
    // The parent left by the court's tools in lower case is found all the same.
    gravarPacote(dm.PathXml + QStringLiteral("processo_licitatorio.xml"),
                 {{db::Value(QStringLiteral("001/2019")), db::Value(2019)},
                  {db::Value(QStringLiteral("Abc")), db::Value(2019)}});
    dm.ValidaChaveEstrangeira(QStringLiteral("PROCESSO_LICITATORIO"), QStringLiteral("PLIC_Numero;PLIC_Ano"),
                              QStringLiteral("001/2019|2019"));
    EXPECT_TRUE(log().empty());

    dm.ValidaChaveEstrangeira(QStringLiteral("PROCESSO_LICITATORIO"), QStringLiteral("PLIC_Numero;PLIC_Ano"),
                              QStringLiteral("ABC|2019"));
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].erro, "VALIDA_CHAVE.00002");
    EXPECT_EQ(linhas[0].problema,
              "Advertência de Integridade Referencial - Lançamento feito no XML \"ITEM_PROC_LICIT.XML\" não "
              "encontrado "
              "no XML Pai \"PROCESSO_LICITATORIO\". Campos: \"PLIC_Numero;PLIC_Ano\" - Resultado Procurado: "
              "\"ABC;2019\"");
}

TEST_F(VerificacoesTest, TabelaDoTribunalQualquerQueSejaACaixaDoXml)
{
    data::ClientDataSet banco({data::stringField(QStringLiteral("BCO_CODIGO"), 3)});
    banco.createDataSet();
    banco.appendRecord({db::Value(QStringLiteral("001"))});
    data::savePacket(banco, tabelas.path() + QStringLiteral("/banco.XML"));
    dm.ArqAplic(QStringLiteral("banco"), dm.CdsVer);
    EXPECT_EQ(dm.CdsVer.recordCount(), 1);
    EXPECT_TRUE(dm.CdsVer.locate(QStringLiteral("BCO_CODIGO"), db::Value(QStringLiteral("001"))));

    data::savePacket(banco, tabelas.path() + QStringLiteral("/MUNICIPIO.XML"));
    dm.ArqAplic(QStringLiteral("MUNICIPIO"), dm.CdsVer3);
    EXPECT_EQ(dm.CdsVer3.recordCount(), 1);

    EXPECT_THROW(dm.ArqAplic(QStringLiteral("TIPO_ORGAO"), dm.CdsVer), engine::ErroGeracao);
}

TEST_F(VerificacoesTest, IdentificacaoDoResponsavel)
{
    struct Caso {
        const char* entrada;
        const char* origem;
        const char* resultado;
        const char* codigo;
        const char* descricao;
    };
    const Caso casos[] = {
        {"MAT123", "", "0000000123", "", ""},
        {"MAT", "", "", "ValidarRESP.00001", "Matrícula do Responsável"},
        {"MAT0", "", "", "ValidarRESP.00001", "Matrícula do Responsável"},
        {"CPF123.456.789-09", "", "123.456.789-09", "", ""},
        {"CPF 123.456.789-09 ", "", "123.456.789-09", "", ""},
        {"CPF123.456.789-00", "", "123.456.789-00", "ValidarRESP.00003", "CPF do Responsável"},
        {"CPF11.222.333/0001-81", "", "11.222.333/0001-81", "", ""},
        {"CPF11.222.333/0001-80", "", "11.222.333/0001-80", "ValidarRESP.00003", "CNPJ do Responsável"},
        {"CPF12345678909", "", "123.456.789-09", "ValidarRESP.00004", "CPF do Responsável"},
        {"CPF0", "PATRIMONIO", "", "ValidarRESP.00002", "CPF do Responsável"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(
            dm.ValidarRESP_IdentificResponsavel(QString::fromUtf8(c.entrada), QString::fromUtf8(c.origem)),
            QString::fromUtf8(c.resultado));
        const auto linhas = log();
        if (*c.codigo == 0) {
            EXPECT_TRUE(linhas.empty());
            continue;
        }
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].erro, QString::fromUtf8(c.codigo));
        EXPECT_EQ(linhas[0].descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(linhas[0].tipo, "E");
    }
    (void)dm.ValidarRESP_IdentificResponsavel(QStringLiteral("CPF123.456.789-00"),
                                              QStringLiteral("PATRIMONIO"));
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].problema, "CPF do Responsavel N.º: \"123.456.789-00\" é Inválido");
    EXPECT_TRUE(linhas[0].solucao.startsWith("Entre no Módulo Patrimonio > Menu 02-Tabela"));
}

TEST_F(VerificacoesTest, LicitacoesAgrupamentoLoteESituacao)
{
    dm.DTemp = QStringLiteral("20.05.2019");
    EXPECT_TRUE(dm.FazAgrupamentoItens());
    EXPECT_EQ(dm.LicitacaoTIPO, " - Global (por Lote)");
    dm.DTemp = QStringLiteral("10.06.2019");
    EXPECT_TRUE(dm.FazAgrupamentoItens());
    // Qt 6.4 compares some accented letters wrongly against a char literal: compare as QString.
    EXPECT_EQ(dm.LicitacaoTIPO, QStringLiteral(" - Agrupamento por Itens (NÃO Global)"));

    dm.BuscaLoteLicitacao(QStringLiteral("00000001"), QStringLiteral("001/2019"), QStringLiteral("007"));
    EXPECT_EQ(dm.PLIC_LoteItem, "1");
    EXPECT_EQ(dm.LOTE_NumeroLote, "7");
    dm.BuscaLoteLicitacao(QStringLiteral("00000003"), QStringLiteral("003/2019"), QStringLiteral("5"));
    EXPECT_EQ(dm.PLIC_LoteItem, "2");
    EXPECT_EQ(dm.LOTE_NumeroLote, "0");
    // A bidding without item rows counts as one with batches.
    dm.BuscaLoteLicitacao(QStringLiteral("99999999"), QStringLiteral("999/2019"), QStringLiteral("sem"));
    EXPECT_EQ(dm.PLIC_LoteItem, "1");
    EXPECT_EQ(dm.LOTE_NumeroLote, "0");
    EXPECT_THROW(dm.BuscaLoteLicitacao(QStringLiteral("00000001"), {}, QStringLiteral("12345678901")),
                 engine::ErroConversao);

    EXPECT_EQ(dm.AchaSituacaoPublic(QStringLiteral("00000001"), QStringLiteral("001/2019")), "1");
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(dm.AchaSituacaoPublic(QStringLiteral("00000002"), QStringLiteral("002/2019")), "");
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].erro, "ACHA_SITUACAO_PUBLIC.00001");
    EXPECT_EQ(linhas[0].problema, "Situação da Licitação Nº.: \"002/2019\" não Informado e é necessário.");

    EXPECT_EQ(dm.AchaCNPJFornecedor(QStringLiteral("11.222.333/0001-81")), "CONSTRUÇÕES ÁGUA LTDA");
    EXPECT_EQ(dm.AchaCNPJFornecedor(QStringLiteral("' OR 1=1 --")), "");
}

} // namespace
