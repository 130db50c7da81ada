/*
 * Reads and writes the program's INI settings. Ambiente::doProcesso gathers the folders and user
 * data from the environment, ConfigKorv::ler loads section KORV of the product INI in one pass,
 * and ParametrosTcemt and ParametrosTcems give one typed accessor per key of their own section. No
 * file is kept open or cached: every accessor builds a fresh port::IniFile on the stored path.
 * Reads first resolve the file name whatever its case; writes use the stored path as it is.
 */
#include "core/Configuracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "core/TrataErros.h"
#include "port/FileLookup.h"
#include "port/IniFile.h"

namespace core {

namespace {

constexpr auto kSecaoKorv = "KORV";

// Appends the separator only to a non-empty folder that lacks it, so "" stays "" rather than
// becoming a root "/"; "/opt/vuvad" becomes "/opt/vuvad/".
QString comSeparador(QString pasta, QChar separador)
{
    if (!pasta.isEmpty() && !pasta.endsWith(separador))
        pasta += separador;
    return pasta;
}

// Readers find the file whatever the case of its name; a missing file reads as empty.
QString arquivoParaLer(const QString& caminho)
{
    const QString achado = port::findFile(caminho);
    // An empty result from findFile means no file matched, so the path is passed on unchanged for
    // IniFile to treat as absent.
    return achado.isEmpty() ? caminho : achado;
}

} // namespace

Ambiente Ambiente::doProcesso()
{
    Ambiente a;
    // VUVAD_PROGRAM_DIR, when set, wins over the executable's folder; either is turned to "/"
    // separators and given a trailing "/", e.g. "C:\Vuvad" becomes "C:/Vuvad/".
    QString pasta = GetEnvVarValue(QStringLiteral("VUVAD_PROGRAM_DIR"));
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    a.pastaPrograma = comSeparador(QDir::fromNativeSeparators(pasta), u'/');
    a.separador = u'/';
    a.appData = GetEnvVarValue(QStringLiteral("APPDATA"));
    // An APPDATA holding only blanks counts as unset; a usable value is kept as read, untrimmed.
    if (a.appData.trimmed().isEmpty())
        a.appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    a.dominioUsuario = GetEnvVarValue(QStringLiteral("USERDOMAIN"));
    return a;
}

QString GetEnvVarValue(const QString& nome)
{
    // qEnvironmentVariable takes the name as 8-bit text and gives an empty string for an unset
    // variable.
    return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

ConfigKorv ConfigKorv::ler(const QString& caminho)
{
    const port::IniFile ini(arquivoParaLer(caminho));
    ConfigKorv c;
    // Each key is looked up in section KORV, and the given default is returned when the key is
    // absent.
    auto ler = [&](const char* chave, const QString& padrao) {
        return ini.readString(QString::fromLatin1(kSecaoKorv), QString::fromLatin1(chave), padrao);
    };
    c.ano = ler("Ano", {});
    c.servidor = ler("Servidor", {});
    c.servidorFotos = ler("ServidorFOTOS", {});
    c.servidorTabdef = ler("ServidorTABDEF", {});
    c.soServidor = ler("SO_Servidor", QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = ler("Caminho_Base_Dados", {});
    c.caminhoBaseFotos = ler("Caminho_Base_Fotos", {});
    c.diretorioServidor = ler("Diretorio_Servidor", {});
    c.caminhoBaseDadosTabdef = ler("Caminho_Base_Dados_TABDEF", {});
    c.diretorioServidorTabdef = ler("Diretorio_Servidor_TABDEF", {});
    c.diretorioServidorFotos = ler("Diretorio_Servidor_FOTOS", {});
    c.dll = ler("DLL", {});
    c.terminalServices = ler("TERMINAL_SERVICES", QStringLiteral("N"));
    // The default here is the member's own initializer, so a file without SenhaBanco keeps the
    // built-in password.
    c.senhaBanco = ler("SenhaBanco", c.senhaBanco);
    return c;
}

QString caminhoKorvIni(const Ambiente& ambiente)
{
    // The folder from camIniUsuario is joined to the name as is, so it must already end in a
    // separator.
    return camIniUsuario(QStringLiteral("KORV.INI"), ambiente) + QStringLiteral("KORV.INI");
}

ParametrosTcemt::ParametrosTcemt(const QString& pastaDados)
    : m_arquivo(pastaDados + QLatin1StringView(kArquivo))
{
}

QString ParametrosTcemt::ler(const char* chave, const QString& padrao) const
{
    // Reopening the file on every read means a value written by another screen or process is seen
    // at the next call.
    return port::IniFile(arquivoParaLer(m_arquivo))
        .readString(QString::fromLatin1(kSecao), QString::fromLatin1(chave), padrao);
}

int ParametrosTcemt::lerInteiro(const char* chave, int padrao) const
{
    return port::IniFile(arquivoParaLer(m_arquivo))
        .readInteger(QString::fromLatin1(kSecao), QString::fromLatin1(chave), padrao);
}

void ParametrosTcemt::gravar(const char* chave, const QString& valor)
{
    // A write uses m_arquivo without the case lookup that reads use, so it targets exactly the
    // configured name.
    port::IniFile(m_arquivo).writeString(QString::fromLatin1(kSecao), QString::fromLatin1(chave), valor);
}

void ParametrosTcemt::gravarInteiro(const char* chave, int valor)
{
    port::IniFile(m_arquivo).writeInteger(QString::fromLatin1(kSecao), QString::fromLatin1(chave), valor);
}

QString ParametrosTcemt::caminho() const
{
    return ler("CAMINHO", {});
}
void ParametrosTcemt::setCaminho(const QString& valor)
{
    gravar("CAMINHO", valor);
}
void ParametrosTcemt::setCaminhoVisual(const QString& valor)
{
    gravar("CAMINHOVISUAL", valor);
}
int ParametrosTcemt::tipoArquivo() const
{
    // With no TIPOARQUIVO key the screen starts on kind 2.
    return lerInteiro("TIPOARQUIVO", 2);
}
void ParametrosTcemt::setTipoArquivo(int valor)
{
    gravarInteiro("TIPOARQUIVO", valor);
}
QString ParametrosTcemt::dataTempestivo() const
{
    return ler("DATATEMPESTIVO", {});
}
void ParametrosTcemt::setDataTempestivo(const QString& valor)
{
    gravar("DATATEMPESTIVO", valor);
}
int ParametrosTcemt::referencia() const
{
    // -1 stands for no month chosen yet.
    return lerInteiro("REFERENCIA", -1);
}
void ParametrosTcemt::setReferencia(int valor)
{
    gravarInteiro("REFERENCIA", valor);
}
int ParametrosTcemt::entidade() const
{
    return lerInteiro("ENTIDADE", 0);
}
void ParametrosTcemt::setEntidade(int valor)
{
    gravarInteiro("ENTIDADE", valor);
}
QString ParametrosTcemt::ultimoCaminhoGerado() const
{
    return ler("ULTIMOCAMINHOGERADO", {});
}
void ParametrosTcemt::setUltimoCaminhoGerado(const QString& valor)
{
    gravar("ULTIMOCAMINHOGERADO", valor);
}
QString ParametrosTcemt::dataMovDiario() const
{
    return ler("DATAMOVDIARIO", QStringLiteral("INICIAL"));
}
void ParametrosTcemt::setDataMovDiario(const QString& valor)
{
    gravar("DATAMOVDIARIO", valor);
}
QString ParametrosTcemt::caminhoLrf() const
{
    return ler("CAMINHOLRF", {});
}
void ParametrosTcemt::setCaminhoLrf(const QString& valor)
{
    gravar("CAMINHOLRF", valor);
}
int ParametrosTcemt::bimestreLrf() const
{
    return lerInteiro("BIMESTRELRF", 0);
}
void ParametrosTcemt::setBimestreLrf(int valor)
{
    gravarInteiro("BIMESTRELRF", valor);
}
QString ParametrosTcemt::servidorGresk() const
{
    return ler("SERVIDORGRESK", QStringLiteral("localhost"));
}
void ParametrosTcemt::setServidorGresk(const QString& valor)
{
    gravar("SERVIDORGRESK", valor);
}
QString ParametrosTcemt::portaGresk() const
{
    return ler("PORTAGRESK", QStringLiteral("3063"));
}
void ParametrosTcemt::setPortaGresk(const QString& valor)
{
    gravar("PORTAGRESK", valor);
}
QString ParametrosTcemt::autenticaGresk() const
{
    return ler("DSAUTENTICA", QStringLiteral("58170234MAKOTRES"));
}
void ParametrosTcemt::setAutenticaGresk(const QString& valor)
{
    gravar("DSAUTENTICA", valor);
}
int ParametrosTcemt::esperaGresk() const
{
    // The wait is stored in whole seconds; kEsperaGreskPadrao is taken when the key is missing.
    return lerInteiro("ESPERAGRESK", kEsperaGreskPadrao);
}
void ParametrosTcemt::setEsperaGresk(int valor)
{
    gravarInteiro("ESPERAGRESK", valor);
}

ParametrosTcems::ParametrosTcems(const QString& pastaDados)
    : m_arquivo(pastaDados + QLatin1StringView(kArquivo))
{
}

int ParametrosTcems::comboTipoEnt() const
{
    // Both TCEMS keys read as 0, the first index, when absent or when the file is missing.
    return port::IniFile(arquivoParaLer(m_arquivo))
        .readInteger(QString::fromLatin1(kSecao), QStringLiteral("COMBOTIPOENT"), 0);
}

int ParametrosTcems::comboMes() const
{
    return port::IniFile(arquivoParaLer(m_arquivo))
        .readInteger(QString::fromLatin1(kSecao), QStringLiteral("COMBOMES"), 0);
}

} // namespace core
