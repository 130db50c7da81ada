#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/FalhasDoSistema.h"
#include "port/AtomicFile.h"
#include "port/FileLock.h"
#include "port/FileLookup.h"
#include "port/IniFile.h"
#include "support/LimiteDeArquivo.h"
#include "support/PrintQt.h"
#include "support/ProcessoFilho.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FilesTest, IniStoresWin1252WithCrlf)
{
    port::IniFile ini(path("KORV.INI"));
    ini.writeString("Geral", "Descricao", QStringLiteral("Ação"));
    ini.writeInteger("Geral", "Ano", 2019);
    EXPECT_EQ(readAll(path("KORV.INI")), QByteArray("[Geral]\r\nDescricao=A\xE7\xE3o\r\nAno=2019\r\n"));
    EXPECT_EQ(ini.readString("Geral", "Descricao", "x"), QStringLiteral("Ação"));
    EXPECT_EQ(ini.readInteger("Geral", "Ano", 0), 2019);
}

TEST_F(FilesTest, IniMatchesSectionsAndKeysWithoutCase)
{
    port::IniFile ini(path("a.ini"));
    ini.writeString("Banco", "Caminho", "/dados/BANCO.FDB");
    EXPECT_EQ(ini.readString("BANCO", "caminho", ""), QStringLiteral("/dados/BANCO.FDB"));
    ini.writeString("banco", "CAMINHO", "/outro.fdb");
    EXPECT_EQ(readAll(path("a.ini")), QByteArray("[Banco]\r\nCaminho=/outro.fdb\r\n"));
    ini.writeString("Seção", "Chave", "1");
    EXPECT_EQ(ini.readString("SEÇÃO", "chave", ""), QStringLiteral("1"));
}

TEST_F(FilesTest, IniSecondObjectSeesWritesAtOnce)
{
    port::IniFile first(path("shared.ini"));
    port::IniFile second(path("shared.ini"));
    EXPECT_EQ(second.readString("S", "K", "none"), QStringLiteral("none"));
    first.writeString("S", "K", "v1");
    EXPECT_EQ(second.readString("S", "K", "none"), QStringLiteral("v1"));
    second.writeString("S", "Other", "v2");
    first.writeString("S", "K", "v3");
    EXPECT_EQ(second.readString("S", "Other", ""), QStringLiteral("v2"));
    EXPECT_EQ(second.readString("S", "K", ""), QStringLiteral("v3"));
}

TEST_F(FilesTest, IniKeepsUnknownContentAndValuesVerbatim)
{
    QFile file(path("old.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; comentario\n[Outro]\nX = \"com aspas\" \nlinha solta\n\n[Geral]\nA=1\n\n[Fim]\nZ=9");
    file.close();

    port::IniFile ini(path("old.ini"));
    EXPECT_EQ(ini.readString("Outro", "X", ""), QStringLiteral("\"com aspas\""));
    ini.writeString("Geral", "B", "a=b;c \\n");
    ini.writeString("Novo", "Texto", "linha1\rlinha2");
    EXPECT_EQ(
        readAll(path("old.ini")),
        QByteArray("; comentario\r\n[Outro]\r\nX = \"com aspas\" \r\nlinha solta\r\n\r\n[Geral]\r\nA=1\r\n"
                   "B=a=b;c \\n\r\n\r\n[Fim]\r\nZ=9\r\n[Novo]\r\nTexto=linha1 linha2\r\n"));
    EXPECT_EQ(ini.readString("Geral", "B", ""), QStringLiteral("a=b;c \\n"));
    EXPECT_EQ(ini.readSections(), QStringList({"Outro", "Geral", "Fim", "Novo"}));
    EXPECT_EQ(ini.readSection("geral"), QStringList({"A", "B"}));
}

TEST_F(FilesTest, IniTypedValuesAndErasing)
{
    port::IniFile ini(path("t.ini"));
    EXPECT_FALSE(ini.sectionExists("S"));
    ini.writeBool("S", "Ativo", true);
    ini.writeString("S", "Hex", "$1F");
    ini.writeString("S", "Texto", "abc");
    ini.writeString("S", "Vazio", "");
    EXPECT_TRUE(ini.readBool("S", "Ativo", false));
    EXPECT_EQ(ini.readInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "Texto", 7), 7);
    EXPECT_TRUE(ini.readBool("S", "Texto", true));
    EXPECT_EQ(ini.readString("S", "Vazio", "padrao"), QString());
    EXPECT_TRUE(ini.valueExists("s", "vazio"));
    EXPECT_TRUE(ini.sectionExists("s"));

    ini.deleteKey("S", "Ativo");
    EXPECT_FALSE(ini.valueExists("S", "Ativo"));
    EXPECT_TRUE(ini.readBool("S", "Ativo", true));
    ini.writeString("T", "K", "1");
    ini.eraseSection("s");
    EXPECT_FALSE(ini.sectionExists("S"));
    EXPECT_EQ(readAll(path("t.ini")), QByteArray("[T]\r\nK=1\r\n"));
}

TEST_F(FilesTest, IniMissingFileAndUnwritableFolder)
{
    port::IniFile missing(path("nao/existe.ini"));
    EXPECT_EQ(missing.readString("S", "K", "padrao"), QStringLiteral("padrao"));
    EXPECT_TRUE(missing.readSections().isEmpty());
    EXPECT_THROW(missing.writeString("S", "K", "v"), port::IoError);
}

// The text of a settings file in a Unicode form, with its byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char alto = char(c.unicode() >> 8);
        const char baixo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? alto : baixo).append(bigEndian ? baixo : alto);
    }
    return bytes;
}

// Files saved by Notepad as "Unicode" (UTF-16, either byte order) or "UTF-8 com BOM" read as
// they stand, the first section included, and a write keeps the file in its own form.
TEST_F(FilesTest, IniReadsAndKeepsUnicodeForms)
{
    const QString texto = QStringLiteral("[KORV]\r\nAno=2019\r\nCaminho=C:\\Ação\\\r\n[Outra]\r\nX=1\r\n");
    const QString esperado = QStringLiteral(
        "[KORV]\r\nAno=2019\r\nCaminho=C:\\Ação\\\r\nServidor=São Paulo\r\n[Outra]\r\nX=1\r\n");
    struct Forma {
        const char* nome;
        std::function<QByteArray(const QString&)> gravar;
    };
    const std::vector<Forma> formas{
        {"UTF-16 LE", [](const QString& t) { return utf16(t, false); }},
        {"UTF-16 BE", [](const QString& t) { return utf16(t, true); }},
        {"UTF-8 with BOM", [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }},
        {"UTF-8 without a mark, as Linux editors save", [](const QString& t) { return t.toUtf8(); }},
    };
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.nome);
        QFile arquivo(path("KORV.INI"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(f.gravar(texto));
        arquivo.close();
        port::IniFile ini(path("KORV.INI"));
        EXPECT_EQ(ini.readString("KORV", "Ano", ""), QStringLiteral("2019"));
        EXPECT_EQ(ini.readString("KORV", "Caminho", ""), QStringLiteral("C:\\Ação\\"));
        EXPECT_EQ(ini.readSections(), QStringList({"KORV", "Outra"}));
        ini.writeString("KORV", "Servidor", QStringLiteral("São Paulo"));
        EXPECT_EQ(readAll(path("KORV.INI")), f.gravar(esperado));
        EXPECT_EQ(ini.readString("Outra", "X", ""), QStringLiteral("1"));
    }
}

// A file of a Linux editor (UTF-8 without a mark, LF line ends) reads as it was typed. Bytes
// that are no UTF-8 are Windows-1252, and so is plain ASCII, which keeps that form when a value
// with accents is written into it.
TEST_F(FilesTest, IniWithoutMarkIsUtf8OnlyWhenItsBytesAreUtf8)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString pasta;
        QByteArray depois; // the file after "Servidor=São Paulo" is written into [VUVAD]
    };
    const std::vector<Caso> casos{
        {"UTF-8 of a Linux editor",
         "[VUVAD]\nPASTA=/home/ana/S\xC3\xA3o Jos\xC3\xA9 dos Quatro Marcos/sa\xC3\xAD"
         "da/\n",
         QStringLiteral("/home/ana/São José dos Quatro Marcos/saída/"),
         "[VUVAD]\r\nPASTA=/home/ana/S\xC3\xA3o Jos\xC3\xA9 dos Quatro Marcos/sa\xC3\xAD"
         "da/\r\n"
         "Servidor=S\xC3\xA3o Paulo\r\n"},
        {"Windows-1252 with accents",
         "[VUVAD]\r\nPASTA=C:\\S\xE3o Jos\xE9\\sa\xED"
         "da\\\r\n",
         QStringLiteral("C:\\São José\\saída\\"),
         "[VUVAD]\r\nPASTA=C:\\S\xE3o Jos\xE9\\sa\xED"
         "da\\\r\nServidor=S\xE3o Paulo\r\n"},
        {"Windows-1252 whose two letters make a UTF-8 sequence, and a letter that does not",
         "[VUVAD]\r\nPASTA=\xC3\xA9 \xE7\r\n", QStringLiteral("Ã© ç"),
         "[VUVAD]\r\nPASTA=\xC3\xA9 \xE7\r\nServidor=S\xE3o Paulo\r\n"},
        {"ASCII", "[VUVAD]\nPASTA=/home/ana/saida/\n", QStringLiteral("/home/ana/saida/"),
         "[VUVAD]\r\nPASTA=/home/ana/saida/\r\nServidor=S\xE3o Paulo\r\n"},
        {"overlong UTF-8 is no UTF-8", "[VUVAD]\r\nPASTA=\xC0\xAF\r\n", QStringLiteral("À¯"),
         "[VUVAD]\r\nPASTA=\xC0\xAF\r\nServidor=S\xE3o Paulo\r\n"},
        {"an encoded surrogate is no UTF-8", "[VUVAD]\r\nPASTA=\xED\xA0\x80\r\n",
         QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC"),
         "[VUVAD]\r\nPASTA=\xED\xA0\x80\r\nServidor=S\xE3o Paulo\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile arquivo(path("TCEMTPARAM.INI"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(c.bytes);
        arquivo.close();
        port::IniFile ini(path("TCEMTPARAM.INI"));
        EXPECT_EQ(ini.readString("VUVAD", "PASTA", ""), c.pasta);
        ini.writeString("VUVAD", "Servidor", QStringLiteral("São Paulo"));
        EXPECT_EQ(readAll(path("TCEMTPARAM.INI")), c.depois);
        EXPECT_EQ(ini.readString("VUVAD", "PASTA", ""), c.pasta);
    }
}

// A settings file that is not understood is refused by reads and writes alike, with a
// Portuguese message naming it, and is never rewritten.
TEST_F(FilesTest, IniNotUnderstoodIsRefusedAndLeftAsItIs)
{
    const QByteArray boa("[VUVAD]\r\nCAMINHO=/saida/\r\n");
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* causa;
    };
    QByteArray semMarca = utf16(QString::fromLatin1(boa), false).mid(2);
    const std::vector<Caso> casos{
        {"UTF-16 without its byte-order mark", semMarca, "bytes nulos"},
        {"zero bytes in Windows-1252 text", QByteArray(boa).insert(9, '\0'), "bytes nulos"},
        {"UTF-8 mark on bytes that are no UTF-8", QByteArray("\xEF\xBB\xBF[VUVAD]\r\nX=\xE7\r\n"),
         "tem bytes que não são UTF-8"},
        {"UTF-16 of an odd size", utf16(QString::fromLatin1(boa), false) + 'x', "número ímpar de bytes"},
        {"far larger than a settings file", boa + QByteArray(16 * 1024 * 1024, 'x'),
         "passa de 16777216 bytes"},
    };
    const QString arquivo = path("TCEMTPARAM.INI");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        port::IniFile ini(arquivo);
        const QString inicio = QStringLiteral("O arquivo de configuração \"") + arquivo +
                               QStringLiteral("\" não pôde ser lido: ");
        const std::vector<std::pair<const char*, std::function<void()>>> usos{
            {"read", [&] { (void)ini.readString("VUVAD", "CAMINHO", ""); }},
            {"sections", [&] { (void)ini.readSections(); }},
            {"write", [&] { ini.writeString("VUVAD", "CAMINHO", "/outra/"); }},
            {"erase", [&] { ini.eraseSection("VUVAD"); }},
            {"delete", [&] { ini.deleteKey("VUVAD", "CAMINHO"); }},
        };
        for (const auto& [uso, fazer] : usos) {
            SCOPED_TRACE(uso);
            try {
                fazer();
                ADD_FAILURE() << "understood";
            } catch (const port::IniError& e) {
                EXPECT_TRUE(e.message().startsWith(inicio)) << qPrintable(e.message());
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa))) << qPrintable(e.message());
                EXPECT_TRUE(e.message().endsWith(
                    QStringLiteral("O arquivo não foi alterado; corrija-o ou apague-o.")))
                    << qPrintable(e.message());
                EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
            }
        }
        EXPECT_EQ(readAll(arquivo), c.bytes);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"TCEMTPARAM.INI"}));
    }
}

// Whether `bytes` are a whole settings file of the writes below: every line one of theirs.
bool wholeFile(const QByteArray& bytes)
{
    static const QRegularExpression line(
        QStringLiteral("^(\\[VUVAD\\]|PASTA=/home/ana/saida/|(PRIMEIRO|SEGUNDO)(\\d+)=\\3)$"));
    if (!bytes.endsWith("\r\n"))
        return false;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    return std::all_of(lines.begin(), lines.end(), [](const QByteArray& text) {
        return text.endsWith('\r') && line.match(QString::fromLatin1(text.chopped(1))).hasMatch();
    });
}

// Two processes writing one settings file at once (two windows of the program) keep each
// other's keys, and the file is whole at every moment between; so do two processes writing it
// through its two names (a hard link in another installation's folder), which write it in place.
TEST_F(FilesTest, IniWritesOfTwoProcessesAtOnceKeepEachOthersKeys)
{
    struct Case {
        const char* name;
        bool twoNames;
    };
    for (const Case c : {Case{"one name", false}, Case{"two names in two folders", true}}) {
        SCOPED_TRACE(c.name);
        const QString arquivo = path(QStringLiteral("%1/TCEMTPARAM.INI").arg(c.twoNames ? "a" : "um"));
        const QString outroNome = c.twoNames ? path("b/TCEMTPARAM.INI") : arquivo;
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QFileInfo(arquivo).dir().dirName()));
        port::IniFile(arquivo).writeString("VUVAD", "PASTA", "/home/ana/saida/");
        if (c.twoNames) {
            ASSERT_TRUE(QDir(m_dir.path()).mkpath("b"));
            ASSERT_EQ(
                ::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(outroNome).constData()), 0);
        }
        constexpr int kChaves = 150;
        const auto escritor = [](const QString& nome, const char* prefixo) {
            return [nome, prefixo] {
                port::IniFile ini(nome);
                for (int i = 0; i < kChaves; ++i)
                    ini.writeInteger("VUVAD", QString::fromLatin1(prefixo) + QString::number(i), i);
                return QStringLiteral("gravou");
            };
        };
        testsupport::ProcessoFilho primeiro(escritor(arquivo, "PRIMEIRO"));
        testsupport::ProcessoFilho segundo(escritor(outroNome, "SEGUNDO"));
        port::IniFile ini(arquivo);
        for (int leitura = 0; leitura < 200; ++leitura) {
            ASSERT_EQ(ini.readString("VUVAD", "PASTA", ""), QStringLiteral("/home/ana/saida/"));
            QFile file(outroNome);
            ASSERT_TRUE(port::openForReading(file));
            const QByteArray bytes = file.readAll();
            ASSERT_TRUE(wholeFile(bytes)) << bytes.toStdString();
        }
        EXPECT_EQ(primeiro.pronto(), QStringLiteral("gravou"));
        EXPECT_EQ(segundo.pronto(), QStringLiteral("gravou"));
        const QStringList chaves = ini.readSection("VUVAD");
        EXPECT_EQ(chaves.size(), 1 + 2 * kChaves);
        for (const char* prefixo : {"PRIMEIRO", "SEGUNDO"})
            for (int i = 0; i < kChaves; ++i)
                EXPECT_EQ(ini.readInteger("VUVAD", QString::fromLatin1(prefixo) + QString::number(i), -1), i)
                    << prefixo << i;
        EXPECT_EQ(readAll(arquivo), readAll(outroNome));
        for (const QString& nome : {arquivo, outroNome})
            EXPECT_EQ(QFileInfo(nome).dir().entryList(QDir::Files), QStringList({"TCEMTPARAM.INI"}));
    }
}

// Another process holding a folder as `flock` (util-linux) holds it: pronto() once it holds it,
// terminar() once it has let it go.
class FolderHolder : public testsupport::ProcessoFilho {
public:
    explicit FolderHolder(const QString& folder) : FolderHolder(folder, std::make_shared<int>(-1)) {}

private:
    FolderHolder(const QString& folder, const std::shared_ptr<int>& fd)
        : ProcessoFilho(
              [folder, fd] {
                  *fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
                  return *fd >= 0 && ::flock(*fd, LOCK_EX) == 0
                             ? QStringLiteral("presa")
                             : QString::fromLocal8Bit(std::strerror(errno));
              },
              [fd] { return ::close(*fd) == 0 ? QStringLiteral("livre") : QStringLiteral("presa"); })
    {
    }
};

// Another program holding the settings folder: every kind of write waits its bounded time and is
// refused, naming the file, and the file stays as it was; once the folder is free the clerk's
// write goes through. Reads never wait.
TEST_F(FilesTest, IniWriteWhileAnotherProcessHoldsTheFolderIsRefusedAndLosesNothing)
{
    const QString arquivo = path("TCEMTPARAM.INI");
    port::IniFile(arquivo).writeString("VUVAD", "CAMINHO", "/anterior/");
    port::IniFile(arquivo).writeString("LRF", "BIMESTRELRF", "2");
    const QByteArray antes = readAll(arquivo);
    struct Caso {
        const char* nome;
        std::function<void(port::IniFile&)> gravar;
    };
    const Caso casos[] = {
        {"writeString", [](port::IniFile& ini) { ini.writeString("VUVAD", "CAMINHO", "/nova/"); }},
        {"deleteKey", [](port::IniFile& ini) { ini.deleteKey("VUVAD", "CAMINHO"); }},
        {"eraseSection", [](port::IniFile& ini) { ini.eraseSection("LRF"); }},
    };
    FolderHolder outro(m_dir.path());
    ASSERT_EQ(outro.pronto(), QStringLiteral("presa"));
    port::IniFile ini(arquivo, std::chrono::milliseconds(100));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.gravar(ini);
            ADD_FAILURE() << "the write went through while another process held the folder";
        } catch (const port::IoError& e) {
            EXPECT_EQ(e.reason(), QStringLiteral("Outro programa está usando a pasta do arquivo"));
            EXPECT_EQ(e.path(), arquivo);
        }
        EXPECT_EQ(readAll(arquivo), antes);
        EXPECT_EQ(ini.readString("VUVAD", "CAMINHO", ""), QStringLiteral("/anterior/"));
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"TCEMTPARAM.INI"}));
    }
    ASSERT_EQ(outro.terminar(), QStringLiteral("livre"));
    ini.writeString("VUVAD", "CAMINHO", "/nova/");
    EXPECT_EQ(ini.readString("VUVAD", "CAMINHO", ""), QStringLiteral("/nova/"));
    EXPECT_EQ(ini.readInteger("LRF", "BIMESTRELRF", 0), 2);
}

QString linkTextOf(const QString& link)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, size));
}

void makeLink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << qPrintable(link) << ' ' << std::strerror(errno);
}

// Names in a folder, sorted, hidden ones too.
QStringList namesIn(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A file that is a symbolic link (an administrator's one settings file for several
// installations, a shared court table): the write changes the file it points to, through a
// chain of links, relative or absolute, and every link stays a link; the file keeps its
// permissions, and no temporary file is left in either folder.
TEST_F(FilesTest, AWriteThroughALinkChangesTheFileItPointsToAndTheLinkStays)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("comum/tabelas"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("programa"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("outra"));
    const QString alvo = path("comum/tabelas/PARAMETROS.INI");
    port::writeFileAtomic(alvo, "[VUVAD]\r\nCAMINHO=/anterior/\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    struct Caso {
        const char* nome;
        QStringList links; // each pointing to the next, the last to the shared file
        QStringList textos;
    };
    const Caso casos[] = {
        {"relative", {path("programa/TCEMTPARAM.INI")}, {"../comum/tabelas/PARAMETROS.INI"}},
        {"absolute", {path("programa/TCEMTPARAM.INI")}, {alvo}},
        {"chain",
         {path("programa/TCEMTPARAM.INI"), path("outra/elo.ini")},
         {"../outra/elo.ini", "../comum/./tabelas/PARAMETROS.INI"}},
    };
    int escrita = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (qsizetype i = 0; i < c.links.size(); ++i)
            makeLink(c.textos[i], c.links[i]);
        const auto folders = [&] {
            return QList<QStringList>{namesIn(path("programa")), namesIn(path("outra")),
                                      namesIn(path("comum/tabelas"))};
        };
        const QList<QStringList> antes = folders();

        const QString valor = QStringLiteral("/saida%1/").arg(++escrita);
        port::IniFile(c.links.first()).writeString("VUVAD", "CAMINHO", valor);
        port::IniFile(c.links.first()).writeString("VUVAD", "ENTIDADE", QString::number(escrita));

        EXPECT_EQ(
            readAll(alvo),
            QStringLiteral("[VUVAD]\r\nCAMINHO=%1\r\nENTIDADE=%2\r\n").arg(valor).arg(escrita).toLatin1());
        for (qsizetype i = 0; i < c.links.size(); ++i) {
            EXPECT_TRUE(QFileInfo(c.links[i]).isSymLink()) << qPrintable(c.links[i]);
            EXPECT_EQ(linkTextOf(c.links[i]), c.textos[i]);
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(folders(), antes);
        // A packet rewritten through the link alike.
        port::writeFileAtomic(c.links.first(), QByteArray("<pacote/>") + QByteArray::number(escrita));
        EXPECT_EQ(readAll(alvo), QByteArray("<pacote/>") + QByteArray::number(escrita));
        EXPECT_TRUE(QFileInfo(c.links.first()).isSymLink());
        port::writeFileAtomic(alvo, "[VUVAD]\r\nCAMINHO=/anterior/\r\n");
        for (const QString& link : c.links)
            ASSERT_TRUE(QFile::remove(link));
    }
}

// A write through a link whose steps fail in turn, each once with EIO as a failing disk answers
// (a look at the link's name included): the link stays a link whatever step failed; a write
// told as done leaves the new bytes in the file it points to, any other leaves that file whole.
TEST_F(FilesTest, AWriteThroughALinkFailingAtAnyStepLeavesTheLinkALink)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("comum"));
    const QString alvo = path("comum/PARAMETROS.INI");
    const QString link = path("TCEMTPARAM.INI");
    const QByteArray antes = "[VUVAD]\r\nCAMINHO=/anterior/\r\n";
    const QByteArray depois = "[VUVAD]\r\nCAMINHO=/nova/saida/\r\n";
    port::writeFileAtomic(alvo, antes);
    makeLink(QStringLiteral("comum/PARAMETROS.INI"), link);
    int recusadas = 0;
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LE(passo, 100);
        QString motivo;
        std::vector<std::string> passos;
        {
            const testsupport::FalhaArmada falha({.passo = passo, .erro = EIO});
            try {
                port::writeFileAtomic(link, depois);
            } catch (const port::IoError& e) {
                motivo = e.reason();
            }
            passos = falha.passos();
        }
        SCOPED_TRACE(std::size_t(passo) <= passos.size() ? passos[std::size_t(passo) - 1] : "nenhuma");
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        const QByteArray lido = readAll(alvo);
        if (motivo.isEmpty()) {
            EXPECT_EQ(lido, depois);
        } else {
            ++recusadas;
            EXPECT_TRUE(lido == antes || lido == depois) << lido.toStdString();
        }
        if (!QFileInfo(link).isSymLink()) {
            ASSERT_TRUE(QFile::remove(link));
            makeLink(QStringLiteral("comum/PARAMETROS.INI"), link);
        }
        port::writeFileAtomic(alvo, antes);
        if (std::size_t(passo) > passos.size())
            break;
    }
    EXPECT_GT(recusadas, 0);
}

// The turn of a settings write through a link is taken on the folder of the file the link
// points to, the folder every installation sharing it writes in; the link's own folder is
// not waited for.
TEST_F(FilesTest, AWriteThroughALinkTakesItsTurnInTheFolderOfTheFileItPointsTo)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("comum"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("programa"));
    const QString alvo = path("comum/TCEMTPARAM.INI");
    const QString link = path("programa/TCEMTPARAM.INI");
    port::writeFileAtomic(alvo, "[VUVAD]\r\nCAMINHO=/anterior/\r\n");
    makeLink(alvo, link);
    port::IniFile ini(link, std::chrono::milliseconds(100));
    {
        FolderHolder programa(path("programa"));
        ASSERT_EQ(programa.pronto(), QStringLiteral("presa"));
        ini.writeString("VUVAD", "CAMINHO", "/um/");
        EXPECT_EQ(readAll(alvo), QByteArray("[VUVAD]\r\nCAMINHO=/um/\r\n"));
    }
    FolderHolder comum(path("comum"));
    ASSERT_EQ(comum.pronto(), QStringLiteral("presa"));
    try {
        ini.writeString("VUVAD", "CAMINHO", "/dois/");
        ADD_FAILURE() << "the write went through while another process held the shared file's folder";
    } catch (const port::IoError& e) {
        EXPECT_EQ(e.path(), link);
        EXPECT_EQ(
            e.reason(),
            QStringLiteral("Outro programa está usando a pasta do arquivo (o arquivo é um link para \"%1\")")
                .arg(alvo));
    }
    EXPECT_EQ(readAll(alvo), QByteArray("[VUVAD]\r\nCAMINHO=/um/\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A link that leads to no file is refused, in Portuguese, naming the link; nothing is created
// and the link stays as it was.
TEST_F(FilesTest, ALinkThatLeadsToNoFileIsRefused)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("comum"));
    struct Caso {
        const char* nome;
        QList<std::pair<QString, QString>> links; // name, text; the first is written
        QString motivo;
    };
    const Caso casos[] = {
        {"missing file",
         {{"TCEMTPARAM.INI", "comum/PARAMETROS.INI"}},
         QStringLiteral("O arquivo é um link para \"%1\", que não existe").arg(path("comum/PARAMETROS.INI"))},
        {"missing folder",
         {{"TCEMTPARAM.INI", "/nao/existe/PARAMETROS.INI"}},
         QStringLiteral("O arquivo é um link para \"/nao/existe/PARAMETROS.INI\", que não existe")},
        {"missing at the chain's end",
         {{"TCEMTPARAM.INI", "elo.ini"}, {"elo.ini", "comum/PARAMETROS.INI"}},
         QStringLiteral("O arquivo é um link para \"%1\", que não existe").arg(path("comum/PARAMETROS.INI"))},
        {"loop",
         {{"TCEMTPARAM.INI", "elo.ini"}, {"elo.ini", "TCEMTPARAM.INI"}},
         QStringLiteral("Links simbólicos em círculo")},
        {"folder",
         {{"TCEMTPARAM.INI", "comum"}},
         QStringLiteral("O arquivo é um link para \"%1\", que não é um arquivo").arg(path("comum"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto& [nome, texto] : c.links)
            makeLink(texto, path(nome));
        const QStringList antes = namesIn(m_dir.path());
        const QString arquivo = path(c.links.first().first);
        const std::function<void()> escritas[] = {
            [&] {
                port::IniFile(arquivo, std::chrono::milliseconds(100))
                    .writeString("VUVAD", "CAMINHO", "/saida/");
            },
            [&] { port::writeFileAtomic(arquivo, "novo"); },
        };
        for (const auto& gravar : escritas) {
            try {
                gravar();
                ADD_FAILURE() << "written";
            } catch (const port::IoError& e) {
                EXPECT_EQ(e.path(), arquivo);
                EXPECT_EQ(e.reason(), c.motivo);
            }
            EXPECT_EQ(namesIn(m_dir.path()), antes);
            EXPECT_EQ(namesIn(path("comum")), QStringList());
            EXPECT_EQ(linkTextOf(arquivo), c.links.first().second);
        }
        for (const auto& link : c.links)
            ASSERT_TRUE(QFile::remove(path(link.first)));
    }
}

TEST_F(FilesTest, FindFileIgnoresCaseOfTheLastSegment)
{
    QFile file(path("banco.XML"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Tabelas"));

    EXPECT_EQ(port::findFile(path("banco.XML")), path("banco.XML"));
    EXPECT_EQ(port::findFile(path("BANCO.xml")), path("banco.XML"));
    EXPECT_EQ(port::findFile(path("outro.xml")), QString());
    EXPECT_EQ(port::findFile(path("TABELAS")), QString()); // a folder is not a file
    EXPECT_EQ(port::findDir(path("TABELAS")), path("Tabelas"));
    EXPECT_EQ(port::findDir(path("banco.xml")), QString());
    EXPECT_EQ(port::findFile(path("nada/BANCO.xml")), QString());
    EXPECT_EQ(port::findFile(QString()), QString());
}

TEST_F(FilesTest, AtomicWriteReplacesTarget)
{
    const QString target = path("ORGAO.XML");
    port::writeFileAtomic(target, "velho");
    port::writeFileAtomic(target, "novo conteudo");
    EXPECT_EQ(readAll(target), QByteArray("novo conteudo"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"ORGAO.XML"}));
}

// A file replaced whole (a new file, one that replaces the old, one beside a copy a stopped
// write left) is told as written only once its folder, which holds the new name, is synced after
// the rename: a power cut after that keeps it. A failed sync of the folder (EIO) is refused, as
// a write in place whose last steps fail is, and the name reads whole bytes; the next write is
// told as done.
TEST_F(FilesTest, AReplacedFileIsToldAsWrittenOnlyOnceItsFolderIsSynced)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> before;
    };
    const Case cases[] = {
        {"a new file", [](const QString&) {}},
        {"a file replaced", [](const QString& target) { port::writeFileAtomic(target, "velho"); }},
        {"a file beside a stale copy",
         [](const QString& target) {
             port::writeFileAtomic(target, "velho");
             port::writeFileAtomic(port::previousContentFileName(target), "mais velho");
         }},
    };
    int folders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QString::number(++folders));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/ORGAO.XML");
        c.before(target);
        std::vector<std::string> steps;
        {
            const testsupport::FalhaArmada counting({});
            port::writeFileAtomic(target, "novo");
            steps = counting.passos();
        }
        const auto rename = std::find(steps.rbegin(), steps.rend(), "rename");
        ASSERT_NE(rename, steps.rend());
        // After the rename: the copy's removal, then the folder's sync, the last step (a look at
        // whether a run of this process holds the folder comes between them).
        std::vector<std::string> after(rename.base(), steps.end());
        std::erase(after, "stat");
        EXPECT_EQ(after, (std::vector<std::string>{"unlink", "fsync"}));
        ASSERT_FALSE(QFile::exists(port::previousContentFileName(target)));

        ASSERT_TRUE(QFile::remove(target));
        c.before(target);
        QString reason;
        try {
            const testsupport::FalhaArmada fault({.passo = int(steps.size()), .erro = EIO});
            port::writeFileAtomic(target, "novo");
        } catch (const port::IoError& e) {
            reason = e.reason();
        }
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Não foi possível concluir a gravação (")))
            << reason.toStdString();
        EXPECT_EQ(readAll(target), QByteArray("novo"));
        port::writeFileAtomic(target, "de novo");
        EXPECT_EQ(readAll(target), QByteArray("de novo"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"ORGAO.XML"}));
    }
}

// A disk whose file system offers no sync of a folder answers EINVAL to it (a virtual machine's
// shared folder), or that the call is not supported: every save there is told as done, as the
// files' own syncs stand; a new settings file, one saved again, one with two names (written in
// place, its copy's name synced too) and a run's folder. A failing disk (EIO) is refused as ever,
// and the names read whole bytes.
TEST_F(FilesTest, AFolderSyncTheDiskDoesNotOfferIsNoFailedSave)
{
    struct Case {
        const char* name;
        int error;
        bool saved;
    };
    const Case cases[] = {
        {"EINVAL", EINVAL, true},
        {"EOPNOTSUPP", EOPNOTSUPP, true},
        {"ENOSYS", ENOSYS, true},
        {"EIO", EIO, false},
    };
    int folders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QString::number(++folders));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/outra")));
        const QString ini = folder + QStringLiteral("/KORV.INI");
        const QString twoNames = folder + QStringLiteral("/TCEMTPARAM.INI");
        const QString secondName = folder + QStringLiteral("/outra/TCEMTPARAM.INI");
        port::writeFileAtomic(twoNames, "[A]\r\nB=1\r\n");
        ASSERT_EQ(::link(QFile::encodeName(twoNames).constData(), QFile::encodeName(secondName).constData()), 0);
        const testsupport::Falha fault{
            .passo = 1, .erro = c.error, .daiEmDiante = true, .chamadas = {"fsync"}, .soPastas = true};
        QStringList refused;
        int folderSyncs = 0;
        {
            const testsupport::FalhaArmada armed(fault);
            const auto save = [&refused](const std::function<void()>& write) {
                try {
                    write();
                } catch (const port::IoError& e) {
                    refused << e.reason();
                }
            };
            save([&] { port::IniFile(ini).writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1")); });
            save([&] { port::IniFile(ini).writeString(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("2")); });
            save([&] { port::writeFileAtomic(secondName, "[A]\r\nB=2\r\n"); });
            folderSyncs = int(armed.passos().size());
        }
        // Every save synced a folder, and was answered.
        EXPECT_GE(folderSyncs, 3);
        std::optional<port::FolderLock> held = port::FolderLock::tryLock(folder);
        ASSERT_TRUE(held);
        int runSync = -1;
        {
            const testsupport::FalhaArmada armed(fault);
            port::writeFileAtomic(folder + QStringLiteral("/LOA.XML"), "loa");
            runSync = held->sync();
        }
        held.reset();
        if (c.saved) {
            EXPECT_EQ(refused, QStringList());
            EXPECT_EQ(runSync, 0);
            EXPECT_EQ(readAll(ini), QByteArray("[A]\r\nB=1\r\nC=2\r\n"));
            EXPECT_EQ(readAll(twoNames), QByteArray("[A]\r\nB=2\r\n"));
        } else {
            EXPECT_EQ(refused.size(), 3) << qPrintable(refused.join(u'|'));
            EXPECT_EQ(runSync, EIO);
            // A file told as refused holds whole bytes under every name: the old or the new.
            EXPECT_TRUE(readAll(twoNames) == "[A]\r\nB=1\r\n" || readAll(twoNames) == "[A]\r\nB=2\r\n");
        }
        EXPECT_EQ(readAll(secondName), readAll(twoNames));
        EXPECT_EQ(readAll(folder + QStringLiteral("/LOA.XML")), QByteArray("loa"));
        // Nothing left behind but the files.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.filter(QStringLiteral(".tmp")), QStringList());
    }
}

// A run of many files into a folder it holds (FolderLock) syncs the folder once, when it ends:
// its writers leave that sync to it, and its failure (EIO) is told to the run. A folder held by
// another process's run is synced by each writer of this one, as any other folder.
TEST_F(FilesTest, AFolderHeldByThisProcessIsSyncedOnceByItsHolder)
{
    const QString target = path("LOA.XML");
    const auto stepsAfterTheRename = [&target] {
        std::vector<std::string> steps;
        {
            const testsupport::FalhaArmada counting({});
            port::writeFileAtomic(target, "novo");
            steps = counting.passos();
        }
        const auto rename = std::find(steps.rbegin(), steps.rend(), "rename");
        if (rename == steps.rend())
            return std::vector<std::string>{"sem rename"};
        std::vector<std::string> after(rename.base(), steps.end());
        std::erase(after, "stat");
        return after;
    };
    {
        std::optional<port::FolderLock> held = port::FolderLock::tryLock(m_dir.path());
        ASSERT_TRUE(held);
        EXPECT_EQ(stepsAfterTheRename(), std::vector<std::string>{"unlink"});
        EXPECT_EQ(held->sync(), 0);
        const testsupport::FalhaArmada fault({.passo = 1, .erro = EIO, .chamadas = {"fsync"}});
        EXPECT_EQ(held->sync(), EIO);
    }
    EXPECT_EQ(stepsAfterTheRename(), (std::vector<std::string>{"unlink", "fsync"}));
    std::optional<port::FolderLock> inTheOther;
    testsupport::ProcessoFilho other([&] {
        inTheOther = port::FolderLock::tryLock(m_dir.path());
        return inTheOther ? QString() : QStringLiteral("<sem a pasta>");
    });
    ASSERT_EQ(other.pronto(), QString());
    EXPECT_TRUE(port::isFolderHeld(m_dir.path()));
    EXPECT_EQ(stepsAfterTheRename(), (std::vector<std::string>{"unlink", "fsync"}));
}

TEST_F(FilesTest, AtomicWriterWithoutCommitLeavesOldTarget)
{
    const QString target = path("LOA.XML");
    port::writeFileAtomic(target, "original");
    {
        port::AtomicFileWriter writer(target);
        writer.write(QByteArray("metade do arq"));
        // Destroyed without commit(), as when a generation fails half way.
    }
    EXPECT_EQ(readAll(target), QByteArray("original"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"LOA.XML"}));

    {
        port::AtomicFileWriter writer(path("NOVO.XML"));
        writer.write("x", 1);
    }
    EXPECT_FALSE(QFile::exists(path("NOVO.XML")));
}

TEST_F(FilesTest, AtomicWriterReportsFailures)
{
    EXPECT_THROW(port::AtomicFileWriter(path("sem/pasta.xml")), port::IoError);
    port::AtomicFileWriter writer(path("um.xml"));
    writer.write("1", 1);
    writer.commit();
    EXPECT_THROW(writer.commit(), port::IoError);
    EXPECT_THROW(writer.write("2", 1), port::IoError);
    EXPECT_EQ(readAll(path("um.xml")), QByteArray("1"));
}

TEST_F(FilesTest, WriteOverTheSizeLimitKeepsTheOldFile)
{
    const QString target = path("DOTACAO.XML");
    const QByteArray velho(6583, 'v');
    port::writeFileAtomic(target, velho);
    // A small file (buffered to the end) and a large one (written as it comes) alike.
    for (const int tamanho : {8000, 3000000}) {
        SCOPED_TRACE(tamanho);
        const QString motivo = testsupport::comLimiteDeTamanho(7000, [&] {
            port::writeFileAtomic(target, QByteArray(tamanho, 'n'));
            return QString();
        });
        EXPECT_EQ(motivo, QStringLiteral("Arquivo excede o tamanho permitido"));
        EXPECT_EQ(readAll(target), velho);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"DOTACAO.XML"}));
    }
    // Within the limit the same child writes the file.
    EXPECT_EQ(testsupport::comLimiteDeTamanho(7000,
                                              [&] {
                                                  port::writeFileAtomic(target, "novo");
                                                  return QString();
                                              }),
              QString());
    EXPECT_EQ(readAll(target), QByteArray("novo"));
}

TEST_F(FilesTest, IniWriteOverTheSizeLimitKeepsTheOldFile)
{
    const QString ini = path("TCEMTPARAM.INI");
    port::IniFile(ini).writeString("VUVAD", "CAMINHO", "/saida/");
    const QByteArray velho = readAll(ini);
    const QString motivo = testsupport::comLimiteDeTamanho(16, [&] {
        port::IniFile(ini).writeString("VUVAD", "REFERENCIA", "03 - MARÇO");
        return QString();
    });
    EXPECT_EQ(motivo, QStringLiteral("Arquivo excede o tamanho permitido"));
    EXPECT_EQ(readAll(ini), velho);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"TCEMTPARAM.INI"}));
}

TEST_F(FilesTest, ReplacedFileKeepsItsPermissions)
{
    const QString target = path("LEI.XML");
    const QByteArray nome = QFile::encodeName(target);
    port::writeFileAtomic(target, "1");
    ASSERT_EQ(::chmod(nome.constData(), 0640), 0);
    port::writeFileAtomic(target, "2");
    struct stat info {};
    ASSERT_EQ(::stat(nome.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, WriteFailureReasonsInPortuguese)
{
    EXPECT_EQ(port::writeFailureReason(ENOSPC), QStringLiteral("Espaço insuficiente em disco"));
    EXPECT_EQ(port::writeFailureReason(EFBIG), QStringLiteral("Arquivo excede o tamanho permitido"));
    EXPECT_EQ(port::writeFailureReason(EACCES), QStringLiteral("Sem permissão de gravação"));
    EXPECT_EQ(port::writeFailureReason(EROFS), QStringLiteral("Disco somente leitura"));
    EXPECT_EQ(port::writeFailureReason(ENOENT), QStringLiteral("Pasta inexistente"));
    EXPECT_EQ(port::writeFailureReason(ENOTDIR), QStringLiteral("Parte do caminho não é uma pasta"));
    EXPECT_EQ(port::writeFailureReason(EEXIST), QStringLiteral("Já existe um arquivo com esse nome"));
    EXPECT_EQ(port::writeFailureReason(ENAMETOOLONG), QStringLiteral("Nome longo demais"));
    // Other causes keep the system's text.
    EXPECT_EQ(port::writeFailureReason(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
}

// Written plainly: a write through the atomic writer would clear the folder itself.
void writePlainly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// A writer killed half way (kill -9 of a run) leaves its temporary file beside the target.
QString temporaryLeftByAKilledWriter(const QString& target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        port::AtomicFileWriter writer(target);
        writer.write(QByteArray(300 * 1024, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const QFileInfo info(target);
    const QStringList left =
        QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files);
    return left.size() == 1 ? info.dir().filePath(left.front()) : QString();
}

TEST_F(FilesTest, TheWritersTemporaryNamesAreRecognisedAndNothingElse)
{
    struct Caso {
        QString nome;
        bool temporario;
    };
    const Caso casos[] = {
        {port::temporaryFileName(QStringLiteral("ALMOXARIFADO.XML"), 0), true},
        {port::temporaryFileName(QStringLiteral("ALMOXARIFADO.XML"), ~quint64(0)), true},
        {port::temporaryFileName(QStringLiteral("HASH_ARQUIVOS_XMLS.TXT"), 12345), true},
        {QStringLiteral("ALMOXARIFADO.XML"), false},
        {QStringLiteral("ALMOXARIFADO.XML.tmp"), false},
        {QStringLiteral("ALMOXARIFADO.XML.0000000000abc.TMP"), false},
        {QStringLiteral("ALMOXARIFADO.XML.0000000000ABC.tmp"), false},  // capitals
        {QStringLiteral("ALMOXARIFADO.XML.000000000abc.tmp"), false},   // 12 digits
        {QStringLiteral("ALMOXARIFADO.XML.00000000000abc.tmp"), false}, // 14 digits
        {QStringLiteral("ALMOXARIFADO.XML.0000000000-bc.tmp"), false},
        {QStringLiteral(".0000000000abc.tmp"), false}, // no target
        {QStringLiteral("notas.backup.tmp"), false},
        {QStringLiteral("planilha.tmp"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(port::isTemporaryFileName(c.nome), c.temporario);
    }

    // What the writer really makes is what is recognised.
    const QString target = path("LEI.XML");
    port::AtomicFileWriter writer(target);
    const QStringList escritos = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(escritos.size(), 1);
    EXPECT_TRUE(port::isTemporaryFileName(escritos.front())) << escritos.front().toStdString();
    EXPECT_TRUE(escritos.front().startsWith(QStringLiteral("LEI.XML.")));
}

TEST_F(FilesTest, StaleTemporariesOfAKilledWriterAreRemovedAndEveryOtherFileStays)
{
    // A writer at work in this process: its temporary file is not a killed writer's.
    port::AtomicFileWriter vivo(path("VIVO.XML"));
    vivo.write("metade");
    writePlainly(path("ORGAO.XML"), "bom");
    const QString deixado = temporaryLeftByAKilledWriter(path("ORGAO.XML"));
    ASSERT_FALSE(deixado.isEmpty()) << "the killed writer left nothing";
    EXPECT_TRUE(port::isTemporaryFileName(QFileInfo(deixado).fileName()));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    const QString outro = port::temporaryFileName(path("UNIDADE.XML"), 77);
    const QStringList ficam = {
        QStringLiteral("ORGAO.XML"),
        QStringLiteral("ORGAO.XML.tmp"),
        QStringLiteral("notas.backup.tmp"),
        QStringLiteral("ORGAO.XML.0000000000ABC.tmp"),
        // Named like a temporary file, but a folder and a link: not a file the writer made.
        QFileInfo(port::temporaryFileName(path("PASTA.XML"), 1)).fileName(),
        QFileInfo(port::temporaryFileName(path("LINK.XML"), 2)).fileName(),
    };
    writePlainly(path(ficam[1]), "1");
    writePlainly(path(ficam[2]), "2");
    writePlainly(path(ficam[3]), "3");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(ficam[4]));
    ASSERT_TRUE(QFile::link(path("ORGAO.XML"), path(ficam[5])));
    writePlainly(outro, "4");
    // A temporary name in a subfolder is not the folder's.
    const QString naSubpasta = port::temporaryFileName(path("sub/ORGAO.XML"), 3);
    writePlainly(naSubpasta, "5");
    const QStringList doVivo = QDir(m_dir.path()).entryList({QStringLiteral("VIVO.XML.*")}, QDir::Files);
    ASSERT_EQ(doVivo.size(), 1);

    EXPECT_EQ(port::removeStaleTemporaryFiles(m_dir.path()), 2);

    QStringList restantes =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList esperados = ficam;
    esperados << QStringLiteral("sub") << doVivo;
    restantes.sort();
    esperados.sort();
    EXPECT_EQ(restantes, esperados);
    EXPECT_EQ(readAll(path("ORGAO.XML")), QByteArray("bom"));
    EXPECT_TRUE(QFile::exists(naSubpasta));
    EXPECT_EQ(port::removeStaleTemporaryFiles(m_dir.path()), 0);
    EXPECT_EQ(port::removeStaleTemporaryFiles(path("nao_existe")), 0);
    vivo.write(" e fim");
    vivo.commit();
    EXPECT_EQ(readAll(path("VIVO.XML")), QByteArray("metade e fim"));
}

// A folder held for a writer of many files (a run): by the process, against every other
// holder; cleared of what killed writers left when it is taken, and left to its holder by the
// writes made meanwhile; free again when its holder is killed.
TEST_F(FilesTest, AFolderLockHoldsTheFolderForItsProcessAndClearsItWhenTaken)
{
    const QString antes = port::temporaryFileName(path("ORGAO.XML"), 5);
    const QString durante = port::temporaryFileName(path("UNIDADE.XML"), 6);
    writePlainly(antes, "morto");
    {
        std::optional<port::FolderLock> pasta = port::FolderLock::tryLock(m_dir.path());
        ASSERT_TRUE(pasta.has_value());
        EXPECT_FALSE(QFile::exists(antes));
        EXPECT_TRUE(port::isFolderHeld(m_dir.path()));
        EXPECT_FALSE(port::FolderLock::tryLock(m_dir.path()).has_value());
        testsupport::ProcessoFilho outro([&] {
            return port::FolderLock::tryLock(m_dir.path()) ? QStringLiteral("tomada")
                                                           : QStringLiteral("ocupada");
        });
        EXPECT_EQ(outro.pronto(), QStringLiteral("ocupada"));
        writePlainly(durante, "morto");
        port::writeFileAtomic(path("LEI.XML"), "1");
        EXPECT_TRUE(QFile::exists(durante));
    }
    EXPECT_FALSE(port::isFolderHeld(m_dir.path()));
    QStringList restantes = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    EXPECT_EQ(restantes, (QStringList{QStringLiteral("LEI.XML"), QFileInfo(durante).fileName()}));

    std::optional<port::FolderLock> doMorto;
    testsupport::ProcessoFilho morto([&] {
        doMorto = port::FolderLock::tryLock(m_dir.path());
        return doMorto ? QString() : QStringLiteral("ocupada");
    });
    ASSERT_EQ(morto.pronto(), QString());
    EXPECT_TRUE(port::isFolderHeld(m_dir.path()));
    EXPECT_FALSE(port::FolderLock::tryLock(m_dir.path()).has_value());
    morto.matar();
    EXPECT_FALSE(port::isFolderHeld(m_dir.path()));
    EXPECT_TRUE(port::FolderLock::tryLock(m_dir.path()).has_value());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("LEI.XML")});
}

} // namespace
