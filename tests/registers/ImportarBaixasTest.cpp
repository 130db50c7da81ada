/*
 * Tests the import of tax-debt write-offs, in this order: the MarcacaoBaixas marking model, the
 * database search pesquisarBaixadas, the remote search pesquisarCanceladas over a fake channel,
 * and importarBaixa's checks and single write. It then tests the FrmImportarGresk window, driven
 * by its methods and by typed keys, and finally that window over the REST DataSnap client against
 * a local fake HTTP server. The fixtures seed revenue codes, sheets, receipts and one law, and
 * pacoteCanceladas builds the server's packet that resposta wraps as JSON. Every flow goes search,
 * then mark, then import. Each bad network answer must leave one bounded message, an empty grid,
 * zero totals, no written row and a capped memory peak.
 */
#include <gtest/gtest.h>

#include "Base.h"
#include "CanalFalso.h"
#include "ServidorHttpFalso.h"
#include "TestApp.h"
#include "support/Compactacao.h"
#include "core/CanalDataSnap.h"
#include "core/CanalDataSnapRest.h"
#include "core/uAppException.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "registers/FrmImportarGresk.h"
#include "registers/ImportarBaixas.h"
#include "registers/ListaManual.h"

#include <limits>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace registers;

namespace {

// Builds one entry from literal text. The amount is parsed and dereferenced, so `valor` must be
// valid decimal text with a dot.
EntradaBaixa entrada(qint64 ficha, const char* codRec, const char* valor, QDate data)
{
    EntradaBaixa e;
    e.ficha = ficha;
    e.codRec = QString::fromLatin1(codRec);
    e.totalBruto = *port::Decimal::parse(QString::fromLatin1(valor));
    e.dataMovim = data;
    return e;
}

// Three rows: sheet 7 holds 80.00 on 10/03 and 4.00 under another revenue code on 12/03, and sheet
// 8 holds 50.00. The steps below show that row 1 counts toward the charges total, while rows 0 and
// 2 count toward the gross total.
MarcacaoBaixas folha7()
{
    return MarcacaoBaixas({entrada(7, "1112.02.003", "80.00", QDate(2019, 3, 10)),
                           entrada(7, "1913.11.003", "4.00", QDate(2019, 3, 12)),
                           entrada(8, "1112.02.003", "50.00", QDate(2019, 4, 2))});
}

// Each step acts on the same marking and then checks both totals, formatted with a comma as
// decimal separator. The expected values depend on the earlier steps.
TEST(MarcacaoBaixas, SheetMarksCountChargesApartAndExactly)
{
    struct Passo {
        const char* acao; // "M" mark sheet, "D" unmark sheet, "A<n>" toggle row n
        const char* ficha;
        const char* bruto;
        const char* encargos;
    };
    // Traced: marking sheet 7 gives 80,00/4,00, and marking it again changes nothing. Unmarking
    // zeroes both. Marking an empty sheet name changes nothing. Toggling row 2 adds 50,00 and
    // toggling it again removes it. Toggling row 1 gives charges 4,00 alone. Marking 7 restores
    // 80,00/4,00, and unmarking "x", a sheet no row has, leaves them.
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
    // The reference year is given as text and comes out as 2019, the year of the date above.
    EXPECT_EQ(m.anoRef(), QStringLiteral("2019"));
}

// Seeds three revenue codes, each on its own sheet (901–903) of company 1, plus receipts on those
// sheets and one law. The tests below read these rows through m_dm.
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
        // Sheet 901 gets receipts with debt years 2017, 2018, 2019 and NULL. The tributary search
        // below returns only 80 and 20.5, so the 2019 and NULL receipts are not picked up.
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 80, "
                    "'2019-03-10', 11, 2017)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 20.5, "
                    "'2019-05-20', 11, 2018)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 99, "
                    "'2019-03-11', 11, 2019)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (901, 98, "
                    "'2019-03-12', 11, NULL)");
        // Sheets 902 and 903 each have one 2016 receipt. Only 902's 30 comes back, from the
        // non-tax search, and 903's 40 is never found.
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (902, 30, "
                    "'2019-03-15', 12, 2016)");
        executarSql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, CONTA, ANO_DIVIDA) VALUES (903, 40, "
                    "'2019-03-15', 13, 2016)");
        // The only law row, 10/2019 for company 1. That is why the import case with law 10 and
        // year 2018 is refused.
        executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2019, 0)");
    }
    // Counts the rows of `tabela`. The text is appended right after FROM, so it can carry a WHERE
    // clause, as one test below does.
    int baixas(const char* tabela)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toInt();
    }
};

// Amounts are compared as sorted text with two decimals, because the order of returned rows is not
// part of the check.
TEST_F(ImportarBaixas, PaidSearchTakesPastYearsOfItsKindAndAWholePeriodOnly)
{
    struct Caso {
        bool tributaria;
        const char* de;
        const char* ate;
        QStringList valores; // in any order
    };
    // Empty date masks mean no period. A single filled date also means every date, so only both
    // ends filter. March 2019 keeps the 80 from 10/03 and drops the 20.5 from 20/05.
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
    // An impossible date (31 February) makes the search return nothing and give one message
    // instead of results.
    port::RecordingMessageService msgs;
    EXPECT_FALSE(pesquisarBaixadas(*m_dm, Destino::tributario(), QStringLiteral("31/02/2019"),
                                   QStringLiteral("31/03/2019")));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data de Movimento inválida!!!")});
}

// Each refused case gives one message, names the widget to focus, and writes no row. Only the
// final good case adds a row to VUVAD_BXDIVTRIB.
TEST_F(ImportarBaixas, ImportChecksAndTheOneWriteOff)
{
    // Inscription 55 of company 1 is the target that every case writes to.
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
    // Cases: the modality is required; modality 1 needs a law; with a law it needs a reason; the
    // pair 10/2018 is not in the law table; modality 4 must not carry a reason; with nothing
    // marked there is nothing to import; and modality 4 with everything else empty and sheet 7
    // marked succeeds.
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
        // Each case gets a fresh marking, since a good import clears the one it was given (its
        // gross total drops to zero).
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
    // The single written row: 2019-03-12 is row 1's date, principal 80.00 and charges 4.00 come
    // from the marked sheet, modality is 4, and the empty reason and law are stored as NULL and
    // shown as '-'.
    EXPECT_EQ(valor("SELECT CODINSC || ' ' || DTBAIXA || ' ' || VLRPRINCIPAL || ' ' || VLRENCARGOS || ' ' || "
                    "MODALIDADE || ' ' || COALESCE(MOTIVO, '-') || ' ' || COALESCE(LEI_NUMERO, '-') "
                    "FROM VUVAD_BXDIVTRIB WHERE CODINSC = 55"),
              QStringLiteral("55 2019-03-12 80.00 4.00 4 - -"));

    port::RecordingMessageService msgs;
    MarcacaoBaixas m = folha7();
    // With a default target and nothing marked, the message is about the inscription, not about
    // the empty marking. So the inscription check comes first.
    EXPECT_FALSE(importarBaixa(*m_dm, Destino::tributario(), {}, {QStringLiteral("4"), {}, {}, {}}, m));
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral(
                  "Indique a referência da Inscrição da Dívida Ativa que deseja importar os dados !")});
}

// The non-tax destination writes to its own table. It takes code 77 and company 2 from the target,
// the entry's revenue code, and 2018 and 28/12 from the entry's movement date.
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

// The server's packet of cancelled entries: two rows of sheet `ficha`, the first of `total`,
// given `pares` times; `sem` names a field left out.
QByteArray pacoteCanceladas(const char* sem = "", double total = 80.0, int ficha = 7, int pares = 1)
{
    using data::FieldDef;
    using data::FieldType;
    // Field definitions in the packet's column order. `sem` drops one of them by name, and each
    // row below must give one value per entry here.
    const std::vector<FieldDef> campos = {FieldDef{QStringLiteral("FICHA"), FieldType::Integer},
                                          FieldDef{QStringLiteral("CODREC"), FieldType::String, 20},
                                          FieldDef{QStringLiteral("DATAMOVIM"), FieldType::Date},
                                          FieldDef{QStringLiteral("CONTA"), FieldType::String, 20},
                                          FieldDef{QStringLiteral("NOMEREC"), FieldType::String, 50},
                                          FieldDef{QStringLiteral("TOTALBRUTO"), FieldType::Float},
                                          FieldDef{QStringLiteral("ANODIVIDA"), FieldType::Integer},
                                          FieldDef{QStringLiteral("INSCRICAO_DIV"), FieldType::Integer}};
    // Each pass adds the same two rows, so `pares` = 12,000 yields 24,000 rows that are alike.
    std::vector<std::vector<db::Value>> linhas;
    for (int i = 0; i < pares; ++i) {
        linhas.push_back({db::Value(ficha), db::Value("1112.02.003"), db::Value(QDate(2019, 3, 10)),
                          db::Value("11"), db::Value("IPTU"), db::Value(total), db::Value(2017),
                          db::Value(31)});
        linhas.push_back({db::Value(ficha), db::Value("1913.11.003"), db::Value(QDate(2019, 3, 12)),
                          db::Value("11"), db::Value("MULTA IPTU"), db::Value(4.0), db::Value(2017),
                          db::Value(31)});
    }
    // Keeps the definitions, and the source index of every field whose name differs from `sem`. A
    // `sem` that matches no name keeps all eight.
    std::vector<FieldDef> mantidos;
    std::vector<size_t> colunas;
    for (size_t c = 0; c < campos.size(); ++c)
        if (campos[c].name != QLatin1StringView(sem)) {
            mantidos.push_back(campos[c]);
            colunas.push_back(c);
        }
    data::ClientDataSet t(mantidos);
    t.createDataSet();
    // Each row is cut down to the kept columns so its values line up with the reduced definitions.
    for (const auto& linha : linhas) {
        std::vector<db::Value> valores;
        for (const size_t c : colunas)
            valores.push_back(linha[c]);
        t.appendRecord(valores);
    }
    return data::packetBytes(t);
}

// One search means one channel call with eight inputs in a fixed order. The returned entries feed
// a MarcacaoBaixas, and cdsVis gets the same rows for the grid.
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
    // The inputs are the first argument, three empty texts, the two dates as typed, TRIB for the
    // tributary destination, and C for the cancelled situation.
    EXPECT_EQ(canal.chamadas[0].entradas, (QList<QVariant>{"1", QString(), QString(), QString(), "01/03/2019",
                                                           "31/03/2019", "TRIB", "C"}));
    ASSERT_EQ(linhas->size(), 2u);
    EXPECT_EQ(cdsVis.recordCount(), 2);
    EXPECT_EQ((*linhas)[1].codRec, QStringLiteral("1913.11.003"));
    EXPECT_EQ((*linhas)[0].inscricaoDiv, 31);
    // Marking from the searched rows gives the same totals as the hand-built folha7.
    MarcacaoBaixas m(*linhas);
    m.marcarFicha(QStringLiteral("7"), true);
    EXPECT_EQ(textoTotal(m.totalBruto()), QStringLiteral("80,00"));
    EXPECT_EQ(textoTotal(m.totalEncargos()), QStringLiteral("4,00"));

    // Empty date masks are sent through unchanged, and the non-tax destination sends NTRIB in slot
    // 6.
    pesquisarCanceladas(canal, Destino::naoTributario(), QStringLiteral("2"), QStringLiteral("  /  /    "),
                        QStringLiteral("  /  /    "), cdsVis);
    EXPECT_EQ(canal.preparados.size(), 2); // each search builds its own proxy
    ASSERT_EQ(canal.chamadas.size(), 2u);
    EXPECT_EQ(canal.chamadas[1].entradas.at(4), QVariant(QStringLiteral("  /  /    ")));
    EXPECT_EQ(canal.chamadas[1].entradas.at(6), QVariant(QStringLiteral("NTRIB")));

    port::RecordingMessageService msgs;
    // An invalid date stops the search before the channel is called, so the call count stays at
    // two.
    EXPECT_FALSE(pesquisarCanceladas(canal, Destino::tributario(), QStringLiteral("1"),
                                     QStringLiteral("31/02/2019"), QStringLiteral("31/03/2019"), cdsVis));
    EXPECT_EQ(canal.chamadas.size(), 2u);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data de Movimento inválida!!!")});
}

// Drives the window through its own methods over the fake channel: search, mark by sheet and by
// cell, load a row's details, then import with a refused and then an accepted modality.
TEST_F(ImportarBaixas, WindowMarksByCellAndSheetAndImportsTheTotals)
{
    // Inscription 601 of company 1 is where the window's import writes, as the final query shows.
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

    // Joins gross and charges as "gross|charges" so each step compares both at once.
    auto totais = [&] { return j.totalBruto() + u'|' + j.totalEncargos(); };
    struct Passo {
        std::function<void()> acao;
        const char* totais;
    };
    // Traced: sheet 7 marked gives 80,00|4,00; marking again changes nothing; unmarking zeroes
    // both. A click on column 0 of row 0 toggles that row alone, giving 80,00|0,00. A click on
    // column 3 toggles nothing. A second click on column 0 unmarks. Marking sheet 7 again restores
    // both totals.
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
    // A marked row shows S in column 0.
    EXPECT_EQ(j.GridResultado()->item(1, 0)->text(), QStringLiteral("S"));

    // A double click on row 1 copies its movement date and revenue code into the detail edits.
    j.duploClique(1);
    EXPECT_EQ(j.edit(QStringLiteral("EdDtMov"))->text(), QStringLiteral("12/03/2019"));
    EXPECT_EQ(j.edit(QStringLiteral("EdReceita"))->text(), QStringLiteral("1913.11.003"));

    j.edit(QStringLiteral("EdModalidade"))->setText(QStringLiteral("1"));
    j.edit(QStringLiteral("EdMotivo"))->setText(QStringLiteral("PAGAMENTO"));
    msgs.clear();
    // Modality 1 with a reason but no law is refused, and the focus goes to EdLei.
    EXPECT_FALSE(j.importar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral(
                                "Campo Lei Obrigatório, quando a Modalidade da Baixa igual a 1, 2 ou 3 !")});
    EXPECT_EQ(j.focado(), QStringLiteral("EdLei"));

    j.edit(QStringLiteral("EdModalidade"))->setText(QStringLiteral("4"));
    j.edit(QStringLiteral("EdMotivo"))->clear();
    msgs.clear();
    // Modality 4 with the reason cleared imports the marked totals with row 1's date, then clears
    // the marking, as the totals check shows.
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

TEST_F(ImportarBaixas, AMovementDateRefusedIsTypedAgainWhole)
{
    // "Data de Movimento inválida!!!" puts the focus on the date it refused; the clerk types the
    // whole date again and searches.
    executarSql("INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR, EMPRESA)"
                " VALUES (602, '2019-01-02', '2017', '1112.02.0.3.00.00.00.00', '2', 900, 1)");
    struct Caso {
        const char* campo;
        const char* de;
        const char* ate;
    };
    // In the first case the start date 31/02 is impossible; in the second the end date is cut
    // short after four digits. Typed digits become dd/mm/yyyy in the edit, as the final text check
    // shows.
    const Caso casos[] = {{"EdDataIni", "31022019", "31032019"}, {"EdDataFim", "01032019", "3103"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        CanalFalso canal;
        canal.resposta = pacoteCanceladas();
        port::RecordingMessageService msgs;
        FrmImportarGresk j(*m_dm, Destino::tributario());
        j.canal = [&]() -> core::CanalDataSnap& { return canal; };
        // Shown, exposed and made active so that typed keys and focus behave as they would for a
        // clerk. FormShow runs only after that.
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        QApplication::setActiveWindow(&j);
        j.FormShow();
        j.CbSituacao()->setCurrentIndex(1); // Cancelada
        // Each edit gets focus by tab before its digits are typed, the way a clerk moves between
        // fields.
        for (const auto& [nome, texto] : {std::pair{"EdDataIni", c.de}, std::pair{"EdDataFim", c.ate}}) {
            QLineEdit* e = j.edit(QString::fromLatin1(nome));
            e->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e, QString::fromLatin1(texto));
        }
        j.pesquisar();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Data de Movimento inválida!!!")});
        EXPECT_TRUE(canal.chamadas.empty());
        QLineEdit* recusada = j.edit(QString::fromLatin1(c.campo));
        // The refused edit holds the focus, and new digits typed into it replace the whole date
        // without a select-all.
        ASSERT_EQ(QApplication::focusWidget(), recusada);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15032019"));
        msgs.clear();
        j.pesquisar();
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        ASSERT_EQ(canal.chamadas.size(), 1u);
        EXPECT_EQ(recusada->text(), QStringLiteral("15/03/2019"));
        // Inputs 4 and 5 of the channel call are the start and end dates.
        EXPECT_EQ(canal.chamadas[0].entradas.at(QString::fromLatin1(c.campo) == u"EdDataIni" ? 4 : 5),
                  QVariant(QStringLiteral("15/03/2019")));
        j.hide();
    }
}

// With no target inscription set for the non-tax destination, the search is refused before any
// channel call and the focus goes to the search button.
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

    // registrosDoPrograma gives the program's codes; both 09.03 and 09.04 must be among them.
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    EXPECT_TRUE(registros.count(QStringLiteral("09.03")));
    EXPECT_TRUE(registros.count(QStringLiteral("09.04")));
}

} // namespace

namespace {

using coretest::ServidorHttpFalso;

// The answer of the tax-collection server carrying `pacote`.
QByteArray resposta(const QByteArray& pacote)
{
    // Wraps the packet as the single string of the result array; its bytes are carried as text
    // decoded from UTF-8.
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{QString::fromUtf8(pacote)}}})
        .toJson(QJsonDocument::Compact);
}

// A line of /proc/self/status in kB ("VmRSS", now; "VmHWM", the peak).
qint64 memoriaKb(const char* chave)
{
    // Reads Linux's /proc status file; where it cannot be opened, the helper returns -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmRSS:   1234 kB", it drops the key and the colon, trims, and takes the
    // first word. A key that is not found gives -1.
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(QByteArray(chave) + ':'))
            return linha.mid(qsizetype(qstrlen(chave)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The window over the real DataSnap client, asking a local server, driven as a clerk drives it.
class ImportarGreskRede : public ImportarBaixas {
protected:
    // Adds inscription 601 so every network test has a target to import into.
    void SetUp() override
    {
        ImportarBaixas::SetUp();
        executarSql("INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR, "
                    "EMPRESA) VALUES (601, '2019-01-02', '2017', '1112.02.0.3.00.00.00.00', '2', 900, 1)");
    }

    // Points at the local fake server on `porta` with a 20-second wait. The authentication text is
    // checked never to appear in any message.
    static core::ConfigDataSnap config(const QString& porta)
    {
        core::ConfigDataSnap c;
        c.servidor = QStringLiteral("127.0.0.1");
        c.porta = porta;
        c.autentica = QStringLiteral("CHAVE-DE-TESTE");
        c.espera = std::chrono::seconds(20);
        return c;
    }

    static void clicar(FrmImportarGresk& j, const char* botao)
    {
        QTest::mouseClick(j.findChild<QPushButton*>(QString::fromLatin1(botao)), Qt::LeftButton);
    }

    // Replaces an edit's contents key by key: select all, Delete, then Home, so that a masked edit
    // starts taking digits from its first position.
    static void digitar(FrmImportarGresk& j, const char* campo, const char* texto)
    {
        QLineEdit* e = j.edit(QString::fromLatin1(campo));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(e, QString::fromLatin1(texto));
    }

    // The period and "Cancelada" typed and chosen.
    static void opcoesDaPesquisa(FrmImportarGresk& j)
    {
        digitar(j, "EdDataIni", "01032019");
        digitar(j, "EdDataFim", "31032019");
        j.CbSituacao()->setFocus();
        // Down moves the combo from its first entry to the one whose data is C, which the assert
        // confirms.
        QTest::keyClick(j.CbSituacao(), Qt::Key_Down);
        ASSERT_EQ(j.CbSituacao()->currentData().toString(), QStringLiteral("C"));
    }

    static QString totais(const FrmImportarGresk& j) { return j.totalBruto() + u'|' + j.totalEncargos(); }

    // Declared before m_servidor, so the application exists before the fake server is constructed.
    core::Aplicacao& m_app = coretest::aplicacao();
    ServidorHttpFalso m_servidor;
};

// Each bad answer follows a good search with sheet 7 marked. It must clear the grid and the
// totals, and give one message shorter than 1,500 characters that holds its pieces in order and no
// authentication value. Import must then find nothing marked and write nothing.
TEST_F(ImportarGreskRede, AFailedSearchClearsTheResultAndImportWritesNothing)
{
    ServidorHttpFalso outro{QHostAddress(QStringLiteral("127.0.0.2"))};
    outro.resposta.corpo = resposta(pacoteCanceladas("", 500.0));
    // Listens only to obtain a free port and then closes it, so connecting to that port is
    // refused.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const QString portaFechada = QString::number(fechado.serverPort());
    fechado.close();

    // The response bound that the endless-body cases and the memory checks are measured against.
    const qint64 limite = core::CanalDataSnapRest::kLimiteResposta;
    const QString onde = QStringLiteral("127.0.0.1:") + m_servidor.porta();
    const QString alvoOutro =
        QStringLiteral("http://127.0.0.2:%1/datasnap/rest/TdtmFinanceiro/x").arg(outro.porta());
    struct Caso {
        const char* nome;
        ServidorHttpFalso::Resposta resposta;
        QStringList trechos; // in the message, in this order
        qint64 enviadosMin = 0;
        qint64 enviadosMax = std::numeric_limits<qint64>::max();
        bool servidorFechado = false;
    };
    // Cases: redirects to another host or port are not followed. An endless body is cut after the
    // bound, with sent bytes between the bound and 48 MB more. A declared length over the bound is
    // refused after less than a quarter of it. A 10 MB error text is cut to 500 characters, with
    // its full length given. A refused connection names the settings. Bad packets name the missing
    // field, or the amount that does not fit 16 whole and 2 decimal digits.
    const std::vector<Caso> casos = {
        {"redirect to another host",
         {.status = 302, .cabecalhos = {"Location: " + alvoOutro.toLatin1() + "?k=1"}},
         {QStringLiteral("O servidor de aplicação em %1 redirecionou o pedido para %2.").arg(onde, alvoOutro),
          QStringLiteral("O redirecionamento não foi seguido"), QStringLiteral("Configurações")}},
        {"redirect to another port of the same host",
         {.status = 307,
          .cabecalhos = {"Location: http://127.0.0.1:" + outro.porta().toLatin1() + "/datasnap/"}},
         {QStringLiteral("redirecionou o pedido para http://127.0.0.1:%1/datasnap/.").arg(outro.porta())}},
        {"answer without end",
         {.corpo = R"({"result":[")", .semFim = true},
         {QStringLiteral(
              "A resposta do servidor de aplicação em %1 passou do limite de 64 MB e a leitura foi "
              "interrompida; nada foi recebido.")
              .arg(onde)},
         limite,
         limite + 48 * 1024 * 1024},
        {"declared length over the bound",
         {.corpo = R"({"result":[")", .declarado = qint64(2) * 1024 * 1024 * 1024, .semFim = true},
         {QStringLiteral(
              "O servidor de aplicação em %1 anunciou uma resposta de 2.147.483.648 bytes, acima do "
              "limite de 64 MB; ela não foi lida.")
              .arg(onde)},
         0,
         limite / 4},
        {"error text of 10 MB",
         {.status = 500, .corpo = R"({"error":")" + QByteArray(10'000'000, 'E') + R"("})"},
         {QStringLiteral("O servidor de aplicação informou um erro:\r") + QString(500, u'E') +
          QStringLiteral("…\r(texto abreviado; o original tem 10.000.000 caracteres)")}},
        {"error text in the database's words",
         {.status = 500, .corpo = R"({"error":"Dynamic SQL Error\nTable unknown\nDIVIDA"})"},
         {QStringLiteral(
             "O servidor de aplicação informou um erro:\rDynamic SQL Error\nTable unknown\nDIVIDA")}},
        {"nobody listening",
         {},
         {QStringLiteral("Causa: a conexão foi recusada; não há servidor de aplicação ativo nessa porta."),
          QStringLiteral("em Configurações (arquivo TCEMTPARAM.INI, seção VUVAD), o servidor (SERVIDORGRESK) "
                         "e a porta (PORTAGRESK).")},
         0,
         std::numeric_limits<qint64>::max(),
         true},
        {"packet without DATAMOVIM",
         {.corpo = resposta(pacoteCanceladas("DATAMOVIM"))},
         {QStringLiteral("A resposta do servidor de aplicação do GRESK não traz o campo \"DATAMOVIM\".\rA "
                         "pesquisa não foi carregada e não há nada para importar.")}},
        {"amount with more decimals than the column",
         {.corpo = resposta(pacoteCanceladas("", 80.12345))},
         {QStringLiteral(
             "A resposta do servidor de aplicação do GRESK traz no campo TOTALBRUTO o valor "
             "80,12345, com mais dígitos do que o campo comporta (até 16 inteiros e 2 decimais).")}},
        {"amount with more whole digits than the column",
         {.corpo = resposta(pacoteCanceladas("", 1e17))},
         {QStringLiteral("no campo TOTALBRUTO o valor 100000000000000000, com mais dígitos")}},
        {"amount beyond any decimal",
         {.corpo = resposta(pacoteCanceladas("", 1e300))},
         {QStringLiteral("no campo TOTALBRUTO o valor 1e+300, com mais dígitos")}},
    };

    // Resident memory before any case. After each case the peak (VmHWM) minus this start must stay
    // below four times the bound, in kB.
    const qint64 inicio = memoriaKb("VmRSS");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        port::RecordingMessageService msgs;
        core::CanalDataSnapRest bom(config(m_servidor.porta()));
        core::CanalDataSnapRest semServidor(config(portaFechada));
        // The window asks for its channel through this pointer on every search. Switching it to
        // semServidor therefore sends only the second search to the closed port.
        core::CanalDataSnapRest* canal = &bom;
        FrmImportarGresk j(*m_dm, Destino::tributario());
        j.canal = [&]() -> core::CanalDataSnap& { return *canal; };
        j.show();
        opcoesDaPesquisa(j);

        // A good search, its sheet marked.
        m_servidor.resposta = {.corpo = resposta(pacoteCanceladas())};
        clicar(j, "BtnPesquisar");
        ASSERT_EQ(j.GridResultado()->rowCount(), 2);
        digitar(j, "EdFicha", "7");
        clicar(j, "BtnMarcar");
        ASSERT_EQ(totais(j), QStringLiteral("80,00|4,00"));
        ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();

        // The same search again, answered badly.
        m_servidor.resposta = caso.resposta;
        // Counts only the bytes sent for the bad answer, for the min/max checks below.
        m_servidor.enviados = 0;
        if (caso.servidorFechado)
            canal = &semServidor;
        clicar(j, "BtnPesquisar");
        ASSERT_EQ(msgs.texts().size(), 1);
        const QString mensagem = msgs.texts().at(0);
        // Each piece is searched from where the previous one was found, so the pieces must appear
        // in the given order.
        qsizetype desde = 0;
        for (const QString& trecho : caso.trechos) {
            desde = mensagem.indexOf(trecho, desde);
            EXPECT_GE(desde, 0) << trecho.toStdString() << "\nin: " << mensagem.left(2000).toStdString();
        }
        EXPECT_LT(mensagem.size(), 1500);
        EXPECT_FALSE(mensagem.contains(QStringLiteral("CHAVE-DE-TESTE")));
        EXPECT_FALSE(mensagem.contains(QStringLiteral("TABDEF")));
        EXPECT_FALSE(mensagem.contains(QStringLiteral("Atualize a estrutura")));
        EXPECT_EQ(j.GridResultado()->rowCount(), 0);
        EXPECT_EQ(totais(j), QStringLiteral("0,00|0,00"));
        EXPECT_GE(m_servidor.enviados, caso.enviadosMin);
        EXPECT_LE(m_servidor.enviados, caso.enviadosMax);
        // What the client held stays near the bound, whatever the server sent.
        EXPECT_LT(memoriaKb("VmHWM") - inicio, 4 * limite / 1024);

        // "Importar" finds nothing marked and writes nothing.
        digitar(j, "EdModalidade", "4");
        msgs.clear();
        clicar(j, "BtnImportar");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não há valores marcados para importar !")});
        // The table is empty: the sheet marked before the failed search was cleared along with the
        // grid.
        EXPECT_EQ(baixas("VUVAD_BXDIVTRIB"), 0);
        j.close();
    }
    // Nothing went to the other address, the authentication value least of all.
    EXPECT_TRUE(outro.alvos.isEmpty());
}

// The packet as a JSON array of its bytes, the other form a DataSnap server sends it in.
QByteArray respostaEmBytes(const QByteArray& pacote)
{
    QByteArray lista;
    // Reserves four characters per byte: up to three digits and a comma.
    lista.reserve(pacote.size() * 4);
    // Each byte is written as an unsigned decimal followed by a comma. The last comma is then
    // chopped, giving result:[[b0,b1,…]].
    for (const char c : pacote)
        lista += QByteArray::number(uchar(c)) + ',';
    lista.chop(1);
    return R"({"result":[[)" + lista + "]]}";
}

// Each case answers the first search in an unusual way. A second search over a kept connection
// must then show only its own two rows of sheet 9 and import 90,00|4,00. This shows that nothing
// left over from the first answer mixes into it.
TEST_F(ImportarGreskRede, EachSearchShowsAndImportsTheAnswerToItsOwnRequestOnly)
{
    using std::chrono::milliseconds;
    using Resposta = ServidorHttpFalso::Resposta;
    const QString onde = QStringLiteral("127.0.0.1:") + m_servidor.porta();
    // Rows of sheet 7 that the server sends late, or after an interim answer: they answer the
    // first search only.
    const QByteArray atrasada = resposta(pacoteCanceladas("", 70.0));
    // 12,000 pairs of sheet 8 sent as a byte array: over 10 MiB of repetitive text that gzip
    // shrinks past 40:1, as the asserts below require.
    const QByteArray iguais = respostaEmBytes(pacoteCanceladas("", 80.0, 8, 12'000));
    const QByteArray iguaisGzip = testsupport::gzip(iguais);
    // Compressed zeros wrapped as a gzip body with its checksum and length; the case name gives
    // its expanded size.
    const testsupport::Bomba zeros = testsupport::bombaDeZeros(2048);
    const QByteArray bomba = testsupport::gzipDe(zeros.compactado, zeros.crc, zeros.tamanho);
    struct Caso {
        const char* nome;
        Resposta resposta; // to the first search
        int linhas;        // that it shows
        QString mensagem;  // that it gives, in part
        milliseconds espera = std::chrono::seconds(20);
    };
    // Cases: interim 103 and 102 answers are abandoned. A 500 on a kept connection shows its
    // error. A body paused past a 500 ms wait is given up. A 203 is accepted with its rows, and a
    // 204 is refused. The large alike answer is shown whole, while the gzip bomb hits the bound. A
    // body shorter than its declared length and a corrupt gzip are refused.
    const std::vector<Caso> casos = {
        {"interim 103 before the answer, the connection kept",
         {.corpo = atrasada,
          .manter = true,
          .provisoria = "HTTP/1.1 103 Early Hints\r\nLink: </estilo.css>; rel=preload\r\n\r\n"},
         0,
         QStringLiteral("O servidor de aplicação em %1 enviou uma resposta provisória (HTTP 103), que o "
                        "programa não acompanha; o pedido foi abandonado e nada foi recebido.")
             .arg(onde)},
        {"interim 102 before the answer, the connection kept",
         {.corpo = atrasada, .manter = true, .provisoria = "HTTP/1.1 102 Processing\r\n\r\n"},
         0,
         QStringLiteral("enviou uma resposta provisória (HTTP 102)")},
        {"error status on a kept connection",
         {.status = 500, .corpo = R"({"error":"Banco ocupado"})", .manter = true},
         0,
         QStringLiteral("O servidor de aplicação informou um erro:\rBanco ocupado")},
        {"the rest of the body after the wait, the connection kept",
         {.corpo = atrasada, .manter = true, .pausaNoCorpo = 10, .pausaMs = 1500},
         0,
         QStringLiteral(
             "O servidor de aplicação em %1 começou a responder, mas a resposta não terminou em 0,5 "
             "segundo(s); nada foi recebido.")
             .arg(onde),
         milliseconds(500)},
        {"203 from a transforming proxy",
         {.status = 203, .corpo = resposta(pacoteCanceladas()), .manter = true},
         2,
         {}},
        {"204 without content",
         {.status = 204, .manter = true},
         0,
         QStringLiteral("O servidor de aplicação em %1 respondeu sem conteúdo (HTTP 204); nada foi recebido.")
             .arg(onde)},
        {"24,000 alike rows in gzip, far past the usual ratio",
         {.corpo = iguaisGzip, .cabecalhos = {"Content-Encoding: gzip"}, .manter = true},
         24'000,
         {}},
        {"gzip that expands to 2 GB",
         {.corpo = bomba, .cabecalhos = {"Content-Encoding: gzip"}},
         0,
         QStringLiteral("A resposta do servidor de aplicação em %1 passou do limite de 64 MB e a leitura foi "
                        "interrompida; nada foi recebido.")
             .arg(onde)},
        {"connection closed in the middle of the body",
         {.corpo = atrasada, .declarado = atrasada.size() + 1000},
         0,
         QStringLiteral(
             "A resposta do servidor de aplicação em %1 não chegou inteira e nada foi recebido.\rCausa: "
             "o servidor fechou a conexão antes de terminar a resposta.")
             .arg(onde)},
        {"gzip that does not decompress",
         {.corpo = QByteArray("\x1f\x8b\x08\x00", 4) + "nada de gzip aqui",
          .cabecalhos = {"Content-Encoding: gzip"}},
         0,
         QStringLiteral("Causa: a resposta chegou danificada e não pôde ser descompactada nem lida.")},
    };
    // Past the network layer's own check of compressed answers: over 10 MiB once expanded, and
    // compressed well beyond 40:1.
    ASSERT_GT(iguais.size(), 10 * 1024 * 1024);
    // The compression ratio is checked with integer division of the two sizes.
    ASSERT_GT(iguais.size() / iguaisGzip.size(), 40);

    const qint64 inicio = memoriaKb("VmRSS");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        port::RecordingMessageService msgs;
        core::ConfigDataSnap c = config(m_servidor.porta());
        // Every case waits 20 seconds except the paused body, which waits 500 ms so the pause
        // outlasts it.
        c.espera = caso.espera;
        core::CanalDataSnapRest canal(c);
        FrmImportarGresk j(*m_dm, Destino::tributario());
        j.canal = [&]() -> core::CanalDataSnap& { return canal; };
        j.show();
        opcoesDaPesquisa(j);

        m_servidor.resposta = caso.resposta;
        // Connection count before the first search, used later to count what both searches opened.
        const int conexoes = m_servidor.conexoes;
        clicar(j, "BtnPesquisar");
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(msgs.texts().size(), 1);
            EXPECT_TRUE(msgs.texts().at(0).contains(caso.mensagem)) << msgs.texts().at(0).toStdString();
        }
        // Told as soon as the answer is refused: the wait never runs out (its end is told in
        // seconds), but for the case that waits on purpose.
        if (!caso.mensagem.contains(QStringLiteral("segundo(s)"))) {
            for (const QString& texto : msgs.texts()) {
                EXPECT_FALSE(texto.contains(QStringLiteral("segundo(s)"))) << texto.toStdString();
            }
        }
        EXPECT_EQ(j.GridResultado()->rowCount(), caso.linhas);
        // What the client held stays near the bound, however far the answer expands.
        EXPECT_LT(memoriaKb("VmHWM") - inicio, 4 * core::CanalDataSnapRest::kLimiteResposta / 1024);
        const bool recusada = !caso.mensagem.isEmpty();

        // The next search, once the server has sent all of the first answer (the clerk reads the
        // message first), answered over a connection kept open: it shows its own two rows of
        // sheet 9, whatever the first answer left unread.
        while (m_servidor.adiadas > 0)
            QTest::qWait(10);
        QTest::qWait(50);
        msgs.clear();
        m_servidor.resposta = {.corpo = resposta(pacoteCanceladas("", 90.0, 9)), .manter = true};
        clicar(j, "BtnPesquisar");
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        ASSERT_EQ(j.GridResultado()->rowCount(), 2);
        // A refused answer closed its connection; a good one kept it for this search.
        EXPECT_EQ(m_servidor.conexoes, conexoes + (recusada || !caso.resposta.manter ? 2 : 1));
        digitar(j, "EdFicha", "9");
        clicar(j, "BtnMarcar");
        EXPECT_EQ(totais(j), QStringLiteral("90,00|4,00"));
        digitar(j, "EdModalidade", "4");
        clicar(j, "BtnImportar");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Importação realizada com Sucesso !")});
        EXPECT_EQ(
            valor("SELECT LIST(VLRPRINCIPAL || '|' || VLRENCARGOS) FROM VUVAD_BXDIVTRIB WHERE CODINSC = 601"),
            QStringLiteral("90.00|4.00"));
        // Clears the write, so the next case's LIST query sees only its own row.
        executarSql("DELETE FROM VUVAD_BXDIVTRIB");
        j.close();
    }
}

} // namespace
