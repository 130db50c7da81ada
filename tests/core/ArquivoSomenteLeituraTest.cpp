#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include <functional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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

// As a clerk, not the superuser: every writer that replaces a file refuses one the user may not
// write, keeps it as it was, leaves no temporary file, and says so with its own failure text.
TEST(ArquivoSomenteLeitura, EveryWriterKeepsAFileTheUserMayNotWrite)
{
    coretest::aplicacao();
    const QStringList destinacao = {QStringLiteral("EXERCICIO"), QStringLiteral("DRESP_CODIGO"),
                                    QStringLiteral("DRESP_DESCRICAO"), QStringLiteral("DRESP_TIPO")};
    using Abrir = std::function<std::unique_ptr<QWidget>(const coretest::Instalacao&, TDMAplic2019&)>;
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
    struct Caso {
        const char* nome;
        QString arquivo; // in the court tables' folder
        std::function<void(const QString& tabelas)> preparar;
        Abrir abrir;
        std::function<void(QWidget* form, const QString& tabelas)> gravar; // the clerk's click
        QString mensagem;                                                  // %1: the file
        port::MsgIcon icone;
    };
    // A failure that reaches the program's handler, as the converter's and the settings' do.
    const QString doTratador =
        QStringLiteral("O seguinte erro ocorreu...\rErro:Sem permissão de gravação: %1");
    const Caso casos[] = {
        {"packet viewer's save", QStringLiteral("FUNCAO.XML"), nadaAntes, visualizador,
         [](QWidget* form, const QString&) {
             QListWidget* lista = form->findChild<QListWidget*>(QStringLiteral("Lista"));
             const auto itens = lista->findItems(QStringLiteral("FUNCAO.XML"), Qt::MatchExactly);
             ASSERT_EQ(itens.size(), 1);
             static_cast<TFrmVisualiza*>(form)->abrirArquivo(lista->row(itens.first()));
             form->findChild<QPushButton*>(QStringLiteral("BtnConfirma"))->click();
         },
         QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!"), port::MsgIcon::Error},
        {"converter's court table", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"), nadaAntes,
         conversor, gerarCom("BitAgis"), doTratador, port::MsgIcon::Information},
        {"converter's merged table", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC.XML"),
         [&](const QString& tabelas) {
             for (const QString& ano : {QStringLiteral("2017"), QStringLiteral("2019")})
                 gravarTabela(tabelas + QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_%1.XML").arg(ano),
                              destinacao,
                              {ano, QStringLiteral("07"), QStringLiteral("x"), QStringLiteral("1")});
         },
         conversor, gerarCom("BitCriar"), doTratador, port::MsgIcon::Information},
        {"settings", QString::fromLatin1(ParametrosTcemt::kArquivo), nadaAntes, nenhum,
         [](QWidget*, const QString& tabelas) {
             // The write every settings screen makes; its error reaches the program's handler.
             try {
                 ParametrosTcemt(tabelas).setCaminho(QStringLiteral("/saida/"));
             } catch (...) {
                 tratarErro(std::current_exception());
             }
         },
         doTratador, port::MsgIcon::Information},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        coretest::Instalacao instalacao;
        const QString tabelas = instalacao.pastaTabelas();
        instalacao.gravarParametros(tabelas);
        gravarTabela(tabelas + QStringLiteral("VERSAO.XML"), {QStringLiteral("VERSAO")},
                     {QStringLiteral("2019")});
        c.preparar(tabelas);
        const QString alvo = tabelas + c.arquivo;
        if (alvo.endsWith(u".INI"))
            coretest::gravarIni(alvo, QStringLiteral("[VUVAD]\nCAMINHO=/anterior/\n"));
        else
            gravarTabela(
                alvo, destinacao,
                {QStringLiteral("2019"), QStringLiteral("15"), QStringLiteral("bom"), QStringLiteral("2")});
        abrirATodos(tabelas, QFileInfo(QDir::cleanPath(instalacao.pastaPrograma())).path());
        ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        const QByteArray antes = lerArquivo(alvo);
        const QStringList arquivos =
            QDir(tabelas).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        TDMAplic2019 dmAplic;
        port::RecordingMessageService mensagens;
        const std::unique_ptr<QWidget> form = c.abrir(instalacao, dmAplic);
        if (form) {
            form->show();
            QCoreApplication::processEvents();
        }
        {
            const testsupport::ComoUsuarioComum clerk;
            c.gravar(form.get(), tabelas);
        }

        ASSERT_EQ(mensagens.messages().size(), 1) << qPrintable(mensagens.texts().join(u'|'));
        EXPECT_EQ(mensagens.messages().first().text, QString(c.mensagem).replace(QStringLiteral("%1"), alvo));
        EXPECT_EQ(mensagens.messages().first().icon, c.icone);
        EXPECT_EQ(lerArquivo(alvo), antes);
        EXPECT_EQ(QDir(tabelas).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), arquivos);
    }
}

} // namespace
