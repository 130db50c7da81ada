#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "core/CanalDataSnap.h"

class QNetworkAccessManager;

namespace core {

class ParametrosTcemt;

// Where a DataSnap application server answers and how long to wait for it.
struct ConfigDataSnap {
    QString servidor;
    QString porta;     // text, as the settings keep it; checked when a command is prepared
    QString autentica; // the DSAutentica value the server checks; never logged or shown
    std::chrono::milliseconds espera{std::chrono::seconds(30)};

    // The tax-collection product's server as TCEMTPARAM.INI describes it; a wait below one
    // second takes the default.
    static ConfigDataSnap deParametros(const ParametrosTcemt& parametros);
};

// A DataSnap connection over the server's REST/HTTP interface (the raw DataSnap TCP
// transport is not spoken). One call is one request:
//
//   GET http://<servidor>:<porta>/datasnap/rest/<Classe>/<Metodo>/<p0>/<p1>/.../<pN>
//   DSAutentica: <autentica>
//
// each input one path segment, in order, percent-encoded as UTF-8 (so "/" in a date is
// "%2F", and an empty text an empty segment), Booleans as "true" or "false". The server
// answers {"result":[<valor>]}; a data packet comes either as a JSON text holding the packet
// XML or as a JSON array of its bytes, and is handed on as a QByteArray; any other value as
// its QVariant. A failed call answers {"error":"<mensagem>"}. REST is stateless, so
// preparing a command checks the address and sends nothing.
//
// The authentication value goes to the configured server alone: a redirect is never
// followed (a DataSnap server has no reason to send the client elsewhere) and is told as a
// failure, with the address it pointed to. The answer is read as it arrives and the read
// stops once it passes kLimiteResposta (a length declared above it is refused before
// reading), so a server that sends without end holds no more memory than that; a compressed
// answer is bounded by what it expands to, whatever its ratio. The answer read is 200 or 203
// (a transforming proxy's); an interim answer (1xx), which the network layer takes for the
// final one, is refused, and so is one without content (204, 205). A refused answer of any
// cause closes the channel's connections, so nothing left unread on one is taken for the next
// request's answer; a good one leaves its connection open for the next call. A call waits
// for the answer in a local event loop that leaves out user input, so the window keeps
// painting; past `espera` the request is abandoned. Every failure throws core::Erro in
// Portuguese (the authentication value never appears in it; the server's own error text is
// shortened to a readable length); one that cuts the answer short after it began tells the
// true cause. UI thread only; a QCoreApplication must exist.
class CanalDataSnapRest : public CanalDataSnap {
public:
    static constexpr const char* kContexto = "datasnap/";
    static constexpr const char* kCabecalhoAutentica = "DSAutentica";
    // The largest answer read. A row of the search result is a few hundred bytes, so even
    // tens of thousands of cancelled entries answer a few megabytes.
    static constexpr qint64 kLimiteResposta = qint64(64) * 1024 * 1024;
    // The longest server error text shown whole, in characters and in lines.
    static constexpr qsizetype kMaximoErro = 500;
    static constexpr qsizetype kMaximoLinhasErro = 12;

    explicit CanalDataSnapRest(ConfigDataSnap config);
    ~CanalDataSnapRest() override;

    std::unique_ptr<ComandoDataSnap> preparar(const QString& texto, qsizetype entradas) override;

    // The request address of the method `texto` with these inputs.
    QUrl endereco(const QString& texto, const QList<QVariant>& entradas) const;
    // One call of the method; the server's answer.
    QVariant chamar(const QString& texto, const QList<QVariant>& entradas);

private:
    QString onde() const;
    int porta() const;
    // The whole body of the answer, read within the wait and the bound; throws core::Erro.
    QByteArray receber(QNetworkReply& resposta) const;
    // The method's result in an answer received whole.
    QVariant resultado(const QNetworkReply& resposta, const QByteArray& corpo) const;
    QString naoComunicou(const QNetworkReply& resposta) const;
    QString redirecionou(const QNetworkReply& resposta) const;

    ConfigDataSnap m_config;
    std::unique_ptr<QNetworkAccessManager> m_rede;
};

// Why the server could not be reached, in Portuguese, for a failed request's error and
// Qt's text of it (which tells an unreachable network apart only in words); `servidor` is
// the host asked. `respostaIniciada`: the failure came once the answer had begun (its status
// line read), so a closed connection cut it short and a content error is a body that could not
// be decoded.
QString causaDaFalhaDeRede(QNetworkReply::NetworkError erro, const QString& textoQt, const QString& servidor,
                           bool respostaIniciada = false);

// `texto` cut to `maximo` characters or `linhas` lines, whichever comes first, with a note of
// its whole length; unchanged when shorter.
QString abreviarTexto(const QString& texto, qsizetype maximo, qsizetype linhas);

} // namespace core
