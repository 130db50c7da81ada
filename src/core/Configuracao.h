#pragma once

#include <QChar>
#include <QString>

namespace core {

// Where the program stands and what its environment says; passed to every path function
// so that tests can describe an installation of their own. Immutable after construction.
struct Ambiente {
    // The program folder, ending in the separator (the executable's folder, or the folder
    // named by VUVAD_PROGRAM_DIR).
    QString pastaPrograma;
    // The local separator: "/" in the running program, "\" to check Windows examples.
    QChar separador = u'/';
    // Root of the per-user copy of the INI files: APPDATA when set, else the user's data folder.
    QString appData;
    // The Windows user's domain (USERDOMAIN), empty elsewhere.
    QString dominioUsuario;

    // The running program's environment.
    static Ambiente doProcesso();
};

// The value of an environment variable, or "" when it is not set.
QString GetEnvVarValue(const QString& nome);

// Section KORV of the product INI "KORV.INI", every key read as text with its default.
// "Empty, then X" and "blank, then X" defaults are applied by CaminhoDB, which needs them
// together with the derived product roots.
struct ConfigKorv {
    QString ano;
    QString servidor;
    QString servidorFotos;
    QString servidorTabdef;
    QString soServidor = QStringLiteral("WINDOWS");
    QString caminhoBaseDados;
    QString caminhoBaseFotos;
    QString diretorioServidor;
    QString caminhoBaseDadosTabdef;
    QString diretorioServidorTabdef;
    QString diretorioServidorFotos;
    QString dll;
    QString terminalServices = QStringLiteral("N");
    // The product account's password. Not a key of the product's own INI: an installation
    // whose account password differs sets "SenhaBanco" here (or ISC_PASSWORD in the
    // environment, which wins) instead of needing a new build.
    QString senhaBanco = QStringLiteral("zarb");

    // Reads the file at `caminho` (an absent file reads every key as its default; one that is
    // not understood throws port::IniError).
    static ConfigKorv ler(const QString& caminho);
};

// The product INI as the program reads it: the folder camIniUsuario gives, plus "KORV.INI".
QString caminhoKorvIni(const Ambiente& ambiente);

// TCEMTPARAM.INI, section VUVAD, in the exercise's data folder: the last choices of the
// generation screen, the journal-date choice, the LRF screen's folder and bimester, and where
// the tax-collection product's application server answers.
// Every read re-reads the file; every write reaches it at once (port::IniFile).
// Writes throw port::IoError; reads and writes of a file that is not understood throw
// port::IniError and leave it as it is.
class ParametrosTcemt {
public:
    static constexpr const char* kArquivo = "TCEMTPARAM.INI";
    static constexpr const char* kSecao = "VUVAD";

    // `pastaDados` is the folder of kind "D" of CaminhoDB.
    explicit ParametrosTcemt(const QString& pastaDados);
    const QString& arquivo() const { return m_arquivo; }

    QString caminho() const;
    void setCaminho(const QString& valor);
    void setCaminhoVisual(const QString& valor); // written, never read
    int tipoArquivo() const;                     // default 2, the monthly load
    void setTipoArquivo(int valor);
    QString dataTempestivo() const;
    void setDataTempestivo(const QString& valor);
    int referencia() const; // default -1: no month
    void setReferencia(int valor);
    int entidade() const;
    void setEntidade(int valor);
    QString ultimoCaminhoGerado() const;
    void setUltimoCaminhoGerado(const QString& valor);
    QString dataMovDiario() const; // "INICIAL" or "FINAL", default "INICIAL"
    void setDataMovDiario(const QString& valor);
    QString caminhoLrf() const;
    void setCaminhoLrf(const QString& valor);
    int bimestreLrf() const;
    void setBimestreLrf(int valor);

    // The tax-collection product's application server (DataSnap). The authentication value
    // is the one the server checks; it is a secret of the installation and is never logged.
    static constexpr int kEsperaGreskPadrao = 30;
    QString servidorGresk() const; // SERVIDORGRESK, default "localhost"
    void setServidorGresk(const QString& valor);
    QString portaGresk() const; // PORTAGRESK, default "3063"
    void setPortaGresk(const QString& valor);
    QString autenticaGresk() const; // DSAUTENTICA, default "58170234MAKOTRES"
    void setAutenticaGresk(const QString& valor);
    int esperaGresk() const; // ESPERAGRESK: seconds to wait for an answer, default 30
    void setEsperaGresk(int valor);

private:
    QString ler(const char* chave, const QString& padrao) const;
    int lerInteiro(const char* chave, int padrao) const;
    void gravar(const char* chave, const QString& valor);
    void gravarInteiro(const char* chave, int valor);

    QString m_arquivo;
};

// "TCEMSPARAM.INI", section TCEMS: the budget-allocation editor's initial entity and month
// indexes. Read only; no screen writes it.
class ParametrosTcems {
public:
    static constexpr const char* kArquivo = "TCEMSPARAM.INI";
    static constexpr const char* kSecao = "TCEMS";

    explicit ParametrosTcems(const QString& pastaDados);
    int comboTipoEnt() const;
    int comboMes() const;

private:
    QString m_arquivo;
};

} // namespace core
