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
#include "port/Win1252.h"

namespace core {

namespace {

constexpr QChar kCr = u'\r';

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
    const qsizetype fim = texto.indexOf(QStringLiteral("?>"));
    const bool utf8 = texto.startsWith(QStringLiteral("<?")) && fim > 0 &&
                      texto.left(fim).contains(QStringLiteral("utf-8"), Qt::CaseInsensitive);
    return utf8 ? texto.toUtf8() : port::toWin1252(texto);
}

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

} // namespace

ConfigDataSnap ConfigDataSnap::deParametros(const ParametrosTcemt& parametros)
{
    ConfigDataSnap config;
    config.servidor = parametros.servidorGresk();
    config.porta = parametros.portaGresk();
    config.autentica = parametros.autenticaGresk();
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

int CanalDataSnapRest::porta() const
{
    bool ok = false;
    const int numero = m_config.porta.trimmed().toInt(&ok);
    if (!ok || numero < 1 || numero > 65535)
        throw Erro(QStringLiteral("Porta do servidor de aplicação inválida: \"%1\".").arg(m_config.porta));
    return numero;
}

std::unique_ptr<ComandoDataSnap> CanalDataSnapRest::preparar(const QString& texto, qsizetype entradas)
{
    if (m_config.servidor.trimmed().isEmpty())
        throw Erro(QStringLiteral("Servidor de aplicação não informado."));
    porta();
    const qsizetype ponto = texto.indexOf(u'.');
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
    url.setPath(QString::fromLatin1(caminho), QUrl::TolerantMode);
    return url;
}

QVariant CanalDataSnapRest::chamar(const QString& texto, const QList<QVariant>& entradas)
{
    if (!m_rede)
        m_rede = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest pedido(endereco(texto, entradas));
    pedido.setRawHeader(kCabecalhoAutentica, m_config.autentica.toUtf8());
    pedido.setRawHeader("Accept", "application/json");

    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> resposta(
        m_rede->get(pedido), [](QNetworkReply* r) { r->deleteLater(); });
    QEventLoop laco;
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(resposta.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QObject::connect(&relogio, &QTimer::timeout, &laco, &QEventLoop::quit);
    relogio.start(m_config.espera);
    if (!resposta->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    if (!resposta->isFinished()) {
        resposta->abort();
        const double segundos = double(m_config.espera.count()) / 1000.0;
        throw Erro(QStringLiteral("O servidor de aplicação em %1 não respondeu em %2 segundo(s).")
                       .arg(onde(), QString::number(segundos, 'g', 6).replace(u'.', u',')) +
                   kCr + QStringLiteral("Verifique se o servidor está ativo e tente novamente."));
    }

    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray corpo = resposta->readAll();
    if (!status.isValid())
        throw Erro(
            QStringLiteral("Não foi possível comunicar com o servidor de aplicação em %1.").arg(onde()) +
            kCr + QStringLiteral("Erro: ") + resposta->errorString());

    QJsonParseError falha{};
    const QJsonDocument json = QJsonDocument::fromJson(corpo, &falha);
    const QJsonObject objeto = json.object();
    if (objeto.contains(QStringLiteral("error")))
        throw Erro(QStringLiteral("O servidor de aplicação informou um erro:") + kCr +
                   objeto.value(QStringLiteral("error")).toVariant().toString());
    if (status.toInt() != 200)
        throw Erro(QStringLiteral("O servidor de aplicação em %1 recusou o pedido (HTTP %2).")
                       .arg(onde())
                       .arg(status.toInt()));
    const QJsonValue resultado = objeto.value(QStringLiteral("result"));
    if (falha.error != QJsonParseError::NoError || !resultado.isArray())
        throw Erro(QStringLiteral("Resposta inválida do servidor de aplicação em %1.").arg(onde()));
    return valorDoResultado(resultado.toArray().at(0));
}

} // namespace core
