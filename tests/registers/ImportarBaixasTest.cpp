#include <gtest/gtest.h>

#include "Base.h"
#include "CanalFalso.h"
#include "core/CanalDataSnap.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "registers/FrmImportarGresk.h"
#include "registers/ImportarBaixas.h"
#include "registers/ListaManual.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace registers;

namespace {

EntradaBaixa entrada(qint64 ficha, const char* codRec, const char* valor, QDate data)
{
    EntradaBaixa e;
    e.ficha = ficha;
    e.codRec = QString::fromLatin1(codRec);
    e.totalBruto = *port::Decimal::parse(QString::fromLatin1(valor));
    e.dataMovim = data;
    return e;
}

MarcacaoBaixas folha7()
{
    return MarcacaoBaixas({entrada(7, "1112.02.003", "80.00", QDate(2019, 3, 10)),
                           entrada(7, "1913.11.003", "4.00", QDate(2019, 3, 12)),
                           entrada(8, "1112.02.003", "50.00", QDate(2019, 4, 2))});
}

TEST(MarcacaoBaixas, SheetMarksCountChargesApartAndExactly)
{
    struct Passo {
        const char* acao; // "M" mark sheet, "D" unmark sheet, "A<n>" toggle row n
        const char* ficha;
        const char* bruto;
        const char* encargos;
    };
    const Passo passos[] = {
        {"M", "7", "80,00", "4,00"}, {"M", "7", "80,00", "4,00"}, {"D", "7", "0,00", "0,00"},
        {"M", "", "0,00", "0,00"},   {"A2", "", "50,00", "0,00"}, {"A2", "", "0,00", "0,00"},
        {"A1", "", "0,00", "4,00"},  {"M", "7", "80,00", "4,00"}, {"D", "x", "80,00", "4,00"},
    };
    MarcacaoBaixas m = folha7();
    for (const Passo& p : passos) {
        SCOPED_TRACE(std::string(p.acao) + " " + p.ficha);
        const QString acao = QString::fromLatin1(p.acao);
        if (acao == u"M" || acao == u"D")
            m.marcarFicha(QString::fromLatin1(p.ficha), acao == u"M");
        else
            m.alternar(size_t(acao.mid(1).toInt()));
        EXPECT_EQ(textoTotal(m.totalBruto()), QString::fromLatin1(p.bruto));
        EXPECT_EQ(textoTotal(m.totalEncargos()), QString::fromLatin1(p.encargos));
    }
    // The last row marked gives the date: row 0, as row 1 was marked by its click before.
    EXPECT_EQ(m.dataMovim(), QDate(2019, 3, 10));
    EXPECT_EQ(m.anoRef(), QStringLiteral("2019"));
}

class ImportarBaixas : public registrostest::BaseRegistros {
protected:
    void SetUp() override
    {
        registrostest::BaseRegistros::SetUp();
        executarSql("INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('1112.02.003', 'IPTU DIVIDA', 'A')");
        executarSql("INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('1922.99.004', 'MULTAS DIVIDA', 'A')");
        executarSql("INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('1112.02.001', 'IPTU', 'A')");
        executarSql("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (901, 1, '1112.02.003')");
        executarSql("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (902, 1, '1922.99.004')");
        executarSql("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (903, 1, '1112.02.001')");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 80, "
                    "'2019-03-10', 11, 2017)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 20.5, "
                    "'2019-05-20', 11, 2018)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 99, "
                    "'2019-03-11', 11, 2019)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 98, "
                    "'2019-03-12', 11, NULL)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (902, 30, "
                    "'2019-03-15', 12, 2016)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (903, 40, "
                    "'2019-03-15', 13, 2016)");
        executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2019, 0)");
    }
    int baixas(const char* tabela)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toInt();
    }
};

TEST_F(ImportarBaixas, PaidSearchTakesPastYearsOfItsKindAndAWholePeriodOnly)
{
    struct Caso {
        bool tributaria;
        const char* de;
        const char* ate;
        QStringList valores; // in any order
    };
    const Caso casos[] = {
        {true, "  /  /    ", "  /  /    ", {"80", "20.5"}},
        {true, "01/03/2019", "  /  /    ", {"80", "20.5"}}, // one date only: every date
        {true, "01/03/2019", "31/03/2019", {"80"}},
        {false, "", "", {"30"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " " + c.ate);
        port::RecordingMessageService msgs;
        const auto linhas =
            pesquisarBaixadas(*m_dm, c.tributaria ? Destino::tributario() : Destino::naoTributario(),
                              QString::fromLatin1(c.de), QString::fromLatin1(c.ate));
        ASSERT_TRUE(linhas);
        QStringList achados;
        for (const EntradaBaixa& e : *linhas)
            achados << e.totalBruto.toString();
        QStringList esperados;
        for (const QString& v : c.valores)
            esperados << port::Decimal::parse(v)->rescaled(2).toString();
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados);
        EXPECT_TRUE(msgs.texts().isEmpty());
    }
    port::RecordingMessageService msgs;
    EXPECT_FALSE(pesquisarBaixadas(*m_dm, Destino::tributario(), QStringLiteral("31/02/2019"),
                                   QStringLiteral("31/03/2019")));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data de Movimento inválida!!!")});
}

TEST_F(ImportarBaixas, ImportChecksAndTheOneWriteOff)
{
    executarSql("INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, EMPRESA, ANOREF) VALUES (55, 1, '2017')");
    const InscricaoAlvo alvo{55, 1};
    struct Caso {
        const char* modalidade;
        const char* motivo;
        const char* lei;
        const char* ano;
        bool marcar;
        const char* mensagem;
        const char* foco;
        int novas;
    };
    const Caso casos[] = {
        {"", "", "", "", true, "Campo Modalidade é Obrigatório !", "EdModalidade", 0},
        {"1", "REMISSAO", "", "", true,
         "Campo Lei Obrigatório, quando a Modalidade da Baixa igual a 1, 2 ou 3 !", "EdLei", 0},
        {"1", "", "10", "2019", true, "Campo Motivo Obrigatório!!!", "EdMotivo", 0},
        {"2", "X", "10", "2018", true, "Campo de LEI e Ano da Lei não existem no cadastro de LEIS !", "EdLei",
         0},
        {"4", "X", "", "", true,
         "Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, 2, 3 e 7!!!",
         "EdMotivo", 0},
        {"4", "", "", "", false, "Não há valores marcados para importar !", "", 0},
        {"4", "", "", "", true, "Importação realizada com Sucesso !", "", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modalidade) + " " + c.mensagem);
        port::RecordingMessageService msgs;
        MarcacaoBaixas m = folha7();
        if (c.marcar)
            m.marcarFicha(QStringLiteral("7"), true);
        const int antes = baixas("VUVAD_BXDIVTRIB");
        QString foco;
        const bool ok = importarBaixa(*m_dm, Destino::tributario(), alvo,
                                      {QString::fromLatin1(c.modalidade), QString::fromLatin1(c.motivo),
                                       QString::fromLatin1(c.lei), QString::fromLatin1(c.ano)},
                                      m, &foco);
        EXPECT_EQ(ok, c.novas == 1);
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(foco, QString::fromLatin1(c.foco));
        EXPECT_EQ(baixas("VUVAD_BXDIVTRIB"), antes + c.novas);
        if (ok) {
            EXPECT_TRUE(m.totalBruto().isZero());
        }
    }
    EXPECT_EQ(valor("SELECT CODINSC || ' ' || DTBAIXA || ' ' || VLRPRINCIPAL || ' ' || VLRENCARGOS || ' ' || "
                    "MODALIDADE || ' ' || COALESCE(MOTIVO, '-') || ' ' || COALESCE(LEI_NUMERO, '-') "
                    "FROM VUVAD_BXDIVTRIB WHERE CODINSC = 55"),
              QStringLiteral("55 2019-03-12 80.00 4.00 4 - -"));

    port::RecordingMessageService msgs;
    MarcacaoBaixas m = folha7();
    EXPECT_FALSE(importarBaixa(*m_dm, Destino::tributario(), {}, {QStringLiteral("4"), {}, {}, {}}, m));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral(
                  "Indique a referência da Inscrição da Dívida Ativa que deseja importar os dados !")});
}

TEST_F(ImportarBaixas, NonTaxWriteOffCarriesEntityYearAndRevenue)
{
    port::RecordingMessageService msgs;
    MarcacaoBaixas m({entrada(902, "1922.99.004", "30.00", QDate(2018, 12, 28))});
    m.alternar(0);
    ASSERT_TRUE(
        importarBaixa(*m_dm, Destino::naoTributario(), {77, 2}, {QStringLiteral("4"), {}, {}, {}}, m));
    EXPECT_EQ(
        valor("SELECT CODINSC || ' ' || EMPRESA || ' ' || ANOREF || ' ' || CODRE || ' ' || DTINSC || ' ' || "
              "DTBAIXA || ' ' || VLRPRINCIPAL FROM VUVAD_BXDIVNTRIB WHERE CODINSC = 77"),
        QStringLiteral("77 2 2018 1922.99.004 2018-12-28 2018-12-28 30.00"));
}

} // namespace

namespace {

using coretest::CanalFalso;

QByteArray pacoteCanceladas()
{
    using data::FieldDef;
    using data::FieldType;
    data::ClientDataSet t({FieldDef{QStringLiteral("FICHA"), FieldType::Integer},
                           FieldDef{QStringLiteral("CODREC"), FieldType::String, 20},
                           FieldDef{QStringLiteral("DATAMOVIM"), FieldType::Date},
                           FieldDef{QStringLiteral("CONTA"), FieldType::String, 20},
                           FieldDef{QStringLiteral("NOMEREC"), FieldType::String, 50},
                           FieldDef{QStringLiteral("TOTALBRUTO"), FieldType::Float},
                           FieldDef{QStringLiteral("ANODIVIDA"), FieldType::Integer},
                           FieldDef{QStringLiteral("INSCRICAO_DIV"), FieldType::Integer}});
    t.createDataSet();
    t.appendRecord({db::Value(7), db::Value("1112.02.003"), db::Value(QDate(2019, 3, 10)), db::Value("11"),
                    db::Value("IPTU"), db::Value(80.0), db::Value(2017), db::Value(31)});
    t.appendRecord({db::Value(7), db::Value("1913.11.003"), db::Value(QDate(2019, 3, 12)), db::Value("11"),
                    db::Value("MULTA IPTU"), db::Value(4.0), db::Value(2017), db::Value(31)});
    return data::packetBytes(t);
}

TEST(ImportarCanceladas, EightTextsInOrderANewProxyPerSearchAndTheRowsInTheGrid)
{
    CanalFalso canal;
    canal.resposta = pacoteCanceladas();
    data::ClientDataSet cdsVis;
    const auto linhas =
        pesquisarCanceladas(canal, Destino::tributario(), QStringLiteral("1"), QStringLiteral("01/03/2019"),
                            QStringLiteral("31/03/2019"), cdsVis);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(canal.chamadas.size(), 1u);
    EXPECT_EQ(canal.chamadas[0].entradas, (QList<QVariant>{"1", QString(), QString(), QString(), "01/03/2019",
                                                           "31/03/2019", "TRIB", "C"}));
    ASSERT_EQ(linhas->size(), 2u);
    EXPECT_EQ(cdsVis.recordCount(), 2);
    EXPECT_EQ((*linhas)[1].codRec, QStringLiteral("1913.11.003"));
    EXPECT_EQ((*linhas)[0].inscricaoDiv, 31);
    MarcacaoBaixas m(*linhas);
    m.marcarFicha(QStringLiteral("7"), true);
    EXPECT_EQ(textoTotal(m.totalBruto()), QStringLiteral("80,00"));
    EXPECT_EQ(textoTotal(m.totalEncargos()), QStringLiteral("4,00"));

    pesquisarCanceladas(canal, Destino::naoTributario(), QStringLiteral("2"), QStringLiteral("  /  /    "),
                        QStringLiteral("  /  /    "), cdsVis);
    EXPECT_EQ(canal.preparados.size(), 2); // each search builds its own proxy
    ASSERT_EQ(canal.chamadas.size(), 2u);
    EXPECT_EQ(canal.chamadas[1].entradas.at(4), QVariant(QStringLiteral("  /  /    ")));
    EXPECT_EQ(canal.chamadas[1].entradas.at(6), QVariant(QStringLiteral("NTRIB")));

    port::RecordingMessageService msgs;
    EXPECT_FALSE(pesquisarCanceladas(canal, Destino::tributario(), QStringLiteral("1"),
                                     QStringLiteral("31/02/2019"), QStringLiteral("31/03/2019"), cdsVis));
    EXPECT_EQ(canal.chamadas.size(), 2u);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data de Movimento inválida!!!")});
}

TEST_F(ImportarBaixas, WindowMarksByCellAndSheetAndImportsTheTotals)
{
    executarSql("INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR, EMPRESA)"
                " VALUES (601, '2019-01-02', '2017', '1112.02.0.3.00.00.00.00', '2', 900, 1)");
    CanalFalso canal;
    canal.resposta = pacoteCanceladas();
    port::RecordingMessageService msgs;
    FrmImportarGresk j(*m_dm, Destino::tributario());
    j.canal = [&]() -> core::CanalDataSnap& { return canal; };
    j.FormShow();
    j.CbSituacao()->setCurrentIndex(1); // Cancelada
    j.edit(QStringLiteral("EdDataIni"))->setText(QStringLiteral("01/03/2019"));
    j.edit(QStringLiteral("EdDataFim"))->setText(QStringLiteral("31/03/2019"));
    j.pesquisar();
    ASSERT_EQ(canal.chamadas.size(), 1u);
    EXPECT_EQ(canal.chamadas[0].entradas, (QList<QVariant>{"1", QString(), QString(), QString(), "01/03/2019",
                                                           "31/03/2019", "TRIB", "C"}));
    ASSERT_EQ(j.GridResultado()->rowCount(), 2);

    auto totais = [&] { return j.totalBruto() + u'|' + j.totalEncargos(); };
    struct Passo {
        std::function<void()> acao;
        const char* totais;
    };
    const Passo passos[] = {
        {[&] {
             j.edit(QStringLiteral("EdFicha"))->setText(QStringLiteral("7"));
             j.marcarFicha(true);
         },
         "80,00|4,00"},
        {[&] { j.marcarFicha(true); }, "80,00|4,00"},
        {[&] { j.marcarFicha(false); }, "0,00|0,00"},
        {[&] { j.clicarCelula(0, 0); }, "80,00|0,00"},
        {[&] { j.clicarCelula(0, 3); }, "80,00|0,00"},
        {[&] { j.clicarCelula(0, 0); }, "0,00|0,00"},
        {[&] { j.marcarFicha(true); }, "80,00|4,00"},
    };
    for (const Passo& p : passos) {
        p.acao();
        EXPECT_EQ(totais(), QString::fromLatin1(p.totais));
    }
    EXPECT_EQ(j.GridResultado()->item(1, 0)->text(), QStringLiteral("S"));

    j.duploClique(1);
    EXPECT_EQ(j.edit(QStringLiteral("EdDtMov"))->text(), QStringLiteral("12/03/2019"));
    EXPECT_EQ(j.edit(QStringLiteral("EdReceita"))->text(), QStringLiteral("1913.11.003"));

    j.edit(QStringLiteral("EdModalidade"))->setText(QStringLiteral("1"));
    j.edit(QStringLiteral("EdMotivo"))->setText(QStringLiteral("PAGAMENTO"));
    msgs.clear();
    EXPECT_FALSE(j.importar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral(
                                "Campo Lei Obrigatório, quando a Modalidade da Baixa igual a 1, 2 ou 3 !")});
    EXPECT_EQ(j.focado(), QStringLiteral("EdLei"));

    j.edit(QStringLiteral("EdModalidade"))->setText(QStringLiteral("4"));
    j.edit(QStringLiteral("EdMotivo"))->clear();
    msgs.clear();
    EXPECT_TRUE(j.importar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Importação realizada com Sucesso !")});
    EXPECT_EQ(valor("SELECT VLRPRINCIPAL || '|' || VLRENCARGOS || '|' || DTBAIXA || '|' || MODALIDADE"
                    " FROM VUVAD_BXDIVTRIB WHERE CODINSC = 601"),
              QStringLiteral("80.00|4.00|2019-03-12|4"));
    EXPECT_EQ(totais(), QStringLiteral("0,00|0,00"));
    // A second import right after finds nothing to add and says so.
    msgs.clear();
    EXPECT_FALSE(j.importar());
    EXPECT_EQ(baixas("VUVAD_BXDIVTRIB WHERE CODINSC = 601"), 1);
}

TEST_F(ImportarBaixas, WindowSearchNeedsAnInscriptionAndBothCodesAreInTheTree)
{
    CanalFalso canal;
    port::RecordingMessageService msgs;
    FrmImportarGresk j(*m_dm, Destino::naoTributario());
    j.canal = [&]() -> core::CanalDataSnap& { return canal; };
    j.FormShow();
    j.CbSituacao()->setCurrentIndex(1);
    j.pesquisar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral(
                                "Entidade não definida ou referência da Dívida Ativa não indicada!")});
    EXPECT_TRUE(canal.chamadas.empty());
    EXPECT_EQ(j.focado(), QStringLiteral("BtnPesquisar"));

    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    EXPECT_TRUE(registros.count(QStringLiteral("09.03")));
    EXPECT_TRUE(registros.count(QStringLiteral("09.04")));
}

} // namespace
