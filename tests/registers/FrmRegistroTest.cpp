/*
 * Tests drive FrmRegistro, a register form configured by a DescritorRegistro, across families A, B
 * and C. The tests cover messages, refused and silent saves, browse and edit looks, required-field
 * checks, lookups for entities and codes, grid column formatting, footnotes and reloading on
 * cancel. The Frame fixture builds every descriptor from the manual-law one, with three fixed
 * checks and one SQL lookup. Family C instead gets its own parameterised query with no chain.
 * Tests replace the escolherEntidade and escolherConsulta picker hooks with lambdas so they can
 * count the openings and choose the answer, and they read results back through the database with
 * valor.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include "Base.h"
#include "HarnessRegistro.h"
#include "registers/FrmLeiManual.h"
#include "registers/FrmRegistro.h"
#include "support/PrintQt.h"
#include "data/Packet.h"
#include <QTemporaryDir>

using namespace registers;

namespace {

class Frame : public registrostest::BaseRegistros {
protected:
    // A test form over the laws chain with two required fields.
    DescritorRegistro teste(Familia familia)
    {
        DescritorRegistro d = descritorLeiManual();
        d.familia = familia;
        // With mensagens reset, the texts the tests expect differ only by family; for example,
        // family A says "Não existem registros para alterar!!!" and family B says "Não há
        // Registros para Alterar!".
        d.mensagens.reset();
        // The order matters. Only the first failing check is reported, so an empty form reports
        // only the entity.
        d.checagens = {
            Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
            Checagem::vazio(QStringLiteral("LEI_NUMERO"), QStringLiteral("Campo Lei Obrigatório!!!")),
            Checagem::data(QStringLiteral("DATACADASTRO"), QStringLiteral("Campo Data Obrigatório!!!"))};
        // The lookup checks a typed LIMLIC_COD with the first query; the second query lists the
        // choices.
        d.consultas = {Consulta{Consulta::Tipo::Sql,
                                QStringLiteral("LIMLIC_COD"),
                                QStringLiteral("Limites"),
                                {},
                                QStringLiteral("COD"),
                                QStringLiteral("SELECT COD FROM LIMLIC WHERE COD = ?"),
                                QStringLiteral("SELECT * FROM LIMLIC")}};
        // Family C reads through its own SQL, with EMPRESA bound to 1, in place of the chain.
        if (familia == Familia::C) {
            d.cadeia = nullptr;
            d.sqlPropria = QStringLiteral("SELECT * FROM VUVAD_LEI WHERE EMPRESA = ?");
            d.parametros = {db::Value(1)};
        }
        return d;
    }
    // These values pass every check; the tests pass "RECUSADO" as the vehicle to get a save the
    // database refuses.
    void preencherBom(FrmRegistro& f, const QString& veiculo = QStringLiteral("DIARIO"))
    {
        f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        f.setTexto(QStringLiteral("LEI_NUMERO"), QStringLiteral("77"));
        f.setTexto(QStringLiteral("lei_ano"), QStringLiteral("2019"));
        f.setTexto(QStringLiteral("DATACADASTRO"), QStringLiteral("01/02/2019"));
        f.setTexto(QStringLiteral("LEI_VEICCOMUNICACAO"), veiculo);
    }
};

TEST_F(Frame, FamilyAMessagesRefusalAndCorrection)
{
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, teste(Familia::A));
    f.FormShow();
    f.alterar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não existem registros para alterar!!!")});
    // In family A the no-rows message uses the Information icon.
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Information);
    EXPECT_FALSE(f.emEdicao());

    msgs.clear();
    f.incluir();
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Cancela&r"));
    preencherBom(f, QStringLiteral("RECUSADO"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Erro ao Gravar o Regitro!!!")});
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Cancela&r"));
    // A refused save keeps the form in edit mode and keeps the row pending in the dataset, and
    // nothing reaches the table.
    EXPECT_GT(f.cds().changeCount(), 0); // the row stays pending
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), QStringLiteral("0"));

    msgs.clear();
    f.setTexto(QStringLiteral("LEI_VEICCOMUNICACAO"), QStringLiteral("DIARIO"));
    EXPECT_TRUE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    EXPECT_FALSE(f.emEdicao());
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Fecha&r"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), QStringLiteral("1"));

    msgs.clear();
    msgs.queueAnswer(port::MsgButton::No);
    f.excluir();
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Atenção"));
    // The delete question defaults to No, and answering No keeps the row.
    EXPECT_EQ(msgs.messages().front().defaultButton, port::MsgButton::No);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), QStringLiteral("1"));
}

TEST_F(Frame, FamilyBSilentSaveReopensAndFecharInEditLookStays)
{
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, teste(Familia::B));
    f.FormShow();
    f.alterar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não há Registros para Alterar!")});
    EXPECT_EQ(msgs.messages().front().caption, QStringLiteral("Atenção"));
    msgs.clear();
    f.incluir();
    // Family B's cancel caption has no accelerator, unlike family A's "Cancela&r".
    EXPECT_EQ(f.BtnFechar()->text(), QStringLiteral("Cancelar"));
    preencherBom(f);
    EXPECT_TRUE(f.confirmar());
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(f.cds().changeCount(), 0);
    EXPECT_EQ(f.cds().recordCount(), 1);
    EXPECT_FALSE(f.cds().isNull(QStringLiteral("CODIGO")));
    // The save is silent, and the dataset is reopened, so it has no pending changes and holds the
    // key the database assigned.
    EXPECT_NE(f.cds().value(QStringLiteral("CODIGO")).toInt(), 0); // reopened: the database's key

    f.show();
    f.incluir();
    // While editing, closing the window is refused; the first fechar cancels the insert and only
    // the second one hides the form.
    EXPECT_FALSE(f.close()); // edit look: the window stays
    f.fechar();              // cancels
    EXPECT_FALSE(f.emEdicao());
    EXPECT_EQ(f.cds().recordCount(), 1); // the cancelled insert left the grid
    f.fechar();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Frame, FamilyCGridNeverAddsOrDeletesRows)
{
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, CODIGO) VALUES (1, 5, 0)");
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, teste(Familia::C));
    f.FormShow();
    ASSERT_EQ(f.cds().recordCount(), 1);
    f.grade()->setCurrentIndex(f.grade()->model()->index(0, 0));
    // Ctrl+Delete and moving down past the last row would normally delete or append a row; in
    // family C the grid does neither.
    QTest::keyClick(f.grade(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(f.grade(), Qt::Key_Down);
    EXPECT_EQ(f.cds().recordCount(), 1);
    // gravar on family C reports its own success text and keeps the one row.
    EXPECT_TRUE(f.gravar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), QStringLiteral("1"));
}

TEST_F(Frame, FirstEmptyRequiredFieldOnlyAndMaskOnlyDateIsEmpty)
{
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, teste(Familia::A));
    f.FormShow();
    f.incluir();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Entidade Obrigatório!!!")});
    // Focus goes to the field of the first failing check.
    EXPECT_EQ(f.campoFocado(), QStringLiteral("EMPRESA"));
    msgs.clear();
    preencherBom(f);
    // A date made only of mask characters counts as empty, even when every other field is filled.
    f.setTexto(QStringLiteral("DATACADASTRO"), QStringLiteral("  /  /    "));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Data Obrigatório!!!")});
    EXPECT_TRUE(dataVazia(QStringLiteral("  /  /    ")));
    EXPECT_TRUE(dataVazia(QStringLiteral("/  /")));
    EXPECT_FALSE(dataVazia(QStringLiteral("01/02/2019")));
}

TEST_F(Frame, UnknownEntityOpensThePickerAndCancellingKeepsTheCode)
{
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, teste(Familia::A));
    int aberturas = 0;
    f.escolherEntidade = [&]() -> std::optional<QString> {
        ++aberturas;
        return std::nullopt;
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.saidaEntidade();
    // Entity 1 exists, so leaving the field opens no picker.
    EXPECT_EQ(aberturas, 0);
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("999"));
    f.saidaEntidade();
    EXPECT_EQ(aberturas, 1);
    // Cancelling the picker keeps the unknown code as typed.
    EXPECT_EQ(f.texto(QStringLiteral("EMPRESA")), QStringLiteral("999"));
    f.escolherEntidade = [] { return std::optional<QString>(QStringLiteral("2")); };
    // localizarEntidade opens the picker on request and writes the chosen code into the field.
    f.localizarEntidade();
    EXPECT_EQ(f.texto(QStringLiteral("EMPRESA")), QStringLiteral("2"));
}

TEST_F(Frame, CourtTableCodeCheckOpensTheTIPickerForAMissingCode)
{
    QTemporaryDir pasta;
    data::ClientDataSet tabela(
        {data::FieldDef{QStringLiteral("TRESP_CODIGO"), data::FieldType::String, 2},
         data::FieldDef{QStringLiteral("TRESP_DESCRICAO"), data::FieldType::String, 40}});
    tabela.createDataSet();
    tabela.appendRecord({db::Value("01"), db::Value("Prefeito")});
    // A court table is written as a packet file in a temporary folder, and the Tribunal lookup
    // reads its codes from that file.
    data::savePacket(tabela, pasta.filePath(QStringLiteral("TIPO_RESPONSAVEL.XML")));

    DescritorRegistro d = teste(Familia::A);
    d.consultas = {Consulta{Consulta::Tipo::Tribunal, QStringLiteral("LIMLIC_COD"),
                            QStringLiteral("T.I. TIPO RESPONSÁVEL"), QStringLiteral("TIPO_RESPONSAVEL.XML"),
                            QStringLiteral("TRESP_CODIGO")}};
    FrmRegistro f(*m_dm, d);
    // The lookup resolves the file name from pastaTribunal, which the test gives with a trailing
    // slash.
    f.pastaTribunal = pasta.path() + u'/';
    QStringList titulos;
    f.escolherConsulta = [&](const Consulta& c) -> std::optional<QString> {
        titulos << c.titulo;
        return QStringLiteral("01");
    };
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("LIMLIC_COD"), QStringLiteral("01"));
    f.saidaConsulta(QStringLiteral("LIMLIC_COD"));
    // Code 01 is in the table, so no picker opens.
    EXPECT_TRUE(titulos.isEmpty());
    f.setTexto(QStringLiteral("LIMLIC_COD"), QStringLiteral("07"));
    f.saidaConsulta(QStringLiteral("LIMLIC_COD"));
    EXPECT_EQ(titulos, QStringList{QStringLiteral("T.I. TIPO RESPONSÁVEL")});
    // The missing 07 opens the picker titled after the lookup, and the picked code replaces it.
    EXPECT_EQ(f.texto(QStringLiteral("LIMLIC_COD")), QStringLiteral("01"));
}

TEST_F(Frame, LooksSwitchControlsAndADependencyCheckKeepsTheRow)
{
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, CODIGO) VALUES (1, 5, 0)");
    port::RecordingMessageService msgs;
    DescritorRegistro d = teste(Familia::A);
    int consultas = 0;
    d.podeExcluir = [&](FrmRegistro&) {
        ++consultas;
        return false;
    };
    FrmRegistro f(*m_dm, d);
    f.FormShow();
    // In browse look, confirm and the fields, including the entity finder, are disabled, while
    // Incluir is enabled.
    EXPECT_FALSE(f.BtnConfirma()->isEnabled());
    EXPECT_TRUE(f.botao(QStringLiteral("Incluir"))->isEnabled());
    EXPECT_FALSE(f.campo(QStringLiteral("EMPRESA"))->isEnabled());
    EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("LocEmpresa"))->isEnabled());
    EXPECT_EQ(f.texto(QStringLiteral("LEI_NUMERO")), QStringLiteral("5")); // the current row is shown
    f.alterar();
    EXPECT_TRUE(f.BtnConfirma()->isEnabled());
    EXPECT_FALSE(f.botao(QStringLiteral("Incluir"))->isEnabled());
    // In edit look the fields open except EMPRESA, which stays fixed for an existing row, and the
    // grid is locked.
    EXPECT_FALSE(f.campo(QStringLiteral("EMPRESA"))->isEnabled()); // the entity of a row stays
    EXPECT_TRUE(f.campo(QStringLiteral("LEI_NUMERO"))->isEnabled());
    EXPECT_FALSE(f.grade()->isEnabled());
    f.fechar();
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(consultas, 1);
    // The dependency hook is asked once and returns false, so the row survives even though the
    // delete question was answered Yes.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_LEI"), QStringLiteral("1"));
}

TEST_F(Frame, HarnessPassesForTheTestForms)
{
    const registrostest::Amostra a = {{QStringLiteral("LEI_NUMERO"), QStringLiteral("88")},
                                      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                      {QStringLiteral("lei_ano"), QStringLiteral("2019")},
                                      {QStringLiteral("DATACADASTRO"), QStringLiteral("03/04/2019")}};
    for (Familia fam : {Familia::A, Familia::B}) {
        FrmRegistro f(*m_dm, teste(fam));
        // The same sample must pass the shared harness for both families A and B.
        registrostest::rodarHarness(f, a);
    }
}

TEST_F(Frame, GridLooksBottomNotesAndReadingAgainOnCancel)
{
    for (bool rele : {true, false}) {
        SCOPED_TRACE(rele);
        DescritorRegistro d = teste(Familia::A);
        // The first column sets a title, a cell alignment, a header alignment, a bold header and a
        // background colour; the second sets only a title, so its other roles stay unset.
        d.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade"), Qt::AlignCenter, Qt::AlignRight,
                      true, QColor(0xC0, 0xDC, 0xC0)},
                     {QStringLiteral("LEI_NUMERO"), QStringLiteral("Lei")}};
        d.notasRodape = {QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)"),
                         QStringLiteral("linha 1\nlinha 2")};
        d.releAoCancelar = rele;
        FrmRegistro f(*m_dm, d);
        f.FormShow();
        const QAbstractItemModel* m = f.grade()->model();
        const int empresa = f.cds().fieldIndex(QStringLiteral("EMPRESA"));
        const int lei = f.cds().fieldIndex(QStringLiteral("LEI_NUMERO"));
        EXPECT_EQ(m->headerData(empresa, Qt::Horizontal).toString(), QStringLiteral("Entidade"));
        EXPECT_EQ(m->headerData(lei, Qt::Horizontal).toString(), QStringLiteral("Lei"));
        EXPECT_EQ(m->headerData(empresa, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignRight);
        EXPECT_TRUE(m->headerData(empresa, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(m->headerData(lei, Qt::Horizontal, Qt::FontRole).isValid());
        if (m->rowCount() > 0) {
            EXPECT_EQ(m->index(0, empresa).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                      Qt::AlignCenter);
            EXPECT_EQ(m->index(0, empresa).data(Qt::BackgroundRole).value<QColor>(),
                      QColor(0xC0, 0xDC, 0xC0));
            EXPECT_FALSE(m->index(0, lei).data(Qt::BackgroundRole).isValid());
        }
        // Each footnote goes to its own label in order, and embedded line breaks are kept.
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LNota1"))->text(),
                  QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LNota2"))->text(), QStringLiteral("linha 1\nlinha 2"));

        // A row added behind the form's back shows after Cancelar only when the register reads again.
        const int antes = f.cds().recordCount();
        executarSql(
            rele ? "INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 901, 2019, 0)"
                 : "INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 902, 2019, 0)");
        f.incluir();
        f.fechar();
        EXPECT_FALSE(f.emEdicao());
        // After incluir then fechar, the externally inserted row appears only when releAoCancelar
        // makes the form read the register again. The grid always shows the same number of rows as
        // the dataset.
        EXPECT_EQ(f.cds().recordCount(), antes + (rele ? 1 : 0));
        EXPECT_EQ(f.grade()->model()->rowCount(), f.cds().recordCount());
    }
}

// A column the register leaves untitled takes its field's caption; a caption that is a sentence
// or the column's own name leaves the title to the name in words, and a title the register gives
// wins over both.
TEST_F(Frame, UntitledColumnsTakeTheirFieldsCaptions)
{
    DescritorRegistro d = teste(Familia::A);
    for (CampoRegistro& c : d.campos)
        if (c.coluna == u"DATACADASTRO")
            c.rotulo.clear(); // the edit area shows the column's name
    const std::pair<const char*, const char*> casos[] = {
        {"LEI_NUMERO", "Nº da Lei"},              // the register's title
        {"lei_ano", "Ano Lei"},                   // the caption
        {"DATAAPROVACAO", "Dt da Lei/Aprovação"}, // the caption
        {"LIMLIC_COD", "Limite de Licitação"},    // a sentence as caption
        {"DATACADASTRO", "Data de Cadastro"},     // the name as caption
        {"CODIGO", "Código"},                     // no field in the edit area
    };
    d.colunas.clear();
    for (const auto& [coluna, titulo] : casos)
        d.colunas.push_back({QString::fromLatin1(coluna), coluna == std::string_view("LEI_NUMERO")
                                                              ? QString::fromUtf8(titulo)
                                                              : QString()});
    FrmRegistro f(*m_dm, d);
    f.FormShow();
    const QAbstractItemModel* m = f.grade()->model();
    for (const auto& [coluna, titulo] : casos)
        EXPECT_EQ(m->headerData(f.cds().fieldIndex(QString::fromLatin1(coluna)), Qt::Horizontal).toString(),
                  QString::fromUtf8(titulo))
            << coluna;
}

} // namespace
