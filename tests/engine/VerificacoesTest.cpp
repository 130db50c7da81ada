/*
 * Tests for the check routines of TdmArqs, called while XML files are written. Each test builds a
 * TdmArqs over a connection to a fixture database shared by the suite, a log dataset with the
 * fields from TdmArqs::camposLog(), and temporary folders for the court's tables and the XML
 * output. log() reads and empties the log after each call, so every case sees only its own
 * entries. fonte() and SQL() fill CdsGeral, the current-record source the number checks read. Most
 * tests run a table of inputs and expected results, each case under SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <map>
#include <memory>
#include <utility>

#include <QDir>
#include <QTemporaryDir>

#include "data/Packet.h"
#include "db/Connection.h"
#include "CargaDeTeste.h"
#include "engine/ErroGeracao.h"
#include "engine/TdmArqs.h"
#include "ProgressoGravado.h"
#include "support/FixtureDb.h"

namespace {

using engine::OpcoesDaCarga;
using engine::TdmArqs;

// One log record copied out as plain values, one field per log column, so it can be compared after
// the dataset is emptied.
struct LinhaLog {
    QString erro, descricao, tipo, arquivo, problema, solucao;
    int linha = 0;
};

class VerificacoesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created once for the whole suite and shared by every test, then deleted in
        // TearDownTestSuite.
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/engine/dados_engine.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }

    // Members are initialised in declaration order, and dm is declared last, so the connection,
    // datasets, progress and tables folder it receives already exist.
    VerificacoesTest() : dm(conexao, cdsLog, cdsHash, progresso, tabelas.path())
    {
        conexao.open(s_banco->params());
        for (const auto& campo : TdmArqs::camposLog())
            cdsLog.addField(campo);
        // The log dataset has to be created before dm can append entries to it.
        cdsLog.createDataSet();
        // PathXml ends with '/' because the tests build parent file paths by appending a file name
        // to it.
        mudarCarga(dm, &OpcoesDaCarga::PathXml, saida.path() + u'/');
        // Arq and ArqXML name the file under check. They show up in the log's Arquivo column and
        // in the foreign-key messages.
        dm.Arq = QStringLiteral("ITEM_PROC_LICIT");
        dm.ArqXML = QStringLiteral("ITEM_PROC_LICIT.XML");
    }

    // Copies every log record, then empties the log so the next call returns only new entries.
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

    // Writes a parent packet with the two key fields the foreign-key tests look up: PLIC_Numero as
    // text of 16 and PLIC_Ano as an integer.
    static void gravarPacote(const QString& caminho, const std::vector<std::vector<db::Value>>& linhas)
    {
        data::ClientDataSet pai({data::stringField(QStringLiteral("PLIC_Numero"), 16),
                                 data::integerField(QStringLiteral("PLIC_Ano"))});
        pai.createDataSet();
        for (const auto& l : linhas)
            pai.appendRecord(l);
        data::savePacket(pai, caminho);
    }

    // A one-record source of text columns, as the checks that read the current record see it.
    void fonte(const std::vector<std::pair<const char*, const char*>>& colunas)
    {
        std::vector<data::FieldDef> campos;
        std::vector<db::Value> valores;
        for (const auto& [nome, valor] : colunas) {
            campos.push_back(data::stringField(QString::fromUtf8(nome), 40));
            valores.emplace_back(QString::fromUtf8(valor));
        }
        // Replaces CdsGeral with a dataset of 40-character text fields. first() makes its single
        // record the current one.
        dm.CdsGeral = data::ClientDataSet(campos);
        dm.CdsGeral.createDataSet();
        dm.CdsGeral.appendRecord(valores);
        dm.CdsGeral.first();
    }

    // The rows of the source query, by the first column, with the columns asked for as texts
    // ("<null>" for no value).
    std::map<QString, QStringList> linhasDaFonte(const QStringList& colunas)
    {
        std::map<QString, QStringList> linhas;
        for (dm.CdsGeral.first(); !dm.CdsGeral.eof(); dm.CdsGeral.next()) {
            QStringList valores;
            for (const QString& c : colunas) {
                const db::Value v = dm.CdsGeral.value(c);
                valores << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            // Rows are keyed by column 0, so a repeated key keeps only the last row read.
            linhas[dm.CdsGeral.value(0).toString()] = valores;
        }
        return linhas;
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
        // An empty string means the case expects the log to stay empty.
        const char* codigoLog; // "" when nothing is logged
        const char* problema;
    };
    // The result is the number padded to five characters, a slash and a four-digit year. "19"
    // becomes 2019 and "95" becomes 1995, as these rows show. An empty law or a zero year returns
    // "" and logs its own code. CONTAS DOTACAO with nothing returns "" and logs nothing.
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
        // Tests the first character to see whether the expected code is empty.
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

// With no parent file in PathXml the check cannot run. It logs one warning that names the parent
// and the child XML.
TEST_F(VerificacoesTest, ChaveEstrangeiraSemArquivoPai)
{
    // Field names are separated by ';' and the values looked up by '|'.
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
    gravarPacote(dm.carga().PathXml + QStringLiteral("processo_licitatorio.xml"),
                 {{db::Value(QStringLiteral("001/2019")), db::Value(2019)},
                  {db::Value(QStringLiteral("Abc")), db::Value(2019)}});
    dm.ValidaChaveEstrangeira(QStringLiteral("PROCESSO_LICITATORIO"), QStringLiteral("PLIC_Numero;PLIC_Ano"),
                              QStringLiteral("001/2019|2019"));
    EXPECT_TRUE(log().empty());

    // "Abc" is in the parent but "ABC" is reported missing, so values are compared with case. The
    // message joins the values with ';'.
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

// A writer whose rows check two parents in turn, on one field or on two: each answer is the
// parent's own, however the checks alternate.
TEST_F(VerificacoesTest, ChaveEstrangeiraEmDoisPaisAlternados)
{
    gravarPacote(dm.carga().PathXml + QStringLiteral("PROCESSO_LICITATORIO.XML"),
                 {{db::Value(QStringLiteral("001/2019")), db::Value(2019)}});
    gravarPacote(dm.carga().PathXml + QStringLiteral("PROC_LICIT_LOTE.XML"),
                 {{db::Value(QStringLiteral("Abc")), db::Value(2018)}});
    const QString processo = QStringLiteral("PROCESSO_LICITATORIO");
    const QString lote = QStringLiteral("PROC_LICIT_LOTE");
    const QString doisCampos = QStringLiteral("PLIC_Numero;PLIC_Ano");
    struct Caso {
        const QString& pai;
        const char* valores;
    };
    // Expected outcomes, in order: found, found, missing ("Abc" is no PLIC_Numero of the process
    // file), found (the batch file's first field alone matches), missing (the batch file's year is
    // 2018), found. That gives exactly two log entries, in this order.
    const Caso casos[] = {{processo, "001/2019|2019"}, {lote, "Abc|2018"},
                          {processo, "Abc"},           {lote, "Abc"},
                          {lote, "Abc|2019"},          {processo, "001/2019|2019"}};
    for (const Caso& c : casos)
        dm.ValidaChaveEstrangeira(c.pai, doisCampos, QString::fromLatin1(c.valores));
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_TRUE(
        linhas[0].problema.endsWith("Pai \"PROCESSO_LICITATORIO\". Campos: \"PLIC_Numero;PLIC_Ano\" - "
                                    "Resultado Procurado: \"Abc\""));
    EXPECT_TRUE(linhas[1].problema.endsWith("Pai \"PROC_LICIT_LOTE\". Campos: \"PLIC_Numero;PLIC_Ano\" - "
                                            "Resultado Procurado: \"Abc;2019\""));
}

TEST_F(VerificacoesTest, TabelaDoTribunalQualquerQueSejaACaixaDoXml)
{
    data::ClientDataSet banco({data::stringField(QStringLiteral("BCO_CODIGO"), 3)});
    banco.createDataSet();
    banco.appendRecord({db::Value(QStringLiteral("001"))});
    // The court's table is found by name in the tables folder whatever the case of its file name,
    // and is loaded into the dataset passed in.
    data::savePacket(banco, tabelas.path() + QStringLiteral("/banco.XML"));
    dm.ArqAplic(QStringLiteral("banco"), dm.CdsVer);
    EXPECT_EQ(dm.CdsVer.recordCount(), 1);
    EXPECT_TRUE(dm.CdsVer.locate(QStringLiteral("BCO_CODIGO"), db::Value(QStringLiteral("001"))));

    data::savePacket(banco, tabelas.path() + QStringLiteral("/MUNICIPIO.XML"));
    dm.ArqAplic(QStringLiteral("MUNICIPIO"), dm.CdsVer3);
    EXPECT_EQ(dm.CdsVer3.recordCount(), 1);

    // With no file for the table, ArqAplic throws ErroGeracao.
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
    // MAT keeps its digits, padded to ten: "MAT123" becomes "0000000123". No digits, or only zero,
    // logs ValidarRESP.00001. CPF strips the prefix and surrounding spaces. A bad check digit
    // still returns the number but logs 00003, naming a CNPJ when the number has that shape.
    // Eleven bare digits come back formatted and log 00004.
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
    // DTemp is a dd.mm.yyyy date. Both dates allow grouping, but they give different LicitacaoTIPO
    // texts.
    mudarCarga(dm, &OpcoesDaCarga::DTemp, QStringLiteral("20.05.2019"));
    EXPECT_TRUE(dm.FazAgrupamentoItens());
    EXPECT_EQ(dm.LicitacaoTIPO, " - Global (por Lote)");
    mudarCarga(dm, &OpcoesDaCarga::DTemp, QStringLiteral("10.06.2019"));
    EXPECT_TRUE(dm.FazAgrupamentoItens());
    // Qt 6.4 compares some accented letters wrongly against a char literal: compare as QString.
    EXPECT_EQ(dm.LicitacaoTIPO, QStringLiteral(" - Agrupamento por Itens (NÃO Global)"));

    // The arguments are the process code, its number and the batch. The batch's leading zeros are
    // dropped, so "007" gives "7", while "000" gives "0".
    engine::LoteLicitacao lote =
        dm.BuscaLoteLicitacao(QStringLiteral("00000001"), QStringLiteral("001/2019"), QStringLiteral("007"));
    EXPECT_EQ(lote.PLIC_LoteItem, "1");
    EXPECT_EQ(lote.LOTE_NumeroLote, "7");
    lote = dm.BuscaLoteLicitacao(QStringLiteral("00000003"), QStringLiteral("003/2019"), QStringLiteral("5"));
    EXPECT_EQ(lote.PLIC_LoteItem, "2");
    EXPECT_EQ(lote.LOTE_NumeroLote, "0");
    // A bidding without item rows counts as one with batches.
    lote =
        dm.BuscaLoteLicitacao(QStringLiteral("99999999"), QStringLiteral("999/2019"), QStringLiteral("sem"));
    EXPECT_EQ(lote.PLIC_LoteItem, "1");
    EXPECT_EQ(lote.LOTE_NumeroLote, "0");
    // A batch number beyond the integer range no longer stops the run.
    lote = dm.BuscaLoteLicitacao(QStringLiteral("00000001"), {}, QStringLiteral("0012345678901"));
    EXPECT_EQ(lote.PLIC_LoteItem, "1");
    EXPECT_EQ(lote.LOTE_NumeroLote, "12345678901");
    lote = dm.BuscaLoteLicitacao(QStringLiteral("00000001"), {}, QStringLiteral("000"));
    EXPECT_EQ(lote.LOTE_NumeroLote, "0");

    EXPECT_EQ(dm.AchaSituacaoPublic(QStringLiteral("00000001"), QStringLiteral("001/2019")), "1");
    EXPECT_TRUE(log().empty());
    // A bidding with no situation returns "" and logs ACHA_SITUACAO_PUBLIC.00001.
    EXPECT_EQ(dm.AchaSituacaoPublic(QStringLiteral("00000002"), QStringLiteral("002/2019")), "");
    const auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].erro, "ACHA_SITUACAO_PUBLIC.00001");
    EXPECT_EQ(linhas[0].problema, "Situação da Licitação Nº.: \"002/2019\" não Informado e é necessário.");

    EXPECT_EQ(dm.AchaCNPJFornecedor(QStringLiteral("11.222.333/0001-81")), "CONSTRUÇÕES ÁGUA LTDA");
    // A value containing a quote and SQL text finds no supplier and returns "".
    EXPECT_EQ(dm.AchaCNPJFornecedor(QStringLiteral("' OR 1=1 --")), "");
}

TEST_F(VerificacoesTest, AnaliseDeDeducoesSemCodigoDoTribunal)
{
    dm.Arq = QStringLiteral("RECEITA_ARRECADADA_BCO");
    dm.CodRECDeduz1 = QStringLiteral("9");
    mudarCarga(dm, &OpcoesDaCarga::Entidade, 1);
    dm.FazAnaliseDeducao();
    auto linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].erro, QStringLiteral("ANÁLISE.00001"));
    EXPECT_EQ(linhas[0].descricao, QStringLiteral("Análise Dedução"));
    EXPECT_EQ(linhas[0].tipo, "E");
    EXPECT_EQ(linhas[0].arquivo, "RECEITA_ARRECADADA_BCO");
    EXPECT_EQ(linhas[0].linha, 0);
    EXPECT_EQ(linhas[0].problema,
              QStringLiteral("A Receita de Deduções \"1112.01\" está sem parametrização e é necessário."));
    EXPECT_EQ(linhas[0].solucao, QStringLiteral("Configurações > Receitas > Aba Receitas de Dedução"));

    // A second prefix also takes the settings that begin with it (the first one here).
    dm.CodRECDeduz2 = QStringLiteral("1");
    dm.FazAnaliseDeducao();
    linhas = log();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].problema,
              QStringLiteral("A Receita de Deduções \"1112.02\" está sem parametrização e é necessário."));

    // Configured or unknown entities: nothing to report.
    dm.CodRECDeduz2.clear();
    // Entities 2 and 3 are configured, and 0 is not in the data, so none of them logs anything.
    for (const int entidade : {2, 3, 0}) {
        SCOPED_TRACE(entidade);
        mudarCarga(dm, &OpcoesDaCarga::Entidade, entidade);
        dm.FazAnaliseDeducao();
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(VerificacoesTest, AditivoDoContratoEmVigenciaNoMesDeReferencia)
{
    struct Caso {
        const char* carga;
        const char* mes;
        std::map<QString, QStringList> esperado; // CONT_NUMADITIVO, ADITIVO_XML, CONT_NATUREZA
    };
    // Expected columns per contract. The month picks which amendment is in force: for 0002/19,
    // March gives 00001/19 with nature 3 and May gives 00002/19 with nature 99. Contracts without
    // an amendment in force get the zero number with nature 1 and a null ADITIVO_XML.
    const Caso casos[] = {
        {"CARGA MENSAL",
         "03",
         {{"0001/19", {"00000000000/2019", "<null>", "1"}},
          {"0002/19", {"00001/19", "0000000000000077", "3"}},
          {"0003/19", {"", "<null>", "1"}},
          {"0004/19", {"00003/19", "", "2"}}}},
        {"CARGA MENSAL",
         "05",
         {{"0001/19", {"00000000000/2019", "<null>", "1"}},
          {"0002/19", {"00002/19", "", "99"}},
          {"0003/19", {"", "<null>", "1"}},
          {"0004/19", {"00003/19", "", "2"}}}},
        // The initial load looks at January, whatever its month says.
        {"CARGA INICIAL",
         "00",
         {{"0001/19", {"00000000000/2019", "<null>", "1"}},
          {"0002/19", {"00001/19", "0000000000000077", "3"}},
          {"0003/19", {"00001/19", "0000000000000088", "2"}},
          {"0004/19", {"00003/19", "", "2"}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.carga) + " " + c.mes);
        mudarCarga(dm, &OpcoesDaCarga::TipoArq, QString::fromUtf8(c.carga));
        mudarCarga(dm, &OpcoesDaCarga::Ano, QStringLiteral("2019"));
        mudarCarga(dm, &OpcoesDaCarga::Mes, QString::fromUtf8(c.mes));
        // The fragment is SELECT text ending in ", " plus its own parameters. It is spliced in
        // just before CT.EMPRESA.
        const engine::TrechoSelect trecho = dm.PreparaSQL_CONT_NUMADITIVO();
        EXPECT_TRUE(trecho.texto.endsWith(QStringLiteral(", ")));
        dm.SQL(QStringLiteral("SELECT CT.CODIGO, ") + trecho.texto +
                   QStringLiteral("CT.EMPRESA FROM CONTRATOS CT ORDER BY CT.CODIGO"),
               false, trecho.parametros);
        EXPECT_EQ(linhasDaFonte({QStringLiteral("CONT_NUMADITIVO"), QStringLiteral("ADITIVO_XML"),
                                 QStringLiteral("CONT_NATUREZA")}),
                  c.esperado);
    }

    // The columns feed the number check of the contract writers.
    mudarCarga(dm, &OpcoesDaCarga::TipoArq, QStringLiteral("CARGA MENSAL"));
    mudarCarga(dm, &OpcoesDaCarga::Mes, QStringLiteral("03"));
    mudarCarga(dm, &OpcoesDaCarga::vsVUVAD_Contrato, QStringLiteral("P"));
    const engine::TrechoSelect trecho = dm.PreparaSQL_CONT_NUMADITIVO();
    // The CODIGO parameter is appended after the fragment's parameters because its '?' comes after
    // the fragment in the text.
    dm.SQL(QStringLiteral("SELECT CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, '' AS CONTRATO_XML, ") +
               trecho.texto + QStringLiteral("CT.EMPRESA FROM CONTRATOS CT WHERE CT.CODIGO = ?"),
           false, [&] {
               auto p = trecho.parametros;
               p.emplace_back(QStringLiteral("0002/19"));
               return p;
           }());
    const engine::NumeroComAditivo contrato =
        dm.VerificaCONT_NumAditivo(dm.CdsGeral.value(QStringLiteral("CONT_NATUREZA")).toString(), true);
    // "0002/19" with Ano 2019 becomes the digits padded to eleven, a slash and the year. The
    // amendment "00001/19" becomes "00000000001/2019".
    EXPECT_EQ(contrato.numero, "00000000002/2019");
    EXPECT_EQ(contrato.numeroAditivo, "00000000001/2019");
    EXPECT_TRUE(log().empty());
}

TEST_F(VerificacoesTest, AditivoDoConvenioEmVigenciaENatureza)
{
    mudarCarga(dm, &OpcoesDaCarga::TipoArq, QStringLiteral("CARGA MENSAL"));
    mudarCarga(dm, &OpcoesDaCarga::Ano, QStringLiteral("2019"));
    mudarCarga(dm, &OpcoesDaCarga::Mes, QStringLiteral("03"));
    const engine::TrechoSelect trecho = dm.PreparaSQL_CONV_NUMADITIVO();
    EXPECT_TRUE(trecho.texto.endsWith(QStringLiteral(", ")));
    dm.SQL(QStringLiteral("SELECT CV.CONVENIO, CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, ") +
               trecho.texto + QStringLiteral("CV.EMPRESA FROM CADCONV CV ORDER BY CV.CONVENIO"),
           false, trecho.parametros);
    // CONV_NUMADITIVO, CONV_NATUREZA, then the agreement and amendment numbers of the check.
    std::map<QString, QStringList> esperado = {
        {"1", {"00000000000/2019", "1", "00000000012/2019", "00000000000/2019"}},
        {"2", {"00001/19", "4", "00000000013/2019", "00000000001/2019"}},
        {"3", {"00001/19", "3", "00000000014/2019", "00000000001/2019"}},
        {"4", {"00001/19", "2", "00000000015/2019", "00000000001/2019"}},
        {"5", {"00001/19", "5", "00000000016/2019", "00000000001/2019"}},
        {"6", {"00002/19", "7", "00000000017/2019", "00000000002/2019"}},
        {"7", {"00000000000/2019", "1", "00000000018/2019", "00000000000/2019"}},
    };
    std::map<QString, QStringList> obtido;
    for (dm.CdsGeral.first(); !dm.CdsGeral.eof(); dm.CdsGeral.next()) {
        const QString natureza = dm.CdsGeral.value(QStringLiteral("CONV_NATUREZA")).toString();
        const engine::NumeroComAditivo convenio = dm.VerificaCONV_NumAditivo(natureza, true);
        obtido[dm.CdsGeral.value(0).toString()] = {
            dm.CdsGeral.value(QStringLiteral("CONV_NUMADITIVO")).toString(), natureza, convenio.numero,
            convenio.numeroAditivo};
    }
    EXPECT_EQ(obtido, esperado);
    EXPECT_TRUE(log().empty());
}

TEST_F(VerificacoesTest, NumerosDoContratoEDoAditivo)
{
    struct Caso {
        const char* nome;
        const char* natureza;
        const char* numeracao; // vsVUVAD_Contrato
        const char* numero;
        const char* aditivo;
        const char* ano;
        const char* contratoXml;
        const char* aditivoXml;
        const char* varNumero;
        const char* varAditivo;
        const char* problema; // "" when nothing is logged
    };
    const Caso casos[] = {
        {"contrato", "1", "P", "0001/19", "00000000000/2019", "2019", "", "", "00000000001/2019",
         "00000000000/2019", ""},
        {"contrato sem numero nem ano", "1", "P", "", "", "", "", "", "", "00000000000/2019", ""},
        {"contrato numerado pelo tribunal", "1", "D", "0001/19", "", "2019", "123", "", "0000000000000123",
         "00000000000/2019", ""},
        {"aditivo", "3", "P", "0002/19", "00001/19", "2019", "", "", "00000000002/2019", "00000000001/2019",
         ""},
        {"aditivo numerado pelo tribunal", "3", "D", "0002/19", "00001/19", "2019", "55", "77",
         "0000000000000055", "0000000000000077", ""},
        {"aditivo sem numero do tribunal", "3", "D", "0002/19", "00001/19", "2019", "55", "",
         "0000000000000055", "00000000001/2019", ""},
        {"aditivo sem contrato", "3", "P", "", "00001/19", "2019", "", "", "", "",
         "Para Natureza de Contrato diferente de 1, o Numero do Contrato precisa ser informado."},
        {"aditivo sem numero", "4", "P", "0002/19", "", "2019", "", "", "00000000002/2019", "",
         "Para Natureza de Contrato diferente de 1, o Numero do Aditivo do Contratado (Contrato: 0002/19) "
         "não pode ser vazio"},
        // A number that is no number is written as it is instead of stopping the run.
        {"numero com letras", "3", "P", "AB/19", "00001/19", "2019", "", "", "000000000AB/2019",
         "00000000001/2019", ""},
    };
    // Ano supplies the year when the contract has none, as in the case with no number and no year.
    mudarCarga(dm, &OpcoesDaCarga::Ano, QStringLiteral("2019"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mudarCarga(dm, &OpcoesDaCarga::vsVUVAD_Contrato, QString::fromUtf8(c.numeracao));
        fonte({{"CONT_NUMERO", c.numero},
               {"CONT_NUMADITIVO", c.aditivo},
               {"CONT_ANO", c.ano},
               {"CONTRATO_XML", c.contratoXml},
               {"ADITIVO_XML", c.aditivoXml}});
        const engine::NumeroComAditivo r = dm.VerificaCONT_NumAditivo(QString::fromUtf8(c.natureza), true);
        EXPECT_EQ(r.numero, QString::fromUtf8(c.varNumero));
        EXPECT_EQ(r.numeroAditivo, QString::fromUtf8(c.varAditivo));
        const auto linhas = log();
        if (*c.problema == 0) {
            EXPECT_TRUE(linhas.empty());
            continue;
        }
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].erro, "CONTRATO.ADITIVO.00001");
        EXPECT_EQ(linhas[0].descricao, "Natureza de Contrato");
        EXPECT_EQ(linhas[0].tipo, "A");
        EXPECT_EQ(linhas[0].linha, 1);
        EXPECT_EQ(linhas[0].problema, QString::fromUtf8(c.problema));
        EXPECT_EQ(linhas[0].solucao, QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos"));
        // Without MostraErro the same record logs nothing.
        (void)dm.VerificaCONT_NumAditivo(QString::fromUtf8(c.natureza), false);
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(VerificacoesTest, NumerosDoConvenioSemNumero)
{
    struct Caso {
        const char* numero;
        const char* aditivo;
        const char* solucao;
        const char* problema;
    };
    // Nature 3 without a number logs the missing number and returns "". Without an amendment, the
    // agreement number is still formatted, "13/2019" becoming "00000000013/2019", and the
    // amendment comes back empty.
    const Caso casos[] = {
        {"", "00001/19", "Módulo Contas > Cadastros Auxiliares > Convênios",
         "Para Natureza de Convênio diferente de 1, o Numero do Convênio precisa ser informado."},
        {"13/2019", "", "Módulo Contas > Cadastros Auxiliares > Convênio",
         "Para Natureza de Convênio diferente de 1, o Numero do Aditivo do Convênio (Convênio: 13/2019) não "
         "pode ser vazio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        fonte({{"CONV_NUMERO", c.numero}, {"CONV_NUMADITIVO", c.aditivo}, {"ANOCONVENIO", "2019"}});
        const engine::NumeroComAditivo r = dm.VerificaCONV_NumAditivo(QStringLiteral("3"), true);
        EXPECT_EQ(r.numeroAditivo, "");
        EXPECT_EQ(r.numero, *c.numero ? QStringLiteral("00000000013/2019") : QString());
        const auto linhas = log();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].erro, QStringLiteral("CONVÊNIO.ADITIVO.00001"));
        EXPECT_EQ(linhas[0].descricao, QStringLiteral("Natureza de Convênio"));
        EXPECT_EQ(linhas[0].tipo, "A");
        EXPECT_EQ(linhas[0].problema, QString::fromUtf8(c.problema));
        EXPECT_EQ(linhas[0].solucao, QString::fromUtf8(c.solucao));
    }
    // The digits of the number's first part; the amendment's year from its last two digits.
    fonte({{"CONV_NUMERO", "0-13/2019"}, {"CONV_NUMADITIVO", "00004/18"}, {"ANOCONVENIO", "2019"}});
    const engine::NumeroComAditivo r = dm.VerificaCONV_NumAditivo(QStringLiteral("2"), false);
    EXPECT_EQ(r.numeroAditivo, "00000000004/2018");
    EXPECT_EQ(r.numero, "00000000013/2019");
    EXPECT_TRUE(log().empty());
}

TEST_F(VerificacoesTest, NumeroDoTermoDeComodato)
{
    struct Caso {
        const char* termo;
        const char* grupoChapa;
        const char* resultado;
        const char* codigo; // "" when nothing is logged
    };
    // All digits of the term are joined and padded to eleven before "/" and the ano column:
    // "00034/19" gives 0003419, which becomes "00000003419/2019". Twelve digits keep the last
    // eleven. An empty term logs TERMO.00002, and "0" logs TERMO.00001.
    const Caso casos[] = {
        {"12", "", "00000000012/2019", ""},
        {" 1 2 ", "", "00000000012/2019", ""},
        {"00034/19", "", "00000003419/2019", ""},
        // Longer than an integer: the last eleven digits, and the run goes on.
        {"123456789012", "", "23456789012/2019", ""},
        {"", "", "", "TERMO.00002"},
        {"0", "001/000123", "", "TERMO.00001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.termo);
        fonte({{"COMD_NumTermo", c.termo}, {"ano", "2019"}});
        // Entries are logged even though the second argument is false.
        EXPECT_EQ(dm.VerificaCOMD_NumTermo(QString::fromUtf8(c.grupoChapa), false),
                  QString::fromUtf8(c.resultado));
        const auto linhas = log();
        if (*c.codigo == 0) {
            EXPECT_TRUE(linhas.empty());
            continue;
        }
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].erro, QString::fromUtf8(c.codigo));
        EXPECT_EQ(linhas[0].descricao, QStringLiteral("Número do Termo"));
        EXPECT_EQ(linhas[0].problema, QStringLiteral("Número do Termo não pode ser vazio"));
        EXPECT_EQ(linhas[0].tipo, "E");
        EXPECT_EQ(linhas[0].linha, 0);
        // Only when a Grupo/Chapa is given does the solution name the asset to edit in the
        // Patrimônio module.
        EXPECT_EQ(linhas[0].solucao,
                  *c.grupoChapa
                      ? QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens "
                                       "e altere o patrimônio Grupo/Chapa: 001/000123")
                      : QString());
    }
}

} // namespace
