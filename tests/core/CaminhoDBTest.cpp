/*
 * Tests how CaminhoDB turns a kind code plus the KORV.INI settings of an Ambiente into a folder or
 * database path, both in server mode (Servidor set) and in local mode. It also covers
 * parametrosBanco, the per-user INI copy under terminal services, and the module settings files.
 * The Instalacao fixture writes KORV.INI into a program folder inside a temporary folder and runs
 * each test with the current folder set there. Folders the code creates from Windows-style names
 * therefore stay inside the temporary folder. Kind codes pick the base and shift the year: with
 * Ano=2019, DA3 gives ARQ2016 and DS2 gives ARQ2021.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/Configuracao.h"
#include "core/Excecoes.h"
#include "core/TrataErros.h"

using namespace core;

namespace {

// An installation in a temporary folder: the program folder holds KORV.INI; folders the
// Windows examples create land, under their literal names, in the current folder, which
// the test moves into the temporary folder.
class Instalacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing below can work without the temporary folder, so SetUp stops here if it was not
        // made.
        ASSERT_TRUE(m_dir.isValid());
        // The current folder is process-wide; it is saved here and restored in TearDown so later
        // tests do not run inside a deleted folder.
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        // CaminhoDB and the INI helpers append file names directly to pastaPrograma, so it must
        // end in a separator.
        m_ambiente.pastaPrograma = m_dir.filePath(QStringLiteral("prog")) + u'/';
        // Backslash, as on Windows, for the tests whose expected paths use it; the Linux tests
        // switch it to '/'.
        m_ambiente.separador = u'\\';
    }
    void TearDown() override { QDir::setCurrent(m_anterior); }

    // Rewrites the whole KORV.INI with one [KORV] section, so each call replaces every earlier
    // key.
    void korv(const QString& chaves)
    {
        coretest::gravarIni(m_ambiente.pastaPrograma + QStringLiteral("KORV.INI"),
                            QStringLiteral("[KORV]\n") + chaves);
    }
    QString caminho(const char* tipo) { return CaminhoDB(QString::fromLatin1(tipo), m_ambiente); }
    // Looked up relative to the temporary folder, so a backslash path is matched under its literal
    // name where backslash is not a separator.
    bool existe(const QString& pasta) const { return QDir(m_dir.path()).exists(pasta); }

    QTemporaryDir m_dir;
    QString m_anterior;
    Ambiente m_ambiente;
};

TEST_F(Instalacao, ServerModeKinds)
{
    korv(QStringLiteral("Ano=2019\nServidor=srv01\nDiretorio_Servidor=X:\\Korv_8\\Dados\\\n"
                        "Caminho_Base_Dados=C:\\KORV_8\\Dados\\\nCaminho_Base_Fotos=C:\\KORV_8\\\n"
                        "ServidorFOTOS=srvfotos\n"));
    struct Caso {
        const char* tipo;
        QString esperado;
    };
    // Worked cases: D is Diretorio_Servidor plus ARQ and the year, and lower-case da works too. A
    // with a digit steps that many years back, S steps forward. B prefixes Servidor and a colon to
    // Caminho_Base_Dados, and BK drops the server. BF uses ServidorFOTOS and Caminho_Base_Fotos.
    // An unknown kind yields an empty string here, unlike local mode.
    const std::vector<Caso> casos{
        {"D", QStringLiteral("X:\\Korv_8\\Dados\\ARQ2019\\")},
        {"da", QStringLiteral("X:\\Korv_8\\Dados\\ARQ2018\\")},
        {"DA3", QStringLiteral("X:\\Korv_8\\Dados\\ARQ2016\\")},
        {"DS", QStringLiteral("X:\\Korv_8\\Dados\\ARQ2020\\")},
        {"DS2", QStringLiteral("X:\\Korv_8\\Dados\\ARQ2021\\")},
        {"DF", QStringLiteral("X:\\Korv_8\\Dados\\FOTOS\\")},
        {"B", QStringLiteral("srv01:C:\\KORV_8\\Dados\\ARQ2019\\")},
        {"BA", QStringLiteral("srv01:C:\\KORV_8\\Dados\\ARQ2018\\")},
        {"BS", QStringLiteral("srv01:C:\\KORV_8\\Dados\\ARQ2020\\")},
        {"B3A", QStringLiteral("srv01:C:\\KORV_8\\Dados\\ARQ2016\\")},
        {"BF", QStringLiteral("srvfotos:C:\\KORV_8\\FOTOS\\KORVFOTOS.FDB")},
        {"TB", QStringLiteral("srv01:C:\\KORV_8\\TABDEF\\")},
        {"BK", QStringLiteral("C:\\KORV_8\\Dados\\ARQ2019\\")},
        {"BKA", QStringLiteral("C:\\KORV_8\\Dados\\ARQ2018\\")},
        {"BKT", QStringLiteral("C:\\KORV_8\\Dados\\ARQ2019\\TEMP\\")},
        {"BKF", QStringLiteral("C:\\KORV_8\\FOTOS\\KORVFOTOS.FDB")},
        {"AP", QStringLiteral("X:\\Korv_8\\Dados\\")},
        {"EXE", QStringLiteral("X:\\KORV_8\\")},
        {"XYZ", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(caminho(c.tipo), c.esperado);
    }
}

TEST_F(Instalacao, ServerModeCreatesItsFolders)
{
    korv(QStringLiteral("Ano=2019\nServidor=srv01\nDiretorio_Servidor=X:\\Korv_8\\Dados\\\n"
                        "Caminho_Base_Dados=C:\\KORV_8\\Dados\\\n"));
    // These kinds also create their folder: RTM and DE under Diretorio_Servidor, TD beside it
    // under KORV_8.
    EXPECT_EQ(caminho("RTM"), QStringLiteral("X:\\Korv_8\\Dados\\RTM\\"));
    EXPECT_TRUE(existe(QStringLiteral("X:\\Korv_8\\Dados\\RTM\\")));
    EXPECT_EQ(caminho("TD"), QStringLiteral("X:\\KORV_8\\TABDEF\\"));
    EXPECT_TRUE(existe(QStringLiteral("X:\\KORV_8\\TABDEF\\")));
    // TPB returns the server-side C: path, but the folder it makes is the TEMP folder under
    // Diretorio_Servidor.
    EXPECT_EQ(caminho("TPB"), QStringLiteral("C:\\KORV_8\\Dados\\ARQ2019\\TEMP\\"));
    EXPECT_TRUE(existe(QStringLiteral("X:\\Korv_8\\Dados\\ARQ2019\\TEMP\\")));
    EXPECT_EQ(caminho("DE"), QStringLiteral("X:\\Korv_8\\Dados\\ARQ2019\\EXPORTA\\"));
    EXPECT_TRUE(existe(QStringLiteral("X:\\Korv_8\\Dados\\ARQ2019\\EXPORTA\\")));
}

TEST_F(Instalacao, LinuxServerSeparatorAndOwnSpelling)
{
    m_ambiente.separador = u'/';
    // An absolute folder that really exists, so the spelling on disk can be checked on a
    // case-sensitive file system.
    const QString dados = m_dir.filePath(QStringLiteral("Korv_8/Dados")) + u'/';
    korv(QStringLiteral("Ano=2019\nServidor=srv01\nSO_Servidor=LINUX\nCaminho_Base_Dados=/opt/korv_8/\n"
                        "Diretorio_Servidor=") +
         dados + u'\n');
    // With SO_Servidor=LINUX the server-side path ends in '/'.
    EXPECT_EQ(caminho("B"), QStringLiteral("srv01:/opt/korv_8/ARQ2019/"));
    EXPECT_EQ(caminho("D"), dados + QStringLiteral("ARQ2019/"));
    // A case-sensitive file system keeps the folder's own spelling.
    EXPECT_EQ(caminho("EXE"), m_dir.filePath(QStringLiteral("Korv_8")) + u'/');
    EXPECT_EQ(caminho("TD"), m_dir.filePath(QStringLiteral("Korv_8/TABDEF")) + u'/');
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("Korv_8/TABDEF"))).exists());
    // The database is the year's folder plus KORV followed by the year and .FDB, behind the same
    // server prefix.
    EXPECT_EQ(parametrosBanco(m_ambiente).database, QStringLiteral("srv01:/opt/korv_8/ARQ2019/KORV2019.FDB"));

    // The value is matched only in capitals: with linux the server path is still closed by a
    // backslash.
    korv(QStringLiteral("Ano=2019\nServidor=srv01\nSO_Servidor=linux\nCaminho_Base_Dados=/opt/korv_8/\n"));
    EXPECT_EQ(caminho("B"), QStringLiteral("srv01:/opt/korv_8/ARQ2019\\"));
}

TEST_F(Instalacao, LocalModeKinds)
{
    korv(QStringLiteral("Ano=2019\nCaminho_Base_Dados=C:\\Apps\\korv_8\\Dados\\\n"));
    struct Caso {
        const char* tipo;
        QString esperado;
    };
    // Without Servidor, B, D and BK all resolve to the local year folder. In DA2 and B4A the digit
    // is a count of years back: 2019-2 and 2019-4. An unknown kind falls back to the TABDEF folder
    // instead of an empty string.
    const std::vector<Caso> casos{
        {"B", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2019\\")},
        {"D", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2019\\")},
        {"BK", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2019\\")},
        {"DA2", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2017\\")},
        {"BA", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2018\\")},
        {"B4A", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2015\\")},
        {"AP", QStringLiteral("C:\\Apps\\korv_8\\Dados\\")},
        {"EXE", QStringLiteral("C:\\Apps\\KORV_8\\")},
        {"TD", QStringLiteral("C:\\Apps\\KORV_8\\TABDEF\\")},
        {"XYZ", QStringLiteral("C:\\Apps\\KORV_8\\TABDEF\\")},
        {"RTM", QStringLiteral("C:\\Apps\\korv_8\\Dados\\RTM\\")},
        {"TPD", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2019\\TEMP\\")},
        {"BKAB", QStringLiteral("C:\\Apps\\korv_8\\Dados\\ARQ2019\\BCK\\")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(caminho(c.tipo), c.esperado);
    }
    // A letter where the year count should be cannot be converted, so the call throws
    // ErroConversao.
    EXPECT_THROW(caminho("DAX"), ErroConversao);
}

TEST_F(Instalacao, LocalModeOnLinuxOpensTheYearsDatabase)
{
    m_ambiente.separador = u'/';
    // The DLL key holds a Windows path; the connection parameters below are still expected to come
    // out as shown.
    korv(QStringLiteral("Ano=2019\nCaminho_Base_Dados=/srv/korv_8/\nDLL=C:\\Windows\\gds32.dll\n"));
    const db::ConnectionParams p = parametrosBanco(m_ambiente);
    EXPECT_EQ(p.database, QStringLiteral("/srv/korv_8/ARQ2019/KORV2019.FDB"));
    EXPECT_EQ(p.user, QStringLiteral("QNBKORV8"));
    // The built-in password is checked only when ISC_PASSWORD is empty, so a value in the
    // environment leaves this check out.
    if (qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
        EXPECT_EQ(p.password, QStringLiteral("zarb"));
    }
}

TEST_F(Instalacao, DatabasePasswordIsASetting)
{
    m_ambiente.separador = u'/';
    korv(QStringLiteral("Ano=2019\nCaminho_Base_Dados=/srv/korv_8/\nSenhaBanco=outra\n"));
    if (qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
        EXPECT_EQ(parametrosBanco(m_ambiente).password, QStringLiteral("outra"));
    }
}

TEST_F(Instalacao, FolderThatCannotBeCreated)
{
    m_ambiente.separador = u'/';
    // A regular file takes the place of the server folder, so creating RTM beneath it must fail.
    const QString arquivo = m_dir.filePath(QStringLiteral("arquivo"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    korv(QStringLiteral("Ano=2019\nServidor=srv\nDiretorio_Servidor=") + arquivo + QStringLiteral("/\n"));
    try {
        caminho("RTM");
        FAIL() << "no error";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Não é possível criar o diretório: ") + arquivo + QStringLiteral("/RTM/"));
    }
}

TEST_F(Instalacao, MissingIniReadsDefaults)
{
    // With no INI and so no year read, the data folder is ARQ followed by the separator, and the
    // database file is KORV.FDB.
    EXPECT_EQ(caminho("B"), QStringLiteral("ARQ\\"));
    EXPECT_EQ(parametrosBanco(m_ambiente).database, QStringLiteral("ARQ\\KORV.FDB"));
}

TEST_F(Instalacao, TerminalServicesCopiesTheIniOnce)
{
    m_ambiente.separador = u'/';
    m_ambiente.appData = m_dir.filePath(QStringLiteral("Roaming"));
    // Blanks around the S are accepted as the terminal-services switch.
    korv(QStringLiteral("Ano=2019\nTERMINAL_SERVICES= S \n"));
    const QString porUsuario = m_ambiente.appData + QStringLiteral("/Quorvane/KORV_8/");
    // The per-user folder sits under appData; asking for it copies KORV.INI there.
    EXPECT_EQ(camIniUsuario(QStringLiteral("KORV.INI"), m_ambiente), porUsuario);
    ASSERT_TRUE(QFile::exists(porUsuario + QStringLiteral("KORV.INI")));
    EXPECT_EQ(ConfigKorv::ler(caminhoKorvIni(m_ambiente)).ano, QStringLiteral("2019"));

    // Later edits of the program folder's copy do not reach the user's copy.
    korv(QStringLiteral("Ano=2020\nTERMINAL_SERVICES=S\n"));
    // The user's copy was made once and is read from now on; the program folder's Ano=2020 is not
    // seen.
    EXPECT_EQ(ConfigKorv::ler(caminhoKorvIni(m_ambiente)).ano, QStringLiteral("2019"));

    // Without a per-user folder the program folder's file is read.
    m_ambiente.appData.clear();
    // With an empty appData the per-user path falls back to the program folder, and its current
    // contents are read.
    EXPECT_EQ(camIniUsuario(QStringLiteral("KORV.INI"), m_ambiente), m_ambiente.pastaPrograma);
    EXPECT_EQ(ConfigKorv::ler(caminhoKorvIni(m_ambiente)).ano, QStringLiteral("2020"));
}

TEST_F(Instalacao, WithoutTerminalServicesTheProgramFolder)
{
    m_ambiente.appData = m_dir.filePath(QStringLiteral("Roaming"));
    korv(QStringLiteral("Ano=2019\n"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("KORV.INI"), m_ambiente), m_ambiente.pastaPrograma);
    // Without terminal services nothing is created under appData.
    EXPECT_FALSE(QDir(m_ambiente.appData).exists());
}

TEST_F(Instalacao, ModuleSettingsKeepTheirDefaultsAndTexts)
{
    const QString dados = m_dir.filePath(QStringLiteral("ARQ2019")) + u'/';
    QDir().mkpath(dados);
    ParametrosTcemt p(dados);
    // Defaults when TCEMTPARAM.INI is absent; reading them does not create the file, as the check
    // below shows.
    EXPECT_EQ(p.tipoArquivo(), 2);
    EXPECT_EQ(p.referencia(), -1);
    EXPECT_EQ(p.entidade(), 0);
    EXPECT_EQ(p.dataMovDiario(), QStringLiteral("INICIAL"));
    EXPECT_EQ(p.caminho(), QString());
    EXPECT_EQ(p.bimestreLrf(), 0);
    EXPECT_FALSE(QFile::exists(p.arquivo()));

    p.setDataTempestivo(QStringLiteral("15/03/2019"));
    p.setDataMovDiario(QStringLiteral("FINAL"));
    p.setUltimoCaminhoGerado(QStringLiteral("/saida/CARGA MENSAL (03)/"));
    p.setReferencia(2);
    // A second object on the same folder reads what the setters wrote, so each setter writes to
    // the file right away.
    ParametrosTcemt outro(dados);
    EXPECT_EQ(outro.dataTempestivo(), QStringLiteral("15/03/2019"));
    EXPECT_EQ(outro.dataMovDiario(), QStringLiteral("FINAL"));
    EXPECT_EQ(outro.ultimoCaminhoGerado(), QStringLiteral("/saida/CARGA MENSAL (03)/"));
    EXPECT_EQ(outro.referencia(), 2);
    EXPECT_TRUE(QFile::exists(dados + QStringLiteral("TCEMTPARAM.INI")));

    // A hand-written file with a lower-case section and key is still read, and keys missing from
    // it keep their defaults.
    coretest::gravarIni(dados + QStringLiteral("TCEMSPARAM.INI"), QStringLiteral("[tcems]\ncombomes=4\n"));
    ParametrosTcems ms(dados);
    EXPECT_EQ(ms.comboMes(), 4);
    EXPECT_EQ(ms.comboTipoEnt(), 0);
}

} // namespace
