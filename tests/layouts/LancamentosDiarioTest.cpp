#include "CargaDeLayouts.h"

#include <map>

#include <gtest/gtest.h>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "support/PrintQt.h"

namespace {

using namespace engine;
using namespace cargas;

const QString kLancamentos = QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE");

class LancamentosDiarioTest : public CargaDeLayouts<LancamentosDiarioTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_lancamentos.sql";
    static constexpr bool kTabelasDoTribunal = true;
    // The writer numbers the journal: every test starts from the same one.
    static constexpr bool kBancoPorTeste = true;

protected:
    LancamentosDiarioTest()
    {
        data::ClientDataSet cds({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                                 data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100)});
        cds.createDataSet();
        cds.appendRecord({QStringLiteral("1.1.1.2.50.0.1.00.00.00"), QStringLiteral("IPTU")});
        data::savePacket(cds, tabelas.path() + QStringLiteral("/ESPECIFICACAO_RECEITA_2019.xml"),
                         data::PacketFormat::AnsiXml);
    }

    Rodada rodada(IndiceCarga carga, int mes, int entidade = 1) const
    {
        return {.carga = carga, .mes = mes, .entidade = entidade, .layouts = {kLancamentos}};
    }

    // Entry number of a journal line ("" without one).
    QString numeroDa(int sequencia)
    {
        db::Transaction t(conexao);
        db::Query q(t, QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA = ?"));
        q.bind(0, sequencia);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<ausente>");
    }

    // A column of a journal line as text ("" when null).
    QString colunaDa(int sequencia, const char* coluna)
    {
        db::Transaction t(conexao);
        db::Query q(
            t, QStringLiteral("SELECT %1 FROM CONDIA_TCE WHERE SEQUENCIA = ?").arg(QLatin1String(coluna)));
        q.bind(0, sequencia);
        q.execute();
        return q.next() ? q.value(0).toString() : QStringLiteral("<ausente>");
    }

    // The journal lock of an entity.
    QDate travaDa(int empresa)
    {
        db::Transaction t(conexao);
        db::Query q(t, QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?"));
        q.bind(0, empresa);
        q.execute();
        return q.next() ? q.value(0).toDate() : QDate();
    }

    // Lines of an entry number.
    int linhasDoNumero(const QString& numero)
    {
        db::Transaction t(conexao);
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES = ?"));
        q.bind(0, numero);
        q.execute();
        return q.next() ? int(q.value(0).toInt()) : -1;
    }

    // The current-account detail of each record of the last run, by its description.
    std::map<QString, QString> detalhesPorHistorico() const
    {
        const data::ClientDataSet cds = data::loadPacket(pasta + kLancamentos + QStringLiteral(".XML"));
        std::map<QString, QString> detalhes;
        for (int i = 0; i < cds.recordCount(); ++i)
            detalhes[cds.recordAt(i).value(QStringLiteral("LCDTCE_Historico")).toString()] =
                cds.recordAt(i).value(QStringLiteral("LCDTCE_ContaCorrente")).toString();
        return detalhes;
    }

    int mensagensCom(const QString& inicio) const
    {
        int n = 0;
        for (const port::Message& m : mensagens.messages())
            n += m.text.startsWith(inicio) ? 1 : 0;
        return n;
    }

    port::RecordingMessageService mensagens;
};

TEST_F(LancamentosDiarioTest, Julho)
{
    executar(rodada(IndiceCarga::Mensal, 7));
    conferirGolden(QStringLiteral("lancamentos_julho"), comXml({kLancamentos}));
}

// The installation's switches: the unit with its zero on the right, the bank account in its
// sixteen-character form, and the contract by its court-form number.
TEST_F(LancamentosDiarioTest, JulhoComAsChavesDaInstalacao)
{
    usarBanco(QStringLiteral("UPDATE CADCLI SET VUVAD_CONTRATO = 'D';\n"
                             "UPDATE CONDIA_TCE SET CONTRATO_XML = '123/2019' WHERE SEQUENCIA = 7;\n"));
    Rodada r = rodada(IndiceCarga::Mensal, 7);
    r.ajustar = [](OpcoesGeracao& opcoes) {
        opcoes.ZeroADireitaNaUnidade = QStringLiteral("S");
        opcoes.ZeroAEsquerdaNaContaBancaria = QStringLiteral("S");
    };
    executar(r);
    conferirGolden(QStringLiteral("lancamentos_julho_chaves"), comXml({kLancamentos}));
}

// A journal line whose description Windows-1252 lacks, in a database made in UTF8 as another
// program writes it: the journal's file alone is left out, naming the line, its entity and the
// field (told from the row read: no table is searched). A trigger that reads that text in WIN1252 while the
// repair updates the journal stops the run in Portuguese alone.
TEST_F(LancamentosDiarioTest, TextoForaDoWin1252NoDiario)
{
    // "PAGAMENTO 😀 ő"
    const QString texto =
        QStringLiteral("UPDATE CONDIA_TCE SET DISCRI = CAST(x'504147414D454E544F20F09F988020C591' AS "
                       "VARCHAR(40) CHARACTER SET "
                       "UTF8) WHERE SEQUENCIA = 1;\n");
    usarBanco(texto, QStringLiteral("UTF8"));
    executar(rodada(IndiceCarga::Mensal, 7));
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
    // The journal's own warnings of July, then the one row that names the text.
    std::vector<LinhaLog> fonte;
    for (const LinhaLog& l : logDe(kLancamentos))
        if (std::get<0>(l) == u"FONTE.00002")
            fonte.push_back(l);
    ASSERT_EQ(fonte.size(), 1u);
    EXPECT_EQ(std::get<3>(fonte[0]),
              "Os dados de origem do arquivo LANCAMENTO_CONTABIL_DIARIO_TCE.XML não puderam ser lidos e o "
              "arquivo não "
              "foi gerado: há textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) não "
              "comportam. Tabela CONDIA_TCE, linha 2 dos dados lidos da entidade 1, campo DISCRI: "
              "\"PAGAMENTO ? ?\" "
              "(caracteres U+1F600 U+0151, mostrados como \"?\").");

    const QString trigger = QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE TRIGGER CONDIA_TCE_WIN1252 FOR CONDIA_TCE ACTIVE BEFORE UPDATE POSITION 9 AS\n"
        "BEGIN\n"
        "  IF (EXISTS(SELECT 1 FROM CONDIA_TCE C\n"
        "              WHERE CAST(C.DISCRI AS VARCHAR(300) CHARACTER SET WIN1252) = 'X')) THEN\n"
        "    NEW.DISCRI = 'X';\n"
        "END^\n"
        "SET TERM ; ^\n");
    usarBanco(texto + trigger, QStringLiteral("UTF8"));
    const ResultadoGeracao resultado = rodar(rodada(IndiceCarga::Mensal, 7));
    EXPECT_FALSE(resultado.concluida);
    QStringList textos{resultado.mensagem.text};
    for (const port::Message& m : mensagens.messages())
        textos.append(m.text);
    for (const QString& t : textos) {
        SCOPED_TRACE(qPrintable(t));
        for (const char* ingles : {"transliterate", "arithmetic", "trigger", "Cannot", "string"})
            EXPECT_FALSE(t.contains(QLatin1StringView(ingles), Qt::CaseInsensitive));
    }
    EXPECT_TRUE(resultado.mensagem.text.contains(QStringLiteral("Tabela CONDIA_TCE")))
        << qPrintable(resultado.mensagem.text);
}

TEST_F(LancamentosDiarioTest, DezembroComEncerramento)
{
    executar(rodada(IndiceCarga::Mensal, 12));
    conferirGolden(QStringLiteral("lancamentos_dezembro"), comXml({kLancamentos}));
}

TEST_F(LancamentosDiarioTest, Planejamento)
{
    executar(rodada(IndiceCarga::Planejamento, 1));
    conferirGolden(QStringLiteral("lancamentos_planejamento"), comXml({kLancamentos}));
}

TEST_F(LancamentosDiarioTest, LogDeJulho)
{
    executar(rodada(IndiceCarga::Mensal, 7));
    conferirLog(
        {{"LANCAMENTO_CONTABIL_DIARIO_TCE",
          {
              L("LANCAMENTO_CONTABIL_DIARIO_TCE.0001", "E", 29,
                "Tipo de Fornecedor invalido ou não informado. Lançto Sequencial (Diário): \"27\""),
              L("LANCAMENTO_CONTABIL_DIARIO_TCE.0004", "E", 31,
                "Código da GeoObra invalido ou não informado. Lançto. Sequencial (Diário): \"29\" "
                "Numero/Ano da Obra: 5/2019"),
              L("LANCAMENTO_CONTABIL_DIARIO_TCE.0005", "E", 32,
                "Código da Obra invalido. Lançto. Sequencial (Diário): \"30\" Numero/Ano da Obra: 6/2019"),
              L("LANCAMENTO_CONTABIL_DIARIO_TCE.0006", "A", 33,
                "Código da Obra não informado. Lançto. Sequencial (Diário): \"31\""),
              L("LANCAMENTO_CONTABIL_DIARIO_TCE.0008", "E", 38,
                "Descrição do Lançamento \"36\" não pode ser vazio"),
              L("RECEITA EM BRANCO", "A", 0,
                "Cód. Receita em branco envolvendo a conta contábil: \"62121010000\" "),
          }}});
    // The lines of the unknown types (28, 34) are written without detail, with one message.
    EXPECT_EQ(mensagensCom(QStringLiteral("Verificar formatação da ContaCorrente para a tag: ")), 1);
}

TEST_F(LancamentosDiarioTest, ReparoNumeraSoAEntidadeDaCarga)
{
    executar(rodada(IndiceCarga::Mensal, 7));
    EXPECT_EQ(numeroDa(37), QStringLiteral("1"));
    EXPECT_EQ(numeroDa(38), QStringLiteral("1"));
    EXPECT_EQ(numeroDa(41), QString()); // entity 2
    EXPECT_EQ(numeroDa(1), QStringLiteral("1001"));
}

// The journal of July besides the suite's: unnumbered budget-control lines of one date in two
// source groups, a number alone and unbalanced on its date, two unbalanced numbers of a date
// that balance together, lines with a contract and active-debt revenue lines in and out of the
// run month and entity. Lines that only carry a column are zero lines, which balance.
const char* const kReparoDoMes = R"(
UPDATE TABEMPRESA SET TRAVADIARIO = '2019-06-30' WHERE EMPRESA = 1;
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('72111010000', 'CONTROLE DE FONTES', 'A', NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('11211010000', 'DÍVIDA ATIVA', 'A', 52);
INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO) VALUES ('0099/19', 1, 2019, '03');
INSERT INTO VUVAD_INSCDIVNTRIB (CODIGO, DATAINSCRICAO, CODRE, EMPRESA) VALUES (1, '2018-05-02', '1121.01.0.0.00.00.00', 1);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO) VALUES (100, 1, '2019-07-20', 5, '2.C.0001', '72111010000', 5, 0, NULL, 'FONTE 1', '1');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO) VALUES (101, 1, '2019-07-20', 5, '2.C.0001', '72111010000', 0, 5, 0, 'FONTE 1', '1');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO) VALUES (102, 1, '2019-07-20', 5, '2.C.0001', '72111010000', 6, 0, NULL, 'FONTE 2', '2');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO) VALUES (103, 1, '2019-07-20', 5, '2.C.0001', '72111010000', 0, 6, NULL, 'FONTE 2', '2');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI) VALUES (110, 1, '2019-07-21', 5, '1.D.0008', '11111000000', 9, 0, 1050, 'SOZINHO');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI) VALUES (111, 1, '2019-07-22', 5, '1.D.0009', '11111000000', 4, 0, 1060, 'METADE');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI) VALUES (112, 1, '2019-07-22', 5, '1.D.0009', '21311010000', 0, 4, 1061, 'METADE');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CONTRATO) VALUES (120, 1, '2019-07-23', 5, '1.D.0010', '11111000000', 0, 0, 1070, 'CONTRATO DO MÊS', '0099/19');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CONTRATO) VALUES (121, 1, '2019-08-23', 5, '1.D.0010', '11111000000', 0, 0, 1071, 'CONTRATO DE AGOSTO', '0099/19');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CONTRATO) VALUES (122, 2, '2019-07-23', 5, '1.D.0010', '11111000000', 0, 0, 1072, 'CONTRATO DA OUTRA', '0099/19');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CODRE) VALUES (123, 1, '2019-07-24', 5, '1.R.0003', '11211010000', 0, 0, 1080, 'INSCRIÇÃO DO MÊS', '1121010000000000');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CODRE) VALUES (124, 1, '2019-08-24', 5, '1.R.0003', '11211010000', 0, 0, 1081, 'INSCRIÇÃO DE AGOSTO', '1121010000000000');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, CODRE) VALUES (125, 2, '2019-07-24', 5, '1.R.0003', '11211010000', 0, 0, 1082, 'INSCRIÇÃO DA OUTRA', '1121010000000000');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI) VALUES (130, 2, '2019-07-21', 5, '1.D.0008', '11111000000', 9, 0, 1050, 'SOZINHO DA OUTRA');
)";

TEST_F(LancamentosDiarioTest, ReparoDoMesAntesDaGeracao)
{
    usarBanco(QString::fromUtf8(kReparoDoMes));
    executar(rodada(IndiceCarga::Mensal, 7));

    // One date, two source groups: two new numbers, one per group.
    EXPECT_FALSE(numeroDa(100).isEmpty());
    EXPECT_EQ(numeroDa(100), numeroDa(101));
    EXPECT_EQ(numeroDa(102), numeroDa(103));
    EXPECT_NE(numeroDa(100), numeroDa(102));
    // Alone on its date: a new number, still unbalanced (the month does not balance with it).
    const QString sozinho = numeroDa(110);
    EXPECT_NE(sozinho, QStringLiteral("1050"));
    EXPECT_FALSE(sozinho.isEmpty());
    EXPECT_EQ(linhasDoNumero(sozinho), 1);
    // Two unbalanced numbers of one date that balance together: one new number.
    EXPECT_EQ(numeroDa(111), numeroDa(112));
    EXPECT_NE(numeroDa(111), QStringLiteral("1060"));

    // The contract kind and the inscription year change in the run month of the run entity.
    struct Caso {
        int sequencia;
        const char* coluna;
        const char* esperado;
    };
    const Caso casos[] = {
        {120, "CONTRATO_TIPO", "03"},
        {121, "CONTRATO_TIPO", ""},
        {122, "CONTRATO_TIPO", ""},
        {123, "ANO_DOC", "2018"},
        {124, "ANO_DOC", ""},
        {125, "ANO_DOC", ""},
        // The other entity's lines keep their numbers.
        {130, "SEQ_SAGRES", "1050"},
        {41, "SEQ_SAGRES", ""},
        {122, "SEQ_SAGRES", "1072"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sequencia);
        EXPECT_EQ(colunaDa(c.sequencia, c.coluna), QString::fromUtf8(c.esperado)) << c.coluna;
    }
    EXPECT_EQ(travaDa(1), QDate(2019, 6, 30));
}

// The planning load repairs its kind-2 lines only; the initial load its opening lines, where
// the last unbalanced number of each resource source of the budget-control accounts joins the
// first; neither touches the month's contract kind or inscription year.
TEST_F(LancamentosDiarioTest, ReparoDasCargasAnuais)
{
    struct Caso {
        const char* nome;
        IndiceCarga carga;
        bool juntaFontes;
    };
    for (const Caso& c : {Caso{"planejamento", IndiceCarga::Planejamento, false},
                          Caso{"inicial", IndiceCarga::Inicial, true}}) {
        SCOPED_TRACE(c.nome);
        usarBanco(QString::fromUtf8(kReparoDoMes) + QStringLiteral(R"(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('72111000000', 'CONTROLE DE FONTES', 'S', NULL);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO, FONCODIGO, FONRO) VALUES (200, 1, '2019-01-01', 1, '0.I.0002', '72111000000', 100, 0, 60, 'ABERTURA', '1', '00', '1');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO, FONCODIGO, FONRO) VALUES (201, 1, '2019-01-02', 1, '0.I.0002', '72111000000', 0, 40, 61, 'ABERTURA', '1', '00', '1');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, FONGRUPO, FONCODIGO, FONRO) VALUES (202, 1, '2019-01-03', 1, '0.I.0002', '72111000000', 0, 60, 62, 'ABERTURA', '1', '00', '1');
)"));
        executar(rodada(c.carga, 1));
        EXPECT_EQ(numeroDa(200) == numeroDa(202), c.juntaFontes);
        EXPECT_NE(numeroDa(200), numeroDa(201));
        if (!c.juntaFontes) {
            EXPECT_EQ(numeroDa(200), QStringLiteral("60"));
            EXPECT_EQ(numeroDa(202), QStringLiteral("62"));
        }
        EXPECT_EQ(colunaDa(120, "CONTRATO_TIPO"), QString());
        EXPECT_EQ(colunaDa(123, "ANO_DOC"), QString());
        EXPECT_EQ(numeroDa(110), QStringLiteral("1050"));
        EXPECT_EQ(numeroDa(130), QStringLiteral("1050"));
        const QString arquivo = pasta + kLancamentos + QStringLiteral(".XML");
        const QString data = c.juntaFontes ? QStringLiteral("31/12/2018") : QStringLiteral("01/01/2019");
        const QStringList datas = valoresDoCampo(arquivo, QStringLiteral("MCC_Data"));
        EXPECT_FALSE(datas.isEmpty());
        EXPECT_EQ(datas.count(data), datas.size());
        const QStringList tipos = valoresDoCampo(arquivo, QStringLiteral("TMC_Codigo"));
        EXPECT_EQ(tipos.count(QStringLiteral("1")), tipos.size());
    }
}

// The revenue detail (tag 41) and the financial movement (tag 45, and tag 2 read as 45) of
// July's lines, one case per line, found by its description. The lines are on the suite's
// bank account 10 ("001|01234|98765-6|1") and source ("1|1|00|000001").
TEST_F(LancamentosDiarioTest, DetalhesDaReceitaEDoMovimentoFinanceiro)
{
    struct Caso {
        const char* historico;
        const char* conta;
        const char* colunas; // the SET list of the line's own columns
        const char* esperado;
    };
    const QString banco = QStringLiteral("001|01234|98765-6|1|1|1|00|000001|");
    const Caso casos[] = {
        // Tag 41: the full revenue code, the source, the bimester of MES and the document type.
        {"R01", "62121010000", "CODRE = '1112500100000000', MES = '1', NDOC_TIPO = '2'",
         "1.1.1.2.50.0.1.00.00.00|1|1|00|000001|01|2"},
        {"R03", "62121010000", "CODRE = '1112500100000000', MES = '3'",
         "1.1.1.2.50.0.1.00.00.00|1|1|00|000001|02|"},
        {"R10", "62121010000", "CODRE = '1112500100000000', MES = '10', NDOC_TIPO = '3'",
         "1.1.1.2.50.0.1.00.00.00|1|1|00|000001|05|3"},
        {"R12", "62121010000", "CODRE = '1112500100000000', MES = '12'",
         "1.1.1.2.50.0.1.00.00.00|1|1|00|000001|06|"},
        {"R13", "62121010000", "CODRE = '1112500100000000', MES = '13'",
         "1.1.1.2.50.0.1.00.00.00|1|1|00|000001||"},
        {"RSEMMES", "62121010000", "CODRE = '1112500100000000'", "1.1.1.2.50.0.1.00.00.00|1|1|00|000001||"},
        // Without a code, and with one whose origin the court's table lacks: an empty code.
        {"RSEMCODIGO", "62121010000", "MES = '5'", "....|1|1|00|000001|03|"},
        {"RFORADATABELA", "62121010000", "CODRE = '1113031100000000', MES = '6'", "....|1|1|00|000001|03|"},
        // Tag 45 (here through tag 2) of an opening-kind line: the bank, the source and zeros.
        {"M-IE3", "11112990000", "IE = 3, TIPO_MOV = '102'",
         "102|000|0000000000|0000000000000000|0|00.000.000/0000-00|00|000|000000/0000|000000/0000|"
         "00000000000/0000"},
        // A transfer out (credit): the counterpart is the entity's first line of the document
        // that moved the other way on an asset account.
        {"M-TR-SAIDA", "11112000000", "TIPO_MOV = '204', NDOC = 'TR0002', CREDI = 30",
         "204|237|0777|4444-2|2|00.000.000/0000-00|00|000|000000/0000|000000/0000|00000000000/0000"},
        // A transfer in without a counterpart of the entity.
        {"M-TR-SEM", "11112000000", "TIPO_MOV = '104', NDOC = 'TR0003', DEBIT = 5",
         "104|000|0000000000|0000000000000000|0|00.000.000/0000-00|00|000|000000/0000|000000/0000|"
         "00000000000/0000"},
        // "104" of a document that is no transfer: the other movements' shape.
        {"M-104", "11112000000", "TIPO_MOV = '104', NDOC = '555', DEBIT = 5",
         "104|000|0000000000|0000000000000000|0|00.000.000/0000-00|00|000|000000/0000|000000/0000|"
         "00000000000/0000"},
        // A payment of the year's commitment without liquidation or payment number.
        {"M-201", "11112000000",
         "TIPO_MOV = '201', NDOC = '77', ANO_DOC = '2019', FORN_IDENT = '11144477735', CODLO = '00020300'",
         "201|000|0000000000|0000000000000000|0|111.444.777-35|02|003|000077/2019|000000/0000|00000000000/"
         "0000"},
        // A previous year's commitment: its classification looked up by number and year, or
        // zeros when not found.
        {"M-151", "11112000000",
         "TIPO_MOV = '151', NDOC = '34', ANO_DOC = '2018', FORN_IDENT = '12345678000190'",
         "151|000|0000000000|0000000000000000|0|12.345.678/0001-90|05|006|000034/2018|000000/0000|"
         "00000000000/0000"},
        {"M-151-SEM", "11112000000",
         "TIPO_MOV = '151', NDOC = '35', ANO_DOC = '2018', FORN_IDENT = '12345678000190'",
         "151|000|0000000000|0000000000000000|0|12.345.678/0001-90|00|000|000035/2018|000000/0000|"
         "00000000000/0000"},
        // A refund with its person, and one without: the installation's CNPJ.
        {"M-202", "11112000000", "TIPO_MOV = '202', FORN_IDENT = '11144477735'",
         "202|000|0000000000|0000000000000000|0|111.444.777-35|00|000|000000/0000|000000/0000|00000000000/"
         "0000"},
        {"M-202-SEM", "11112000000", "TIPO_MOV = '202'",
         "202|000|0000000000|0000000000000000|0|03.214.145/0001-83|00|000|000000/0000|000000/0000|"
         "00000000000/0000"},
    };
    QString extra = QStringLiteral(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('11112990000', 'BANCOS (ANTIGO)', 'A', "
        "2);\n"
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, VALIDO, CODRE_ORIGEM) VALUES ('1113.03.1.1.00.00.00.00', "
        "'IRRF', 'A', 'S', '1113.03.1.1.00.00.00');\n"
        // The counterpart of the transfer out, and a line of another entity that is none.
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, "
        "NDOC, "
        "BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO) VALUES (399, 1, '2019-07-25', 5, '1.B.0009', "
        "'11111000000', 30, 0, 1099, 'CONTRAPARTIDA', 'TR0002', '237', '0777', '4444', '2', 2);\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, "
        "NDOC, "
        "BANCO, AGENCIA, CONTA_XML) VALUES (398, 2, '2019-07-25', 5, '1.B.0009', '11111000000', 0, 5, 1098, "
        "'OUTRA ENTIDADE', 'TR0003', '341', '0001', '1');\n");
    int sequencia = 300;
    for (const Caso& c : casos) {
        extra +=
            QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, "
                           "SEQ_SAGRES, DISCRI, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES "
                           "(%1, 1, '2019-07-25', 5, '1.B.0009', '%2', 0, 0, %3, '%4', 10, '1', '1', '00', "
                           "'1');\n")
                .arg(sequencia)
                .arg(QString::fromLatin1(c.conta))
                .arg(2000 + sequencia)
                .arg(QString::fromLatin1(c.historico));
        extra += QStringLiteral("UPDATE CONDIA_TCE SET %1 WHERE SEQUENCIA = %2;\n")
                     .arg(QString::fromLatin1(c.colunas))
                     .arg(sequencia);
        ++sequencia;
    }
    usarBanco(extra);
    executar(rodada(IndiceCarga::Mensal, 7));

    const std::map<QString, QString> detalhes = detalhesPorHistorico();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.historico);
        const QString esperado = QString::fromLatin1(c.esperado);
        const auto achado = detalhes.find(QString::fromLatin1(c.historico));
        ASSERT_NE(achado, detalhes.end());
        EXPECT_EQ(achado->second,
                  QString::fromLatin1(c.conta).startsWith(u"6") ? esperado : banco + esperado);
    }
    // The two empty codes are reported; the suite's own code without an origin keeps its digits.
    int vazios = 0;
    for (const LinhaLog& l : logDe(kLancamentos))
        vazios += std::get<3>(l) == u"Cód. Receita está vazio (tag 41)" ? 1 : 0;
    EXPECT_EQ(vazios, 2);
}

// Five lines of the types without a detail (28 and 34): one message for the run, and each line
// written with an empty detail.
TEST_F(LancamentosDiarioTest, TiposSemDetalheNumaMensagemSo)
{
    QString extra;
    for (int i = 0; i < 3; ++i)
        extra +=
            QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, "
                           "SEQ_SAGRES, DISCRI) VALUES (%1, 1, '2019-07-11', 5, '1.C.0001', '%2', 0, 0, "
                           "1016, 'CONTROLE %3');\n")
                .arg(500 + i)
                .arg(i % 2 == 0 ? QStringLiteral("89999010000") : QStringLiteral("89999020000"))
                .arg(i);
    usarBanco(extra);
    executar(rodada(IndiceCarga::Mensal, 7));
    EXPECT_EQ(mensagensCom(QStringLiteral("Verificar formatação da ContaCorrente para a tag: ")), 1);
    const std::map<QString, QString> detalhes = detalhesPorHistorico();
    for (const char* historico : {"CONTROLE", "CONTROLE 0", "CONTROLE 1", "CONTROLE 2"}) {
        SCOPED_TRACE(historico);
        const auto achado = detalhes.find(QString::fromLatin1(historico));
        ASSERT_NE(achado, detalhes.end());
        EXPECT_EQ(achado->second, QString());
    }
    int registros = 0;
    for (const QString& conta :
         valoresDoCampo(pasta + kLancamentos + QStringLiteral(".XML"), QStringLiteral("ECTCE_Codigo")))
        registros += conta.startsWith(u"89999") ? 1 : 0;
    EXPECT_EQ(registros, 5);
}

// A document-year update that the database refuses stops the run after the numbering: the
// numbers given stay, the lock comes back, and no file is written.
TEST_F(LancamentosDiarioTest, FalhaNoAnoDaInscricaoParaAGeracao)
{
    usarBanco(QStringLiteral(
        "UPDATE TABEMPRESA SET TRAVADIARIO = '2019-06-30' WHERE EMPRESA = 1;\n"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('11211010000', 'DÍVIDA ATIVA', 'A', 52);\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI, "
        "CODRE) "
        "VALUES (60, 1, '2019-07-20', 5, '1.R.0003', '11211010000', 3, 0, 1030, '#FALHA#', "
        "'1121010000000000');\n"
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI, SEQ_SAGRES, DISCRI) "
        "VALUES (61, 1, '2019-07-20', 5, '1.R.0003', '11111000000', 0, 3, 1030, 'INSCRIÇÃO');\n"
        "INSERT INTO VUVAD_INSCDIVNTRIB (CODIGO, DATAINSCRICAO, CODRE, EMPRESA) "
        "VALUES (1, '2018-05-02', '1121.01.0.0.00.00.00', 1);\n"));
    const ResultadoGeracao resultado = rodar(rodada(IndiceCarga::Mensal, 7));
    EXPECT_FALSE(resultado.concluida);
    EXPECT_TRUE(resultado.mensagem.text.contains(QStringLiteral("Erro na Geração dos Arquivos!")))
        << qPrintable(resultado.mensagem.text);
    ASSERT_FALSE(mensagens.messages().isEmpty());
    const QString erro = mensagens.messages().front().text;
    const QString abertura =
        QStringLiteral("Erro(8) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!");
    EXPECT_TRUE(erro.startsWith(abertura)) << qPrintable(erro);
    // The database's message follows at once, without a separator.
    ASSERT_GT(erro.size(), abertura.size());
    EXPECT_FALSE(erro.at(abertura.size()).isSpace()) << qPrintable(erro);
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha do diário marcada"))) << qPrintable(erro);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE.XML")));

    EXPECT_EQ(travaDa(1), QDate(2019, 6, 30));
    EXPECT_EQ(numeroDa(37), QStringLiteral("1")); // the numbering before the failure stays
}

} // namespace
