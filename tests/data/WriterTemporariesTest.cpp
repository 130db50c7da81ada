#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "port/IniFile.h"
#include "support/PrintQt.h"
#include "support/ProcessoFilho.h"

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList temporarios(const QString& pasta)
{
    QStringList achados;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden))
        if (port::isTemporaryFileName(nome))
            achados << nome;
    return achados;
}

data::ClientDataSet tabela()
{
    data::ClientDataSet ds({data::stringField(QStringLiteral("DRESP_CODIGO"), 2),
                            data::stringField(QStringLiteral("DRESP_DESCRICAO"), 250)});
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("07"), QStringLiteral("Recursos Ordinários")});
    ds.mergeChangeLog();
    return ds;
}

// A writer that is at work in another process (kill -9 it to make it a killed writer): it has
// written part of `alvo` and waits before its commit.
testsupport::ProcessoFilho escritorNoMeio(const QString& alvo,
                                          std::optional<port::AtomicFileWriter>& escritor)
{
    return testsupport::ProcessoFilho(
        [&escritor, alvo] {
            escritor.emplace(alvo);
            escritor->write(QByteArray(300 * 1024, 'x')); // past the writer's buffer: on disk
            return QString();
        },
        [&escritor] {
            escritor->write("fim");
            escritor->commit();
            return QString();
        });
}

// Every folder the program writes into is cleared of the temporary files of writers that are no
// longer alive as soon as the next write there starts, whichever writer it is; the temporary file
// of a writer still at work in another process stays, and its file is whole when it ends.
TEST(WriterTemporaries, TheNextWriteInAFolderRemovesWhatKilledWritersLeftAndKeepsALiveWritersFile)
{
    struct Caso {
        const char* nome;
        QString alvo;
        std::function<void(const QString&)> gravar; // the writer's own call
    };
    const Caso casos[] = {
        {"court table of the converter", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"),
         [](const QString& alvo) { data::savePacket(tabela(), alvo, data::PacketFormat::AnsiXml); }},
        {"packet viewer's save", QStringLiteral("FUNCAO.XML"),
         [](const QString& alvo) { data::savePacket(tabela(), alvo, data::PacketFormat::Utf8Xml); }},
        {"run's file written as its records come", QStringLiteral("AGENCIA.XML"),
         [](const QString& alvo) {
             data::ClientDataSet ds = tabela();
             data::PacketFileWriter escritor(ds.fieldDefs(), alvo);
             escritor.append({QStringLiteral("07"), QStringLiteral("Recursos Ordinários")});
             escritor.commit();
         }},
        {"LRF file", QStringLiteral("DES_ORCD.TXT"),
         [](const QString& alvo) { port::writeFileAtomic(alvo, "1;2019;\r\n"); }},
        {"settings", QStringLiteral("TCEMTPARAM.INI"),
         [](const QString& alvo) { port::IniFile(alvo).writeString("VUVAD", "CAMINHO", "/saida/"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString pasta = dir.path() + u'/';
        const QString alvo = pasta + c.alvo;
        port::writeFileAtomic(alvo, "antigo");
        port::writeFileAtomic(pasta + QStringLiteral("VERSAO.XML"), "bom");

        // A writer of the same file killed in the middle, and the file of one of another file
        // killed earlier (another writer's start would have removed it).
        {
            std::optional<port::AtomicFileWriter> escritor;
            testsupport::ProcessoFilho morto = escritorNoMeio(alvo, escritor);
            ASSERT_EQ(morto.pronto(), QString());
            morto.matar();
        }
        QFile outro(port::temporaryFileName(pasta + QStringLiteral("OUTRO.XML"), 7));
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        outro.write("metade");
        outro.close();
        ASSERT_EQ(temporarios(pasta).size(), 2);
        std::optional<port::AtomicFileWriter> vivo;
        testsupport::ProcessoFilho filho = escritorNoMeio(pasta + QStringLiteral("VIVO.XML"), vivo);
        ASSERT_EQ(filho.pronto(), QString());
        const QStringList doVivo = QStringList(temporarios(pasta)).filter(QStringLiteral("VIVO.XML."));
        ASSERT_EQ(doVivo.size(), 1);

        c.gravar(alvo);

        EXPECT_EQ(temporarios(pasta), doVivo);
        EXPECT_NE(lerArquivo(alvo), QByteArray("antigo"));
        EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VERSAO.XML")), QByteArray("bom"));
        EXPECT_EQ(filho.terminar(), QString());
        EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VIVO.XML")), QByteArray(300 * 1024, 'x') + "fim");
        EXPECT_EQ(temporarios(pasta), QStringList());
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("OUTRO.XML")));
    }
}

} // namespace
