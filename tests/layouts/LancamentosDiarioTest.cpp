#include "CargaDeLayouts.h"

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
    EXPECT_TRUE(erro.startsWith(
        QStringLiteral("Erro(8) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!")))
        << qPrintable(erro);
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha do diário marcada"))) << qPrintable(erro);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE.XML")));

    db::Transaction t(conexao);
    db::Query q(t, QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2019, 6, 30));
    EXPECT_EQ(numeroDa(37), QStringLiteral("1")); // the numbering before the failure stays
}

} // namespace
