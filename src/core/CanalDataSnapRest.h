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
// reading), so a server that sends without end holds no more memory than that. A call waits
// for the answer in a local event loop that leaves out user input, so the window keeps
// painting; past `espera` the request is abandoned. Every failure throws core::Erro in
// Portuguese (the authentication value never appears in it; the server's own error text is
// shortened to a readable length). UI thread only; a QCoreApplication must exist.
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
    QString naoComunicou(const QNetworkReply& resposta) const;
    QString redirecionou(const QNetworkReply& resposta) const;

    ConfigDataSnap m_config;
    std::unique_ptr<QNetworkAccessManager> m_rede;
};

// Why the server could not be reached, in Portuguese, for a failed request's error and
// Qt's text of it (which tells an unreachable network apart only in words); `servidor` is
// the host asked.
QString causaDaFalhaDeRede(QNetworkReply::NetworkError erro, const QString& textoQt, const QString& servidor);

// `texto` cut to `maximo` characters or `linhas` lines, whichever comes first, with a note of
// its whole length; unchanged when shorter.
QString abreviarTexto(const QString& texto, qsizetype maximo, qsizetype linhas);

} // namespace core
