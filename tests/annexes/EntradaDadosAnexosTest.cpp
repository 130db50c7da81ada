// Data entry in the annex dialogs, key by key: what an edit refuses at typing, what Confirmar
// refuses with the error translator's texts (nothing written), what is stored as typed, and keys
// that never throw typed data away.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "LinhasDoBanco.h"
#include "ModuloAnexos.h"

#include "annexes/FrmDigAnexos.h"
#include "annexes/UDefineAssina.h"
#include "annexes/UFrmAnexos.h"
#include "annexes/UFrmDigVII.h"
#include "annexes/UFrmDigVIIConfig.h"
#include "core/UPesquisar.h"
#include "data/Packet.h"

using annexestest::linhasDe;

namespace {

// The Confirmar message for a number field that holds something that is not a number, shared by
// several case tables.
const QString kNumero = QStringLiteral("Número inválido favor redigitá-lo!");

// Fixture that adds a TFrmAnexos built on the module's data; the annex entry forms below take it
// as their parent form.
class EntradaDadosAnexos : public anexostest::ModuloAnexos {
protected:
    void SetUp() override
    {
        // The base goes first because the form is built from m_dm and m_anexos.
        ModuloAnexos::SetUp();
        m_form = std::make_unique<annexes::TFrmAnexos>(*m_dm, *m_anexos);
    }
    void TearDown() override
    {
        // The form is destroyed before the base tears down the data it was built on.
        m_form.reset();
        ModuloAnexos::TearDown();
    }
    QStringList linhas(const QString& sql) { return linhasDe(m_dm->Conexao(), sql); }
    // The text goes through the edit's own key handling (validators, length limit), unlike
    // `setText`, which the PorCodigo cases use to put text in as a paste or the program would.
    // Clearing first means only these keys count.
    static void digitar(QLineEdit* e, const QString& teclas)
    {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, teclas);
    }

    // The extra-budget account configuration shown as a clerk has it, with no picker or search.
    static void mostrar(annexes::TFrmDigVIIConfig& f)
    {
        // The entity picker answers with no choice.
        f.escolherEntidade = [] { return std::optional<QString>(); };
        // The search answers false, so no search result fills anything.
        f.mostrarPesquisa = [](core::TFrmPesquisar&) { return false; };
        f.show();
        f.activateWindow();
        // A fatal assertion here only leaves this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    std::unique_ptr<annexes::TFrmAnexos> m_form;
};

// How the text reaches the edit, and what becomes of it.
enum class Modo { Digitado, PorCodigo };
// RecusadoAoDigitar still goes on to Confirmar and expects what the edit kept to be stored.
enum class Resultado { RecusadoAoDigitar, RecusadoAoConfirmar, Gravado };

// One row of a table-driven test. `campo` is either DBEdit2, the entity edit, or a value field's
// name, which is also its column name.
struct Caso {
    const char* nome;
    const char* campo;
    Modo modo;
    // Typed key by key or set whole, depending on `modo`.
    const char* teclas;
    Resultado resultado;
    QString texto;     // RecusadoAoDigitar: what the edit keeps; RecusadoAoConfirmar: the message
    QString gravado{}; // the column as stored
};

} // namespace

// For each case: insert mode, month 03 and entity 71, then the text goes into one edit. Typed,
// "12a,5" keeps "12,5" and is stored as 12.50. Set by code, the same text reaches Confirmar and is
// refused with kNumero. "1.234,56" is read the Brazilian way and stored as 1234.56.
TEST_F(EntradaDadosAnexos, AnnexVIIIValuesAreRefusedOrStoredAsTyped)
{
    const std::vector<Caso> casos = {
        {"a letter in a value", "ED_VALOR2", Modo::Digitado, "12a,5", Resultado::RecusadoAoDigitar,
         QStringLiteral("12,5"), QStringLiteral("12.50")},
        {"a letter put by the program", "ED_VALOR2", Modo::PorCodigo, "12a,5", Resultado::RecusadoAoConfirmar,
         kNumero},
        {"a value beyond the column", "SA_VALOR6", Modo::PorCodigo, "12345678901234,00",
         Resultado::RecusadoAoConfirmar,
         QStringLiteral("O Valor Informado de: <12345678901234,00%> é Inválido!!  O Valor do Campo  <Retido no "
                        "Mês>  deve estar entre  <-9999999999999,99>  e  <9999999999999,99%>")},
        {"an amount the Brazilian way", "DE_VALOR7", Modo::Digitado, "1.234,56", Resultado::Gravado, {},
         QStringLiteral("1234.56")},
        {"letters in the entity", "DBEdit2", Modo::Digitado, "7x1", Resultado::RecusadoAoDigitar,
         QStringLiteral("71"), QStringLiteral("71")},
    };
    // One form serves all cases; its state is reset between them through `emEdicao`, `fechar` and
    // `incluir`.
    auto f = std::make_unique<annexes::TFrmDigVII>(*m_dm, *m_form, annexes::AnexoPrevidencia::VIII);
    f->escolherEntidade = [] { return std::optional<QString>(); };
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the previous case's row, so the SELECT below sees only this case.
        m_dm->Conexao().executeImmediate(QStringLiteral("DELETE FROM VUVAD_ANX_VIII WHERE ENTIDADE = 71"));
        // A refused case leaves the form in edit; closing it lets `incluir` start clean.
        if (f->emEdicao())
            f->fechar();
        f->incluir();
        f->DBMES()->setText(QStringLiteral("03"));
        // Set before the field under test, so in the DBEdit2 case the typed "7x1" replaces it.
        // Because the edit keeps "71", the WHERE on entity 71 still finds the row.
        f->DBEdit2()->setText(QStringLiteral("71"));
        const QString campo = QString::fromLatin1(c.campo);
        // Only the entity edit has its own accessor; the value edits are found by column name
        // through `valor`.
        QLineEdit* e = campo == u"DBEdit2" ? f->DBEdit2() : f->valor(campo);
        if (c.modo == Modo::Digitado)
            digitar(e, QString::fromUtf8(c.teclas));
        else
            e->setText(QString::fromUtf8(c.teclas));
        if (c.resultado == Resultado::RecusadoAoDigitar) {
            EXPECT_EQ(e->text(), c.texto);
        }
        // Cleared so that only the messages from this Confirmar are compared.
        m_mensagens.clear();
        const bool gravou = f->confirmar();
        // The entity edit's column is ENTIDADE; a value edit's column has the edit's own name.
        const QString coluna = campo == u"DBEdit2" ? QStringLiteral("ENTIDADE") : campo;
        const QStringList guardado =
            linhas(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM VUVAD_ANX_VIII WHERE ENTIDADE = 71"));
        // A refusal must do all of this: not save, show exactly one message, give the focus back
        // to the offending edit, stay in edit, and write no row.
        if (c.resultado == Resultado::RecusadoAoConfirmar) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(m_mensagens.texts(), QStringList{c.texto});
            EXPECT_EQ(QApplication::focusWidget(), e);
            EXPECT_TRUE(f->emEdicao());
            EXPECT_TRUE(guardado.isEmpty());
        } else {
            // On failure, the joined messages show why Confirmar said no.
            EXPECT_TRUE(gravou) << m_mensagens.texts().join(u'|').toStdString();
            EXPECT_EQ(guardado, QStringList{c.gravado});
        }
    }
}

TEST_F(EntradaDadosAnexos, AValueRefusedInAnAnnexIsTypedAgainWhole)
{
    // Confirmar refuses a value with its message and the focus goes back to it; the clerk types
    // the whole value again, with no other key, and confirms.
    struct Redigitado {
        const char* nome;
        const char* campo;
        // Put whole with setText, which skips the key filtering that typing goes through.
        const char* antes; // put there (a paste or a picker), refused on saving
        QString mensagem;
        const char* depois;
        const char* gravado;
    };
    // The message for an out-of-range value quotes the column's bounds.
    const Redigitado casos[] = {
        {"a letter in a value", "ED_VALOR2", "12a,5", kNumero, "12,5", "12.50"},
        {"a value beyond the column", "SA_VALOR6", "12345678901234,00",
         QStringLiteral(
             "O Valor Informado de: <12345678901234,00%> é Inválido!!  O Valor do Campo  <Retido no "
             "Mês>  deve estar entre  <-9999999999999,99>  e  <9999999999999,99%>"),
         "1.234,56", "1234.56"},
        {"an entity that is no code", "DBEdit2", "7a", QStringLiteral("Entidade inválida!"), "71", "71"},
    };
    // One form for every case, reset the same way as in the previous test.
    auto f = std::make_unique<annexes::TFrmDigVII>(*m_dm, *m_form, annexes::AnexoPrevidencia::VIII);
    f->escolherEntidade = [] { return std::optional<QString>(); };
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    for (const Redigitado& c : casos) {
        SCOPED_TRACE(c.nome);
        m_dm->Conexao().executeImmediate(QStringLiteral("DELETE FROM VUVAD_ANX_VIII WHERE ENTIDADE = 71"));
        if (f->emEdicao())
            f->fechar();
        f->incluir();
        f->DBMES()->setText(QStringLiteral("03"));
        f->DBEdit2()->setText(QStringLiteral("71"));
        const QString campo = QString::fromLatin1(c.campo);
        QLineEdit* e = campo == u"DBEdit2" ? f->DBEdit2() : f->valor(campo);
        // Put whole with setText, which skips the key filtering that typing goes through.
        e->setText(QString::fromUtf8(c.antes));
        m_mensagens.clear();
        EXPECT_FALSE(f->confirmar());
        EXPECT_EQ(m_mensagens.texts(), QStringList{c.mensagem});
        // A fatal assertion, because the next keys go to whatever has focus and would land in the
        // wrong control.
        ASSERT_EQ(QApplication::focusWidget(), e);
        // No clear is sent, so the expected stored value holds only if the refused text does not
        // stay in the edit next to the new keys.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.depois));
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        const QString coluna = campo == u"DBEdit2" ? QStringLiteral("ENTIDADE") : campo;
        EXPECT_EQ(linhas(QStringLiteral("SELECT ") + coluna +
                         QStringLiteral(" FROM VUVAD_ANX_VIII WHERE ENTIDADE = 71")),
                  QStringList{QString::fromLatin1(c.gravado)});
    }
}

// Entity and extra account in the configuration dialog. Each case ends with entity 3 and account
// 9210 stored as one more row, so the count for that pair rises by one per case. A refused case
// first checks that nothing was written, then types "9210" again where the focus went.
TEST_F(EntradaDadosAnexos, ExtraAccountConfigurationTakesNumbersOnly)
{
    annexes::TFrmDigVIIConfig f(*m_dm);
    ASSERT_NO_FATAL_FAILURE(mostrar(f));
    // Baseline count, so the checks do not depend on how many rows the fixture already has.
    const int antes = linhas(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG")).value(0).toInt();
    struct CasoConfig {
        const char* nome;
        Modo modo;
        const char* entidade;
        const char* ficha;
        QString mensagem; // empty: stored; else the account is typed again whole, "9210", and stored
    };
    // Typed "3x" and "92a10" keep "3" and "9210". Eleven nines set by code reach Confirmar whole.
    // Typed, they are cut to ten nines by the edit, which is still above 2147483647; the message
    // quotes the ten.
    const std::vector<CasoConfig> casos = {
        {"letters typed in both", Modo::Digitado, "3x", "92a10", {}},
        {"a letter put by the program", Modo::PorCodigo, "3", "9a", kNumero},
        {"an account beyond the column", Modo::PorCodigo, "3", "99999999999",
         QStringLiteral("O Valor Informado de: <99999999999%> é Inválido!!  O Valor do Campo  <Ficha Extra>  deve "
                        "estar entre  <-2147483648>  e  <2147483647%>")},
        {"an account typed beyond the column", Modo::Digitado, "3", "99999999999",
         QStringLiteral("O Valor Informado de: <9999999999%> é Inválido!!  O Valor do Campo  <Ficha Extra>  deve "
                        "estar entre  <-2147483648>  e  <2147483647%>")},
    };
    // Rows this test has stored so far, added to `antes` for the expected totals.
    int gravadas = 0;
    for (const CasoConfig& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.modo == Modo::Digitado) {
            digitar(f.EdEntidade(), QString::fromUtf8(c.entidade));
            digitar(f.EdExtra(), QString::fromUtf8(c.ficha));
        } else {
            f.EdEntidade()->setText(QString::fromUtf8(c.entidade));
            f.EdExtra()->setText(QString::fromUtf8(c.ficha));
        }
        m_mensagens.clear();
        bool gravou = f.confirmar();
        if (!c.mensagem.isEmpty()) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(m_mensagens.texts(), QStringList{c.mensagem});
            // A refused Confirmar leaves the row count where it was.
            EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG")).value(0).toInt(),
                      antes + gravadas);
            // Typed again whole where the form put the focus, and confirmed.
            ASSERT_EQ(QApplication::focusWidget(), f.EdExtra());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9210"));
            m_mensagens.clear();
            gravou = f.confirmar();
        }
        EXPECT_TRUE(gravou) << m_mensagens.texts().join(u'|').toStdString();
        gravadas += gravou ? 1 : 0;
        // Each stored row for entity 3 and account 9210 is another row, not an update of the
        // first, so the count equals `gravadas`.
        EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG WHERE EMPRESA = 3 AND "
                                        "FICHA = 9210")),
                  QStringList{QString::number(gravadas)});
        EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM VUVAD_ANX_VII_CONFIG")).value(0).toInt(),
                  antes + gravadas);
    }
}

TEST_F(EntradaDadosAnexos, LongNamesFoundForTheTypedCodesReadWholeAndLeaveTheWindowAsItWas)
{
    // The longest name and description their columns hold.
    const QString nome =
        QStringLiteral("CONSORCIO INTERMUNICIPAL DE SAUDE DA REGIAO DO VALE DO RIO CLARO E ADJACENCIAS 1");
    const QString descricao = QStringLiteral("RPPS RETIDO DOS SERVIDORES DA EDUCACAO BASICA CONTRATADOS E "
                                             "EFETIVOS DO MUNICIPIO - SEGUNDO SEMESTRE");
    // These sizes, 80 and 100, are the lengths the test relies on for the longest values.
    ASSERT_EQ(nome.size(), 80);
    ASSERT_EQ(descricao.size(), 100);
    // The values are spliced into the SQL text; they contain no quotes.
    m_dm->Conexao().executeImmediate(
        QStringLiteral("UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 2").arg(nome));
    m_dm->Conexao().executeImmediate(
        QStringLiteral("UPDATE EXTRA SET DESCRICAO = '%1' WHERE EMPRESA = 2 AND EXTRA = 9102")
            .arg(descricao));
    annexes::TFrmDigVIIConfig f(*m_dm);
    ASSERT_NO_FATAL_FAILURE(mostrar(f));
    // Confirmar is found by its caption; its position serves as the marker for any shift in the
    // layout.
    QPushButton* confirma = nullptr;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->text() == u"Confirmar")
            confirma = b;
    ASSERT_TRUE(confirma);
    // Size and button position are taken before typing, so any growth caused by the long texts
    // shows up.
    const QSize tamanho = f.size();
    const QPoint lugar = confirma->mapTo(&f, QPoint(0, 0));

    // Focus moves from edit to edit as a clerk tabbing along would. The labels are then expected
    // to hold the names found for codes 2 and 9102.
    f.EdEntidade()->setFocus();
    QTest::keyClicks(f.EdEntidade(), QStringLiteral("2"));
    f.EdExtra()->setFocus();
    QTest::keyClicks(f.EdExtra(), QStringLiteral("9102"));
    f.CbTipo()->setFocus();
    // Pending layout requests are flushed, so size and geometry reflect the new label texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(f.LbEntidade()->text(), nome);
    EXPECT_EQ(f.LbExtra()->text(), descricao);
    EXPECT_EQ(f.size(), tamanho);
    EXPECT_EQ(confirma->mapTo(&f, QPoint(0, 0)), lugar);
    for (const QLabel* rotulo : {f.LbEntidade(), f.LbExtra()}) {
        SCOPED_TRACE(rotulo->objectName().toStdString());
        // The wrapped text fits the label's height, and its right edge stays inside the window.
        EXPECT_LE(rotulo->heightForWidth(rotulo->width()), rotulo->height());
        EXPECT_LE(rotulo->mapTo(&f, QPoint(rotulo->width(), 0)).x(), f.width());
    }
}

TEST_F(EntradaDadosAnexos, AnnexTableFormsTakeWhatTheirColumnsHold)
{
    // Annex XXIII: the process edit keeps at most 20 characters, and the value edit drops letters.
    auto f = std::make_unique<annexes::TFrmDig>(*m_dm, *m_anexos, QStringLiteral("XXIII"));
    f->escolherEntidade = [] { return std::optional<QString>(); };
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->incluir();
    // Required columns are set directly; only the two fields under test are typed.
    for (const auto& [coluna, texto] : std::vector<std::pair<const char*, const char*>>{
             {"MES", "7"}, {"ENTIDADE", "2"}, {"EXCECUTADO", "PEDRO ALVES"}, {"SITUACAO", "Judicial"}})
        f->setTexto(QString::fromLatin1(coluna), QString::fromUtf8(texto));
    // `campo` hands back a widget; qobject_cast gives null if it is not a line edit.
    auto* processo = qobject_cast<QLineEdit*>(f->campo(QStringLiteral("PROCESSO")));
    auto* valor = qobject_cast<QLineEdit*>(f->campo(QStringLiteral("VALOR")));
    // 24 characters typed, the first 20 kept: "0123456789/2019-ABCD".
    digitar(processo, QStringLiteral("0123456789/2019-ABCDEFGH"));
    EXPECT_EQ(processo->text(), QStringLiteral("0123456789/2019-ABCD"));
    // The letter is dropped: "1.5a00,5" becomes "1.500,5", stored as 1500.50.
    digitar(valor, QStringLiteral("1.5a00,5"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.500,5"));
    ASSERT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT VALOR FROM VUVAD_ANX_XXIII WHERE PROCESSO = '0123456789/2019-ABCD'")),
              QStringList{QStringLiteral("1500.50")});
}

// The annex tables' forms, typed key by key: the damage, rate and process forms refuse at typing
// what their columns cannot hold, and a date that is none is refused at Confirmar and stored once
// typed again whole.
TEST_F(EntradaDadosAnexos, AnnexTableFormsRefuseLettersOverlongTextAndImpossibleDates)
{
    struct CasoTabela {
        const char* nome;
        const char* romano;
        std::vector<std::pair<const char*, const char*>> fixos; // set before typing
        const char* campo;
        const char* teclas;
        Resultado resultado;
        QString texto;     // RecusadoAoDigitar: what the edit keeps; RecusadoAoConfirmar: the message
        QString gravado{}; // the column as stored (RecusadoAoConfirmar: once typed again)
        // RecusadoAoConfirmar: the keys typed again, with nothing but the focus the form gives.
        const char* redigitado = nullptr;
    };
    // The message every impossible or partial date gets.
    const QString dataInvalida = QStringLiteral("Data inválida, favor redigitá-la.");
    // Fixed fields for annex XXIX, so only the date decides the outcome.
    const std::vector<std::pair<const char*, const char*>> tce = {
        {"ENTIDADE", "2"}, {"PROCESSO", "P-29"}, {"MOTIVO", "OMISSAO"}, {"RESPONSAVEL", "ANA"}};
    // Fixed fields for annex XXX; the same values fill the grid test below.
    const std::vector<std::pair<const char*, const char*>> dano = {
        {"MES", "7"}, {"ENTIDADE", "2"}, {"PROCESSO", "P-77"}, {"PERIODO", "2018"},
        {"RESPONSAVEL", "ANA LIMA"}, {"CPF", "529.982.247-25"}};
    // "31022019" is 31/02/2019 and is refused, then "28022019" is stored as 28/02/2019. "13132019"
    // has month 13. "1506" and "0102" are half dates, each retyped with a year.
    const std::vector<CasoTabela> casos = {
        {"letters in the damage amount", "XXX", dano, "VALOR", "45.6x78,9a0", Resultado::RecusadoAoDigitar,
         QStringLiteral("45.678,90"), QStringLiteral("45678.90")},
        {"a court process longer than its column", "XXX", dano, "PROCESSO_TCE", "123456789012345678901234",
         Resultado::RecusadoAoDigitar, QStringLiteral("12345678901234567890"),
         QStringLiteral("12345678901234567890")},
        {"a letter in a rate", "XXXIV", {{"MES", "7"}, {"ENTIDADE", "2"}}, "AL_PATRONAL", "1a1,5",
         Resultado::RecusadoAoDigitar, QStringLiteral("11,5"), QStringLiteral("11.50")},
        {"an impossible date", "XXIX", tce, "DATA", "31022019", Resultado::RecusadoAoConfirmar, dataInvalida,
         QStringLiteral("28/02/2019"), "28022019"},
        {"month 13", "XXIX", tce, "DATA", "13132019", Resultado::RecusadoAoConfirmar, dataInvalida,
         QStringLiteral("13/12/2019"), "13122019"},
        {"half a date", "XXIX", tce, "DATA", "1506", Resultado::RecusadoAoConfirmar, dataInvalida,
         QStringLiteral("15/06/2019"), "15062019"},
        {"half a validity date", "XXIV",
         {{"ENTIDADE", "2"}, {"LEI", "L-24"}, {"DATA", "01/02/2019"}, {"SEGMENTO", "S"}, {"VALOR", "1"},
          {"TIPOBENEFICIO", "T"}, {"FINALIDADE", "F"}},
         "VIGENCIA", "0102", Resultado::RecusadoAoConfirmar, dataInvalida, QStringLiteral("01/02/2020"), "01022020"},
    };
    for (const CasoTabela& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QStringLiteral("VUVAD_ANX_") + QString::fromLatin1(c.romano);
        // The whole table is emptied, so the unfiltered SELECT below sees only this case's row.
        m_dm->Conexao().executeImmediate(QStringLiteral("DELETE FROM ") + tabela);
        // A new form for each case, because each case may open a different annex table.
        auto f = std::make_unique<annexes::TFrmDig>(*m_dm, *m_anexos, QString::fromLatin1(c.romano));
        f->escolherEntidade = [] { return std::optional<QString>(); };
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->incluir();
        for (const auto& [coluna, texto] : c.fixos)
            f->setTexto(QString::fromLatin1(coluna), QString::fromUtf8(texto));
        // A fatal assertion if the field is not a line edit, since everything after types into it.
        auto* e = qobject_cast<QLineEdit*>(f->campo(QString::fromLatin1(c.campo)));
        ASSERT_NE(e, nullptr);
        digitar(e, QString::fromUtf8(c.teclas));
        if (c.resultado == Resultado::RecusadoAoDigitar) {
            EXPECT_EQ(e->text(), c.texto);
        }
        m_mensagens.clear();
        const bool gravou = f->confirmar();
        const QStringList guardado = linhas(QStringLiteral("SELECT ") + QString::fromLatin1(c.campo) +
                                            QStringLiteral(" FROM ") + tabela);
        if (c.resultado == Resultado::RecusadoAoConfirmar) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(m_mensagens.texts(), QStringList{c.texto});
            EXPECT_TRUE(guardado.isEmpty());
            // The clerk types the whole value again where the form put the focus, and confirms.
            ASSERT_EQ(QApplication::focusWidget(), e);
            // No clear is sent: the retyped keys make a whole date only if the refused text does
            // not stay in the edit.
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.redigitado));
            m_mensagens.clear();
            EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
            EXPECT_EQ(linhas(QStringLiteral("SELECT ") + QString::fromLatin1(c.campo) + QStringLiteral(" FROM ") +
                             tabela),
                      QStringList{c.gravado});
        } else {
            EXPECT_TRUE(gravou) << m_mensagens.texts().join(u'|').toStdString();
            EXPECT_EQ(guardado, QStringList{c.gravado});
        }
    }
}

TEST_F(EntradaDadosAnexos, ARowAddedToAnEmptyAnnexTableShowsWholeInItsGrid)
{
    // The grid's columns were sized to their titles when the form opened empty; the row
    // confirmed afterwards ("2018", a court process of 20 digits) is read whole.
    m_dm->Conexao().executeImmediate(QStringLiteral("DELETE FROM VUVAD_ANX_XXX"));
    annexes::TFrmDig f(*m_dm, *m_anexos, QStringLiteral("XXX"));
    f.escolherEntidade = [] { return std::optional<QString>(); };
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The first table view inside the form is taken as its grid.
    auto* grade = f.findChild<QTableView*>();
    ASSERT_NE(grade, nullptr);
    f.incluir();
    for (const auto& [coluna, texto] :
         {std::pair{"MES", "7"}, {"ENTIDADE", "2"}, {"PROCESSO", "P-77"}, {"PERIODO", "2018"},
          {"RESPONSAVEL", "ANA LIMA"}, {"CPF", "529.982.247-25"}})
        f.setTexto(QString::fromLatin1(coluna), QString::fromLatin1(texto));
    digitar(qobject_cast<QLineEdit*>(f.campo(QStringLiteral("PROCESSO_TCE"))), QStringLiteral("12345678901234567890"));
    digitar(qobject_cast<QLineEdit*>(f.campo(QStringLiteral("VALOR"))), QStringLiteral("45.678,90"));
    ASSERT_TRUE(f.confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    // Lets the grid take in the new row before it is measured.
    QApplication::processEvents();
    ASSERT_EQ(grade->model()->rowCount(), 1);
    for (int i = 0; i < grade->model()->columnCount(); ++i) {
        if (grade->isColumnHidden(i))
            continue;
        const QString titulo = grade->model()->headerData(i, Qt::Horizontal).toString();
        const QString celula = grade->model()->index(0, i).data().toString();
        // The cast reaches the public declaration in QAbstractItemView (QTableView declares its
        // own as protected); virtual dispatch still runs the table view's version.
        EXPECT_GE(grade->columnWidth(i), static_cast<const QAbstractItemView*>(grade)->sizeHintForColumn(i))
            << titulo.toStdString() << ": " << celula.toStdString();
        // The width must also cover the cell's text measured in pixels with the grid's font.
        EXPECT_GE(grade->columnWidth(i), grade->fontMetrics().horizontalAdvance(celula)) << titulo.toStdString();
    }
}

TEST_F(EntradaDadosAnexos, SignatoriesEnterWalksOnAndOnlyFecharCloses)
{
    annexes::TFDefineAssina f(*m_dm);
    // Entity "2" is the row that is then looked for in the saved file.
    f.VarCodEMP = QStringLiteral("2");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Each block typed, Enter after every edit and Esc here and there: the window stays, the
    // focus walks to the next control, the texts stay.
    for (const QString& posicao : {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")}) {
        // Each edit gets its own object name in upper case, so the saved values show which edit
        // they came from: "EDTNOMECEN" is the centre block's name.
        const auto& b = f.bloco(posicao);
        for (QLineEdit* e : {b.nome, b.cargo, b.cpf}) {
            digitar(e, e->objectName().toUpper());
            // Return must move the focus on, and the Escape that follows on the new focus must not
            // close the window.
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), e) << e->objectName().toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(f.isVisible()) << e->objectName().toStdString();
        }
    }
    // Enter from the last field reaches "Confirmar" before "Fechar".
    EXPECT_EQ(QApplication::focusWidget(), f.findChild<QPushButton*>(QStringLiteral("BtnConfirma")));
    EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join(u'|').toStdString();
    // Return on Confirmar saves, with the one success message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Salvo com Sucesso!")});
    // Read back from the file itself, not from the form's dataset, to prove the texts were
    // written.
    data::ClientDataSet lido = data::loadPacket(m_dm->arquivoAssinaturas());
    ASSERT_TRUE(lido.locate(QStringLiteral("COD_EMPRESA"), QStringLiteral("2")));
    EXPECT_EQ(lido.value(QStringLiteral("NOME_CENTRO")).toString(), QStringLiteral("EDTNOMECEN"));
    EXPECT_EQ(lido.value(QStringLiteral("CPF_DIREITA")).toString(), QStringLiteral("EDTCPFDIR"));

    // The file's widths: a name of 210 characters keeps 200, a CPF of 25 keeps 20.
    const auto& esq = f.bloco(QStringLiteral("ESQ"));
    // 210 characters typed, 200 kept; 25 typed, 20 kept.
    digitar(esq.nome, QString(210, u'A'));
    EXPECT_EQ(esq.nome->text(), QString(200, u'A'));
    digitar(esq.cpf, QString(25, u'1'));
    EXPECT_EQ(esq.cpf->text(), QString(20, u'1'));
    EXPECT_TRUE(f.isVisible());
}
