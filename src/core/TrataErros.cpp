/*
 * Resolves folders and database paths from the INI settings read through ConfigKorv, and builds
 * the engine's connection parameters from them. It also turns database error messages into
 * Portuguese message boxes: traduzirErroBanco matches independent patterns on an upper-cased copy
 * of the message, and each match adds a box. Two patterns need extra facts from the database,
 * which come through the optional ConsultasErro callbacks. consultasNoBanco fills those callbacks
 * with queries, each run on its own short read-only connection. Tratar_Erro then shows the
 * collected boxes in order.
 */
#include "core/TrataErros.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "data/DataSetError.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"
#include "port/Win1252.h"

namespace core {

namespace {

// The maker's own Windows domain: the per-user folder of its staff gets one more level.
constexpr QStringView kDominioFabricante = u"QUORVANE-DEV";
// Matched case-insensitively by raizProduto to cut a path down to the product folder.
constexpr QStringView kPastaProduto = u"KORV_8";
// The product's database account. ISC_USER / ISC_PASSWORD override it; the password's
// default comes from KORV.INI (ConfigKorv::senhaBanco).
constexpr QStringView kUsuarioBanco = u"QNBKORV8";

// Appends the separator only when it is missing, so a path already ending in it is not doubled; an
// empty path becomes the separator alone.
QString comSeparador(QString pasta, QChar separador)
{
    if (!pasta.endsWith(separador))
        pasta += separador;
    return pasta;
}

// The path up to the product folder. Windows paths (separator "\") take the folder's name in
// capitals as the product always did; on a case-sensitive file system the path keeps its own
// spelling, since the capitalised name would be another folder.
QString raizProduto(const QString& caminho, QChar separadorLocal)
{
    // The first occurrence is used. Everything after the folder's name is dropped, so the result
    // has no trailing separator, and callers add one through comSeparador.
    const qsizetype i = caminho.indexOf(kPastaProduto, 0, Qt::CaseInsensitive);
    // A path without the product folder comes back whole.
    if (i < 0)
        return caminho;
    return caminho.left(i) +
           (separadorLocal == u'\\' ? kPastaProduto.toString() : caminho.mid(i, kPastaProduto.size()));
}

// Does nothing when the folder already exists. With somenteUltimoNivel, only the last level is
// made, so a missing parent makes mkdir fail; otherwise every missing level is made. Either
// failure throws Erro naming the folder.
void criarPasta(const QString& pasta, bool somenteUltimoNivel)
{
    QDir dir;
    if (dir.exists(pasta))
        return;
    const bool ok = somenteUltimoNivel ? dir.mkdir(pasta) : dir.mkpath(pasta);
    if (!ok)
        throw Erro(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

// The year of a year kind: Ano minus (or plus) the kind's suffix, 1 when it has none.
QString anoDoTipo(const QString& ano, const QString& tipo, int sinal)
{
    // The characters after the two-letter prefix are the offset. For example, with ano "20", tipo
    // "BA3" and sinal -1 give "17", while a bare "BA" gives "19".
    const QString resto = tipo.mid(2);
    const int n = resto.isEmpty() ? 1 : StrToInt(resto);
    return QString::number(StrToInt(ano) + sinal * n);
}

// Trimmed and case-insensitive, so " x.fdb " counts as a database file and no fixed photos subpath
// is appended to it.
bool ehFdb(const QString& caminho)
{
    return caminho.trimmed().endsWith(QStringLiteral(".FDB"), Qt::CaseInsensitive);
}

} // namespace

// Returns the folder to read fileName from. This is normally the program folder, or under terminal
// services a per-user folder built from appData plus fixed folder names. The per-user copy is
// seeded from the program folder the first time, and any failure along the way falls back to the
// program folder.
QString camIniUsuario(const QString& fileName, const Ambiente& ambiente)
{
    const QString programa = ambiente.pastaPrograma;

    QString porUsuario;
    const QString appData = ambiente.appData.trimmed();
    if (!appData.isEmpty()) {
        // The separator is taken from appData itself: any '/' means a slash-separated path,
        // otherwise '\\'.
        const QChar s = appData.contains(u'/') ? u'/' : u'\\';
        porUsuario = appData + s + QStringLiteral("Quorvane") + s;
        if (port::asciiUpper(ambiente.dominioUsuario.trimmed()) == kDominioFabricante) {
            QString p = programa;
            p.replace(u' ', u'_');
            const QStringList partes = p.trimmed().split(ambiente.separador);
            // For a program folder like "/opt/a/b/", split gives "", "opt", "a", "b", "", so the
            // third part from the end is "a", the folder holding the program's folder. Spaces were
            // turned into underscores first.
            if (partes.size() > 2 && !partes[partes.size() - 3].trimmed().isEmpty())
                porUsuario += partes[partes.size() - 3].trimmed() + s;
        }
        porUsuario += kPastaProduto.toString() + s;
    }

    const ConfigKorv korv = ConfigKorv::ler(programa + QStringLiteral("KORV.INI"));
    // Only the value "S" uses a per-user copy; every other value, blank included, keeps the
    // program folder.
    if (korv.terminalServices.trimmed() != u"S")
        return programa;
    if (porUsuario.isEmpty())
        return programa;
    // A failed mkpath, a missing source file or a failed copy returns the program folder instead
    // of throwing.
    if (port::findFile(porUsuario + fileName).isEmpty()) {
        if (!QDir().mkpath(porUsuario))
            return programa;
        QString origem = port::findFile(programa + fileName);
        if (origem.isEmpty() || !QFile::copy(origem, porUsuario + fileName))
            return programa;
    }
    // Checked again, so the per-user folder is returned only when the file really is there.
    return port::findFile(porUsuario + fileName).isEmpty() ? programa : porUsuario;
}

// Maps a type code, case-insensitively, to a folder or database path. With a server set, the "D"
// codes give the server's shared folder as this computer reaches it (local separator), and the "B"
// codes give "server:path" as the engine names it (server separator). Without a server, everything
// is under Caminho_Base_Dados. Some codes create their folder and throw Erro if that fails.
QString CaminhoDB(const QString& tipoInformado, const Ambiente& ambiente)
{
    const ConfigKorv k = ConfigKorv::ler(caminhoKorvIni(ambiente));
    const QString tipo = port::asciiUpper(tipoInformado);
    const QChar L = ambiente.separador;
    // Server-side paths use '/' only when the settings name a Linux server, and '\\' otherwise.
    const QChar sepServidor = k.soServidor == u"LINUX" ? u'/' : u'\\';

    const QString& ano = k.ano;
    const QString& DS = k.diretorioServidor;
    const QString& CB = k.caminhoBaseDados;
    const QString& FB = k.caminhoBaseFotos;
    // Each TABDEF or photos setting falls back to the general server or folder when it is blank.
    const QString servidorTabdef = k.servidorTabdef.isEmpty() ? k.servidor : k.servidorTabdef;
    const QString cbTabdef =
        k.caminhoBaseDadosTabdef.isEmpty() ? raizProduto(CB, L) : k.caminhoBaseDadosTabdef;
    const QString dsTabdef = k.diretorioServidorTabdef.trimmed().isEmpty() ? DS : k.diretorioServidorTabdef;
    const QString dsFotos = k.diretorioServidorFotos.trimmed().isEmpty() ? DS : k.diretorioServidorFotos;
    const QString arq = QStringLiteral("ARQ");
    // Codes relative to the year are told apart by their first two or three letters; what follows
    // is the year offset.
    const QString doisPrimeiros = tipo.left(2);
    const QString tresPrimeiros = tipo.left(3);

    if (!k.servidor.isEmpty()) {
        const QChar S = sepServidor;
        const QString prefixo = k.servidor + u':';
        // "D" is the year's data folder as seen from here. For example, with DS "/mnt/s/" and ano
        // "20", this gives "/mnt/s/ARQ20/".
        if (tipo == u"D")
            return DS + arq + ano + L;
        if (tipo == u"DF")
            return dsFotos + QStringLiteral("FOTOS") + L;
        // With servidor "srv", CB "/dados/" and ano "20", this gives "srv:/dados/ARQ20/" on a
        // Linux server.
        if (tipo == u"B")
            return prefixo + CB + arq + ano + S;
        // The photos database uses its own server setting, and the result is a file path rather
        // than a folder.
        if (tipo == u"BF")
            return k.servidorFotos + u':' + FB +
                   (ehFdb(FB) ? QString() : QStringLiteral("FOTOS") + S + QStringLiteral("KORVFOTOS.FDB"));
        // "DA"/"BA" go back by the code's offset and "DS"/"BS" go forward, both defaulting to one
        // year.
        if (doisPrimeiros == u"DA")
            return DS + arq + anoDoTipo(ano, tipo, -1) + L;
        if (doisPrimeiros == u"DS")
            return DS + arq + anoDoTipo(ano, tipo, +1) + L;
        if (doisPrimeiros == u"BA")
            return prefixo + CB + arq + anoDoTipo(ano, tipo, -1) + S;
        if (doisPrimeiros == u"BS")
            return prefixo + CB + arq + anoDoTipo(ano, tipo, +1) + S;
        // The digit after "B" is the number of years back: "B3A" with ano "20" gives ARQ17.
        if (tresPrimeiros == u"B2A" || tresPrimeiros == u"B3A" || tresPrimeiros == u"B4A")
            return prefixo + CB + arq + QString::number(StrToInt(ano) - tipo.mid(1, 1).toInt()) + S;
        // The TABDEF folder as this computer reaches it, with every missing level created.
        if (tipo == u"TD") {
            const QString pasta = comSeparador(raizProduto(dsTabdef, L), L) + QStringLiteral("TABDEF") + L;
            criarPasta(pasta, false);
            return pasta;
        }
        if (tipo == u"TB")
            return servidorTabdef + u':' + comSeparador(cbTabdef, S) + QStringLiteral("TABDEF") + S;
        // The "BK" codes give the server's own path with no "server:" prefix.
        if (tipo == u"BK")
            return CB + arq + ano + S;
        if (tipo == u"BKF")
            return ehFdb(FB) ? FB : FB + QStringLiteral("FOTOS") + S + QStringLiteral("KORVFOTOS.FDB");
        if (tipo == u"BKA")
            return CB + arq + QString::number(StrToInt(ano) - 1) + S;
        if (tipo == u"BKT")
            return CB + arq + ano + S + QStringLiteral("TEMP") + S;
        if (tipo == u"BKAD" || tipo == u"BKAB") {
            // Created through this computer's view; BKAB answers the server's view of it.
            const QString local = DS + arq + ano + L + QStringLiteral("BCK") + L;
            criarPasta(local, false);
            return tipo == u"BKAD" ? local : CB + arq + ano + S + QStringLiteral("BCK") + S;
        }
        if (tipo == u"AP")
            return DS;
        // Only the last level is created, so the year's data folder must already exist or Erro is
        // thrown.
        if (tipo == u"TPD" || tipo == u"TPB") {
            const QString local = DS + arq + ano + L + QStringLiteral("TEMP") + L;
            criarPasta(local, true);
            return tipo == u"TPD" ? local : CB + arq + ano + S + QStringLiteral("TEMP") + S;
        }
        if (tipo == u"DE" || tipo == u"DI") {
            const QString pasta = DS + arq + ano + L +
                                  (tipo == u"DE" ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + L;
            criarPasta(pasta, false);
            return pasta;
        }
        if (tipo == u"RTM") {
            const QString pasta = DS + QStringLiteral("RTM") + L;
            criarPasta(pasta, true);
            return pasta;
        }
        if (tipo == u"EXE")
            return comSeparador(raizProduto(DS, L), L);
        // In server mode, an unknown code gives an empty string.
        return {};
    }

    // Local mode: the database is on this computer. A Windows server separator on a Linux
    // computer would name no folder, so the local separator stands in for it.
    const QChar S = sepServidor == u'/' ? sepServidor : L;
    // Locally, the data folder, the database folder and the "BK" folder are the same.
    if (tipo == u"B" || tipo == u"D" || tipo == u"BK")
        return CB + arq + ano + S;
    if (doisPrimeiros == u"BA" || doisPrimeiros == u"DA")
        return CB + arq + anoDoTipo(ano, tipo, -1) + S;
    if (tresPrimeiros == u"B2A" || tresPrimeiros == u"B3A" || tresPrimeiros == u"B4A")
        return CB + arq + QString::number(StrToInt(ano) - tipo.mid(1, 1).toInt()) + S;
    if (tipo == u"AP")
        return CB;
    // Every created local subfolder sits under the year's data folder; unico chooses mkdir over
    // mkpath.
    auto criada = [&](const QString& sub, bool unico) {
        const QString pasta = CB + arq + ano + S + sub + S;
        criarPasta(pasta, unico);
        return pasta;
    };
    if (tipo == u"BKAD" || tipo == u"BKAB")
        return criada(QStringLiteral("BCK"), false);
    if (tipo == u"TPB" || tipo == u"TPD")
        return criada(QStringLiteral("TEMP"), true);
    if (tipo == u"DE")
        return criada(QStringLiteral("EXPORTA"), false);
    if (tipo == u"DI")
        return criada(QStringLiteral("IMPORTA"), false);
    // RTM hangs directly off the data folder, not the year's folder.
    if (tipo == u"RTM") {
        const QString pasta = CB + QStringLiteral("RTM") + S;
        criarPasta(pasta, true);
        return pasta;
    }
    if (tipo == u"EXE")
        return comSeparador(raizProduto(CB, L), S);
    // Any other code ends here, TD and TB included: the TABDEF folder under the product root of
    // Caminho_Base_Dados, which is not created.
    return comSeparador(raizProduto(CB, L), S) + QStringLiteral("TABDEF") + S;
}

// The database is the "B" folder plus a fixed name, the year and ".FDB". An empty ISC_USER or
// ISC_PASSWORD counts as unset and falls back to the built-in user or the INI password.
db::ConnectionParams parametrosBanco(const Ambiente& ambiente)
{
    const ConfigKorv k = ConfigKorv::ler(caminhoKorvIni(ambiente));
    db::ConnectionParams p;
    p.database =
        CaminhoDB(QStringLiteral("B"), ambiente) + QStringLiteral("KORV") + k.ano + QStringLiteral(".FDB");
    const QString usuario = GetEnvVarValue(QStringLiteral("ISC_USER"));
    const QString senha = GetEnvVarValue(QStringLiteral("ISC_PASSWORD"));
    p.user = usuario.isEmpty() ? kUsuarioBanco.toString() : usuario;
    p.password = senha.isEmpty() ? k.senhaBanco : senha;
    p.role = QStringLiteral("RoleName");
    return p;
}

// ---------------------------------------------------------------------------------------
// Database error translation.

namespace {

// The line break used to join every box's lines and the texts built below.
const QString kCr = QStringLiteral("\r");

port::Message caixaErro(const QStringList& linhas)
{
    return port::Message::of(QStringLiteral("Erro"), linhas.join(kCr), port::MsgIcon::Error);
}

// A line feed, then the message from where the keyword stands up to and including the next
// double quote (or to the end): the constraint's name as the engine quotes it.
QString extrair(const QString& m, const QString& u, const QString& chave)
{
    // The position is found in the upper-cased copy and then used on the original message, so both
    // must keep the same character positions. For example, on 'constraint FK_A on "T"' this gives
    // a line feed plus 'FK_A on "'.
    const qsizetype inicio = u.indexOf(chave);
    const qsizetype aspas = m.indexOf(u'"', inicio);
    return u'\n' + (aspas < 0 ? m.mid(inicio) : m.mid(inicio, aspas - inicio + 1));
}

// Shared by causaErroGravacao and traduzirErroBanco, so both word a duplicate key the same way.
const QString kChaveExistente = QStringLiteral("Violação de Chave Primária! Registro já Existe...");

QString textoRegistroEmUso()
{
    return QStringList{QStringLiteral("Acesso ao registro foi negado."), QString(),
                       QStringLiteral("O mesmo esta em uso por outro usuário."), QString(),
                       QStringLiteral("Verifique, ou tente mais tarde.")}
        .join(kCr);
}

// The rule of a key that already exists, on the upper-cased message.
bool chaveExistente(const QString& u)
{
    // Expects the upper-cased message, so any "pk_" in the original matches too.
    return u.contains(u"UNIQUE INDEX") || u.contains(u"PK_");
}

// The database layer's own texts that end its lines in Portuguese on what the server's
// administrator, the server's disk or a character set did.
constexpr QLatin1StringView kCausasNoServidor[] = {
    db::engine::kDatabaseShutDown,  db::engine::kAttachmentEnded,        db::engine::kLoginRefused,
    db::engine::kDatabaseReadOnly,  db::engine::kServerFileFailed,       db::engine::kTooManyAttachments,
    db::engine::kCharacterSetCannotHold, db::engine::kRowInUse,          db::engine::kServerUnreachable,
    db::engine::kHostUnknown,       db::engine::kDatabaseNotFound};

// The engine's English texts (and the database layer's own) that follow the database layer's
// lines in Portuguese.
constexpr QLatin1StringView kTextosDoMotor[] = {
    db::engine::kServerStoppedAnswering, db::engine::kUnableToComplete, db::engine::kNetReadError,
    db::engine::kNetWriteError,          db::engine::kConnectionLost,   db::engine::kConnectionShutdown,
    db::engine::kInvalidDatabaseHandle,  db::engine::kWrongOds,         db::engine::kIoError,
    db::engine::kCommitOutcomeUnknown};

// Case-insensitive, unlike the line-start check in causaNoServidor.
bool temTexto(const QString& linha, QLatin1StringView texto)
{
    return linha.contains(texto, Qt::CaseInsensitive);
}

// Where the program takes the user and the password it logs in with, and who must set them.
QString origemDoLogin(AberturaBanco quem)
{
    // The environment is read at call time, so the text names the source actually in effect for
    // the login.
    if (quem == AberturaBanco::GeracaoSemJanela)
        return QStringLiteral("A geração sem janela entra com o usuário \"") + kUsuarioBanco.toString() +
               QStringLiteral("\" e com a senha da variável de ambiente VUVAD_DB_PASSWORD.") + kCr +
               QStringLiteral("Peça ao administrador do servidor do Firebird para definir esse usuário com "
                              "essa senha; depois rode a geração novamente.");
    const QString usuario =
        GetEnvVarValue(QStringLiteral("ISC_USER")).isEmpty()
            ? QStringLiteral("com o usuário \"") + kUsuarioBanco.toString() + QStringLiteral("\", o do sistema,")
            : QStringLiteral("com o usuário da variável de ambiente ISC_USER");
    const QString senha =
        GetEnvVarValue(QStringLiteral("ISC_PASSWORD")).isEmpty()
            ? QStringLiteral("com a senha da chave \"SenhaBanco\" da seção [KORV] do arquivo \"KORV.INI\" "
                             "(sem a chave, a senha padrão do sistema)")
            : QStringLiteral("com a senha da variável de ambiente ISC_PASSWORD");
    return QStringLiteral("O programa entra ") + usuario + QStringLiteral(" e ") + senha + u'.' + kCr +
           QStringLiteral("Peça ao administrador do servidor do Firebird para definir esse usuário com essa "
                          "senha (ou informe na chave \"SenhaBanco\" a senha definida no servidor); depois "
                          "tente novamente.");
}

// Where the program takes the server and the database's path, and who may change them.
QString origemDoCaminho(AberturaBanco quem)
{
    if (quem == AberturaBanco::GeracaoSemJanela)
        return QStringLiteral("A geração sem janela abre a base de dados informada na sua linha de comando "
                              "(servidor:caminho).");
    return QStringLiteral("O programa toma o servidor da chave \"Servidor\" e a pasta das bases de dados da "
                          "chave \"Caminho_Base_Dados\" da seção [KORV] do arquivo \"KORV.INI\" (a base de "
                          "dados é o arquivo KORV mais o ano, na pasta ARQ mais o ano).");
}

// Returns the database layer's Portuguese lines: every line before the first one holding a known
// server cause or engine text. For example, "A\nB\n<engine text>\nC" gives "A\rB". It returns an
// empty string when no line matches or the first line already matches. A refused login, or an
// unknown or unreachable database, adds a hint on where those settings come from.
QString linhasDoBanco(const QString& mensagem, AberturaBanco quem)
{
    const QStringList linhas = mensagem.split(u'\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        bool doServidor = false;
        for (QLatin1StringView texto : kCausasNoServidor)
            doServidor = doServidor || temTexto(linhas[i], texto);
        bool doMotor = doServidor;
        for (QLatin1StringView texto : kTextosDoMotor)
            doMotor = doMotor || temTexto(linhas[i], texto);
        if (!doMotor)
            continue;
        if (i == 0)
            return {};
        // The program's log says what the box says, in Portuguese: the engine's English and the
        // database layer's own markers stay out of it.
        qWarning().noquote() << linhas.first(i).join(u'\n');
        QString r = linhas.first(i).join(kCr);
        // The hint follows the matching line; a refused login is checked before the path causes.
        if (temTexto(linhas[i], db::engine::kLoginRefused))
            r += kCr + origemDoLogin(quem);
        else if (temTexto(linhas[i], db::engine::kDatabaseNotFound) ||
                 temTexto(linhas[i], db::engine::kServerUnreachable) || temTexto(linhas[i], db::engine::kHostUnknown))
            r += kCr + origemDoCaminho(quem);
        return r;
    }
    return {};
}

} // namespace

// The public form always words the hints for a module opened from the settings.
QString linhasDoBanco(const QString& mensagem)
{
    return linhasDoBanco(mensagem, AberturaBanco::Modulo);
}

// Counts a server cause only when it starts a line after a line feed, so a cause on the first line
// is ignored. The match is case-sensitive.
QString causaNoServidor(const QString& mensagem)
{
    for (QLatin1StringView texto : kCausasNoServidor)
        if (mensagem.contains(u'\n' + texto))
            return linhasDoBanco(mensagem);
    return {};
}

// The order matters: a key violation wins, then the dataset's own changed-record error, then the
// database lines, which may come back empty.
QString causaErroGravacao(const QString& mensagem)
{
    const QString u = port::asciiUpper(mensagem);
    if (chaveExistente(u) || u.contains(u"VIOLATION OF PRIMARY OR UNIQUE KEY"))
        return kChaveExistente;
    // Only exact equality with that message's text counts.
    if (mensagem == data::DataSetError::recordChanged().message())
        return registroAlterado();
    return linhasDoBanco(mensagem);
}

QString registroAlterado()
{
    return QStringLiteral("O registro foi alterado ou excluído por outro usuário depois que esta janela o leu: "
                          "nada foi gravado.") +
           kCr +
           QStringLiteral("Cancele a alteração (ou feche a janela e abra-a de novo) para ver os dados atuais; "
                          "depois refaça a alteração.");
}

// Words a failed open in one of three ways: the engine did not answer, the file is held by another
// program, or a general text built from the database lines. The closing advice ("de novo") depends
// on who opened the database.
QString causaFalhaConexao(const QString& mensagemDoMotor, const QString& banco, AberturaBanco quem)
{
    const bool modulo = quem != AberturaBanco::GeracaoSemJanela;
    const bool reconexao = quem == AberturaBanco::ModuloReconexao;
    QString deNovo = QStringLiteral("rode a geração novamente");
    if (quem == AberturaBanco::Modulo)
        deNovo = QStringLiteral("abra este módulo novamente");
    else if (reconexao)
        deNovo = QStringLiteral("tente novamente");
    if (mensagemDoMotor.startsWith(db::engine::kEngineNoAnswer)) {
        // The engine waits on a lock of the memory that every Firebird process of the computer
        // shares (a process that ended without leaving it, say): no call of this program gets
        // it out, only the end of the Firebird processes that share that memory.
        const qint64 espera = (db::engineWait().count() + 999) / 1000;
        const QString segundos =
            QString::number(espera) + (espera == 1 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
        // With no ':' the database is taken as a local file; otherwise the text before the first
        // ':' is the server's name.
        const qsizetype doisPontos = banco.indexOf(u':');
        if (doisPontos < 0)
            return QStringLiteral("O Firebird deste computador não respondeu em ") + segundos +
                   QStringLiteral(" ao abrir a base de dados ") + banco +
                   QStringLiteral(": o motor do Firebird está travado, à espera de outro processo do Firebird "
                                  "do computador (o serviço firebird3.0 ou outro programa).") +
                   kCr +
                   QStringLiteral("Feche os outros programas que usam o Firebird e reinicie o serviço do "
                                  "Firebird (sudo systemctl restart firebird3.0), ou reinicie o computador; "
                                  "depois ") +
                   deNovo + u'.';
        const QString servidor = banco.left(doisPontos);
        return QStringLiteral("O servidor do Firebird \"") + servidor + QStringLiteral("\" não respondeu em ") +
               segundos + QStringLiteral(" ao abrir a base de dados ") + banco + QStringLiteral(".") + kCr +
               QStringLiteral("Verifique a conexão deste computador com o servidor (a rede, a VPN) e peça ao "
                              "responsável pelo servidor para verificar o serviço do Firebird; depois ") +
               (reconexao ? QStringLiteral("tente novamente quando o servidor responder") : deNovo) + u'.';
    }
    if (!mensagemDoMotor.contains(db::engine::kOpenedByAnotherEngine, Qt::CaseInsensitive)) {
        // When no Portuguese lines precede the engine text, the whole engine message is shown
        // instead.
        const QString linhas = linhasDoBanco(mensagemDoMotor, quem);
        QString causa = QStringLiteral("Não foi possível abrir a base de dados ") + banco + kCr +
                        (linhas.isEmpty() ? mensagemDoMotor : linhas);
        // A file of a newer Firebird opens through the server that wrote it, named where the
        // program takes the server.
        if (mensagemDoMotor.contains(db::engine::kWrongOds, Qt::CaseInsensitive)) {
            const QString servidor =
                modulo ? QStringLiteral("informe o servidor na chave \"Servidor\" do arquivo "
                                        "\"KORV.INI\" e a pasta das bases de dados no servidor "
                                        "na chave \"Caminho_Base_Dados\".")
                       : QStringLiteral("informe a base de dados como servidor:caminho.");
            causa += kCr + QStringLiteral("Para abri-la pelo servidor, ") + servidor;
        }
        return causa;
    }
    // Without a server, Firebird's embedded engine lets one program at a time use a database
    // file: a second program cannot open it while the first one has it open.
    return QStringLiteral("A base de dados ") + banco +
           QStringLiteral(" está aberta em outro programa (outra janela deste módulo ou outro módulo do "
                          "sistema).") +
           kCr +
           QStringLiteral("Sem o servidor do Firebird, a base de dados só pode ser usada por um programa de "
                          "cada vez: feche o outro programa e ") +
           deNovo +
           QStringLiteral(", ou use o servidor do Firebird, ") +
           (modulo ? QStringLiteral("informando-o na chave \"Servidor\" do arquivo \"KORV.INI\".")
                   : QStringLiteral("informando a base de dados como servidor:caminho."));
}

// Adds one box per matching pattern, so a single message can yield several boxes. If no pattern
// showed a box, a generic box with the database lines, or the raw message, is added.
TraducaoErroBanco traduzirErroBanco(const QString& m, const ConsultasErro& consultas)
{
    TraducaoErroBanco t;
    const QString u = port::asciiUpper(m);
    bool mostrou = false;
    auto mostrar = [&](port::Message caixa) {
        t.caixas << std::move(caixa);
        mostrou = true;
    };
    const QString atencao = QStringLiteral("Atenção!!! ");

    // All four names must appear before the detail configuration is looked up.
    if (u.contains(u"UNQ1_DESCON_DETALHE") && u.contains(u"_RECEIT_DESCON_DETALHE") &&
        u.contains(u"_DESCSUB") && u.contains(u"_SUBORD")) {
        // A missing callback or a failed query adds no box here, so the generic box follows.
        const std::optional<ConfigDetalhe> c =
            consultas.configDetalhe ? consultas.configDetalhe() : std::nullopt;
        // The box appears only when either parameter holds "N".
        if (c && (c->receitaDetalhe == u"N" || c->ctaPagDesco == u"N")) {
            mostrar(port::Message::of(
                QStringLiteral("Atenção"),
                QStringList{
                    QStringLiteral(
                        "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!"),
                    QString(),
                    QStringLiteral("Conforme parametrizado, o sistema está controlando o saldo financeiro do "
                                   "desconto pelo Detalhamento da Ficha de Receita. "),
                    QString(),
                    QStringLiteral(
                        "Verifique se existe Detalhamento da Conta Corrente igual o Detalhamento da "
                        "Ficha de Receita. "),
                    QString(),
                    QStringLiteral(
                        "OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente "
                        "possuir data de encerramento. "),
                    QString(), QStringLiteral("Descrição do problema: ") + m}
                    .join(kCr),
                port::MsgIcon::Warning));
        }
    }
    // Firebird words every update of a row another clerk holds or changed as a "deadlock": the
    // transaction is rolled back and the clerk tries again, the program goes on.
    if (m.contains(db::engine::kRowInUse) || u.contains(u"DEADLOCK")) {
        mostrar(port::Message::of(QStringLiteral("Atenção"), textoRegistroEmUso(), port::MsgIcon::Information));
    }
    if (u.contains(u"VALOR_MENOR_ANULADO"))
        mostrar(caixaErro(
            {atencao, QString(),
             QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                            "já existir uma anulação! "),
             QStringLiteral("A Operação será cancelada."), QString(),
             QStringLiteral(" Checagem:") + extrair(m, u, QStringLiteral("VALOR_MENOR_ANULADO"))}));
    if (u.contains(u"FK_"))
        mostrar(caixaErro(
            {atencao, QString(),
             QStringLiteral("Existem Registros que dependem do Registro que você está tentando alterar "
                            "ou excluir..."),
             QStringLiteral("A Operação será cancelada."), QString(),
             QStringLiteral(" Erro de chave estrangeira:") + extrair(m, u, QStringLiteral("FK_"))}));
    if (chaveExistente(u))
        mostrar(caixaErro({atencao, QString(), kChaveExistente, QString(),
                           QStringLiteral("A Operação será cancelada."), u}));
    if (u.contains(u"MUST HAVE A VALUE"))
        mostrar(caixaErro({atencao, QString(), QStringLiteral("Campo de Preenchimento Obrigatório!!!"),
                           QString(), QStringLiteral("Favor Informar um Valor")}));
    if (u.contains(u"COLUMN UNKNOWN"))
        mostrar(caixaErro({atencao, QString(),
                           QStringLiteral("Campo não encontrado na Tabela do Banco de Dados..."),
                           QStringLiteral("Efetuar Atualização do TABDEF..."), QString(),
                           QStringLiteral("Pode ser Necessário Atualizar o Banco do Exercicio Anterior"),
                           QString(), QStringLiteral("Erro Campo Não Encontrado:") + u}));
    // Upper-casing leaves the accented letters in lower case, so they are matched that way.
    if (u.contains(u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") ||
        u.contains(u"FALHA CATASTRóFICA")) {
        const std::optional<BloqueioBanco> b = consultas.bloqueio ? consultas.bloqueio() : std::nullopt;
        // A failed lock query clears mostrou, so the generic box is also added after any boxes
        // already collected.
        if (!b) {
            mostrou = false;
        } else if (b->bloqBanco == u"S") {
            mostrar(caixaErro(
                {atencao, QString(),
                 QStringLiteral("Operação não permitida, banco de dados bloqueado para manutenção!"),
                 QString(), QStringLiteral("A Operação será cancelada."), QString(),
                 QStringLiteral("Usuário responsável pelo bloqueio: ") + b->bloqNome,
                 QStringLiteral("Mensagem do usuário: ") + b->bloqMsg, QString(),
                 QStringLiteral("Erro:") + m}));
        } else {
            // Any other lock state shows the raw message alone.
            mostrar(caixaErro({m}));
        }
    }
    if (!mostrou) {
        const QString linhas = linhasDoBanco(m);
        t.caixas << caixaErro({QStringLiteral("Ocorreram Problemas..."), linhas.isEmpty() ? m : linhas});
    }
    return t;
}

namespace {

// Runs `ler` on a connection opened for the call; every failure answers nullopt.
template <typename T, typename F> std::optional<T> comConexaoPropria(const Ambiente& ambiente, F ler)
{
    // Each call opens and closes its own connection; any std::exception, including a failed open,
    // gives nullopt.
    try {
        db::Connection conexao;
        conexao.open(parametrosBanco(ambiente));
        std::optional<T> r;
        {
            // The inner scope ends the transaction before the connection is closed.
            db::Transaction transacao(conexao, db::Transaction::Mode::ReadOnly);
            r = ler(transacao);
        }
        conexao.close();
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Always reads the "CONTAS" module; a missing row gives an empty string, and a found value is
// trimmed.
QString valorConfig(db::Transaction& transacao, const QString& parametro)
{
    db::Query q(transacao,
                QStringLiteral("SELECT A.* FROM CONFIG_KORV A WHERE A.modulo = ? AND A.parametro = ?"));
    q.bind(0, QStringLiteral("CONTAS"));
    q.bind(1, parametro);
    q.execute();
    return q.next() ? q.value(QStringLiteral("VALOR")).toString().trimmed() : QString();
}

} // namespace

// Each lambda captures a copy of ambiente, so the callbacks outlive the caller, and every call
// queries the database anew.
ConsultasErro consultasNoBanco(const Ambiente& ambiente)
{
    ConsultasErro c;
    c.configDetalhe = [ambiente]() {
        return comConexaoPropria<ConfigDetalhe>(ambiente, [](db::Transaction& t) {
            return std::optional<ConfigDetalhe>(
                ConfigDetalhe{valorConfig(t, QStringLiteral("RECEITA_DETALHE")),
                              valorConfig(t, QStringLiteral("CTA_PAG_DESCO"))});
        });
    };
    c.bloqueio = [ambiente]() {
        return comConexaoPropria<BloqueioBanco>(
            ambiente, [](db::Transaction& t) -> std::optional<BloqueioBanco> {
                db::Query q(t, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
                q.execute();
                // An empty table gives a default-built value, not nullopt, so traduzirErroBanco
                // still takes its "not locked" branch.
                if (!q.next())
                    return BloqueioBanco{};
                return BloqueioBanco{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
            });
    };
    return c;
}

// Lets pending events run before each box, quits the application when the translation asks to, and
// always returns true.
bool Tratar_Erro(const QString& mensagem, const ConsultasErro& consultas)
{
    const TraducaoErroBanco t = traduzirErroBanco(mensagem, consultas);
    for (const port::Message& caixa : t.caixas) {
        QCoreApplication::processEvents();
        port::MessageService::current().show(caixa);
    }
    if (t.encerrar)
        QCoreApplication::quit();
    return true;
}

// Builds the database-backed lookups and hands over to the overload above.
bool Tratar_Erro(const QString& mensagem, const Ambiente& ambiente)
{
    return Tratar_Erro(mensagem, consultasNoBanco(ambiente));
}

} // namespace core
