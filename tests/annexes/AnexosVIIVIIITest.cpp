// Annexes VII and VIII: the automatic fill from the ledger and the carry of the balances,
// over the annex cases of the fixture database (May 2019 of entity 2).

#include <map>

#include "ModuloAnexos.h"
#include "../core/ServidorDoTeste.h"

#include "annexes/AnexosVIIVIII.h"
#include "annexes/UFrmAnexos.h"
#include "annexes/UFrmDigVII.h"
#include "annexes/UFrmDigVIIConfig.h"
#include "annexes/UdmAnexos.h"
#include "core/UPesquisar.h"
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include "data/ClientDataSet.h"
#include "db/EngineTexts.h"
#include "db/Query.h"
#include "db/Transaction.h"

using annexes::TFrmAnexos;

namespace {

// Tests the filling, carrying and entry of annexes VII and VIII over the fixture database, whose
// ledger holds May 2019 of entity 2. The fixture builds a TFrmAnexos over the module's data module
// and annexes. Its helpers read, run, count and insert rows, each in a transaction of its own that
// is committed, so every check sees what the code under test committed. The first tests call
// MontaDadosAnexos and AtualizarSaldoAnterior_Atual directly. The derived fixtures drive the entry
// form TFrmDigVII and the configuration form TFrmDigVIIConfig. Their hooks (escolherEntidade,
// mostrarPesquisa, setMostrarDigitacao) stand in for dialogs, and FrmDigVIINoServidor repeats
// saving and deleting over a relay to a database server.
class AnexosVIIVIIITest : public anexostest::ModuloAnexos {
protected:
    // The form takes the data module and the annexes by reference, so it can only be built after
    // the base SetUp has made them.
    void SetUp() override
    {
        ModuloAnexos::SetUp();
        m_form = std::make_unique<TFrmAnexos>(*m_dm, *m_anexos);
    }
    // The form is destroyed first, while the module objects it refers to still exist.
    void TearDown() override
    {
        m_form.reset();
        ModuloAnexos::TearDown();
    }
    // The columns of the (entity, month, year) rows, as texts ("" for no value).
    std::vector<std::map<QString, QString>> linhas(const QString& tabela, int entidade, const QString& mes,
                                                   const QString& ano = QStringLiteral("2019"))
    {
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, QStringLiteral("SELECT * FROM ") + tabela +
                           QStringLiteral(" WHERE ENTIDADE = ? AND MES = ? AND ANO = ? ORDER BY CODIGO"));
        q.bind(0, entidade);
        q.bind(1, mes);
        q.bind(2, ano);
        q.execute();
        std::vector<std::map<QString, QString>> r;
        while (q.next()) {
            std::map<QString, QString> l;
            // Every column is kept, so at() in a test fails on a misspelled column name instead of
            // comparing with a default.
            for (int i = 0; i < int(q.columns().size()); ++i)
                l[q.columns()[std::size_t(i)].name] = q.value(i).isNull() ? QString() : q.value(i).toString();
            r.push_back(l);
        }
        t.commit();
        return r;
    }
    void executar(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }
    // Gives the first column of the first row as an int, or -1 when the query returns no row.
    int contar(const QString& sql)
    {
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, sql);
        q.execute();
        const int n = q.next() ? int(q.value(0).toInt()) : -1;
        t.commit();
        return n;
    }
    // Inserts a row of `tabela` with the given columns.
    void inserir(const QString& tabela, int entidade, const QString& mes,
                 const std::map<QString, QString>& valores)
    {
        QString colunas = QStringLiteral("CODIGO, ENTIDADE, MES, ANO");
        QString marcas = QStringLiteral("0, ?, ?, '2019'");
        for (const auto& [c, v] : valores) {
            colunas += QStringLiteral(", ") + c;
            marcas += QStringLiteral(", ?");
        }
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas +
                           QStringLiteral(") VALUES (") + marcas + u')');
        q.bind(0, entidade);
        q.bind(1, mes);
        // Places 0 and 1 are taken by the entity and the month.
        int p = 2;
        for (const auto& [c, v] : valores)
            q.bind(p++, v);
        q.execute();
        t.commit();
    }

    std::unique_ptr<TFrmAnexos> m_form;
};

TEST_F(AnexosVIIVIIITest, PreenchimentoDoVIIPoeCadaSomaNoSeuGrupoELevaOsSaldos)
{
    // The month goes in as "5" and the message repeats it as given, yet the row is read below
    // under "05", so the fill stores the month with two digits.
    ASSERT_TRUE(m_form->MontaDadosAnexos(QStringLiteral("VII"), QStringLiteral("2"), QStringLiteral("5")));
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{
                  QStringLiteral("Preenchimento Automático da Entidade/Periodo: 2/5 Efetuado com Sucesso!")});

    const auto maio = linhas(QStringLiteral("VUVAD_ANX_VII"), 2, QStringLiteral("05"));
    ASSERT_EQ(maio.size(), 1u);
    // Each group's fourth value is the first plus the second less the third: education 25 + 100.50
    // - 60.25 gives 65.25. The eighth is the fifth plus the sixth less the seventh: 0 + 29 - 16
    // gives 13. SA_VALOR6 and SA_VALOR7 stay null because no account feeds them.
    const std::map<QString, QString> esperado = {
        // Education: the month's first and last day count, June and the source outside the
        // twelve patterns do not; opening carried from April (40 + 10 - 25).
        {"ED_VALOR1", "25.00"},
        {"ED_VALOR2", "100.50"},
        {"ED_VALOR3", "60.25"},
        {"ED_VALOR4", "65.25"},
        // Two configured accounts of education summed: withheld 22 + 7, passed on 11 + 5.
        {"ED_VALOR5", "0.00"},
        {"ED_VALOR6", "29.00"},
        {"ED_VALOR7", "16.00"},
        {"ED_VALOR8", "13.00"},
        // Health through the former category; function 10 never counts as the others.
        {"SA_VALOR2", "200.00"},
        {"SA_VALOR3", "150.00"},
        {"SA_VALOR4", "50.00"},
        {"FU_VALOR2", "300.00"},
        {"FU_VALOR3", "300.00"},
        {"FU_VALOR4", "0.00"},
        // The others: annex VIII's element does not count; the account configured twice counts once.
        {"DE_VALOR2", "400.00"},
        {"DE_VALOR3", "100.00"},
        {"DE_VALOR4", "300.00"},
        {"DE_VALOR6", "4.00"},
        {"DE_VALOR7", "3.00"},
        {"DE_VALOR8", "1.00"},
        {"SA_VALOR6", ""},
        {"SA_VALOR7", ""},
    };
    // at() throws for a missing column, so a column the fill never wrote fails the test.
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(maio[0].at(coluna), valor) << coluna.toStdString();
    // April's balance, 25.00, is the value that became May's ED_VALOR1, so the fill writes April's
    // row as well as May's.
    const auto abril = linhas(QStringLiteral("VUVAD_ANX_VII"), 2, QStringLiteral("04"));
    ASSERT_EQ(abril.size(), 1u);
    EXPECT_EQ(abril[0].at(QStringLiteral("ED_VALOR4")), QStringLiteral("25.00"));
    // Entity 1 is left untouched by a fill of entity 2.
    EXPECT_TRUE(linhas(QStringLiteral("VUVAD_ANX_VII"), 1, QStringLiteral("05")).empty());
}

TEST_F(AnexosVIIVIIITest, PreenchimentoDoVIIIUsaOSeuElementoESoOPatronal)
{
    inserir(QStringLiteral("VUVAD_ANX_VIII"), 2, QStringLiteral("05"),
            {{"DE_VALOR6", "12.00"}, {"DE_VALOR7", "2.00"}, {"ED_VALOR2", "9.99"}});
    ASSERT_TRUE(m_form->MontaDadosAnexos(QStringLiteral("VIII"), QStringLiteral("2"), QStringLiteral("05")));
    const auto maio = linhas(QStringLiteral("VUVAD_ANX_VIII"), 2, QStringLiteral("05"));
    ASSERT_EQ(maio.size(), 1u);
    const std::map<QString, QString> esperado = {
        {"DE_VALOR2", "888.00"}, {"DE_VALOR3", "880.00"}, {"ED_VALOR2", "0.00"}, {"ED_VALOR3", "0.00"},
        {"DE_VALOR6", "12.00"},  {"DE_VALOR7", "2.00"},   {"DE_VALOR4", ""},     {"ANO", "2019"},
    };
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(maio[0].at(coluna), valor) << coluna.toStdString();
}

// Filling twice per entity, in turns, must update each entity's May row and never add a second
// one.
TEST_F(AnexosVIIVIIITest, PreenchimentosDeDuasEntidadesDeixamUmaLinhaPorMes)
{
    for (const char* e : {"2", "1", "2", "1"})
        ASSERT_TRUE(
            m_form->MontaDadosAnexos(QStringLiteral("VII"), QString::fromLatin1(e), QStringLiteral("05")));
    ASSERT_TRUE(m_form->MontaDadosAnexos(QStringLiteral("VIII"), QStringLiteral("1"), QStringLiteral("05")));
    // Counts the (entity, month, year) groups that have more than one row; it must be none.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ENTIDADE, MES, ANO FROM VUVAD_ANX_VII GROUP BY "
                              "ENTIDADE, MES, ANO HAVING COUNT(*) > 1)")),
        0);
    // Exactly one May row per entity: 1 and 2.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII WHERE MES = '05'")), 2);
    const auto um = linhas(QStringLiteral("VUVAD_ANX_VII"), 1, QStringLiteral("05"));
    ASSERT_EQ(um.size(), 1u);
    EXPECT_EQ(um[0].at(QStringLiteral("SA_VALOR6")), QStringLiteral("60.00"));
    EXPECT_EQ(um[0].at(QStringLiteral("DE_VALOR2")), QStringLiteral("555.00"));
}

// The trigger raises when an update sets SA_VALOR2 to 200, which the fill of May for entity 2
// does. The row count is unchanged and April's ED_VALOR4 is still null, so the whole fill,
// including the carry into April, was undone.
TEST_F(AnexosVIIVIIITest, UmaLinhaRecusadaDesfazTodoOPreenchimento)
{
    executar(QStringLiteral("CREATE EXCEPTION E_ANEXO_RECUSADO 'linha recusada'"));
    executar(
        QStringLiteral("CREATE TRIGGER T_RECUSA FOR VUVAD_ANX_VII BEFORE UPDATE AS BEGIN IF (NEW.SA_VALOR2 = "
                       "200) THEN EXCEPTION E_ANEXO_RECUSADO; END"));
    const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII"));
    EXPECT_FALSE(m_form->MontaDadosAnexos(QStringLiteral("VII"), QStringLiteral("2"), QStringLiteral("05")));
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Error);
    EXPECT_TRUE(m_mensagens.texts()[0].startsWith(
        QStringLiteral("Erro no Preenchimento Automático da Entidade/Periodo: 2/05. Nada foi gravado.\r")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII")), antes);
    const auto abril = linhas(QStringLiteral("VUVAD_ANX_VII"), 2, QStringLiteral("04"));
    ASSERT_EQ(abril.size(), 1u);
    EXPECT_EQ(abril[0].at(QStringLiteral("ED_VALOR4")), QString());
}

// One case of the carry: the months given rows, and the ED_VALOR1 and ED_VALOR4 expected
// afterwards.
struct CasoSaldo {
    const char* nome;
    std::vector<const char*> meses;
    // Expected (month, value 1, value 4) of education, employer side.
    std::vector<std::tuple<const char*, const char*, const char*>> esperado;
};

// Each case gets its own entity (51, 52, 53), so the cases never share rows. Months after January
// start with ED_VALOR1 at 999 so that a carried value can be seen replacing it.
TEST_F(AnexosVIIVIIITest, TransporteLevaOSaldoDeJaneiroPelosMeses)
{
    const std::vector<CasoSaldo> casos = {
        {"janeiro e fevereiro", {"01", "02"}, {{"01", "40.00", "25.00"}, {"02", "25.00", "25.00"}}},
        {"sem fevereiro, janeiro vai a março",
         {"01", "03", "04"},
         {{"01", "40.00", "25.00"}, {"03", "25.00", "25.00"}, {"04", "25.00", "25.00"}}},
        {"sem janeiro começa do zero", {"02", "03"}, {{"02", "0.00", "0.00"}, {"03", "0.00", "0.00"}}},
    };
    int entidade = 50;
    for (const CasoSaldo& c : casos) {
        ++entidade;
        for (const char* m : c.meses) {
            // Only January gets the opening figures: 40 + 10 - 25 gives the balance of 25.
            const bool janeiro = QLatin1String(m) == QLatin1String("01");
            inserir(QStringLiteral("VUVAD_ANX_VIII"), entidade, QString::fromLatin1(m),
                    janeiro ? std::map<QString, QString>{{"ED_VALOR1", "40.00"},
                                                         {"ED_VALOR2", "10.00"},
                                                         {"ED_VALOR3", "25.00"},
                                                         {"DE_VALOR5", "0.10"},
                                                         {"DE_VALOR6", "0.20"}}
                            : std::map<QString, QString>{{"ED_VALOR1", "999.00"}, {"ED_VALOR2", "0.00"}});
        }
        // The carry runs inside the caller's transaction and is only seen by linhas after the
        // commit.
        db::Transaction t(m_dm->Conexao());
        m_form->AtualizarSaldoAnterior_Atual(t, QStringLiteral("VIII"), QString::number(entidade),
                                             QStringLiteral("2019"));
        t.commit();
        // A later month takes the balance of the nearest earlier month present: March takes
        // January's 25 when February is missing. Without January, every month starts from 0.00.
        for (const auto& [mes, v1, v4] : c.esperado) {
            const auto l = linhas(QStringLiteral("VUVAD_ANX_VIII"), entidade, QString::fromLatin1(mes));
            ASSERT_EQ(l.size(), 1u) << c.nome;
            EXPECT_EQ(l[0].at(QStringLiteral("ED_VALOR1")), QString::fromLatin1(v1)) << c.nome << " " << mes;
            EXPECT_EQ(l[0].at(QStringLiteral("ED_VALOR4")), QString::fromLatin1(v4)) << c.nome << " " << mes;
        }
    }
    // Exact decimals: 0,10 + 0,20 is 0,30.
    const auto jan = linhas(QStringLiteral("VUVAD_ANX_VIII"), 51, QStringLiteral("01"));
    EXPECT_EQ(jan[0].at(QStringLiteral("DE_VALOR8")), QStringLiteral("0.30"));
}

class FrmDigVIITest : public AnexosVIIVIIITest {
protected:
    // The entity hook answers with no value, and FormShow then loads the form.
    std::unique_ptr<annexes::TFrmDigVII> abrir(annexes::AnexoPrevidencia a)
    {
        auto f = std::make_unique<annexes::TFrmDigVII>(*m_dm, *m_form, a);
        f->escolherEntidade = [] { return std::optional<QString>(); };
        f->FormShow();
        return f;
    }
};

// One case of the recalculation on leaving a field: the annex, whether a row is being inserted,
// the field left, the texts typed, the field read back and its expected text.
struct CasoSaldoDevedor {
    annexes::AnexoPrevidencia anexo;
    bool editando;
    const char* saida;
    std::vector<std::pair<const char*, const char*>> digitados;
    const char* alvo;
    const char* esperado;
};

// On leaving the field, SA_VALOR4 becomes 2.500,00 + 730,15 - 1.000,00 = 2.230,15, and ED_VALOR8
// becomes 10 + 0,3 + an empty field counted as 0 = 10,30. In VIII, leaving DE_VALOR4 recomputes it
// as 1,10 + 2,20 - 0,30 = 3,00 over the typed 99,00, while VII keeps the typed value. Outside
// editing nothing is recomputed.
TEST_F(FrmDigVIITest, SaldoDevedorSegueOsValoresAoSair)
{
    using annexes::AnexoPrevidencia;
    const std::vector<CasoSaldoDevedor> casos = {
        {AnexoPrevidencia::VII,
         true,
         "SA_VALOR3",
         {{"SA_VALOR1", "2.500,00"}, {"SA_VALOR2", "730,15"}, {"SA_VALOR3", "1.000,00"}},
         "SA_VALOR4",
         "2.230,15"},
        {AnexoPrevidencia::VII,
         true,
         "ED_VALOR6",
         {{"ED_VALOR5", "10"}, {"ED_VALOR6", "0,3"}, {"ED_VALOR7", ""}},
         "ED_VALOR8",
         "10,30"},
        {AnexoPrevidencia::VIII,
         true,
         "DE_VALOR4",
         {{"DE_VALOR1", "1,10"}, {"DE_VALOR2", "2,20"}, {"DE_VALOR3", "0,30"}, {"DE_VALOR4", "99,00"}},
         "DE_VALOR4",
         "3,00"},
        {AnexoPrevidencia::VII,
         true,
         "DE_VALOR4",
         {{"DE_VALOR1", "1,10"}, {"DE_VALOR2", "2,20"}, {"DE_VALOR3", "0,30"}, {"DE_VALOR4", "99,00"}},
         "DE_VALOR4",
         "99,00"},
        {AnexoPrevidencia::VII,
         false,
         "ED_VALOR3",
         {{"ED_VALOR1", "5,00"}, {"ED_VALOR4", "7,00"}},
         "ED_VALOR4",
         "7,00"},
    };
    for (const CasoSaldoDevedor& c : casos) {
        auto f = abrir(c.anexo);
        if (c.editando)
            f->incluir();
        // Values are typed in the Brazilian format, and the result comes back the same way with
        // two decimals.
        for (const auto& [coluna, texto] : c.digitados)
            f->valor(QString::fromLatin1(coluna))->setText(QString::fromUtf8(texto));
        f->valorExit(QString::fromLatin1(c.saida));
        EXPECT_EQ(f->valor(QString::fromLatin1(c.alvo))->text(), QString::fromUtf8(c.esperado)) << c.saida;
    }
}

// The opening fields (values 1 and 5 of every group) can only be edited in January. "01" and "1"
// both count as January, because the month is compared as a number.
TEST_F(FrmDigVIITest, SaldosAnterioresSoEmJaneiro)
{
    auto f = abrir(annexes::AnexoPrevidencia::VII);
    f->incluir();
    // DBMESExit is called by hand after each text, so the fields are enabled from the month just
    // typed.
    for (const char* mes : {"03", "01", "1", "12"}) {
        f->DBMES()->setText(QString::fromLatin1(mes));
        f->DBMESExit();
        const bool janeiro = f->DBMES()->text().toInt() == 1;
        for (const char* c : {"ED_VALOR1", "ED_VALOR5", "SA_VALOR1", "SA_VALOR5", "FU_VALOR1", "FU_VALOR5",
                              "DE_VALOR1", "DE_VALOR5"})
            EXPECT_EQ(f->valor(QString::fromLatin1(c))->isEnabled(), janeiro) << mes << " " << c;
        EXPECT_TRUE(f->valor(QStringLiteral("ED_VALOR2"))->isEnabled());
    }
}

// With no month or entity, the automatic fill refuses with a message whose text differs by one
// accent between VII and VIII. The form is left in insert mode with Incluir disabled.
TEST_F(FrmDigVIITest, PreencherSemMesRecusaEIncluiUmaLinha)
{
    for (auto a : {annexes::AnexoPrevidencia::VII, annexes::AnexoPrevidencia::VIII}) {
        m_mensagens.clear();
        auto f = abrir(a);
        f->BtnPreencheAutoClick();
        EXPECT_EQ(m_mensagens.texts(),
                  QStringList{
                      a == annexes::AnexoPrevidencia::VII
                          ? QStringLiteral("É Necessário informar Empresa e Período antes de Prosseguir!")
                          : QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!")});
        EXPECT_TRUE(f->emEdicao());
        EXPECT_FALSE(f->BtnIncluir()->isEnabled());
    }
}

// The fill started from the button uses the typed month and entity, ends the editing and shows the
// row it filled, with the 200,00 of health from the ledger.
TEST_F(FrmDigVIITest, PreencherPeloBotaoGravaEListaALinha)
{
    auto f = abrir(annexes::AnexoPrevidencia::VII);
    f->incluir();
    f->DBMES()->setText(QStringLiteral("05"));
    f->DBEdit2()->setText(QStringLiteral("2"));
    f->BtnPreencheAutoClick();
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{QStringLiteral(
                  "Preenchimento Automático da Entidade/Periodo: 2/05 Efetuado com Sucesso!")});
    EXPECT_FALSE(f->emEdicao());
    EXPECT_EQ(f->DBMES()->text(), QStringLiteral("05"));
    EXPECT_EQ(f->valor(QStringLiteral("SA_VALOR2"))->text(), QStringLiteral("200,00"));
}

// Confirming checks the month first and the entity second, each with its own message. Month "2" is
// stored as "02". Saving January then carries its FU balance, 40 + 10 - 25 = 25, into February
// over the typed 999.
TEST_F(FrmDigVIITest, ConfirmarGravaOMesComDoisDigitosELevaOsSaldos)
{
    auto f = abrir(annexes::AnexoPrevidencia::VIII);
    f->incluir();
    f->confirmar();
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Campo Mês Obrigatório!")});
    f->DBMES()->setText(QStringLiteral("2"));
    f->valor(QStringLiteral("FU_VALOR1"))->setText(QStringLiteral("999,00"));
    // The missing entity refuses the save and keeps the row in the form for the next try.
    ASSERT_TRUE(f->confirmar() == false);
    EXPECT_EQ(m_mensagens.texts().last(), QStringLiteral("Campo Entidade Obrigatório!"));
    f->DBEdit2()->setText(QStringLiteral("71"));
    ASSERT_TRUE(f->confirmar());
    f->incluir();
    f->DBMES()->setText(QStringLiteral("1"));
    f->DBEdit2()->setText(QStringLiteral("71"));
    f->valor(QStringLiteral("FU_VALOR1"))->setText(QStringLiteral("40,00"));
    f->valor(QStringLiteral("FU_VALOR2"))->setText(QStringLiteral("10,00"));
    f->valor(QStringLiteral("FU_VALOR3"))->setText(QStringLiteral("25,00"));
    ASSERT_TRUE(f->confirmar());
    const auto jan = linhas(QStringLiteral("VUVAD_ANX_VIII"), 71, QStringLiteral("01"));
    const auto fev = linhas(QStringLiteral("VUVAD_ANX_VIII"), 71, QStringLiteral("02"));
    ASSERT_EQ(jan.size(), 1u);
    ASSERT_EQ(fev.size(), 1u);
    EXPECT_EQ(jan[0].at(QStringLiteral("FU_VALOR4")), QStringLiteral("25.00"));
    EXPECT_EQ(fev[0].at(QStringLiteral("FU_VALOR1")), QStringLiteral("25.00"));
    EXPECT_EQ(fev[0].at(QStringLiteral("ANO")), QStringLiteral("2019"));
}

// Entity 1 has rows in March and entity 2 in February. After a fill of entity 2 for May, the VII
// grid lists only entity 2 with its months in order, while the VIII grid still lists entity 1.
TEST_F(FrmDigVIITest, PreenchimentoDoVIIEstreitaAGradeAEntidadePorAnoEMes)
{
    using annexes::AnexoPrevidencia;
    for (const char* tabela : {"VUVAD_ANX_VII", "VUVAD_ANX_VIII"}) {
        inserir(QString::fromLatin1(tabela), 1, QStringLiteral("03"), {});
        inserir(QString::fromLatin1(tabela), 2, QStringLiteral("02"), {});
    }
    struct Caso {
        AnexoPrevidencia anexo;
        bool estreita;
    };
    for (const Caso& c : {Caso{AnexoPrevidencia::VII, true}, Caso{AnexoPrevidencia::VIII, false}}) {
        auto f = abrir(c.anexo);
        f->incluir();
        f->DBMES()->setText(QStringLiteral("05"));
        f->DBEdit2()->setText(QStringLiteral("2"));
        f->BtnPreencheAutoClick();
        // A form opened later in the run lists what the module's chain lists.
        auto depois = abrir(c.anexo);
        // Column 0 of the grid is the entity and column 1 the month.
        for (annexes::TFrmDigVII* g : {f.get(), depois.get()}) {
            QStringList entidades, meses;
            for (int r = 0; r < g->DBGrid1()->rowCount(); ++r) {
                entidades << g->DBGrid1()->item(r, 0)->text();
                meses << g->DBGrid1()->item(r, 1)->text();
            }
            EXPECT_EQ(entidades.contains(QStringLiteral("1")), !c.estreita)
                << entidades.join(u',').toStdString();
            if (c.estreita) {
                QStringList ordenados = meses;
                ordenados.sort();
                EXPECT_EQ(meses, ordenados);
                EXPECT_TRUE(meses.contains(QStringLiteral("02")) && meses.contains(QStringLiteral("05")));
            }
        }
    }
}

// The trigger refuses any insert or update for entity 72 or with ED_VALOR2 at 666. cadeia is the
// module's own dataset for VIII, the one the form saves and deletes through.
TEST_F(FrmDigVIITest, ConfirmarEExcluirPassamPelaCadeiaDoModulo)
{
    executar(QStringLiteral("CREATE EXCEPTION E_ANEXO_RECUSADO 'linha recusada'"));
    executar(
        QStringLiteral("CREATE TRIGGER T_RECUSA FOR VUVAD_ANX_VIII BEFORE INSERT OR UPDATE AS BEGIN IF "
                       "(NEW.ENTIDADE = 72 OR NEW.ED_VALOR2 = 666) THEN EXCEPTION E_ANEXO_RECUSADO; END"));
    const QString tabela = QStringLiteral("VUVAD_ANX_VIII");
    data::ClientDataSet& cadeia = m_anexos->digitacao(QStringLiteral("VIII"));
    auto f = abrir(annexes::AnexoPrevidencia::VIII);
    // Fills month, entity and ED_VALOR2 and confirms, giving back whether the save succeeded.
    auto gravar = [&](const char* entidade, const char* valor2) {
        f->DBMES()->setText(QStringLiteral("3"));
        f->DBEdit2()->setText(QString::fromLatin1(entidade));
        f->valor(QStringLiteral("ED_VALOR2"))->setText(QString::fromLatin1(valor2));
        return f->confirmar();
    };
    f->incluir();
    ASSERT_TRUE(gravar("71", "10,00"));
    // The chain holds the saved row, and its CODIGO is no longer the 0 of a new row.
    ASSERT_TRUE(cadeia.locate(QStringLiteral("ENTIDADE"), db::Value(71)));
    EXPECT_NE(cadeia.value(QStringLiteral("CODIGO")).toInt(), 0);
    // Altering the saved row changes it in place.
    f->alterar();
    ASSERT_TRUE(gravar("71", "12,50"));
    auto marco = linhas(tabela, 71, QStringLiteral("03"));
    ASSERT_EQ(marco.size(), 1u);
    EXPECT_EQ(marco[0].at(QStringLiteral("ED_VALOR2")), QStringLiteral("12.50"));
    EXPECT_TRUE(m_mensagens.texts().isEmpty());

    // Refused rows: an error, nothing written, the form still editing, nothing left pending.
    struct Recusa {
        bool incluir;
        const char* entidade;
        const char* valor2;
    };
    // One refused insert and one refused update. fechar ends the editing after each so that the
    // next case starts from browse mode.
    for (const Recusa& r : {Recusa{true, "72", "1,00"}, Recusa{false, "71", "666,00"}}) {
        m_mensagens.clear();
        r.incluir ? f->incluir() : f->alterar();
        EXPECT_FALSE(gravar(r.entidade, r.valor2));
        EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!")});
        EXPECT_TRUE(f->emEdicao());
        // No change is left pending in the chain, so a later save cannot send the refused row
        // again.
        EXPECT_EQ(cadeia.changeCount(), 0);
        f->fechar();
    }
    EXPECT_TRUE(linhas(tabela, 72, QStringLiteral("03")).empty());
    marco = linhas(tabela, 71, QStringLiteral("03"));
    ASSERT_EQ(marco.size(), 1u);
    EXPECT_EQ(marco[0].at(QStringLiteral("ED_VALOR2")), QStringLiteral("12.50"));

    // The current row (the saved one) is deleted through the chain.
    m_mensagens.clear();
    // Answers Yes to the deletion's question before excluir asks it.
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    ASSERT_EQ(f->DBEdit2()->text(), QStringLiteral("71"));
    f->excluir();
    EXPECT_TRUE(linhas(tabela, 71, QStringLiteral("03")).empty());
    EXPECT_FALSE(cadeia.locate(QStringLiteral("ENTIDADE"), db::Value(71)));
}

// The window must be active for the key clicks to move focus, which is checked through
// QApplication::focusWidget.
TEST_F(FrmDigVIITest, TeclasDeFocoAndamPelosCamposSemAcionarBotoes)
{
    auto f = abrir(annexes::AnexoPrevidencia::VII);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Enter in the browse look presses no button either ("Incluir" would start a row).
    f->DBMES()->setFocus();
    QTest::keyClick(f->DBMES(), Qt::Key_Return);
    EXPECT_FALSE(f->emEdicao());
    f->incluir();
    struct Caso {
        QLineEdit* de;
        Qt::Key tecla;
        QLineEdit* para;
    };
    // In editing, Return and Down move to the next field and Up to the previous one.
    const std::vector<Caso> casos = {{f->DBMES(), Qt::Key_Return, f->DBEdit2()},
                                     {f->DBEdit2(), Qt::Key_Up, f->DBMES()},
                                     {f->DBMES(), Qt::Key_Down, f->DBEdit2()}};
    for (const Caso& c : casos) {
        c.de->setFocus();
        QTest::keyClick(c.de, c.tecla);
        EXPECT_EQ(QApplication::focusWidget(), c.para) << c.de->objectName().toStdString() << " " << c.tecla;
    }
    // Enter pressed no button: still inserting, nothing said.
    EXPECT_TRUE(f->emEdicao());
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

// Rows 6 and 7 of the annex list open the entry of VII and of VIII. The hook receives each dialog,
// and the test only collects its title.
TEST_F(FrmDigVIITest, DigitacaoDoFormularioDeAnexosAbreVIIEVIII)
{
    QStringList titulos;
    m_form->setMostrarDigitacao(
        [&](QDialog& d) { titulos << static_cast<annexes::TFrmDigVII&>(d).LTitulo()->text(); });
    for (int item : {6, 7}) {
        m_form->CheckAnexos()->setCurrentRow(item);
        m_form->BtnDigitaClick();
    }
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Digitação do Anexo VII - RPPS"),
                                    QStringLiteral("Digitação do Anexo VIII - RGPS INSS")}));
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

// The entry on the module's database through a server: a link a firewall forgot while the save's or
// the deletion's statement waited on another program's lock is told as the lost link it is, naming
// the server, and nothing is stored; the next save or deletion is made once.
class FrmDigVIINoServidor : public FrmDigVIITest {
protected:
    // The local database is disconnected before the program folder is installed on the server
    // behind the relay. m_outro then opens a second connection on the same root, standing for the
    // other program that holds the lock.
    void SetUp() override
    {
        FrmDigVIITest::SetUp();
        ASSERT_FALSE(coretest::servidorDosTestes().isEmpty())
            << "the server tests need the Firebird server that scripts/test starts";
        m_dm->desconectar();
        const QString raiz = QDir(m_dir.path()).canonicalPath();
        coretest::instalarNoServidor(m_ambiente.pastaPrograma, raiz, m_rede.server());
        m_outro.emplace(raiz);
    }
    // The relay is released first, then the second connection is closed, and only then does the
    // base fixture tear down.
    void TearDown() override
    {
        m_rede.letGo();
        m_outro.reset();
        FrmDigVIITest::TearDown();
    }

    coretest::EsperasCurtas m_esperas;
    // 3050 is the Firebird server's usual port, which the relay serves.
    testsupport::TcpRelay m_rede{3050};
    std::optional<coretest::OutroNoServidor> m_outro;
};

TEST_F(FrmDigVIINoServidor, UmaLigacaoPerdidaAoGravarOuExcluirEDitaENadaFicaGravado)
{
    // LIST joins ED_VALOR2 over entity 71's rows. With no row left, m_outro->valor reads it as
    // "<null>".
    const QString valor = QStringLiteral("SELECT LIST(ED_VALOR2) FROM VUVAD_ANX_VIII WHERE ENTIDADE = 71");
    struct Caso {
        const char* nome;
        QString linha;
        std::function<void(annexes::TFrmDigVII&)> acao; // Confirmar or Excluir (answered Yes)
        QString depois; // what the row holds once the next try is made
    };
    // Each case gives the action, the first line of its error, and what the row holds after the
    // retry.
    const Caso casos[] = {
        {"Confirmar", QStringLiteral("Erro ao Gravar o Registro!"),
         [](annexes::TFrmDigVII& f) {
             // A failed save leaves the form editing, so the retry confirms without calling
             // alterar again.
             if (!f.emEdicao())
                 f.alterar();
             f.valor(QStringLiteral("ED_VALOR2"))->setText(QStringLiteral("12,50"));
             f.confirmar();
         },
         QStringLiteral("12.50")},
        {"Excluir", QStringLiteral("Erro ao Excluir o Registro!"),
         [this](annexes::TFrmDigVII& f) {
             m_mensagens.queueAnswer(port::MsgButton::Yes);
             f.excluir();
         },
         QStringLiteral("<null>")},
    };
    // What the form told, but the deletion's question.
    auto ditos = [this] {
        QStringList t = m_mensagens.texts();
        t.removeAll(QStringLiteral("Deseja realmente Excluir o Registro?"));
        return t;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from one row of entity 71 in March with ED_VALOR2 at 10, written by
        // the other connection.
        m_outro->executar(QStringLiteral("DELETE FROM VUVAD_ANX_VIII"));
        m_outro->executar(QStringLiteral("INSERT INTO VUVAD_ANX_VIII (CODIGO, ENTIDADE, MES, ANO, ED_VALOR2) "
                                         "VALUES (0, 71, '03', '2019', 10)"));
        auto f = abrir(annexes::AnexoPrevidencia::VIII);
        ASSERT_EQ(f->DBGrid1()->rowCount(), 1);
        // The other connection updates every row and keeps its transaction open, so the form's
        // statement waits on that lock.
        m_outro->prender(QStringLiteral("UPDATE VUVAD_ANX_VIII SET ED_VALOR2 = ED_VALOR2"));
        m_mensagens.clear();
        {
            // The relay forgets the link only during this block, while the form's statement is
            // waiting.
            const coretest::EsquecerDuranteChamada esquecer(m_rede);
            c.acao(*f);
        }
        // Only one message may be shown, besides the deletion's question.
        ASSERT_EQ(ditos().size(), 1) << ditos().join(u'|').toStdString();
        const QString dito = ditos().front();
        // The message opens with the action's line and two "\r", names the server in quotes, and
        // does not use the engine's text for a server that stopped answering.
        EXPECT_TRUE(dito.startsWith(c.linha + QStringLiteral("\r\r"))) << dito.toStdString();
        EXPECT_TRUE(dito.contains(u'"' + m_rede.server() + u'"')) << dito.toStdString();
        EXPECT_FALSE(dito.contains(db::engine::kServerStoppedAnswering)) << dito.toStdString();
        // Committing the other connection releases its lock. The row still holds 10.00, so nothing
        // from the lost call was stored.
        m_outro->salvar();
        EXPECT_EQ(m_outro->valor(valor), QStringLiteral("10.00"));

        // The next try is made, once.
        m_mensagens.clear();
        // The retry over the new link succeeds silently and stores its result once.
        c.acao(*f);
        EXPECT_TRUE(ditos().isEmpty()) << ditos().join(u'|').toStdString();
        EXPECT_EQ(m_outro->valor(valor), c.depois);
    }
}

class FrmDigVIIConfigTest : public AnexosVIIVIIITest {};

// Confirming asks first for the entity, then for the extra account. Type index 3 of the combo is
// stored as TIPO 4, in the exercise 2019.
TEST_F(FrmDigVIIConfigTest, ConfirmarAcrescentaAConfiguracao)
{
    annexes::TFrmDigVIIConfig f(*m_dm);
    f.escolherEntidade = [] { return std::optional<QString>(); };
    f.FormShow();
    const int antes = f.grade()->rowCount();
    f.confirmar();
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Informe a Entidade para Gravação !")});
    f.EdEntidade()->setText(QStringLiteral("3"));
    f.confirmar();
    EXPECT_EQ(m_mensagens.texts().last(), QStringLiteral("Informe a Ficha Extra para Gravação !"));
    f.EdExtra()->setText(QStringLiteral("9210"));
    f.CbTipo()->setCurrentIndex(3);
    ASSERT_TRUE(f.confirmar());
    EXPECT_EQ(f.grade()->rowCount(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral(
                  "SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG WHERE EXERCICIO = '2019' AND EMPRESA "
                  "= 3 AND TIPO = 4 AND FICHA = 9210")),
              1);
    // A quote in the texts is a value like any other: nothing is stored, the table stays whole.
    f.EdEntidade()->setText(QStringLiteral("3' OR '1'='1"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG")), antes + 1);
}

TEST_F(FrmDigVIIConfigTest, PesquisaListaSoAsFichasDaEntidadeEntre9000E9999)
{
    annexes::TFrmDigVIIConfig f(*m_dm);
    f.escolherEntidade = [] { return std::optional<QString>(); };
    f.FormShow();
    QStringList oferecidas;
    QString titulo;
    // The search dialog as shown: its rows are read and the row of account 9102 is chosen.
    f.mostrarPesquisa = [&](core::TFrmPesquisar& p) {
        titulo = p.LabTitulo()->text();
        p.abrir();
        data::ClientDataSet& c = p.CdsPesquisa;
        for (c.first(); !c.eof(); c.next())
            oferecidas << c.value(QStringLiteral("EXTRA")).toString();
        for (c.first(); !c.eof(); c.next())
            if (c.value(QStringLiteral("EXTRA")).toString() == u"9102")
                return true;
        return false;
    };
    // No entity, or one that is no code: asked for, no search.
    for (const char* entidade : {"", "2' OR '1'='1"}) {
        m_mensagens.clear();
        f.EdEntidade()->setText(QString::fromLatin1(entidade));
        f.LocExtraClick();
        EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Informe a Entidade para Pesquisa!")})
            << entidade;
        EXPECT_TRUE(oferecidas.isEmpty()) << entidade;
    }
    // Leaving the entity field fills its label, so the entity is known before the search.
    f.EdEntidade()->setText(QStringLiteral("2"));
    f.EdEntidadeExit();
    EXPECT_FALSE(f.LbEntidade()->text().isEmpty());
    f.LocExtraClick();
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar Ficha Extra"));
    // Only entity 2's accounts between 9000 and 9999 are offered: three, from 9101 to 9104.
    ASSERT_EQ(oferecidas.size(), 3);
    EXPECT_EQ(oferecidas[0], QStringLiteral("9101"));
    EXPECT_EQ(oferecidas[2], QStringLiteral("9104"));
    EXPECT_EQ(f.EdExtra()->text(), QStringLiteral("9102"));
    // Leaving the account field looks up its description for LbExtra.
    f.EdExtraExit();
    EXPECT_EQ(f.LbExtra()->text(), QStringLiteral("RPPS RETIDO EDUC. II"));

    // Cancelling the search leaves the account as it was.
    f.mostrarPesquisa = [](core::TFrmPesquisar&) { return false; };
    // A cancelled search keeps the account chosen before.
    f.LocExtraClick();
    EXPECT_EQ(f.EdExtra()->text(), QStringLiteral("9102"));
}

} // namespace
