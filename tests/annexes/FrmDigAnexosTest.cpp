// The data-entry forms of the annex tables: a save with the year, the two-digit month and the
// key the database gives, the required checks, the CPF exit, the month filter, a refused save,
// the rows of the table without a key, and the annex form opening them.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

#include "LinhasDoBanco.h"
#include "ModuloAnexos.h"

#include "annexes/FrmDigAnexos.h"
#include "annexes/UFrmAnexos.h"

using annexes::TFrmDig;
using annexestest::linhasDe;

namespace {

// Drives the annex data-entry form TFrmDig against the ModuloAnexos fixture database, checking
// both the form and the rows that land in the VUVAD_ANX_ table named by each Roman numeral. abrir
// builds and shows a form with the entity picker replaced. Tests then call incluir or alterar,
// fill fields with setTexto, and call confirmar, which returns whether the row was saved. Messages
// are captured in m_mensagens, whose queued answers reply to the delete prompt. linhas reads table
// rows back as text with columns joined by '|'.
class FrmDigAnexosTest : public anexostest::ModuloAnexos {
protected:
    // Each call returns a new, already shown form for the given annex, owned by the caller and
    // destroyed when the test ends.
    std::unique_ptr<TFrmDig> abrir(const QString& romano)
    {
        auto f = std::make_unique<TFrmDig>(*m_dm, *m_anexos, romano);
        // The picker opens no dialog here: it counts its calls in m_picker and returns no entity.
        f->escolherEntidade = [this]() -> std::optional<QString> {
            ++m_picker;
            return std::nullopt;
        };
        // FormShow is called before returning, so the grid and dataset are loaded when a test
        // first reads the row count.
        f->FormShow();
        return f;
    }
    QStringList linhas(const QString& sql) { return linhasDe(m_dm->Conexao(), sql); }
    void executar(const QString& sql) { m_dm->Conexao().executeImmediate(sql); }
    static void preencher(TFrmDig& f, const std::vector<std::pair<QString, QString>>& valores)
    {
        // Fields are set in the order given; a column listed twice keeps its last text.
        for (const auto& [coluna, texto] : valores)
            f.setTexto(coluna, texto);
    }
    // The first CADCLI row's MEXER, which a save writes as ANO; value(0) gives an empty string if
    // CADCLI has no row.
    QString mexer() { return linhas(QStringLiteral("SELECT MEXER FROM CADCLI")).value(0); }

    int m_picker = 0;
};

// One row goes through include, change and delete on the same form, each step finding it by the
// key read back after the insert.
TEST_F(FrmDigAnexosTest, IncluirGravaMesAnoEChaveDoBancoSemReabrir)
{
    auto f = abrir(QStringLiteral("XXIII"));
    const int antes = f->grade()->model()->rowCount();
    f->incluir();
    // incluir puts focus on MES.
    EXPECT_EQ(f->campoFocado(), QStringLiteral("MES"));
    preencher(*f, {{"MES", "7"},
                   {"ENTIDADE", "2"},
                   {"PROCESSO", "0099/2019"},
                   {"EXCECUTADO", "PEDRO ALVES"},
                   {"VALOR", "1.500,50"},
                   {"SITUACAO", "Judicial"}});
    // On failure, the captured messages joined by '|' are printed to show why.
    ASSERT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
    const QStringList gravada = linhas(QStringLiteral("SELECT CODIGO, ENTIDADE, MES, ANO, EXCECUTADO, VALOR "
                                                      "FROM VUVAD_ANX_XXIII WHERE PROCESSO = '0099/2019'"));
    ASSERT_EQ(gravada.size(), 1);
    const QString codigo = gravada[0].section(u'|', 0, 0);
    // A nonzero CODIGO shows the key was taken from the database rather than left at zero.
    EXPECT_NE(codigo, QStringLiteral("0"));
    // The typed "7" comes back as "07", ANO equals CADCLI's MEXER, and VALOR "1.500,50" (dot
    // thousands, comma decimals) is stored as 1500.50.
    EXPECT_EQ(gravada[0].section(u'|', 1),
              QStringLiteral("2|07|") + mexer() + QStringLiteral("|PEDRO ALVES|1500.50"));
    // The grid shows the row as posted, with the database's key, without a reopen.
    EXPECT_EQ(f->grade()->model()->rowCount(), antes + 1);
    EXPECT_EQ(f->cds().value(QStringLiteral("CODIGO")).toString(), codigo);
    EXPECT_FALSE(f->emEdicao());

    // The key read back lets a later change and delete find the row.
    f->alterar();
    f->setTexto(QStringLiteral("SITUACAO"), QStringLiteral("ExtraJudicial"));
    ASSERT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT SITUACAO FROM VUVAD_ANX_XXIII WHERE CODIGO = ") + codigo),
              QStringList{QStringLiteral("ExtraJudicial")});
    // The queued Yes answers the confirmation that excluir asks for; that prompt is the only
    // message recorded.
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    f->excluir();
    EXPECT_TRUE(
        linhas(QStringLiteral("SELECT CODIGO FROM VUVAD_ANX_XXIII WHERE CODIGO = ") + codigo).isEmpty());
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Deseja realmente Excluir o Registro?")});
}

TEST_F(FrmDigAnexosTest, MesDeUmDigitoOuTrezeGuardadoComoDoisDigitos)
{
    // "0" becomes "00", "5" becomes "05" and "13" stays "13", so the month is padded to two
    // digits, not range-checked.
    const std::vector<std::pair<QString, QString>> casos = {{"0", "00"}, {"5", "05"}, {"13", "13"}};
    auto f = abrir(QStringLiteral("XXXII"));
    for (const auto& [digitado, gravado] : casos) {
        // The same form is reused; each pass starts a new include, and the saved row is found by
        // the CODIGO the dataset holds afterwards.
        f->incluir();
        preencher(*f, {{"MES", digitado}, {"ENTIDADE", "1"}});
        ASSERT_TRUE(f->confirmar()) << digitado.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("SELECT MES FROM VUVAD_ANX_XXXII WHERE CODIGO = ") +
                         f->cds().value(QStringLiteral("CODIGO")).toString()),
                  QStringList{gravado})
            << digitado.toStdString();
    }
}

// One required-field case: the annex, the fields filled, the warning expected and the field that
// should receive focus.
struct CasoObrigatorio {
    const char* anexo;
    std::vector<std::pair<QString, QString>> preenchido; // everything but the field left empty
    const char* mensagem;
    const char* foco;
};

TEST_F(FrmDigAnexosTest, CamposObrigatoriosAvisamEFocamSemGravar)
{
    // In XLII a MOTIVO of three spaces counts as empty; in XXV, ENTIDADE is filled, yet the
    // Entidade warning comes with focus on EMPRESA.
    const std::vector<CasoObrigatorio> casos = {
        {"XXIV",
         {{"ENTIDADE", "1"},
          {"DATA", "01/02/2019"},
          {"VIGENCIA", "01/02/2020"},
          {"SEGMENTO", "S"},
          {"VALOR", "1"},
          {"TIPOBENEFICIO", "T"},
          {"FINALIDADE", "F"}},
         "Campo Lei Obrigatório!",
         "LEI"},
        {"XXIX",
         {{"ENTIDADE", "1"}, {"PROCESSO", "P"}, {"RESPONSAVEL", "R"}, {"MOTIVO", "M"}},
         "Campo Data Obrigatório!",
         "DATA"},
        {"XLII",
         {{"MES", "3"}, {"ENTIDADE", "1"}, {"N_ITEM", "4"}, {"DOCUMENTO", "D"}, {"MOTIVO", "   "}},
         "Campo Motivo Obrigatório!",
         "MOTIVO"},
        {"XXV",
         {{"ENTIDADE", "1"}, {"LEI", "L"}, {"DATA", "01/02/2019"}, {"VIGENCIA", "01/02/2020"}},
         "Campo Entidade Obrigatório!",
         "EMPRESA"},
    };
    for (const CasoObrigatorio& c : casos) {
        const QString anexo = QString::fromLatin1(c.anexo);
        // Cleared for each case, so the message list compares exactly against the one warning.
        m_mensagens.clear();
        auto f = abrir(anexo);
        // Table contents before the attempt, compared afterwards to show nothing was written.
        const QStringList antes = linhas(QStringLiteral("SELECT * FROM VUVAD_ANX_") + anexo);
        f->incluir();
        preencher(*f, c.preenchido);
        EXPECT_FALSE(f->confirmar()) << c.anexo;
        EXPECT_EQ(m_mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.anexo;
        ASSERT_FALSE(m_mensagens.messages().isEmpty());
        EXPECT_EQ(m_mensagens.messages().last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(f->campoFocado(), QString::fromLatin1(c.foco)) << c.anexo;
        EXPECT_TRUE(f->emEdicao()) << c.anexo;
        // The dataset holds no pending change: the refusal comes before anything is posted to it.
        EXPECT_EQ(f->cds().changeCount(), 0) << c.anexo;
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM VUVAD_ANX_") + anexo), antes) << c.anexo;
    }
}

TEST_F(FrmDigAnexosTest, CpfInvalidoAoSairAvisaEVolta)
{
    auto f = abrir(QStringLiteral("XXX"));
    f->incluir();
    f->setTexto(QStringLiteral("CPF"), QStringLiteral("111.222.333-44"));
    // The exit handler is called directly. The invalid value warns and keeps focus on CPF, while
    // an emptied field passes without a message.
    f->saidaCPF();
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("CPF do responsável Inválido!")});
    EXPECT_EQ(f->campoFocado(), QStringLiteral("CPF"));
    m_mensagens.clear();
    f->setTexto(QStringLiteral("CPF"), QString());
    f->saidaCPF();
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

TEST_F(FrmDigAnexosTest, MesDoXLIDescartaLetras)
{
    auto f = abrir(QStringLiteral("XLI"));
    f->incluir();
    auto* mes = qobject_cast<QLineEdit*>(f->campo(QStringLiteral("MES")));
    ASSERT_NE(mes, nullptr);
    for (const QChar c : QStringLiteral("1a2")) {
        // Each key carries only its text, with key code 0; typing "1a2" leaves "12".
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(mes, &tecla);
    }
    EXPECT_EQ(mes->text(), QStringLiteral("12"));
}

TEST_F(FrmDigAnexosTest, GravacaoRecusadaMantemEdicaoEOTexto)
{
    // A CHECK constraint makes the database itself refuse DESCRICAO 'RECUSADA', so the failure
    // comes from the write after the form's own checks pass.
    executar(QStringLiteral(
        "ALTER TABLE VUVAD_ANX_XLI ADD CONSTRAINT CK_TESTE_XLI CHECK (DESCRICAO <> 'RECUSADA')"));
    auto f = abrir(QStringLiteral("XLI"));
    f->incluir();
    preencher(*f, {{"MES", "3"}, {"ENTIDADE", "1"}, {"DESCRICAO", "RECUSADA"}, {"VALOR", "5"}});
    EXPECT_FALSE(f->confirmar());
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!")});
    // After the refusal, the form stays in edit mode with the typed text, so the same pending row
    // can be corrected and confirmed again.
    EXPECT_TRUE(f->emEdicao());
    EXPECT_EQ(f->texto(QStringLiteral("DESCRICAO")), QStringLiteral("RECUSADA"));
    // Corrected, the pending row is saved.
    m_mensagens.clear();
    f->setTexto(QStringLiteral("DESCRICAO"), QStringLiteral("ACEITA"));
    ASSERT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT MES FROM VUVAD_ANX_XLI WHERE DESCRICAO = 'ACEITA'")),
              QStringList{QStringLiteral("03")});
}

TEST_F(FrmDigAnexosTest, XLIIAlteraEExcluiSoALinhaEscolhida)
{
    // Two rows equal in every column but MOTIVO.
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XLII (ENTIDADE, MES, ANO, N_ITEM, DOCUMENTO, MOTIVO) "
                            "VALUES (1, '05', '2019', 3, 'DOC', 'PRIMEIRO')"));
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XLII (ENTIDADE, MES, ANO, N_ITEM, DOCUMENTO, MOTIVO) "
                            "VALUES (1, '05', '2019', 3, 'DOC', 'SEGUNDO')"));
    // MOTIVO is cast so it is read back as plain text; ORDER BY 1 gives a fixed order for the
    // comparison.
    const QString motivos = QStringLiteral("SELECT CAST(MOTIVO AS VARCHAR(100)) FROM VUVAD_ANX_XLII "
                                           "WHERE MES = '05' ORDER BY 1");
    auto f = abrir(QStringLiteral("XLII"));
    // Walks the dataset from the first row and stops on the first row with that MOTIVO, leaving
    // the cursor there for alterar or excluir; returns false if no row matches.
    auto irPara = [&](const QString& motivo) {
        for (f->cds().first(); !f->cds().eof(); f->cds().next())
            if (f->cds().value(QStringLiteral("MOTIVO")).toString() == motivo)
                return true;
        return false;
    };
    ASSERT_TRUE(irPara(QStringLiteral("SEGUNDO")));
    f->alterar();
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(f->campo(QStringLiteral("MOTIVO")))->toPlainText(),
              QStringLiteral("SEGUNDO"));
    f->setTexto(QStringLiteral("MOTIVO"), QStringLiteral("TERCEIRO"));
    ASSERT_TRUE(f->confirmar()) << m_mensagens.texts().join(u'|').toStdString();
    // Only SEGUNDO changed; PRIMEIRO is untouched.
    EXPECT_EQ(linhas(motivos), (QStringList{QStringLiteral("PRIMEIRO"), QStringLiteral("TERCEIRO")}));

    ASSERT_TRUE(irPara(QStringLiteral("PRIMEIRO")));
    m_mensagens.queueAnswer(port::MsgButton::Yes);
    f->excluir();
    EXPECT_EQ(linhas(motivos), QStringList{QStringLiteral("TERCEIRO")});
}

TEST_F(FrmDigAnexosTest, XLIIRecusaEscritaQueAtingeDuasLinhas)
{
    // Two rows alike in every column: a change of one would reach both.
    for (int i = 0; i < 2; ++i)
        executar(QStringLiteral("INSERT INTO VUVAD_ANX_XLII (ENTIDADE, MES, ANO, N_ITEM, DOCUMENTO, MOTIVO) "
                                "VALUES (1, '06', '2019', 3, 'DOC', 'IGUAL')"));
    auto f = abrir(QStringLiteral("XLII"));
    // Moves the cursor to the first row with MES '06'.
    for (f->cds().first(); !f->cds().eof(); f->cds().next())
        if (f->cds().value(QStringLiteral("MES")).toString() == u"06")
            break;
    f->alterar();
    f->setTexto(QStringLiteral("DOCUMENTO"), QStringLiteral("OUTRO"));
    // The write would reach both identical rows, so confirmar reports failure and both keep DOC.
    EXPECT_FALSE(f->confirmar());
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro!")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT DOCUMENTO FROM VUVAD_ANX_XLII WHERE MES = '06'")),
              (QStringList{QStringLiteral("DOC"), QStringLiteral("DOC")}));
}

TEST_F(FrmDigAnexosTest, DigitacaoDoFormularioDeAnexosAbreOFormularioDoItem)
{
    annexes::TFrmAnexos anexos(*m_dm, *m_anexos);
    QStringList abertos;
    // The hook receives each dialog instead of it being shown and records its numeral and title;
    // the cast takes every dialog opened here to be a TFrmDig.
    anexos.setMostrarDigitacao([&](QDialog& d) {
        auto& f = static_cast<TFrmDig&>(d);
        abertos << f.romano() + u':' + f.LTitulo()->text();
    });
    // Each listed row is selected and opened in turn. The expected list follows anexosDigitacao in
    // its own order, so these rows must match it one to one and in that order.
    for (int item : {17, 18, 19, 23, 24, 25, 26, 27, 28, 29}) {
        anexos.CheckAnexos()->setCurrentRow(item);
        anexos.BtnDigitaClick();
    }
    QStringList esperados;
    for (const QString& r : annexes::anexosDigitacao())
        esperados << r + QStringLiteral(":Digitação do Anexo ") + r;
    EXPECT_EQ(abertos, esperados);
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

} // namespace
