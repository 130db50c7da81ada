#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include "Base.h"
#include "TestApp.h"
#include "core/TabelaTribunal.h"
#include "core/TrataErros.h"
#include "port/MessageService.h"
#include "registers/FrmLeiManual.h"
#include "registers/FrmRemResp.h"
#include "registers/ListaManual.h"
#include "support/FixtureDb.h"

using namespace registers;

namespace {

QTreeWidgetItem* no(QTreeWidget* arvore, const QString& codigo)
{
    const auto achados = arvore->findItems(codigo, Qt::MatchStartsWith | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.front();
}

TEST(ListaManual, DispatcherAnswersByCode)
{
    coretest::aplicacao();
    int abertos = 0;
    QString pasta = QStringLiteral("/tabelas/");
    TFrmListaManual lista({{QStringLiteral("01.00"), [&](QWidget*) { ++abertos; }}}, [&] { return pasta; });
    port::RecordingMessageService msgs;

    lista.ListaManual()->setCurrentItem(nullptr);
    lista.ListaManualDblClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Clique duas vezes para abrir o item escolhido!")});

    struct Caso {
        const char* codigo;
        QString texto;
        QString legenda;
    };
    const Caso casos[] = {
        {"02.01", QStringLiteral("Item de Menu foi Vetado."), QStringLiteral("Atenção")},
        {"11.04", QStringLiteral("Item de Menu foi Vetado."), QStringLiteral("Atenção")},
        {"08.00", QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação."),
         QStringLiteral("Atenção")},
        {"11.06", QStringLiteral("Informações adaptadas diretamente do Cadastro de Contrato!"), QString()},
        {"03.00", QStringLiteral("Opção não disponível nesta versão."), QStringLiteral("Atenção")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        msgs.clear();
        QTreeWidgetItem* item = no(lista.ListaManual(), QString::fromLatin1(c.codigo));
        ASSERT_TRUE(item);
        lista.ListaManual()->setCurrentItem(item);
        lista.ListaManualDblClick();
        ASSERT_EQ(msgs.texts(), QStringList{c.texto});
        if (!c.legenda.isEmpty()) {
            EXPECT_EQ(msgs.messages().front().caption, c.legenda);
        }
    }

    msgs.clear();
    lista.ListaManual()->setCurrentItem(no(lista.ListaManual(), QStringLiteral("02.00")));
    lista.ListaManualDblClick(); // a group opens nothing
    EXPECT_TRUE(msgs.texts().isEmpty());

    lista.ListaManual()->setCurrentItem(no(lista.ListaManual(), QStringLiteral("01.00")));
    lista.ListaManualDblClick();
    EXPECT_EQ(abertos, 1);
    pasta.clear(); // no court folder: nothing opens
    lista.ListaManualDblClick();
    EXPECT_EQ(abertos, 1);

    ASSERT_TRUE(acaoDoCodigo(QStringLiteral("04.00")));
    EXPECT_EQ(acaoDoCodigo(QStringLiteral("04.00"))->texto, QStringLiteral("TFrmConsorcio"));
    EXPECT_FALSE(acaoDoCodigo(QStringLiteral("99.99")));
}

// Every node that opens a form, and the consortium's code, opens a register of the program:
// none answers "Opção não disponível nesta versão.".
class RegistrosDoPrograma : public registrostest::BaseRegistros {};

TEST_F(RegistrosDoPrograma, EveryFormCodeOpensARegister)
{
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    QStringList codigos = {QStringLiteral("04.00")};
    for (const ItemLista& i : itensLista())
        if (!i.grupo && i.acao.tipo == AcaoLista::Tipo::Formulario)
            codigos << i.codigo;
    for (const QString& codigo : codigos) {
        const auto r = registros.find(codigo);
        EXPECT_TRUE(r != registros.end() && r->second) << codigo.toStdString();
    }
}

// The demo installation's court tables, placed as scripts/make-demo places them: the court
// tables in the court folder, the table definitions in the table-definitions folder.
void copiarTabelasDaDemo(const QString& pastaTribunal, const QString& pastaDefinicoes)
{
    const QDir demo(testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo"));
    for (const QString& nome :
         demo.entryList({QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(nome), pastaTribunal + nome)) << nome.toStdString();
    const QDir definicoes(demo.filePath(QStringLiteral("TABDEF")));
    for (const QString& nome : definicoes.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(definicoes.filePath(nome), pastaDefinicoes + nome)) << nome.toStdString();
    ASSERT_TRUE(QFile::copy(demo.filePath(QStringLiteral("UNIDADE_MEDIDA_TCE.TXT")),
                            pastaDefinicoes + QStringLiteral("UNIDADE_MEDIDA_TCE.TXT")));
}

// A message about a file that is not there (or cannot be opened), whoever shows it.
bool falaDeArquivoAusente(const QString& texto)
{
    for (const char* sinal : {"não encontrad", "Não existe o arquivo", "Cannot open", "Não foi possível ler",
                              "Não foi possível abrir", "não está Aberto"})
        if (texto.contains(QString::fromUtf8(sinal), Qt::CaseInsensitive))
            return true;
    return false;
}

// Every leaf of the tree opens its register, as a double click does, on the demo's court tables:
// no register misses a court table it reads.
TEST_F(RegistrosDoPrograma, EveryLeafOpensOnTheDemoCourtTablesWithoutAMissingFile)
{
    const QString pasta = m_instalacao->pastaTabelas();
    copiarTabelasDaDemo(pasta, core::CaminhoDB(QStringLiteral("TD"), m_dm->ambiente()));
    port::RecordingMessageService msgs;
    TFrmListaManual lista(registrosDoPrograma(*m_dm, [&] { return pasta; }), [&] { return pasta; });

    // Each register is modal: it is closed once it has opened and the event loop has run over
    // it (a message about its court tables comes over the window once it is on screen).
    QStringList abertos;
    QDialog* visto = nullptr;
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!janela || janela != visto) {
            visto = janela;
            return;
        }
        abertos << janela->objectName();
        visto = nullptr;
        janela->done(QDialog::Rejected);
    });
    fechar.start(0);

    int folhas = 0;
    for (const ItemLista& i : itensLista()) {
        if (i.grupo || i.acao.tipo != AcaoLista::Tipo::Formulario)
            continue;
        SCOPED_TRACE(i.codigo.toStdString());
        ++folhas;
        msgs.clear();
        const qsizetype antes = abertos.size();
        lista.ListaManual()->setCurrentItem(no(lista.ListaManual(), i.codigo));
        lista.ListaManualDblClick();
        EXPECT_EQ(abertos.size(), antes + 1) << "the register did not open";
        for (const QString& texto : msgs.texts())
            EXPECT_FALSE(falaDeArquivoAusente(texto)) << texto.toStdString();
    }
    EXPECT_EQ(abertos.size(), folhas);
    EXPECT_GT(folhas, 50);
}

// Without its court table the laws register says which file is missing and where it was looked
// for, lists and edits the laws all the same, and never falls back on the closed-file message.
TEST_F(RegistrosDoPrograma, TheLawsRegisterTellsItsMissingCourtTableAndStaysUsable)
{
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2019, 0)");
    const QString pasta = m_instalacao->pastaTabelas(); // holds no NATUREZA_LEI.XML
    port::RecordingMessageService msgs;
    FrmLeiManual f(*m_dm);
    f.pastaTribunal = pasta;
    f.FormShow();
    ASSERT_EQ(msgs.messages().size(), 1) << msgs.texts().join(u'|').toStdString();
    const port::Message& aviso = msgs.messages().front();
    EXPECT_EQ(aviso.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("\"NATUREZA_LEI.XML\"")));
    EXPECT_TRUE(aviso.text.contains(pasta));
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("Local das Tabelas do Aplic")));
    EXPECT_EQ(aviso.text, core::mensagemTabelaAusente(pasta, QStringLiteral("NATUREZA_LEI.XML")));

    // The laws are listed, and Incluir → Confirmar reaches the register's own checks.
    ASSERT_TRUE(f.cds().isActive());
    EXPECT_EQ(f.cds().recordCount(), 1);
    msgs.clear();
    f.incluir();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Campo Data de Cadastro Obrigatório !!! ( Registro no Sistema )")});

    // Showing the window again (after an import) does not repeat the message.
    f.fechar();
    msgs.clear();
    f.FormShow();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

// A register whose lookup's court table is missing says so when it opens, and again when the
// clerk leaves the lookup field, instead of opening an empty picker.
TEST_F(RegistrosDoPrograma, ALookupWithoutItsCourtTableTellsTheFileAndOpensNoPicker)
{
    const QString pasta = m_instalacao->pastaTabelas(); // holds no TIPO_RESPONSAVEL.XML
    const QString aviso = core::mensagemTabelaAusente(pasta, QStringLiteral("TIPO_RESPONSAVEL.XML"));
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, descritorRemResp());
    f.pastaTribunal = pasta;
    int pickers = 0;
    f.escolherConsulta = [&](const Consulta&) -> std::optional<QString> {
        ++pickers;
        return std::nullopt;
    };
    f.FormShow();
    EXPECT_EQ(msgs.texts(), QStringList{aviso});

    msgs.clear();
    f.incluir();
    f.setTexto(QStringLiteral("TIPO"), QStringLiteral("01"));
    f.saidaConsulta(QStringLiteral("TIPO"));
    EXPECT_EQ(msgs.texts(), QStringList{aviso});
    EXPECT_EQ(pickers, 0);

    // The picker's own load tells it the same way.
    msgs.clear();
    f.escolherConsulta = [&](const Consulta& c) { return escolherCodigo(*m_dm, c, pasta, &f); };
    f.localizarConsulta(QStringLiteral("TIPO"));
    EXPECT_EQ(msgs.texts(), QStringList{aviso});
}

} // namespace
