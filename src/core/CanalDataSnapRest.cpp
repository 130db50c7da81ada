/*
 * Sends each DataSnap server-method call as an HTTP GET to the configured host and port, with the
 * class name, the method name and each input as path segments, and turns the JSON answer into a
 * QVariant. preparar checks the configuration and the method text once. Each execution of a
 * command then goes through chamar, which builds the URL, sends it with the authentication header,
 * collects the body under a size limit and a deadline in receber, and judges status and JSON in
 * resultado. The QNetworkAccessManager is created on the first call and kept, so connections are
 * reused until a refused answer empties its cache. Failures are raised as core::Erro with a
 * message for the clerk, its network cause worded by causaDaFalhaDeRede.
 */
#include "core/CanalDataSnapRest.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/Configuracao.h"
#include "core/Excecoes.h"
#include "port/PtBr.h"
#include "port/Win1252.h"

namespace core {

namespace {

// Separates the parts of each message shown to the clerk.
constexpr QChar kCr = u'\r';

// How much of the answer Qt holds before it is taken: the socket is not read further
// meanwhile.
constexpr qint64 kBlocoLeitura = qint64(1) * 1024 * 1024;

// Closing advice for messages where the server was not reached or answered nothing usable; it
// names the settings the address comes from.
const QString kConfira =
    QStringLiteral("Verifique se o servidor de aplicação do GRESK está ativo e, em Configurações (arquivo "
                   "TCEMTPARAM.INI, seção VUVAD), o servidor (SERVIDORGRESK) e a porta (PORTAGRESK).");
// Closing advice for answers too large or unfinished, where the server was reached.
const QString kConfiraResposta =
    QStringLiteral("Verifique o servidor de aplicação do GRESK ou pesquise um período menor.");

// Truncating division: a limit of 50 × 1024 × 1024 bytes reads "50 MB".
QString limite()
{
    return port::PtBr::formatCount(CanalDataSnapRest::kLimiteResposta / (1024 * 1024)) +
           QStringLiteral(" MB");
}

// Holds only a reference to the channel and forwards each execution to chamar with its method
// text, which is why the channel must outlive it.
class ComandoRest : public ComandoDataSnap {
public:
    ComandoRest(CanalDataSnapRest& canal, const QString& texto, qsizetype entradas)
        : ComandoDataSnap(texto, entradas), m_canal(canal)
    {
    }

protected:
    QVariant executarMetodo(const QList<QVariant>& entradas) override
    {
        return m_canal.chamar(texto(), entradas);
    }

private:
    CanalDataSnapRest& m_canal;
};

// One input as a path segment: a bool becomes true or false, anything else its string form
// percent-encoded, so a '/' inside a value cannot split the path; e.g. "a b/c" becomes
// "a%20b%2Fc".
QByteArray segmento(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    return QUrl::toPercentEncoding(valor.toString());
}

// A packet's XML text as the bytes of its file: UTF-8 when its declaration says so, else the
// ANSI form the dataset layer reads as Windows-1252.
QByteArray bytesDoPacote(const QString& texto)
{
    // UTF-8 only when the text opens with "<?" and "utf-8" appears before the first "?>"; e.g. an
    // encoding="UTF-8" declaration gives UTF-8 bytes, while a text with no declaration goes
    // through toWin1252.
    const qsizetype fim = texto.indexOf(QStringLiteral("?>"));
    const bool utf8 = texto.startsWith(QStringLiteral("<?")) && fim > 0 &&
                      texto.left(fim).contains(QStringLiteral("utf-8"), Qt::CaseInsensitive);
    return utf8 ? texto.toUtf8() : port::toWin1252(texto);
}

// Turns the method's answer into what the caller gets: a string is taken as a packet and turned
// into bytes, an array of numbers 0 to 255 into raw bytes, null or undefined into an invalid
// QVariant, and anything else into Qt's own conversion.
QVariant valorDoResultado(const QJsonValue& valor)
{
    if (valor.isString())
        return bytesDoPacote(valor.toString());
    if (valor.isArray()) {
        const QJsonArray bytes = valor.toArray();
        QByteArray pacote;
        pacote.reserve(bytes.size());
        for (const QJsonValue& b : bytes) {
            const int v = b.toInt(-1);
            // toInt(-1) also gives -1 for a fractional number, so one element that is not a whole
            // number from 0 to 255 makes the whole array come back as a plain list; e.g. [60, 63,
            // 300] or [1.5] is not taken as bytes.
            if (!b.isDouble() || v < 0 || v > 255)
                return valor.toVariant();
            pacote.append(char(v));
        }
        return pacote;
    }
    if (valor.isNull() || valor.isUndefined())
        return {};
    return valor.toVariant();
}

// An answer whose status tells an error (4xx, 5xx): Qt gives it an error of its own once its
// body has come.
bool statusDeErro(const QNetworkReply& resposta)
{
    return resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
}

// Whether the answer failed on its way (not reached, cut short, not decodable) rather than
// being an error the server answered.
bool falhouNaTransferencia(const QNetworkReply& resposta)
{
    // With no error status, any error is a transfer failure. With one, Qt adds a content error
    // derived from the status, e.g. ContentNotFoundError for 404. That is not a transfer failure,
    // but codes below ContentAccessDenied (connection and proxy errors) and ProtocolFailure still
    // are.
    const QNetworkReply::NetworkError erro = resposta.error();
    if (erro == QNetworkReply::NoError)
        return false;
    return !statusDeErro(resposta) || int(erro) < QNetworkReply::ContentAccessDenied ||
           erro == QNetworkReply::ProtocolFailure;
}

} // namespace

// Copies the application-server settings; the wait is the only value corrected here.
ConfigDataSnap ConfigDataSnap::deParametros(const ParametrosTcemt& parametros)
{
    ConfigDataSnap config;
    config.servidor = parametros.servidorGresk();
    config.porta = parametros.portaGresk();
    config.autentica = parametros.autenticaGresk();
    // A wait under one second, zero or negative included, falls back to
    // ParametrosTcemt::kEsperaGreskPadrao; e.g. 0 gives the default and 30 gives 30 seconds.
    const int segundos = parametros.esperaGresk();
    config.espera = std::chrono::seconds(segundos >= 1 ? segundos : ParametrosTcemt::kEsperaGreskPadrao);
    return config;
}

CanalDataSnapRest::CanalDataSnapRest(ConfigDataSnap config) : m_config(std::move(config))
{
}

CanalDataSnapRest::~CanalDataSnapRest() = default;

QString CanalDataSnapRest::onde() const
{
    return m_config.servidor.trimmed() + u':' + m_config.porta.trimmed();
}

// Whole numbers from 1 to 65535 only, surrounding spaces allowed: " 8080 " gives 8080, while
// "80a", "0" or an empty text throw core::Erro quoting the setting untrimmed.
int CanalDataSnapRest::porta() const
{
    bool ok = false;
    const int numero = m_config.porta.trimmed().toInt(&ok);
    if (!ok || numero < 1 || numero > 65535)
        throw Erro(QStringLiteral("Porta do servidor de aplicação inválida: \"%1\".").arg(m_config.porta));
    return numero;
}

// Checks what every call will need before a command exists, so a bad configuration is reported
// when preparing rather than on the first execution.
std::unique_ptr<ComandoDataSnap> CanalDataSnapRest::preparar(const QString& texto, qsizetype entradas)
{
    if (m_config.servidor.trimmed().isEmpty())
        throw Erro(QStringLiteral("Servidor de aplicação não informado."));
    // Called only for its check; the number is read again for each URL.
    porta();
    const qsizetype ponto = texto.indexOf(u'.');
    // The first point splits class and method: "Classe.Metodo" passes, while ".Metodo", "Classe."
    // and "Classe" throw; "A.b.c" addresses class A and method "b.c".
    if (ponto <= 0 || ponto == texto.size() - 1)
        throw Erro(QStringLiteral("Método do servidor de aplicação inválido: \"%1\".").arg(texto));
    return std::make_unique<ComandoRest>(*this, texto, entradas);
}

QUrl CanalDataSnapRest::endereco(const QString& texto, const QList<QVariant>& entradas) const
{
    const qsizetype ponto = texto.indexOf(u'.');
    QByteArray caminho = '/' + QByteArray(kContexto) + "rest/" + QUrl::toPercentEncoding(texto.left(ponto)) +
                         '/' + QUrl::toPercentEncoding(texto.mid(ponto + 1));
    for (const QVariant& valor : entradas)
        caminho += '/' + segmento(valor);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_config.servidor.trimmed());
    url.setPort(porta());
    // The path is already percent-encoded ASCII; tolerant mode keeps its escapes instead of
    // encoding each '%' again as %25.
    url.setPath(QString::fromLatin1(caminho), QUrl::TolerantMode);
    return url;
}

// Message for a request that got no status at all: the address, the cause in the clerk's words and
// where to check the settings.
QString CanalDataSnapRest::naoComunicou(const QNetworkReply& resposta) const
{
    return QStringLiteral("Não foi possível comunicar com o servidor de aplicação em %1.").arg(onde()) + kCr +
           QStringLiteral("Causa: ") +
           causaDaFalhaDeRede(resposta.error(), resposta.errorString(), m_config.servidor.trimmed()) + kCr +
           kConfira;
}

// The target is resolved against the request URL, shown without user info, query or fragment, and
// cut to 200 characters on its first line.
QString CanalDataSnapRest::redirecionou(const QNetworkReply& resposta) const
{
    const QUrl alvo = resposta.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    const QString para =
        alvo.isEmpty()
            ? QStringLiteral("um endereço não informado")
            : abreviarTexto(resposta.url()
                                .resolved(alvo)
                                .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                .toDisplayString(),
                            200, 1);
    return QStringLiteral("O servidor de aplicação em %1 redirecionou o pedido para %2.").arg(onde(), para) +
           kCr +
           QStringLiteral("O redirecionamento não foi seguido, pois a autenticação só vai ao servidor "
                          "configurado, e nada foi recebido.") +
           kCr + kConfira;
}

// One synchronous call: the body is collected within the limits, then judged. A new request goes
// out for every execution; only the network manager, and its connection cache, carries over
// between calls.
QVariant CanalDataSnapRest::chamar(const QString& texto, const QList<QVariant>& entradas)
{
    if (!m_rede)
        m_rede = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest pedido(endereco(texto, entradas));
    pedido.setRawHeader(kCabecalhoAutentica, m_config.autentica.toUtf8());
    pedido.setRawHeader("Accept", "application/json");
    // Redirects come back as 3xx answers and are refused in resultado, so the authentication
    // header goes only to the configured server.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A compressed answer is bounded by what it expands to (kLimiteResposta, as it is read), not
    // by its ratio: a search of alike rows compresses far better than Qt's check allows, and a
    // refused ratio would reach the clerk as an invalid answer.
    pedido.setDecompressedSafetyCheckThreshold(-1);

    // Released through deleteLater whether the call returns or throws, so no queued event of the
    // reply reaches a deleted object.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> resposta(
        m_rede->get(pedido), [](QNetworkReply* r) { r->deleteLater(); });
    try {
        return resultado(*resposta, receber(*resposta));
    } catch (...) {
        // An answer refused for any cause leaves its connection in an unknown place: the rest of
        // its body, or the final answer after an interim one, would be read as the answer to the
        // next request sent over it. Every connection of this channel is closed instead.
        if (resposta->isRunning() && resposta->error() == QNetworkReply::NoError)
            resposta->abort();
        m_rede->clearConnectionCache();
        throw;
    }
}

// Runs a local event loop until the reply finishes, fails on its way, passes the size limit or the
// wait runs out, collecting the body as it comes. It then turns every outcome other than a
// finished answer with a status into core::Erro. User input is excluded while it waits.
QByteArray CanalDataSnapRest::receber(QNetworkReply& resposta) const
{
    // Caps what Qt buffers, so the limit is checked as the body arrives rather than after Qt has
    // taken all of it.
    resposta.setReadBufferSize(kBlocoLeitura);
    QEventLoop laco;
    QTimer relogio;
    QByteArray corpo;
    QString recusa; // why the answer was not read to its end
    auto recusar = [&](const QString& motivo) {
        recusa = motivo;
        laco.quit();
    };
    auto ler = [&] {
        // After a refusal nothing more is read, though the loop may still deliver readyRead before
        // it quits.
        if (!recusa.isEmpty())
            return;
        // Takes at most one byte past the limit: with 10 bytes held and a limit of 100, up to 91
        // more. Holding 101 proves the answer too large without reading further.
        corpo += resposta.read(kLimiteResposta + 1 - corpo.size());
        if (corpo.size() > kLimiteResposta)
            recusar(QStringLiteral("A resposta do servidor de aplicação em %1 passou do limite de %2 e a "
                                   "leitura foi interrompida; nada foi recebido.")
                        .arg(onde(), limite()) +
                    kCr + kConfiraResposta);
    };
    // Refuses before any body is read when the declared length is above the limit; an answer
    // without that header is bounded by ler instead.
    QObject::connect(&resposta, &QNetworkReply::metaDataChanged, &laco, [&] {
        const QVariant declarado = resposta.header(QNetworkRequest::ContentLengthHeader);
        if (declarado.isValid() && declarado.toLongLong() > kLimiteResposta)
            recusar(
                QStringLiteral("O servidor de aplicação em %1 anunciou uma resposta de %2 bytes, acima do "
                               "limite de %3; ela não foi lida.")
                    .arg(onde(), port::PtBr::formatCount(declarado.toLongLong()), limite()) +
                kCr + kConfiraResposta);
    });
    QObject::connect(&resposta, &QNetworkReply::readyRead, &laco, ler);
    QObject::connect(&resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // A failure while the answer comes (the connection lost, a body that does not decompress)
    // does not always finish the reply. An error status is told when its body has come, and
    // finishes it.
    QObject::connect(&resposta, &QNetworkReply::errorOccurred, &laco, [&] {
        if (!statusDeErro(resposta))
            laco.quit();
    });
    // The deadline covers the whole answer, not only its start: a body still arriving when it runs
    // out is reported as unfinished.
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, &laco, &QEventLoop::quit);
    relogio.start(m_config.espera);
    if (!resposta.isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    // A finished reply may still hold body that no readyRead delivered before the loop quit, so it
    // is read once more.
    if (resposta.isFinished())
        ler();
    if (!recusa.isEmpty())
        throw Erro(recusa);

    // Whether any status came: without one, the server answered nothing, whatever the error.
    const bool comecou = resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (falhouNaTransferencia(resposta)) {
        if (!comecou)
            throw Erro(naoComunicou(resposta));
        throw Erro(
            QStringLiteral("A resposta do servidor de aplicação em %1 não chegou inteira e nada foi "
                           "recebido.")
                .arg(onde()) +
            kCr + QStringLiteral("Causa: ") +
            causaDaFalhaDeRede(resposta.error(), resposta.errorString(), m_config.servidor.trimmed(), true) +
            kCr + QStringLiteral("Verifique o servidor de aplicação do GRESK e tente novamente."));
    }
    // Not finished and no transfer failure: the timer ended the loop.
    if (!resposta.isFinished()) {
        // Divides the wait's count by 1000 and writes a decimal comma: a count of 2500 reads "2,5"
        // and 30000 reads "30".
        const QString segundos =
            QString::number(double(m_config.espera.count()) / 1000.0, 'g', 6).replace(u'.', u',');
        if (comecou)
            throw Erro(QStringLiteral("O servidor de aplicação em %1 começou a responder, mas a resposta não "
                                      "terminou em %2 segundo(s); nada foi recebido.")
                           .arg(onde(), segundos) +
                       kCr + kConfiraResposta);
        throw Erro(QStringLiteral("O servidor de aplicação em %1 não respondeu em %2 segundo(s).")
                       .arg(onde(), segundos) +
                   kCr + QStringLiteral("Verifique se o servidor está ativo e tente novamente."));
    }
    // A finished reply with no status and no transfer error still counts as not reached.
    if (!comecou)
        throw Erro(naoComunicou(resposta));
    return corpo;
}

// Judges a finished answer by status first: interim (below 200) and redirect (3xx) answers are
// refused before the body is looked at. A JSON "error" member is then reported for any other
// status, ahead of the remaining status checks, so a 500 carrying the server's message shows that
// message, cut by abreviarTexto.
QVariant CanalDataSnapRest::resultado(const QNetworkReply& resposta, const QByteArray& corpo) const
{
    const int status = resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200)
        throw Erro(
            QStringLiteral("O servidor de aplicação em %1 enviou uma resposta provisória (HTTP %2), que "
                           "o programa não acompanha; o pedido foi abandonado e nada foi recebido.")
                .arg(onde())
                .arg(status) +
            kCr +
            QStringLiteral("Verifique o servidor de aplicação do GRESK e o proxy que houver entre ele "
                           "e este computador."));
    if (status >= 300 && status < 400)
        throw Erro(redirecionou(resposta));

    // A body that is not a JSON object yields an empty object, so it passes the error check and
    // fails below as an invalid answer.
    QJsonParseError falha{};
    const QJsonDocument json = QJsonDocument::fromJson(corpo, &falha);
    const QJsonObject objeto = json.object();
    if (objeto.contains(QStringLiteral("error")))
        throw Erro(QStringLiteral("O servidor de aplicação informou um erro:") + kCr +
                   abreviarTexto(objeto.value(QStringLiteral("error")).toVariant().toString(), kMaximoErro,
                                 kMaximoLinhasErro));
    if (status == 204 || status == 205)
        throw Erro(QStringLiteral("O servidor de aplicação em %1 respondeu sem conteúdo (HTTP %2); nada foi "
                                  "recebido.")
                       .arg(onde())
                       .arg(status) +
                   kCr + kConfira);
    // 203 is the answer as a transforming proxy passes it on.
    if (status != 200 && status != 203)
        throw Erro(QStringLiteral("O servidor de aplicação em %1 recusou o pedido (HTTP %2).")
                       .arg(onde())
                       .arg(status));
    const QJsonValue valor = objeto.value(QStringLiteral("result"));
    // Only a result array counts; its first element is the answer, and an empty array makes at(0)
    // undefined, which becomes an invalid QVariant.
    if (falha.error != QJsonParseError::NoError || !valor.isArray())
        throw Erro(QStringLiteral("Resposta inválida do servidor de aplicação em %1.").arg(onde()));
    return valorDoResultado(valor.toArray().at(0));
}

// Words a Qt network error as the cause sentence of a message. respostaIniciada picks the wording
// for a reply that had begun and, for content or protocol errors, gives a cause only then;
// otherwise these fall through to the socket text checks.
QString causaDaFalhaDeRede(QNetworkReply::NetworkError erro, const QString& textoQt, const QString& servidor,
                           bool respostaIniciada)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("a conexão foi recusada; não há servidor de aplicação ativo nessa porta.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("o computador \"%1\" não foi encontrado na rede.").arg(servidor);
    case QNetworkReply::RemoteHostClosedError:
        return respostaIniciada ? QStringLiteral("o servidor fechou a conexão antes de terminar a resposta.")
                                : QStringLiteral("o servidor fechou a conexão antes de responder.");
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolFailure:
        if (respostaIniciada)
            return QStringLiteral("a resposta chegou danificada e não pôde ser descompactada nem lida.");
        break;
    case QNetworkReply::TimeoutError:
        return QStringLiteral("o tempo de espera da conexão se esgotou.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("falhou a conexão segura (TLS/SSL) com o servidor.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("a rede não está disponível neste computador.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("o proxy de rede deste computador recusou ou não completou a conexão.");
    default:
        break;
    }
    // Qt tells an unreachable network or host, and a secure connection it could not set up,
    // only in the socket's words.
    if (textoQt.contains(u"SSL", Qt::CaseInsensitive) || textoQt.contains(u"TLS", Qt::CaseInsensitive))
        return causaDaFalhaDeRede(QNetworkReply::SslHandshakeFailedError, {}, servidor);
    if (textoQt.contains(u"unreachable", Qt::CaseInsensitive))
        return QStringLiteral("a rede do servidor não pode ser alcançada a partir deste computador.");
    // Anything else shows Qt's number, never its English text; e.g. UnknownNetworkError reads
    // "falha de rede (código 99)."
    return QStringLiteral("falha de rede (código %1).").arg(int(erro));
}

// Cuts a text at maximo characters or before its linhas-th line break, whichever comes first, and
// appends a note with the full length. A CR LF pair counts as one break, at its LF, and linhas of
// 0 or less never cuts at a break.
QString abreviarTexto(const QString& texto, qsizetype maximo, qsizetype linhas)
{
    qsizetype corte = std::min(texto.size(), maximo);
    qsizetype quebras = 0;
    for (qsizetype i = 0; i < corte; ++i) {
        // E.g. "a\r\nb\nc" with linhas 2: the CR is skipped because an LF follows, the LF at 2
        // counts one, the LF at 4 counts two, so corte is 4 and "a\r\nb" is kept.
        if (texto[i] == u'\n' || (texto[i] == u'\r' && (i + 1 == texto.size() || texto[i + 1] != u'\n'))) {
            if (++quebras == linhas) {
                corte = i;
                break;
            }
        }
    }
    // Only a text cut nowhere comes back unchanged; a cut at a break drops the break and
    // everything after it.
    if (corte == texto.size())
        return texto;
    return texto.left(corte) + QStringLiteral("…") + kCr +
           QStringLiteral("(texto abreviado; o original tem %1 caracteres)")
               .arg(port::PtBr::formatCount(texto.size()));
}

} // namespace core
