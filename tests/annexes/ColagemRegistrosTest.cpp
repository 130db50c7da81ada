// What a clerk pastes into the fields of the register frame (a register of responsibles, the
// public debt balances, the annex XLII entry form) and of the signatories window: a copied
// spreadsheet cell with its line end, several cells of a row or a column, amounts of another
// form, dates in another order, accents copied decomposed and characters the database cannot
// hold. Pasted with Ctrl+V or the context menu's "Colar" through the real clipboard, saved with
// Confirmar, read back from the table.

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "LinhasDoBanco.h"
#include "support/MenuDeContexto.h"
#include "support/PrintQt.h"
#include "ModuloAnexos.h"

#include "annexes/FrmDigAnexos.h"
#include "annexes/UDefineAssina.h"
#include "core/TraducoesQt.h"
#include "data/Packet.h"
#include "registers/FrmCadResp.h"
#include "registers/FrmDividaSaldo.h"

using annexestest::linhasDe;
using registers::FrmRegistro;

namespace {

using Valores = std::vector<std::pair<QString, QString>>;

// A register window, the other fields of a good row and how its stored value is read.
struct Janela {
    // Builds the window over the main data module and the annexes module; only the annex XLII form
    // uses the second.
    std::function<std::unique_ptr<FrmRegistro>(core::TDM&, annexes::TdmAnexos&)> criar;
    // The table the window saves into. Each case reads it with a query that has no WHERE, so it
    // must hold at most the one row the case saves.
    QString tabela;
    // Column and text pairs for a row the window accepts, set before each case so that only the
    // field under test can decide whether Confirmar saves.
    Valores bom;
};

// Register of responsibles: a row with a matricula, name, CPF and type, with the other fields left
// for the cases to fill.
const Janela kResponsaveis{
    [](core::TDM& dm, annexes::TdmAnexos&) { return std::make_unique<registers::FrmCadResp>(dm); },
    QStringLiteral("VUVAD_RESP"),
    {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("300")},
     {QStringLiteral("NOME"), QStringLiteral("MARIA")},
     {QStringLiteral("CPF"), QStringLiteral("529.982.247-25")},
     {QStringLiteral("TIPO"), QStringLiteral("1 - SERVIDOR")}}};
// Public debt balances: CODDIVIDA 3 is the debt that SetUp inserts into VUVAD_DIVIDAPUBLICA, so
// the row names a debt that exists.
const Janela kSaldoDivida{
    [](core::TDM& dm, annexes::TdmAnexos&) { return std::make_unique<registers::FrmDividaSaldo>(dm); },
    QStringLiteral("VUVAD_DIVIDASALDO"),
    {{QStringLiteral("CODDIVIDA"), QStringLiteral("3")},
     {QStringLiteral("DATAREF"), QStringLiteral("31/12/2019")},
     {QStringLiteral("VALOR"), QStringLiteral("1.500,50")},
     {QStringLiteral("QTDPARCELA"), QStringLiteral("12")}}};
// The annex XLII entry form is the generic entry window opened with the annex name, so it also
// needs the annexes module.
const Janela kAnexoXLII{[](core::TDM& dm, annexes::TdmAnexos& anexos) {
                            return std::make_unique<annexes::TFrmDig>(dm, anexos, QStringLiteral("XLII"));
                        },
                        QStringLiteral("VUVAD_ANX_XLII"),
                        {{QStringLiteral("MES"), QStringLiteral("3")},
                         {QStringLiteral("ENTIDADE"), QStringLiteral("1")},
                         {QStringLiteral("N_ITEM"), QStringLiteral("4")},
                         {QStringLiteral("DOCUMENTO"), QStringLiteral("BALANCETE")},
                         {QStringLiteral("MOTIVO"), QStringLiteral("SEM MOVIMENTO")}}};

// Takes m_dm, m_anexos and m_mensagens from ModuloAnexos; m_mensagens records both the messages
// shown and the beeps.
class ColagemRegistros : public anexostest::ModuloAnexos {
protected:
    void SetUp() override
    {
        ModuloAnexos::SetUp();
        // Runs after the base SetUp for each test, so every case starts with the debt that
        // kSaldoDivida's CODDIVIDA of 3 refers to.
        executar(QStringLiteral("INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, TIPO) VALUES (3, '01')"));
    }
    // Every query here selects one column, so each row comes back as one string and a single saved
    // row compares with a one-element list.
    QStringList linhas(const QString& sql) { return linhasDe(m_dm->Conexao(), sql); }
    void executar(const QString& sql) { m_dm->Conexao().executeImmediate(sql); }

    // The window shown in its edit look with a new row of good values, its pickers answering
    // nothing.
    std::unique_ptr<FrmRegistro> incluir(const Janela& j)
    {
        // Empties the table first, so contagem and the single-column reads see only the row that
        // this case saves.
        executar(QStringLiteral("DELETE FROM ") + j.tabela);
        std::unique_ptr<FrmRegistro> f = j.criar(*m_dm, *m_anexos);
        // Both pickers answer an empty optional, so any lookup the window starts during a case
        // brings back no value.
        f->escolherEntidade = [] { return std::optional<QString>(); };
        f->escolherConsulta = [](const registers::Consulta&) { return std::optional<QString>(); };
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // Ctrl+V and QApplication::focusWidget are only routed to this window while it is the
        // active one.
        QApplication::setActiveWindow(f.get());
        // Starts a new row, then fills in the good values. Each case then clears its own field and
        // pastes or types into it.
        f->incluir();
        for (const auto& [coluna, texto] : j.bom)
            f->setTexto(coluna, texto);
        return f;
    }
    // Counts the rows as text, so a refused save reads "0".
    QString contagem(const Janela& j)
    {
        return linhas(QStringLiteral("SELECT COUNT(*) FROM ") + j.tabela).value(0);
    }
};

// Opens the field's context menu as the right button does, in the program's Portuguese, and
// clicks its "Colar".
void colarPeloMenu(QWidget* campo)
{
    // The menu entry is found by its Portuguese text "Colar", so the translations must be loaded
    // before the menu opens. If they are not, the ASSERT ends this helper before any click.
    const core::TraducoesQt traducoes;
    ASSERT_TRUE(traducoes.carregadas());
    testsupport::clicarNoMenuDeContexto(campo, QStringLiteral("Colar"));
}

// Reads a one-line field or a memo. Any other kind of widget answers an empty string.
QString textoDoCampo(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

} // namespace

// Each case pastes one clipboard text with Ctrl+V into one empty field of a new row. It checks
// what the field shows and whether the paste beeped, then retypes after a refusal, saves, and
// reads the column back.
TEST_F(ColagemRegistros, ACopiedCellPastesAsItsValueAndSeveralCellsAreRefusedWithABeep)
{
    struct Caso {
        const char* nome;
        const Janela* janela;
        const char* campo;
        const char* tipo; // the field's kind, for the reader
        QString colado;
        // A line end after a single cell is dropped: "ANA PASTE\r\n" shows "ANA PASTE". A refusal
        // leaves this empty.
        QString mostra;     // the field right after the paste
        bool recusado;      // the paste beeped and left the field as it was (empty)
        QString redigitado; // typed key by key after a refusal
        // The stored form can differ from the shown form. "1.234,56" in VALOR comes back as
        // "1234.56", and the digits "12345678909" in the masked CPF come back as "123.456.789-09".
        QString gravado;    // the column as stored
    };
    // An empty text marks both "nothing shown after a refused paste" and "nothing to retype".
    const QString nada;
    const Caso casos[] = {
        {"a Calc cell into Nome", &kResponsaveis, "NOME", "text", QStringLiteral("ANA PASTE\n"),
         QStringLiteral("ANA PASTE"), false, nada, QStringLiteral("ANA PASTE")},
        {"an Excel cell into Nome", &kResponsaveis, "NOME", "text", QStringLiteral("ANA PASTE\r\n"),
         QStringLiteral("ANA PASTE"), false, nada, QStringLiteral("ANA PASTE")},
        {"two cells of a row into Cônjuge", &kResponsaveis, "CONJUGUE", "text", QStringLiteral("ANA\tBETA\n"),
         nada, true, QStringLiteral("ANA BETA"), QStringLiteral("ANA BETA")},
        {"three cells of a column into Pai", &kResponsaveis, "NOMEPAI", "text",
         QStringLiteral("JOSE\nJOAO\nPEDRO\n"), nada, true, QStringLiteral("JOSE"), QStringLiteral("JOSE")},
        {"characters Windows-1252 holds into Endereço", &kResponsaveis, "ENDERECO", "text",
         QStringLiteral("RUA \u201CA\u201D \u2013 N\u00BA\u00A010\n"),
         QStringLiteral("RUA \u201CA\u201D \u2013 N\u00BA\u00A010"), false, nada,
         QStringLiteral("RUA \u201CA\u201D \u2013 N\u00BA\u00A010")},
        {"a Calc cell into the masked CEP", &kResponsaveis, "CEP", "masked", QStringLiteral("78000-000\n"),
         QStringLiteral("78000-000"), false, nada, QStringLiteral("78000-000")},
        {"the CPF's digits into the masked CPF", &kResponsaveis, "CPFCONJUGUE", "masked",
         QStringLiteral("12345678909\n"), QStringLiteral("12345678909"), false, nada,
         QStringLiteral("123.456.789-09")},
        {"the CPF with its points into the masked CPF", &kResponsaveis, "CPFCONJUGUE", "masked",
         QStringLiteral("123.456.789-09\n"), QStringLiteral("123.456.789-09"), false, nada,
         QStringLiteral("123.456.789-09")},
        {"a Calc cell into Valor", &kSaldoDivida, "VALOR", "amount", QStringLiteral("1.234,56\n"),
         QStringLiteral("1.234,56"), false, nada, QStringLiteral("1234.56")},
        {"an amount of another magnitude", &kSaldoDivida, "VALOR", "amount", QStringLiteral("1,234.56\n"),
         nada, true, QStringLiteral("1.234,56"), QStringLiteral("1234.56")},
        {"an amount in parentheses", &kSaldoDivida, "VALOR", "amount", QStringLiteral("(1.234,56)\n"), nada,
         true, QStringLiteral("1234,56"), QStringLiteral("1234.56")},
        {"an Excel cell into Qtd.Parcela", &kSaldoDivida, "QTDPARCELA", "integer", QStringLiteral("24\r\n"),
         QStringLiteral("24"), false, nada, QStringLiteral("24")},
        {"two cells into Qtd.Parcela", &kSaldoDivida, "QTDPARCELA", "integer", QStringLiteral("24\t36\n"),
         nada, true, QStringLiteral("36"), QStringLiteral("36")},
        {"a Calc cell into the date", &kSaldoDivida, "DATAREF", "date", QStringLiteral("30/06/2019\n"),
         QStringLiteral("30/06/2019"), false, nada, QStringLiteral("30/06/2019")},
        {"a Calc cell into Item", &kAnexoXLII, "N_ITEM", "integer", QStringLiteral("7\n"),
         QStringLiteral("7"), false, nada, QStringLiteral("7")},
        {"lines into the memo", &kAnexoXLII, "MOTIVO", "memo", QStringLiteral("SEM EXTRATO\nDO BANCO\n"),
         QStringLiteral("SEM EXTRATO\nDO BANCO\n"), false, nada, QStringLiteral("SEM EXTRATO\nDO BANCO\n")},
        {"cells of a row into the memo", &kAnexoXLII, "MOTIVO", "memo", QStringLiteral("SEM\tEXTRATO\n"),
         nada, true, QStringLiteral("SEM EXTRATO"), QStringLiteral("SEM EXTRATO")},
    };
    // Each window's read query takes the column name through %1. The annex XLII column is cast to
    // VARCHAR(200) so that the memo MOTIVO compares as plain text.
    const QMap<const Janela*, QString> leitura{
        {&kResponsaveis, QStringLiteral("SELECT %1 FROM VUVAD_RESP")},
        {&kSaldoDivida, QStringLiteral("SELECT %1 FROM VUVAD_DIVIDASALDO")},
        {&kAnexoXLII, QStringLiteral("SELECT CAST(%1 AS VARCHAR(200)) FROM VUVAD_ANX_XLII")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " (" + c.tipo + ")");
        const QString coluna = QString::fromUtf8(c.campo);
        std::unique_ptr<FrmRegistro> f = incluir(*c.janela);
        // Clears the good value that incluir wrote. For example, VALOR held "1.500,50", so a
        // refused paste must leave the field truly empty.
        f->setTexto(coluna, QString());
        QWidget* w = f->campo(coluna);
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason); // reached with Tab, as the clerk goes from field to field
        // Drops anything recorded while the window opened, so the beep count below belongs to this
        // paste alone.
        m_mensagens.clear();
        QApplication::clipboard()->setText(c.colado);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        // Lets events posted during the paste run before the field is read.
        QApplication::processEvents();
        EXPECT_EQ(textoDoCampo(w), c.mostra);
        // A refused paste beeps exactly once and shows no message. An accepted paste makes no
        // sound at all.
        EXPECT_EQ(m_mensagens.beeps(), c.recusado ? 1 : 0);
        EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join(u'|').toStdString();
        // Only refused cases carry a retyped text. It goes into the now-empty field key by key,
        // for example "ANA BETA" after "ANA\tBETA\n" was refused.
        if (!c.redigitado.isEmpty())
            QTest::keyClicks(w, c.redigitado);

        m_mensagens.clear();
        // On failure, the messages shown are joined with "|" so the reason appears in the report.
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(leitura.value(c.janela).arg(coluna)), QStringList{c.gravado});
        f->fechar();
        f->fechar();
    }
}

TEST_F(ColagemRegistros, ACharacterTheDatabaseLacksRefusesTheSaveNamingTheFieldAndNothingIsStored)
{
    struct Caso {
        const char* nome;
        const Janela* janela;
        const char* campo;
        QString colado;
        QString mensagem;
        QString redigitado;
        QString gravado;
        QString leitura;
    };
    // The tail shared by every such message. The \r splits the message into a second line.
    const QString resto =
        QStringLiteral(", que o banco de dados não aceita!!\rApague-o ou troque-o e confirme "
                       "novamente.");
    const Caso casos[] = {
        {"a zero-width space from a web page into Mãe", &kResponsaveis, "NOMEMAE",
         QStringLiteral("MARIA\u200BXAVIER\n"),
         QStringLiteral("O Campo \"Mãe\" contém o caractere U+200B na posição 6") + resto,
         QStringLiteral("MARIA XAVIER"), QStringLiteral("MARIA XAVIER"),
         QStringLiteral("SELECT NOMEMAE FROM VUVAD_RESP")},
        {"a minus sign into Complemento", &kResponsaveis, "COMPLEMENTO", QStringLiteral("BLOCO \u2212 2"),
         QStringLiteral("O Campo \"Complemento\" contém o caractere \"\u2212\" (U+2212) na posição 7") +
             resto,
         QStringLiteral("BLOCO - 2"), QStringLiteral("BLOCO - 2"),
         QStringLiteral("SELECT COMPLEMENTO FROM VUVAD_RESP")},
        {"a Turkish letter into the memo", &kAnexoXLII, "MOTIVO",
         QStringLiteral("FALTOU O EXTRATO DO BANCO\nDE\u015F"),
         QStringLiteral(
             "O Campo \"Motivo Ausência\" contém o caractere \"\u015F\" (U+015F) na linha 2, posição 3") +
             resto,
         QStringLiteral("SEM EXTRATO"), QStringLiteral("SEM EXTRATO"),
         QStringLiteral("SELECT CAST(MOTIVO AS VARCHAR(200)) FROM VUVAD_ANX_XLII")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString coluna = QString::fromUtf8(c.campo);
        std::unique_ptr<FrmRegistro> f = incluir(*c.janela);
        f->setTexto(coluna, QString());
        QWidget* w = f->campo(coluna);
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText(c.colado);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);

        // Paste messages are not checked here; only what Confirmar reports is.
        m_mensagens.clear();
        EXPECT_FALSE(f->confirmar());
        EXPECT_EQ(m_mensagens.texts(), QStringList{c.mensagem});
        // After a refusal, focus returns to the named field and the row stays in editing. The
        // count of "0" shows that nothing reached the table.
        EXPECT_EQ(f->campoFocado(), coluna);
        EXPECT_TRUE(f->emEdicao());
        EXPECT_EQ(contagem(*c.janela), QStringLiteral("0"));

        // The clerk types the text again, as the message asks, and saves it.
        if (qobject_cast<QPlainTextEdit*>(w))
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); // a memo keeps its cursor
        // Typing goes to the focused field. Since the stored value must be only the retyped text,
        // the keys must replace what that field holds. The memo's text is selected with Ctrl+A
        // first; the one-line field's text is not.
        QTest::keyClicks(QApplication::focusWidget(), c.redigitado);
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(c.leitura), QStringList{c.gravado});
        f->fechar();
        f->fechar();
    }
}

// Works without showing the window. preparar alone loads entity 2's signatures, and the file's
// bytes are kept so the refusal can be checked against them.
TEST_F(ColagemRegistros, TheSignatoriesWindowRefusesACharacterItsFileCannotHoldAndKeepsTheFile)
{
    annexes::TFDefineAssina f(*m_dm);
    f.VarCodEMP = QStringLiteral("2");
    f.preparar();
    const QByteArray antes = [this] {
        QFile arquivo(m_dm->arquivoAssinaturas());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }();
    QLineEdit* nome = f.bloco(QStringLiteral("CEN")).nome;
    // "ANA KAYA" is eight characters, so the letter sits at position 9, as the message states.
    nome->setText(QStringLiteral("ANA KAYA\u015E"));
    m_mensagens.clear();
    f.BtnConfirmaClick();
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{
                  QStringLiteral("O Campo \"Nome da Assinatura do Centro\" contém o caractere \"\u015E\" "
                                 "(U+015E) na posição 9, que o "
                                 "banco de dados não aceita!!\rApague-o ou troque-o e confirme novamente.")});
    QFile arquivo(m_dm->arquivoAssinaturas());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // A refused save leaves the signatures file byte for byte as it was.
    EXPECT_EQ(arquivo.readAll(), antes);
}

// The same rules through the context menu's "Colar" instead of Ctrl+V. A line end is dropped, and
// a tab, even without a line end, is refused with a beep.
TEST_F(ColagemRegistros, TheContextMenusColarOfAOneLineFieldDropsALineEndAndRefusesATab)
{
    struct Caso {
        const char* nome;
        const char* campo;
        QString colado;
        QString mostra;
        bool recusado;
        QString redigitado;
        QString gravado;
    };
    const Caso casos[] = {
        {"a copied cell into Pai",
         "NOMEPAI",
         QStringLiteral("PAI MENU\n"),
         QStringLiteral("PAI MENU"),
         false,
         {},
         QStringLiteral("PAI MENU")},
        {"an Excel cell into Pai",
         "NOMEPAI",
         QStringLiteral("PAI MENU\r\n"),
         QStringLiteral("PAI MENU"),
         false,
         {},
         QStringLiteral("PAI MENU")},
        {"two cells into Conjuge", "CONJUGUE", QStringLiteral("CONJ\tTAB"), QString(), true,
         QStringLiteral("CONJ TAB"), QStringLiteral("CONJ TAB")},
        {"a date in year-month-day order",
         "NOMEPAI",
         QStringLiteral("2012-05-03\n"),
         QStringLiteral("2012-05-03"),
         false,
         {},
         QStringLiteral("2012-05-03")},
    };
    // Every case uses the responsibles window, so each saved value is read back from VUVAD_RESP.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString coluna = QString::fromUtf8(c.campo);
        std::unique_ptr<FrmRegistro> f = incluir(kResponsaveis);
        f->setTexto(coluna, QString());
        QWidget* w = f->campo(coluna);
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        m_mensagens.clear();
        QApplication::clipboard()->setText(c.colado);
        colarPeloMenu(w);
        EXPECT_EQ(textoDoCampo(w), c.mostra);
        EXPECT_EQ(m_mensagens.beeps(), c.recusado ? 1 : 0);
        if (!c.redigitado.isEmpty())
            QTest::keyClicks(w, c.redigitado);
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        // "2012-05-03" pasted into a text field is stored as typed. Only the date field rewrites
        // it, as the date test below shows.
        EXPECT_EQ(linhas(QStringLiteral("SELECT %1 FROM VUVAD_RESP").arg(coluna)), QStringList{c.gravado});
        f->fechar();
        f->fechar();
    }
}

// The save checks one-line fields however the text got there. Each character is named by code at
// its 1-based position: "PAI\nMENU" gives U+000A at 4. CR is also called a line break, and U+0007
// has no name, so only its code appears.
TEST_F(ColagemRegistros, AOneLineFieldHoldingALineEndOrATabThatCameByNoPasteIsRefusedAtTheSave)
{
    const QString resto =
        QStringLiteral(", que um campo de uma linha não aceita!!\rApague-o ou troque-o e confirme "
                       "novamente.");
    struct Caso {
        const char* campo;
        QString texto;
        QString mensagem;
    };
    // Each case uses a different field of the responsibles window, so the message names a
    // different label each time.
    const Caso casos[] = {
        {"NOMEPAI", QStringLiteral("PAI\nMENU"),
         QStringLiteral("O Campo \"Pai\" contém o caractere U+000A (quebra de linha) na posição 4") + resto},
        {"CONJUGUE", QStringLiteral("CONJ\tTAB"),
         QStringLiteral("O Campo \"Conjuge\" contém o caractere U+0009 (tabulação) na posição 5") + resto},
        {"NOMEMAE", QStringLiteral("MAE\r"),
         QStringLiteral("O Campo \"Mãe\" contém o caractere U+000D (quebra de linha) na posição 4") + resto},
        {"ENDERECO", QStringLiteral("RUA\x07"),
         QStringLiteral("O Campo \"Endereço\" contém o caractere U+0007 na posição 4") + resto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        const QString coluna = QString::fromUtf8(c.campo);
        std::unique_ptr<FrmRegistro> f = incluir(kResponsaveis);
        // Set as a road no rule knows would leave it (an input method, a drop, another program).
        qobject_cast<QLineEdit*>(f->campo(coluna))->setText(c.texto);
        m_mensagens.clear();
        EXPECT_FALSE(f->confirmar());
        EXPECT_EQ(m_mensagens.texts(), QStringList{c.mensagem});
        // Focus goes back to the refused field, which is why the keys typed at the focus widget
        // below land in it. The stored "NOVO" shows that they replace the refused text.
        EXPECT_EQ(f->campoFocado(), coluna);
        EXPECT_EQ(contagem(kResponsaveis), QStringLiteral("0"));
        // Typed again, as the message asks, it is stored.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NOVO"));
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("SELECT %1 FROM VUVAD_RESP").arg(coluna)),
                  QStringList{QStringLiteral("NOVO")});
        f->fechar();
        f->fechar();
    }
}

// Cases with a non-empty mostra are shown at once as dd/MM/yyyy. A one-digit month is padded, a
// two-digit year becomes 2019, and a time part or an ISO "T" with CRLF is dropped. Cases with an
// empty mostra are refused: month 15, 31 February, no day, a written month, or two cells.
TEST_F(ColagemRegistros, APastedDateIsStoredAsTheDateItNamesOrRefused)
{
    struct Caso {
        QString colado;
        QString mostra; // empty: refused with a beep, the field kept empty
        bool pelaMenu = false;
    };
    const Caso casos[] = {
        {QStringLiteral("2012-05-03"), QStringLiteral("03/05/2012")},
        {QStringLiteral("2012-05-03\n"), QStringLiteral("03/05/2012"), true},
        {QStringLiteral("15/3/2019"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15/03/19"), QStringLiteral("15/03/2019")},
        {QStringLiteral("2019-03-15"), QStringLiteral("15/03/2019"), true},
        {QStringLiteral("15.03.2019"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15/03/2019 00:00:00"), QStringLiteral("15/03/2019")},
        {QStringLiteral("2019-03-15T00:00:00\r\n"), QStringLiteral("15/03/2019")},
        {QStringLiteral("2019-15-03"), {}},
        {QStringLiteral("31/02/2019"), {}},
        {QStringLiteral("03/2019"), {}},
        {QStringLiteral("15 de março de 2019"), {}, true},
        {QStringLiteral("15/03/2019\t16/03/2019"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colado.toStdString());
        std::unique_ptr<FrmRegistro> f = incluir(kSaldoDivida);
        // Clears the good date "31/12/2019" so that only the paste can fill the field.
        f->setTexto(QStringLiteral("DATAREF"), QString());
        auto* w = qobject_cast<QLineEdit*>(f->campo(QStringLiteral("DATAREF")));
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        m_mensagens.clear();
        QApplication::clipboard()->setText(c.colado);
        if (c.pelaMenu)
            colarPeloMenu(w);
        else
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        // A refused date beeps once. An accepted one, through either the keys or the menu, makes
        // no sound.
        EXPECT_EQ(m_mensagens.beeps(), c.mostra.isEmpty() ? 1 : 0);
        if (c.mostra.isEmpty()) {
            // The masked date field holds only its two separators when empty, so a refusal leaves
            // "//".
            EXPECT_EQ(w->text(), QStringLiteral("//"));
            // Typed key by key, as before.
            w->setCursorPosition(0);
            QTest::keyClicks(w, QStringLiteral("31122019"));
        } else {
            EXPECT_EQ(w->text(), c.mostra);
        }
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        // A refused case stores the retyped date. An accepted one stores the date as shown, read
        // back in the same dd/MM/yyyy form.
        const QString gravado = c.mostra.isEmpty() ? QStringLiteral("31/12/2019") : c.mostra;
        EXPECT_EQ(linhas(QStringLiteral("SELECT DATAREF FROM VUVAD_DIVIDASALDO")), QStringList{gravado});
        f->fechar();
        f->fechar();
    }
}

// A letter followed by a combining mark is stored as the single composed letter, both when it is
// pasted and when it is set with no paste.
TEST_F(ColagemRegistros, AnAccentCopiedDecomposedIsStoredAsTheLetterTheClerkSees)
{
    const QString decomposto = QStringLiteral("JOSE\u0301 SA\u0303O");
    const QString composto = QStringLiteral("JOS\u00C9 S\u00C3O");
    // QString compares code units, and the two spellings differ: ten units against eight. The
    // check below therefore proves the letters were composed.
    ASSERT_NE(decomposto, composto);
    for (const bool colado : {true, false}) {
        SCOPED_TRACE(colado ? "pasted" : "set directly");
        std::unique_ptr<FrmRegistro> f = incluir(kResponsaveis);
        auto* w = qobject_cast<QLineEdit*>(f->campo(QStringLiteral("NOMEPAI")));
        ASSERT_NE(w, nullptr);
        if (colado) {
            w->clear();
            w->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->setText(decomposto + u'\n');
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            // A paste composes at once, so the field already shows "JOSÉ SÃO".
            EXPECT_EQ(w->text(), composto);
        } else {
            // With no paste, the field keeps the decomposed form. Only the save can compose it,
            // and the read-back below shows that it does.
            w->setText(decomposto);
        }
        m_mensagens.clear();
        EXPECT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("SELECT NOMEPAI FROM VUVAD_RESP")), QStringList{composto});
        f->fechar();
        f->fechar();
    }
}

// Two openings of the signatories window. The first saves through the menu paste, and the second
// reads the file it wrote, then refuses a line end set with no paste.
TEST_F(ColagemRegistros, TheSignatoriesWindowTakesACopiedCellFromItsMenuAndRefusesALineEndAtTheSave)
{
    // preparar comes before show, and the window is made active so the menu and the keys reach it.
    auto abrir = [this] {
        auto f = std::make_unique<annexes::TFDefineAssina>(*m_dm);
        f->VarCodEMP = QStringLiteral("2");
        f->preparar();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QApplication::setActiveWindow(f.get());
        return f;
    };
    // Reads the whole signatures file, or an empty array if it cannot be opened.
    auto arquivo = [this] {
        QFile a(m_dm->arquivoAssinaturas());
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    };
    {
        std::unique_ptr<annexes::TFDefineAssina> f = abrir();
        QLineEdit* nome = f->bloco(QStringLiteral("ESQ")).nome;
        QLineEdit* cargo = f->bloco(QStringLiteral("DIR")).cargo;
        nome->clear();
        cargo->clear();
        nome->setFocus(Qt::TabFocusReason);
        // A copied cell with CRLF pasted into the left block's name is kept without its line end.
        QApplication::clipboard()->setText(QStringLiteral("ANA MENU\r\n"));
        colarPeloMenu(nome);
        EXPECT_EQ(nome->text(), QStringLiteral("ANA MENU"));
        cargo->setFocus(Qt::TabFocusReason);
        // Two cells joined by a tab are refused whole: the position stays empty and one beep
        // sounds.
        QApplication::clipboard()->setText(QStringLiteral("PREFEITA\tMUNICIPAL"));
        m_mensagens.clear();
        colarPeloMenu(cargo);
        EXPECT_EQ(cargo->text(), QString());
        EXPECT_EQ(m_mensagens.beeps(), 1);
        QTest::keyClicks(cargo, QStringLiteral("PREFEITA"));
        m_mensagens.clear();
        f->BtnConfirmaClick();
        EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Salvo com Sucesso!")});
    }
    {
        // A fresh window shows what the first one saved, so both values made it into the file.
        std::unique_ptr<annexes::TFDefineAssina> f = abrir();
        EXPECT_EQ(f->bloco(QStringLiteral("ESQ")).nome->text(), QStringLiteral("ANA MENU"));
        EXPECT_EQ(f->bloco(QStringLiteral("DIR")).cargo->text(), QStringLiteral("PREFEITA"));
        // A line end that came by no paste: refused naming the block's field, the file kept.
        const QByteArray antes = arquivo();
        // The same kind of text that another program's row may hold. Set here by the clerk's
        // window, it is refused.
        f->bloco(QStringLiteral("DIR")).nome->setText(QStringLiteral("JOAO\nSILVA"));
        m_mensagens.clear();
        f->BtnConfirmaClick();
        EXPECT_EQ(m_mensagens.texts(),
                  QStringList{
                      QStringLiteral("O Campo \"Nome da Assinatura da Direita\" contém o caractere U+000A "
                                     "(quebra de linha) na posição 5, que um campo de uma linha não aceita!!"
                                     "\rApague-o ou troque-o e confirme novamente.")});
        // The refusal writes nothing, so the file matches the bytes read before Confirmar.
        EXPECT_EQ(arquivo(), antes);
    }
}

// A line end and a tab already in the file are saved back untouched when the clerk edits a
// different field. The same line end set in the window is refused.
TEST_F(ColagemRegistros, TheSignatoriesWindowKeepsANameAnotherProgramWroteWhenTheClerkChangesAnother)
{
    const QString arquivo = m_dm->arquivoAssinaturas();
    {
        // This window lives only in this block. Its preparar leaves the empty file that the row
        // below is added to.
        annexes::TFDefineAssina f(*m_dm);
        f.VarCodEMP = QStringLiteral("2");
        f.preparar(); // the file, empty
    }
    // A row of entity 2 as another program wrote it: a line end and lower case.
    data::ClientDataSet outro = data::loadPacket(arquivo);
    // The row is posted and merged from the change log before saving, so the file holds it as
    // data.
    outro.append();
    outro.setValue(QStringLiteral("COD_EMPRESA"), QStringLiteral("2"));
    outro.setValue(QStringLiteral("NOME_DIREITA"), QStringLiteral("JOAO\nSILVA"));
    outro.setValue(QStringLiteral("CARGO_CENTRO"), QStringLiteral("prefeito\tmunicipal"));
    outro.post();
    outro.mergeChangeLog();
    data::savePacket(outro, arquivo, data::PacketFormat::Binary);

    // Opened without preparar, this window loads entity 2's row from the file as it stands.
    auto f = std::make_unique<annexes::TFDefineAssina>(*m_dm);
    f->VarCodEMP = QStringLiteral("2");
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QApplication::setActiveWindow(f.get());
    QLineEdit* cargo = f->bloco(QStringLiteral("ESQ")).cargo;
    // The click gives the left block's position field the focus, and the typed keys go into it.
    QTest::mouseClick(cargo, Qt::LeftButton);
    QTest::keyClicks(cargo, QStringLiteral("CONTADOR"));
    m_mensagens.clear();
    // The save succeeds, with the one success message and no refusal for the untouched fields.
    f->BtnConfirmaClick();
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Salvo com Sucesso!")});
    // The file holds entity 2's row alone, so the loaded data set's current record is that row.
    const data::ClientDataSet lido = data::loadPacket(arquivo);
    EXPECT_EQ(lido.value(QStringLiteral("CARGO_ESQUERDA")).toString(), QStringLiteral("CONTADOR"));
    // Both values come back exactly as the other program wrote them, with the line end, the tab
    // and the lower case.
    EXPECT_EQ(lido.value(QStringLiteral("NOME_DIREITA")).toString(), QStringLiteral("JOAO\nSILVA"));
    EXPECT_EQ(lido.value(QStringLiteral("CARGO_CENTRO")).toString(), QStringLiteral("prefeito\tmunicipal"));
}
