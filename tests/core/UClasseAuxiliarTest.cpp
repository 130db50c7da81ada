/*
 * Tests for the TdtmFinanceiroClient proxy and the helpers around its REST channel. The first
 * tests drive the proxy over CanalFalso, whose preparados list and chamadas records show which
 * server methods were prepared and what inputs each call sent. The CanalRest fixture runs the
 * proxy over CanalDataSnapRest against ServidorHttpFalso on loopback, checking the request path,
 * the authentication header, three encodings of the answered packet and the Portuguese error
 * texts. The last tests cover causaDaFalhaDeRede, abreviarTexto and how
 * ConfigDataSnap::deParametros reads defaults and overrides from ParametrosTcemt.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include "CanalFalso.h"
#include "ServidorHttpFalso.h"
#include "TestApp.h"
#include "core/uAppException.h"
#include "core/CanalDataSnap.h"
#include "core/CanalDataSnapRest.h"
#include "core/Configuracao.h"
#include "core/Excecoes.h"
#include "core/UClasseAuxiliar.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "port/Win1252.h"

namespace {

using core::TdtmFinanceiroClient;

using coretest::CanalFalso;

TEST(TdtmFinanceiroClient, NullConnectionIsRefusedWithTheDataSnapText)
{
    // The constructor must throw core::Erro carrying the DataSnap wording; reaching the FAIL line
    // means it accepted a null channel.
    try {
        TdtmFinanceiroClient proxy(nullptr);
        FAIL() << "a proxy was created without a connection";
    } catch (const core::Erro& e) {
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    }
}

TEST(TdtmFinanceiroClient, EachMethodIsPreparedOnceAndReusedWithNewValues)
{
    CanalFalso canal;
    TdtmFinanceiroClient proxy(&canal);
    // Construction alone prepares nothing; a method is prepared on its first call.
    EXPECT_TRUE(canal.preparados.isEmpty());

    const QVariant r1 =
        proxy._ConsultaDividaAtivaManual("1", "", "", "", "01/01/2019", "31/01/2019", "TRIB", "C");
    const QVariant r2 =
        proxy._ConsultaDividaAtivaManual("2", "", "", "", "01/02/2019", "28/02/2019", "NTRIB", "P");
    proxy._ConsultaDividaAtiva("3", "01/03/2019", "31/03/2019", "TRIB", "C", true);
    proxy._ConsultaDividaAtiva("3", "01/04/2019", "30/04/2019", "TRIB", "C", false);

    // Four calls over two methods must yield exactly two preparations, in first-call order, so a
    // second call to a method reuses its prepared command and only swaps the input values.
    EXPECT_EQ(canal.preparados, (QStringList{"TdtmFinanceiro._ConsultaDividaAtivaManual",
                                             "TdtmFinanceiro._ConsultaDividaAtiva"}));
    EXPECT_EQ(r1.toByteArray(), QByteArrayLiteral("<pacote/>"));
    // The fake answers each call with the same packet, so r2 equal to r1 shows the second call's
    // result was read just like the first.
    EXPECT_EQ(r2, r1);
    ASSERT_EQ(canal.chamadas.size(), 4u);
    // Index 1 is the second _ConsultaDividaAtivaManual call; its inputs must arrive as given,
    // empty strings included, proving the new values replaced the first call's.
    EXPECT_EQ(canal.chamadas[1].entradas,
              (QList<QVariant>{"2", "", "", "", "01/02/2019", "28/02/2019", "NTRIB", "P"}));
    // Inputs 1 and 2 go empty and the grouping goes as a Boolean.
    EXPECT_EQ(canal.chamadas[2].entradas,
              (QList<QVariant>{"3", QString(), QString(), "01/03/2019", "31/03/2019", "TRIB", "C", true}));
    // The fourth call passed false; checking the type as Bool catches a conversion to text or
    // integer that toBool alone would hide.
    EXPECT_EQ(canal.chamadas[3].entradas.at(7).typeId(), QMetaType::Bool);
    EXPECT_FALSE(canal.chamadas[3].entradas.at(7).toBool());
}

TEST(TdtmFinanceiroClient, TheConnectionsErrorReachesTheCaller)
{
    CanalFalso canal;
    // With falhar set the fake channel fails its calls; the test expects that failure to reach the
    // caller as core::Erro with its text intact, neither swallowed nor rewrapped.
    canal.falhar = true;
    TdtmFinanceiroClient proxy(&canal);
    try {
        proxy._ConsultaDividaAtivaManual("1", "", "", "", "01/01/2019", "31/01/2019", "TRIB", "C");
        FAIL() << "the error was swallowed";
    } catch (const core::Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Falha no método do servidor"));
    }
}

// Fixture for the REST channel: it builds ConfigDataSnap for the loopback server, wraps values in
// the DataSnap answer shape and makes a small dataset to send as a packet.
class CanalRest : public ::testing::Test {
protected:
    // A wait long enough for a server that answers; the mute server's case uses a short one.
    core::ConfigDataSnap config(const QString& porta,
                                std::chrono::milliseconds espera = std::chrono::seconds(10)) const
    {
        // Loopback address and a fixed authentication value, so tests can look for that value in
        // the request headers and make sure it never shows in error texts.
        core::ConfigDataSnap c;
        c.servidor = QStringLiteral("127.0.0.1");
        c.porta = porta;
        c.autentica = QStringLiteral("CHAVE-DE-TESTE");
        c.espera = espera;
        return c;
    }

    // Wraps a value as {"result":[valor]}, the JSON envelope from which the channel reads a
    // method's return value.
    static QByteArray resultado(const QJsonValue& valor)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{valor}}})
            .toJson(QJsonDocument::Compact);
    }

    // Two records with an Integer field and a 40-character text field holding accented names, so
    // each packet format must carry non-ASCII text correctly.
    static data::ClientDataSet dividas()
    {
        data::FieldDef inscricao;
        inscricao.name = QStringLiteral("INSCRICAO");
        inscricao.type = data::FieldType::Integer;
        data::FieldDef contribuinte;
        contribuinte.name = QStringLiteral("CONTRIBUINTE");
        contribuinte.size = 40;
        data::ClientDataSet ds({inscricao, contribuinte});
        ds.createDataSet();
        ds.appendRecord({7, QStringLiteral("Conceição Araújo")});
        ds.appendRecord({8, QStringLiteral("José")});
        return ds;
    }

    // The application comes first: a server made before it would never hear its sockets.
    core::Aplicacao& m_app = coretest::aplicacao();
    // Declared after m_app, so it is built after the application as the comment above requires;
    // member order sets construction order.
    coretest::ServidorHttpFalso m_servidor;
};

TEST_F(CanalRest, TheEightInputsReachTheServerInOrderWithTheAuthenticationHeader)
{
    // Any packet will do as the answer; this test looks only at what the server received.
    m_servidor.resposta.corpo = resultado(QStringLiteral("<pacote/>"));
    core::CanalDataSnapRest canal(config(m_servidor.porta()));
    TdtmFinanceiroClient proxy(&canal);
    proxy._ConsultaDividaAtivaManual("12", "", "", "", "01/01/2019", "31/01/2019", "NTRIB", "São C");
    proxy._ConsultaDividaAtiva("12", "01/01/2019", "31/01/2019", "TRIB", "C", true);

    ASSERT_EQ(m_servidor.alvos.size(), 2);
    // Each input is one percent-encoded path segment after the method name; the dates' slashes go
    // as %2F, so splitting on '/' yields exactly eight segments that decode back to the inputs,
    // space and "ã" included.
    const QByteArray prefixo = "/datasnap/rest/TdtmFinanceiro/_ConsultaDividaAtivaManual/";
    ASSERT_TRUE(m_servidor.alvos[0].startsWith(prefixo)) << m_servidor.alvos[0].constData();
    QStringList valores;
    for (const QByteArray& s : m_servidor.alvos[0].mid(prefixo.size()).split('/'))
        valores.append(QUrl::fromPercentEncoding(s));
    EXPECT_EQ(valores, (QStringList{"12", "", "", "", "01/01/2019", "31/01/2019", "NTRIB", "São C"}));
    // For _ConsultaDividaAtiva the two empty inputs show as empty segments after "12", the dates'
    // slashes as %2F and the Boolean as the word true.
    EXPECT_EQ(m_servidor.alvos[1], QByteArray("/datasnap/rest/TdtmFinanceiro/_ConsultaDividaAtiva/12///"
                                              "01%2F01%2F2019/31%2F01%2F2019/TRIB/C/true"));
    // The authentication value travels in the DSAutentica header.
    EXPECT_TRUE(m_servidor.cabecalhos[0].contains(QByteArray("DSAutentica: CHAVE-DE-TESTE")));
}

TEST_F(CanalRest, TheAnsweredPacketLoadsIntoADataset)
{
    const data::ClientDataSet origem = dividas();
    // The binary packet is sent as a JSON array of byte values 0 to 255; casting through unsigned
    // char keeps bytes above 127 from turning negative.
    const QByteArray binario = data::packetBytes(origem, data::PacketFormat::Binary);
    QJsonArray bytes;
    for (const char b : binario)
        bytes.append(int(static_cast<unsigned char>(b)));
    struct Caso {
        const char* nome;
        QJsonValue valor;
    };
    // The same dataset in three answer forms: UTF-8 XML as text, ANSI XML decoded from
    // Windows-1252, and the binary packet as a byte array; each must come back as bytes that
    // packetFromBytes loads.
    const std::vector<Caso> casos = {
        {"UTF-8 XML text", QString::fromUtf8(data::packetBytes(origem, data::PacketFormat::Utf8Xml))},
        {"ANSI XML text", port::fromWin1252(data::packetBytes(origem, data::PacketFormat::AnsiXml))},
        {"array of bytes", bytes},
    };
    core::CanalDataSnapRest canal(config(m_servidor.porta()));
    TdtmFinanceiroClient proxy(&canal);
    // One channel and proxy serve all cases; only the server's canned body changes between calls.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_servidor.resposta.corpo = resultado(caso.valor);
        const QVariant pacote =
            proxy._ConsultaDividaAtivaManual("1", "", "", "", "01/01/2019", "31/12/2019", "TRIB", "C");
        // The proxy hands back packet bytes, not a string, whatever form the answer used.
        ASSERT_EQ(pacote.typeId(), QMetaType::QByteArray);
        data::ClientDataSet ds = data::packetFromBytes(pacote.toByteArray());
        ASSERT_EQ(ds.recordCount(), 2);
        ds.first();
        // Integer 7 reads back as text "7"; the accented name checks that the ANSI and UTF-8 paths
        // both decode to the same characters.
        EXPECT_EQ(ds.value(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("7"));
        EXPECT_EQ(ds.value(QStringLiteral("CONTRIBUINTE")).toString(), QStringLiteral("Conceição Araújo"));
    }
}

TEST_F(CanalRest, FailuresGiveAClearPortugueseErrorWithoutTheAuthenticationValue)
{
    // Listening and then closing yields a port nothing listens on, giving the refused-connection
    // case a real closed port.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const QString portaFechada = QString::number(fechado.serverPort());
    fechado.close();

    struct Caso {
        const char* nome;
        QString porta;
        bool mudo;
        int status;
        QByteArray corpo;
        QString mensagem;
    };
    // Each case sets the fake server's behaviour and the port and gives the expected start of the
    // error text; startsWith lets the channel append further detail after it.
    const std::vector<Caso> casos = {
        {"no answer",
         m_servidor.porta(),
         true,
         200,
         {},
         QStringLiteral(
             "O servidor de aplicação em 127.0.0.1:%1 não respondeu em 0,4 segundo(s).\rVerifique se o "
             "servidor está ativo e tente novamente.")
             .arg(m_servidor.porta())},
        {"nobody listening",
         portaFechada,
         false,
         200,
         {},
         QStringLiteral(
             "Não foi possível comunicar com o servidor de aplicação em 127.0.0.1:%1.\rCausa: a "
             "conexão foi recusada; não há servidor de aplicação ativo nessa porta.\rVerifique se o "
             "servidor de aplicação do GRESK está ativo e, em Configurações (arquivo TCEMTPARAM.INI, "
             "seção VUVAD), o servidor (SERVIDORGRESK) e a porta (PORTAGRESK).")
             .arg(portaFechada)},
        {"error inside the method", m_servidor.porta(), false, 500,
         R"({"error":"Empresa 12 não encontrada"})",
         QStringLiteral("O servidor de aplicação informou um erro:\rEmpresa 12 não encontrada")},
        {"not a DataSnap answer", m_servidor.porta(), false, 200, "<html></html>",
         QStringLiteral("Resposta inválida do servidor de aplicação em 127.0.0.1:%1.")
             .arg(m_servidor.porta())},
        {"port that is no number",
         QStringLiteral("30a"),
         false,
         200,
         {},
         QStringLiteral("Porta do servidor de aplicação inválida: \"30a\".")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_servidor.resposta.mudo = caso.mudo;
        m_servidor.resposta.status = caso.status;
        m_servidor.resposta.corpo = caso.corpo;
        // A 400 ms wait keeps the mute case short; the no-answer text reports it as "0,4
        // segundo(s)", with a decimal comma.
        core::CanalDataSnapRest canal(config(caso.porta, std::chrono::milliseconds(400)));
        try {
            // The proxy is built inside the try, so an error from either its construction or the
            // call is caught and checked.
            TdtmFinanceiroClient proxy(&canal);
            proxy._ConsultaDividaAtivaManual("12", "", "", "", "01/01/2019", "31/01/2019", "TRIB", "C");
            FAIL() << "no error";
        } catch (const core::Erro& e) {
            EXPECT_TRUE(e.mensagem().startsWith(caso.mensagem)) << e.mensagem().toStdString();
            // No error text, whatever its cause, may carry the authentication value.
            EXPECT_FALSE(e.mensagem().contains(QStringLiteral("CHAVE-DE-TESTE")));
        }
    }
}

TEST(CausaDaFalhaDeRede, TheCommonFailuresHaveAPortugueseCause)
{
    struct Caso {
        QNetworkReply::NetworkError erro;
        const char* textoQt;
        const char* causa;
        bool respostaIniciada = false;
    };
    // One Qt error code can map to several causes by its text: UnknownNetworkError covers
    // unreachable networks, TLS start-up and anything else, which falls back to its numeric code
    // 99; a closed connection or corrupt data reads differently once the answer had begun.
    const Caso casos[] = {
        {QNetworkReply::ConnectionRefusedError, "Connection refused",
         "a conexão foi recusada; não há servidor de aplicação ativo nessa porta."},
        {QNetworkReply::HostNotFoundError, "Host gresk.local not found",
         "o computador \"gresk.local\" não foi encontrado na rede."},
        {QNetworkReply::UnknownNetworkError, "Network unreachable",
         "a rede do servidor não pode ser alcançada a partir deste computador."},
        {QNetworkReply::UnknownNetworkError, "Host unreachable",
         "a rede do servidor não pode ser alcançada a partir deste computador."},
        {QNetworkReply::TimeoutError, "Socket operation timed out",
         "o tempo de espera da conexão se esgotou."},
        {QNetworkReply::RemoteHostClosedError, "Connection closed",
         "o servidor fechou a conexão antes de responder."},
        {QNetworkReply::SslHandshakeFailedError, "SSL handshake failed",
         "falhou a conexão segura (TLS/SSL) com o servidor."},
        {QNetworkReply::UnknownNetworkError, "TLS initialization failed",
         "falhou a conexão segura (TLS/SSL) com o servidor."},
        {QNetworkReply::UnknownNetworkError, "Something else went wrong", "falha de rede (código 99)."},
        // Once the answer has begun.
        {QNetworkReply::RemoteHostClosedError, "Connection closed",
         "o servidor fechou a conexão antes de terminar a resposta.", true},
        {QNetworkReply::UnknownContentError, "Decompression failed: ",
         "a resposta chegou danificada e não pôde ser descompactada nem lida.", true},
        {QNetworkReply::ProtocolFailure, "Data corrupted",
         "a resposta chegou danificada e não pôde ser descompactada nem lida.", true},
        {QNetworkReply::TimeoutError, "Socket operation timed out",
         "o tempo de espera da conexão se esgotou.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textoQt);
        // The host name is passed separately, so the host-not-found cause quotes it, as in
        // "gresk.local".
        EXPECT_EQ(core::causaDaFalhaDeRede(c.erro, QString::fromLatin1(c.textoQt),
                                           QStringLiteral("gresk.local"), c.respostaIniciada),
                  QString::fromUtf8(c.causa));
    }
}

TEST(AbreviarTexto, ALongTextIsCutWithANoteOfItsLength)
{
    const QString curto = QStringLiteral("Empresa 12 não encontrada\r\nTente outra");
    // Text within both limits, 500 characters and 12 lines, comes back unchanged, line breaks
    // included.
    EXPECT_EQ(core::abreviarTexto(curto, 500, 12), curto);

    // Ten million characters: the result keeps the first 500, adds an ellipsis and a note with the
    // original length written with dots as thousands separators.
    const QString longo(10'000'000, u'E');
    EXPECT_EQ(core::abreviarTexto(longo, 500, 12),
              QString(500, u'E') +
                  QStringLiteral("…\r(texto abreviado; o original tem 10.000.000 caracteres)"));

    QStringList linhas;
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    const QString varias = linhas.join(u'\n');
    // Forty lines come to 350 characters, well under 500, so here the line limit of 3 cuts: the
    // first three lines stay, then the ellipsis and the note with the full length.
    EXPECT_EQ(core::abreviarTexto(varias, 500, 3),
              QStringLiteral("linha 1\nlinha 2\nlinha 3…\r(texto abreviado; o original tem %1 caracteres)")
                  .arg(varias.size()));
}

TEST(ParametrosGresk, DefaultsAndOverridesReachTheChannelSettings)
{
    // A fresh temporary directory holds no parameters file, so the first read gives the built-in
    // defaults.
    QTemporaryDir dir;
    const QString dados = dir.path() + u'/';
    core::ParametrosTcemt p(dados);
    core::ConfigDataSnap padrao = core::ConfigDataSnap::deParametros(p);
    EXPECT_EQ(padrao.servidor, QStringLiteral("localhost"));
    EXPECT_EQ(padrao.porta, QStringLiteral("3063"));
    EXPECT_EQ(padrao.autentica, QStringLiteral("58170234MAKOTRES"));
    EXPECT_EQ(padrao.espera, std::chrono::seconds(30));

    // The setters store the values; reading through a new ParametrosTcemt on the same directory
    // proves they were kept under that directory, not just held in the first object.
    p.setServidorGresk(QStringLiteral("gresk.prefeitura.local"));
    p.setPortaGresk(QStringLiteral("4063"));
    p.setAutenticaGresk(QStringLiteral("OUTRA"));
    p.setEsperaGresk(5);
    core::ConfigDataSnap lida = core::ConfigDataSnap::deParametros(core::ParametrosTcemt(dados));
    EXPECT_EQ(lida.servidor, QStringLiteral("gresk.prefeitura.local"));
    EXPECT_EQ(lida.porta, QStringLiteral("4063"));
    EXPECT_EQ(lida.autentica, QStringLiteral("OUTRA"));
    EXPECT_EQ(lida.espera, std::chrono::seconds(5));

    // A wait of zero written straight into the file falls back to the 30-second default instead of
    // meaning no wait.
    coretest::gravarIni(p.arquivo(), QStringLiteral("[vuvad]\nesperagresk=0\n"));
    EXPECT_EQ(core::ConfigDataSnap::deParametros(p).espera, std::chrono::seconds(30));
}

} // namespace
