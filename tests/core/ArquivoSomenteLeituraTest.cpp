#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/Configuracao.h"
#include "core/DMAplic2019.h"
#include "core/UImportaXLS.h"
#include "core/UVisualiza.h"
#include "core/uAppException.h"
#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"
#include "support/UsuarioComum.h"

using namespace core;

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void gravarTabela(const QString& caminho, const QStringList& campos, const QStringList& valores)
{
    std::vector<data::FieldDef> defs;
    for (const QString& campo : campos)
        defs.push_back(data::stringField(campo, 30));
    data::ClientDataSet ds(std::move(defs));
    ds.createDataSet();
    ds.appendRecord(std::vector<db::Value>(valores.begin(), valores.end()));
    ds.mergeChangeLog();
    data::savePacket(ds, caminho, data::PacketFormat::AnsiXml);
}

// Opens a folder and the folders above it, up to `raiz`, to every user.
void abrirATodos(QString pasta, const QString& raiz)
{
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (; pasta.startsWith(raiz); pasta = QFileInfo(QDir::cleanPath(pasta)).path())
        ASSERT_TRUE(QFile::setPermissions(pasta, todos)) << qPrintable(pasta);
}

using Abrir = std::function<std::unique_ptr<QWidget>(const coretest::Instalacao&, TDMAplic2019&)>;

const QStringList kDestinacao = {QStringLiteral("EXERCICIO"), QStringLiteral("DRESP_CODIGO"),
                                 QStringLiteral("DRESP_DESCRICAO"), QStringLiteral("DRESP_TIPO")};

// A writer that replaces a file of the court tables' folder, as the clerk makes it write.
struct Gravacao {
    const char* nome;
    QString arquivo; // in the court tables' folder
    std::function<void(const QString& tabelas)> preparar;
    Abrir abrir;
    std::function<void(QWidget* form, const QString& tabelas)> gravar; // the clerk's click
    QString recusa;                                                    // %1: the file
    port::MsgIcon icone;
    QString sucesso; // how the message of a write that went through begins; empty: none
};

std::vector<Gravacao> gravacoes()
{
    const Abrir visualizador = [](const coretest::Instalacao& i, TDMAplic2019& dm) {
        return std::make_unique<TFrmVisualiza>(i.ambiente(), dm);
    };
    const Abrir conversor = [](const coretest::Instalacao& i, TDMAplic2019& dm) {
        return std::make_unique<TfrmImportaXLS>(i.ambiente(), dm);
    };
    const Abrir nenhum = [](const coretest::Instalacao&, TDMAplic2019&) {
        return std::unique_ptr<QWidget>();
    };
    // The converter's kind and spreadsheet, then its button.
    const auto gerarCom = [](const char* botao) {
        return [botao](QWidget* form, const QString&) {
            form->findChild<QComboBox*>(QStringLiteral("CbSelecao"))
                ->setEditText(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx"));
            form->findChild<QLineEdit*>(QStringLiteral("edCaminho"))
                ->setText(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
            form->findChild<QPushButton*>(QString::fromLatin1(botao))->click();
        };
    };
    const auto nadaAntes = [](const QString&) {};
    // A failure that reaches the program's handler, as the converter's and the settings' do.
    const QString doTratador =
        QStringLiteral("O seguinte erro ocorreu...\rErro:Sem permissão de gravação: %1");
    return {
        {"packet viewer's save", QStringLiteral("FUNCAO.XML"), nadaAntes, visualizador,
         [](QWidget* form, const QString&) {
             QListWidget* lista = form->findChild<QListWidget*>(QStringLiteral("Lista"));
             const auto itens = lista->findItems(QStringLiteral("FUNCAO.XML"), Qt::MatchExactly);
             ASSERT_EQ(itens.size(), 1);
             static_cast<TFrmVisualiza*>(form)->abrirArquivo(lista->row(itens.first()));
             form->findChild<QPushButton*>(QStringLiteral("BtnConfirma"))->click();
         },
         QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!"), port::MsgIcon::Error,
         QStringLiteral("Arquivo Salvo com Sucesso!")},
        {"converter's court table", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"), nadaAntes,
         conversor, gerarCom("BitAgis"), doTratador, port::MsgIcon::Information,
         QStringLiteral("Arquivos Gerados Com Sucesso!")},
        {"converter's merged table", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC.XML"),
         [](const QString& tabelas) {
             for (const QString& ano : {QStringLiteral("2017"), QStringLiteral("2019")})
                 gravarTabela(tabelas + QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_%1.XML").arg(ano),
                              kDestinacao,
                              {ano, QStringLiteral("07"), QStringLiteral("x"), QStringLiteral("1")});
         },
         conversor, gerarCom("BitCriar"), doTratador, port::MsgIcon::Information,
         QStringLiteral("Processo Efetuado !")},
        {"settings", QString::fromLatin1(ParametrosTcemt::kArquivo), nadaAntes, nenhum,
         [](QWidget*, const QString& tabelas) {
             // The write every settings screen makes; its error reaches the program's handler.
             try {
                 ParametrosTcemt(tabelas).setCaminho(QStringLiteral("/saida/"));
             } catch (...) {
                 tratarErro(std::current_exception());
             }
         },
         doTratador, port::MsgIcon::Information, QString()},
    };
}

// The file a writer replaces, as it stood before: a court table, or the settings.
void gravarAnterior(const QString& alvo)
{
    if (alvo.endsWith(u".INI"))
        coretest::gravarIni(alvo, QStringLiteral("[VUVAD]\nCAMINHO=/anterior/\n"));
    else
        gravarTabela(
            alvo, kDestinacao,
            {QStringLiteral("2019"), QStringLiteral("15"), QStringLiteral("bom"), QStringLiteral("2")});
}

// The court tables' folder as a writer expects it.
QString prepararTabelas(coretest::Instalacao& instalacao, const Gravacao& g)
{
    const QString tabelas = instalacao.pastaTabelas();
    instalacao.gravarParametros(tabelas);
    gravarTabela(tabelas + QStringLiteral("VERSAO.XML"), {QStringLiteral("VERSAO")},
                 {QStringLiteral("2019")});
    g.preparar(tabelas);
    return tabelas;
}

// Everything in a folder, hidden files too.
QStringList nomesNaPasta(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The clerk's write, with its form shown.
void gravarComoOFuncionario(const coretest::Instalacao& instalacao, const Gravacao& g, bool usuarioComum)
{
    TDMAplic2019 dmAplic;
    const std::unique_ptr<QWidget> form = g.abrir(instalacao, dmAplic);
    if (form) {
        form->show();
        QCoreApplication::processEvents();
    }
    std::optional<testsupport::ComoUsuarioComum> clerk;
    if (usuarioComum)
        clerk.emplace();
    g.gravar(form.get(), instalacao.pastaTabelas());
}

// As a clerk, not the superuser: every writer that replaces a file refuses one the user may not
// write, keeps it as it was, leaves no temporary file, and says so with its own failure text.
TEST(ArquivoSomenteLeitura, EveryWriterKeepsAFileTheUserMayNotWrite)
{
    coretest::aplicacao();
    for (const Gravacao& c : gravacoes()) {
        SCOPED_TRACE(c.nome);
        coretest::Instalacao instalacao;
        const QString tabelas = prepararTabelas(instalacao, c);
        const QString alvo = tabelas + c.arquivo;
        gravarAnterior(alvo);
        abrirATodos(tabelas, QFileInfo(QDir::cleanPath(instalacao.pastaPrograma())).path());
        ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        const QByteArray antes = lerArquivo(alvo);
        const QStringList arquivos = nomesNaPasta(tabelas);

        port::RecordingMessageService mensagens;
        gravarComoOFuncionario(instalacao, c, true);

        ASSERT_EQ(mensagens.messages().size(), 1) << qPrintable(mensagens.texts().join(u'|'));
        EXPECT_EQ(mensagens.messages().first().text, QString(c.recusa).replace(QStringLiteral("%1"), alvo));
        EXPECT_EQ(mensagens.messages().first().icon, c.icone);
        EXPECT_EQ(lerArquivo(alvo), antes);
        EXPECT_EQ(nomesNaPasta(tabelas), arquivos);
    }
}

// A file of the court tables' folder that is a symbolic link to a file shared elsewhere (one
// copy kept for several installations): every writer writes the shared file, the link stays a
// link, and neither folder keeps a temporary file.
TEST(ArquivoSomenteLeitura, EveryWriterWritesTheFileALinkPointsToAndKeepsTheLink)
{
    coretest::aplicacao();
    for (const Gravacao& c : gravacoes()) {
        SCOPED_TRACE(c.nome);
        coretest::Instalacao instalacao;
        const QString tabelas = prepararTabelas(instalacao, c);
        QTemporaryDir compartilhada;
        const QString alvo = compartilhada.filePath(c.arquivo);
        gravarAnterior(alvo);
        const QString link = tabelas + c.arquivo;
        ASSERT_TRUE(QFile::link(alvo, link));
        const QByteArray antes = lerArquivo(alvo);
        const QStringList arquivos = nomesNaPasta(tabelas);

        port::RecordingMessageService mensagens;
        gravarComoOFuncionario(instalacao, c, false);

        // The converter goes on to name the rows of the sheet it left out.
        const QStringList textos = mensagens.texts();
        ASSERT_EQ(textos.size(), c.sucesso.isEmpty() ? 0 : 1) << qPrintable(textos.join(u'|'));
        if (!c.sucesso.isEmpty()) {
            EXPECT_TRUE(textos.first().startsWith(c.sucesso)) << qPrintable(textos.first());
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), alvo);
        EXPECT_NE(lerArquivo(alvo), antes);
        EXPECT_EQ(lerArquivo(link), lerArquivo(alvo));
        EXPECT_EQ(nomesNaPasta(tabelas), arquivos);
        EXPECT_EQ(nomesNaPasta(compartilhada.path()), QStringList{c.arquivo});
    }
}

// A file of the court tables' folder with a second name in another installation's folder (a
// hard link): every writer writes it in place, so both names hold the new bytes, the file keeps
// its two names, and neither folder keeps a temporary file or a copy of the old bytes.
TEST(ArquivoSomenteLeitura, EveryWriterWritesBothNamesOfAFileWithTwoNames)
{
    coretest::aplicacao();
    for (const Gravacao& c : gravacoes()) {
        SCOPED_TRACE(c.nome);
        coretest::Instalacao instalacao;
        const QString tabelas = prepararTabelas(instalacao, c);
        const QString arquivo = tabelas + c.arquivo;
        gravarAnterior(arquivo);
        QTemporaryDir outraInstalacao;
        const QString segundoNome = outraInstalacao.filePath(c.arquivo);
        ASSERT_EQ(::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(segundoNome).constData()),
                  0);
        const QByteArray antes = lerArquivo(arquivo);
        const QStringList arquivos = nomesNaPasta(tabelas);

        port::RecordingMessageService mensagens;
        gravarComoOFuncionario(instalacao, c, false);

        const QStringList textos = mensagens.texts();
        ASSERT_EQ(textos.size(), c.sucesso.isEmpty() ? 0 : 1) << qPrintable(textos.join(u'|'));
        if (!c.sucesso.isEmpty()) {
            EXPECT_TRUE(textos.first().startsWith(c.sucesso)) << qPrintable(textos.first());
        }
        EXPECT_NE(lerArquivo(arquivo), antes);
        EXPECT_EQ(lerArquivo(segundoNome), lerArquivo(arquivo));
        struct stat primeiro {};
        struct stat segundo {};
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &primeiro), 0);
        ASSERT_EQ(::stat(QFile::encodeName(segundoNome).constData(), &segundo), 0);
        EXPECT_EQ(primeiro.st_ino, segundo.st_ino);
        EXPECT_EQ(primeiro.st_nlink, 2u);
        EXPECT_EQ(nomesNaPasta(tabelas), arquivos);
        EXPECT_EQ(nomesNaPasta(outraInstalacao.path()), QStringList{c.arquivo});
    }
}

} // namespace
