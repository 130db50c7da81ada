/*
 * Tests the debt-inscription register on its own and the composed window that shows an inscription
 * with its write-offs and executions. Each test drives `FrmRegistro` or `FrmInscDiv` the way a
 * clerk does: Incluir, typing with `setTexto`, then Confirmar or a button click. It then checks
 * the messages captured by `RecordingMessageService`, the focused field, the enabled state of
 * controls and the rows in the database read through `valor()`. The `JanelaDividaAtiva` tests
 * share seeded rows and two helpers: `irPara` moves the inscription section to a given code, and
 * `totais` reads the four total labels.
 */
#include <gtest/gtest.h>

#include "Base.h"
#include "HarnessRegistro.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "registers/BaixaDividaAtiva.h"
#include "registers/FrmInscDiv.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

class InscricaoDivida : public registrostest::BaseRegistros {
protected:
    // Values are given as a clerk types them, with dd/MM/yyyy dates and a comma decimal. A tax row
    // adds `TIPO` as the text of a list item. A non-tax row adds the debtor `CODIF` and
    // `DESCRICAO` in its place.
    static registrostest::Amostra amostra(bool trib)
    {
        registrostest::Amostra a = {{QStringLiteral("ANOREF"), QStringLiteral("1999")},
                                    {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                    {QStringLiteral("DATACADASTRO"), QStringLiteral("05/01/2019")},
                                    {QStringLiteral("DATAINSCRICAO"), QStringLiteral("02/01/2019")},
                                    {QStringLiteral("CODRE"), QStringLiteral("1112.02.0.3.00.00.00.00")},
                                    {QStringLiteral("TIPO_OPERACAO"), QStringLiteral("00")},
                                    {QStringLiteral("VALOR"), QStringLiteral("1500,00")}};
        if (trib)
            a.push_back({QStringLiteral("TIPO"), QStringLiteral("2 - Tributária de Impostos")});
        else {
            a.push_back({QStringLiteral("CODIF"), QStringLiteral("5")});
            a.push_back({QStringLiteral("DESCRICAO"), QStringLiteral("MULTA")});
        }
        return a;
    }
};

// The shared harness runs once per destination over a form built from that destination's
// descriptor. `SCOPED_TRACE` labels any failure with the kind being tested.
TEST_F(InscricaoDivida, HarnessPassesForBothKinds)
{
    for (bool trib : {true, false}) {
        SCOPED_TRACE(trib ? "tributária" : "não tributária");
        FrmRegistro f(*m_dm,
                      descritorInscricaoDivida(trib ? Destino::tributario() : Destino::naoTributario()));
        registrostest::rodarHarness(f, amostra(trib));
    }
}

TEST_F(InscricaoDivida, TaxStartsAsFirstKindNonTaxNeedsTheDebtorNotTheProcess)
{
    // Every message shown while `msgs` is alive is recorded, so `texts()` lists exactly what the
    // clerk was told.
    port::RecordingMessageService msgs;
    FrmRegistro t(*m_dm, descritorInscricaoDivida(Destino::tributario()));
    t.FormShow();
    t.incluir();
    // Right after `incluir`, a tax inscription already holds the first `TIPO` item, and focus
    // starts at `EMPRESA`.
    EXPECT_EQ(t.texto(QStringLiteral("TIPO")), QStringLiteral("1 - Tributária de Contribuição de Melhoria"));
    EXPECT_EQ(t.campoFocado(), QStringLiteral("EMPRESA"));

    FrmRegistro n(*m_dm, descritorInscricaoDivida(Destino::naoTributario()));
    n.FormShow();
    n.incluir();
    registrostest::preencher(n, amostra(false));
    // Emptying only `CODIF` makes Confirmar fail with the debtor message and puts focus back on
    // `CODIF`. With `CODIF` refilled and `PROCESSOTCE` emptied, the save succeeds and stores
    // `PROCESSOTCE` as NULL, so the process is not required.
    n.setTexto(QStringLiteral("CODIF"), {});
    EXPECT_FALSE(n.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Devedor Obrigatório!!!")});
    EXPECT_EQ(n.campoFocado(), QStringLiteral("CODIF"));
    n.setTexto(QStringLiteral("CODIF"), QStringLiteral("5"));
    n.setTexto(QStringLiteral("PROCESSOTCE"), {});
    // On failure, the streamed text shows every recorded message joined by `|`.
    EXPECT_TRUE(n.confirmar()) << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_INSCDIVNTRIB WHERE ANOREF = '1999' AND PROCESSOTCE IS NULL"),
              QStringLiteral("1"));
}

// The composed window over two tax inscriptions, one with a write-off and an execution.
class JanelaDividaAtiva : public registrostest::BaseRegistros {
protected:
    using Secao = FrmInscDiv::Secao;

    void inscricoes()
    {
        // Seeds two tax inscriptions, 501 and 502. Only 501 gets a write-off (principal 100,
        // charges 10) and an execution (value 300). Law 10/2019 of `EMPRESA` 1 exists, so the
        // modality-5 refusal below cannot come from a missing law.
        executarSql(
            "INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR, EMPRESA,"
            " DATACADASTRO) VALUES (501, '2019-01-02', '2017', '1112.02.0.3.00.00.00.00', '2', 900, 1,"
            " '2019-01-05')");
        executarSql(
            "INSERT INTO VUVAD_INSCDIVTRIB (CODIGO, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR, EMPRESA,"
            " DATACADASTRO) VALUES (502, '2019-01-03', '2018', '1112.02.0.3.00.00.00.00', '2', 700, 1,"
            " '2019-01-06')");
        executarSql(
            "INSERT INTO VUVAD_BXDIVTRIB (CODIGO, CODINSC, MODALIDADE, DTBAIXA, VLRPRINCIPAL, VLRENCARGOS)"
            " VALUES (0, 501, '4', '2019-02-01', 100, 10)");
        executarSql("INSERT INTO VUVAD_EXECDIVTRIB (CODIGO, CODINSC, CODIF, DATAEXEC, SITUACAO, VALOREXEC)"
                    " VALUES (0, 501, 5, '2019-02-02', '1', 300)");
        executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2019, 0)");
    }

    // Looks up a section's button by its caption, which is given in UTF-8.
    static void clicar(FrmRegistro& s, const char* legenda) { s.botao(QString::fromUtf8(legenda))->click(); }

    // Moves the inscriptions to the row of a code, as a click on its grid would.
    static void irPara(FrmInscDiv& j, int codigo)
    {
        // Finds the code in the inscription dataset, then calls `recarregar`, after which the
        // write-off and execution sections show that inscription's rows. A failed `ASSERT_TRUE`
        // here returns only from `irPara`, not from the calling test.
        FrmRegistro& i = j.secao(Secao::Inscricao);
        ASSERT_TRUE(i.cds().locate(QStringLiteral("CODIGO"), db::Value(codigo)));
        i.recarregar();
    }

    // Returns principal, charges, total and execution in that order, joined by `|`. For 501 that
    // is `100,00|10,00|110,00|300,00`.
    static QString totais(const FrmInscDiv& j)
    {
        return QStringList{
            j.textoTotal(QStringLiteral("LbTotPrincipal")), j.textoTotal(QStringLiteral("LbTotEncargos")),
            j.textoTotal(QStringLiteral("LbTotGeral")), j.textoTotal(QStringLiteral("LbTotExecucao"))}
            .join(u'|');
    }
};

// Each case opens a fresh window on 502, which has no write-off. It enters a write-off of 80
// principal and 4 charges, confirms, and expects exactly one message. An empty `foco` means the
// row was saved.
TEST_F(JanelaDividaAtiva, WriteOffModalitiesDecideLawAndReason)
{
    inscricoes();
    struct Caso {
        const char* modalidade;
        const char* lei;
        const char* anoLei;
        const char* motivo;
        const char* mensagem;
        const char* foco;
    };
    // Modality 5 with a law is refused even though that law exists. Modality 2 is refused because
    // law 77/2019 is not in `VUVAD_LEI`. Modality 7 without a reason demands `MOTIVO`. Modality 4
    // with no law and no reason saves.
    const Caso casos[] = {
        {"5", "10", "2019", "",
         "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!",
         "LEI_NUMERO"},
        {"2", "77", "2019", "ACORDO", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!",
         "LEI_NUMERO"},
        {"7", "", "", "", "Campo Motivo Obrigatório!!!", "MOTIVO"},
        {"4", "", "", "", "Registro Gravado com Sucesso!!!", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modalidade);
        port::RecordingMessageService msgs;
        FrmInscDiv j(*m_dm, Destino::tributario());
        j.FormShow();
        irPara(j, 502);
        FrmRegistro& bx = j.secao(Secao::Baixa);
        clicar(bx, "Incluir");
        ASSERT_TRUE(bx.emEdicao());
        EXPECT_EQ(bx.campoFocado(), QStringLiteral("MODALIDADE"));
        // The other two sections are locked while the write-off is edited.
        EXPECT_FALSE(j.secao(Secao::Inscricao).BtnConfirma()->isEnabled());
        EXPECT_FALSE(j.secao(Secao::Execucao).botao(QStringLiteral("Incluir"))->isEnabled());
        EXPECT_FALSE(j.secao(Secao::Inscricao).grade()->isEnabled());
        // During the edit, the window's close button reads Cancelar; it reads Fechar again once
        // the edit ends.
        EXPECT_EQ(j.BtnFechar()->text(), QStringLiteral("Cancela&r"));
        bx.setTexto(QStringLiteral("MODALIDADE"), QString::fromLatin1(c.modalidade));
        bx.setTexto(QStringLiteral("VLRPRINCIPAL"), QStringLiteral("80,00"));
        bx.setTexto(QStringLiteral("VLRENCARGOS"), QStringLiteral("4,00"));
        bx.setTexto(QStringLiteral("DTBAIXA"), QStringLiteral("15/03/2019"));
        bx.setTexto(QStringLiteral("LEI_NUMERO"), QString::fromLatin1(c.lei));
        bx.setTexto(QStringLiteral("ANOLEI"), QString::fromLatin1(c.anoLei));
        bx.setTexto(QStringLiteral("MOTIVO"), QString::fromUtf8(c.motivo));
        bx.BtnConfirma()->click();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        const bool gravou = QString::fromLatin1(c.foco).isEmpty();
        if (!gravou) {
            EXPECT_EQ(bx.campoFocado(), QString::fromLatin1(c.foco));
            EXPECT_TRUE(bx.emEdicao());
            // While a section is in edit, `fechar` cancels the edit. After this, refused and saved
            // cases alike must be out of edit with the grid enabled again.
            j.fechar(); // Cancelar
        }
        EXPECT_FALSE(bx.emEdicao());
        EXPECT_TRUE(j.secao(Secao::Inscricao).grade()->isEnabled());
        EXPECT_EQ(j.BtnFechar()->text(), QStringLiteral("Fecha&r"));
        // A row with principal 80 exists only after the saving case. Refused cases were cancelled,
        // and the saving case runs last, so no earlier case could leave a row behind.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_BXDIVTRIB WHERE CODINSC = 502 AND VLRPRINCIPAL = 80"),
                  gravou ? QStringLiteral("1") : QStringLiteral("0"));
        if (gravou) {
            // The window reads the three again: the new write-off and its totals show at once.
            EXPECT_EQ(bx.cds().recordCount(), 1);
            // The total 84,00 is 80 + 4. The execution total stays 0,00 because the only execution
            // belongs to 501.
            EXPECT_EQ(totais(j), QStringLiteral("80,00|4,00|84,00|0,00"));
        }
    }
}

// With no inscription row, Confirmar in either detail section shows the required-inscription
// message. The tax window moves focus to the inscription's Incluir button; the non-tax window
// leaves focus where Incluir put it.
TEST_F(JanelaDividaAtiva, WithoutInscriptionTheDetailsPointToItsIncluir)
{
    struct Caso {
        bool tributaria;
        Secao secao;
        const char* foco; // "" = the focus stays
    };
    const Caso casos[] = {{true, Secao::Baixa, "BtnIncluirInscricao"},
                          {true, Secao::Execucao, "BtnIncluirInscricao"},
                          {false, Secao::Baixa, ""},
                          {false, Secao::Execucao, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tributaria << int(c.secao));
        port::RecordingMessageService msgs;
        FrmInscDiv j(*m_dm, c.tributaria ? Destino::tributario() : Destino::naoTributario());
        j.FormShow();
        FrmRegistro& s = j.secao(c.secao);
        clicar(s, "Incluir");
        const QString antes = s.campoFocado();
        s.BtnConfirma()->click();
        EXPECT_EQ(msgs.texts(),
                  QStringList{QStringLiteral("Dados da Inscrição da Divida são Obrigatórios!!!")});
        // `*c.foco` is false only for the empty string, which stands for "focus unchanged".
        EXPECT_EQ(s.campoFocado(), *c.foco ? QString::fromLatin1(c.foco) : antes);
        j.fechar();
    }
    // Checks that the exported focus constant matches the button name used in the cases above.
    EXPECT_EQ(kFocoIncluirInscricao, QStringLiteral("BtnIncluirInscricao"));
}

TEST_F(JanelaDividaAtiva, DetailsFollowTheInscriptionAndItsDeleteKeepsThem)
{
    inscricoes();
    port::RecordingMessageService msgs;
    FrmInscDiv j(*m_dm, Destino::tributario());
    j.FormShow();
    EXPECT_EQ(j.paginas()->tabText(0), QStringLiteral("Lançamento de Baixa"));
    irPara(j, 501);
    EXPECT_EQ(j.secao(Secao::Baixa).cds().recordCount(), 1);
    EXPECT_EQ(j.secao(Secao::Execucao).cds().recordCount(), 1);
    EXPECT_EQ(j.secao(Secao::Baixa).texto(QStringLiteral("VLRPRINCIPAL")), QStringLiteral("100,00"));
    // 501 shows its seeded write-off and execution. 502, with neither, shows all four totals as
    // zero.
    EXPECT_EQ(totais(j), QStringLiteral("100,00|10,00|110,00|300,00"));
    irPara(j, 502);
    EXPECT_EQ(j.secao(Secao::Baixa).cds().recordCount(), 0);
    EXPECT_EQ(totais(j), QStringLiteral("0,00|0,00|0,00|0,00"));

    // An execution saved on 502, then 501 deleted: its write-off and execution stay in their tables.
    FrmRegistro& ex = j.secao(Secao::Execucao);
    clicar(ex, "Incluir");
    EXPECT_EQ(ex.campoFocado(), QStringLiteral("CODIF"));
    ex.setTexto(QStringLiteral("CODIF"), QStringLiteral("5"));
    ex.setTexto(QStringLiteral("SITUACAO"), QStringLiteral("2 - Extrajudicial"));
    ex.setTexto(QStringLiteral("DATAEXEC"), QStringLiteral("20/03/2019"));
    ex.setTexto(QStringLiteral("VALOREXEC"), QStringLiteral("45,50"));
    ex.BtnConfirma()->click();
    // The list item "2 - Extrajudicial" is stored as code 2. The typed 45,50 is stored as 45.50 in
    // SQL's decimal form.
    EXPECT_EQ(valor("SELECT SITUACAO || '-' || VALOREXEC FROM VUVAD_EXECDIVTRIB WHERE CODINSC = 502"),
              QStringLiteral("2-45.50"));
    EXPECT_EQ(totais(j), QStringLiteral("0,00|0,00|0,00|45,50"));

    irPara(j, 501);
    msgs.clear();
    // The queued Yes answers the question asked before the inscription is deleted.
    msgs.queueAnswer(port::MsgButton::Yes);
    clicar(j.secao(Secao::Inscricao), "Excluir");
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("Registro Excluído com Sucesso!!!"));
    // Only 502 remains, but 501's write-off and execution are still in their tables: deleting an
    // inscription does not delete its details.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_INSCDIVTRIB"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_BXDIVTRIB WHERE CODINSC = 501"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_EXECDIVTRIB WHERE CODINSC = 501"), QStringLiteral("1"));

    // The write-off section asks its own question.
    irPara(j, 502);
    msgs.clear();
    // 502 has no write-off, so Excluir only reports that and no answer is queued for it.
    clicar(j.secao(Secao::Baixa), "Excluir");
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não existem registros de Baixa para excluir!!!")});
}

TEST_F(JanelaDividaAtiva, BothTreeCodesOpenTheWindow)
{
    // The folder callback returns an empty path. Both tree codes, 09.01 and 09.02, must be present
    // in the returned map.
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    EXPECT_TRUE(registros.count(QStringLiteral("09.01")));
    EXPECT_TRUE(registros.count(QStringLiteral("09.02")));
}

} // namespace
