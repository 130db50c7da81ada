// Every annex as it prints: the amounts in the format of their annex (one amount over a
// thousand each, November 2019, entity 1), the installation's logo in the headers that carry
// it (and an empty space without one), and long texts wrapped inside their columns.

#include <functional>
#include <set>

#include <QBuffer>
#include <QImage>

#include "ModuloAnexos.h"
#include "support/FusoHorario.h"

#include "core/uAppException.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

using annexes::TdmAnexos;

// The amount of the cases (12.345,67 in the format "#,0.00;-#,0.00") without its thousands point.
const char* const kSemMilhar[] = {"12345,67", "12345.67"};

class AnexosImpressaoTest : public anexostest::ModuloAnexos {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb({QStringLiteral("tests/annexes/anexos_formatos.sql")});
    }

    void executar(const QString& sql, const QByteArray& blob = {})
    {
        db::Transaction tr(m_dm->Conexao());
        db::Query q(tr, sql);
        if (!blob.isNull())
            q.bind(0, blob);
        q.execute();
        tr.commit();
    }
    QString textoDe(const QString& relatorio) const
    {
        return reporttest::PdfProbe(m_dir.filePath(relatorio + QStringLiteral(".pdf"))).text().simplified();
    }
    // Anexo XXXI and the current-account detail of November.
    void imprimirComLogo()
    {
        m_anexos->ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0"));
        m_anexos->ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("11"),
                                       QStringLiteral("0001"), QStringLiteral("00000000000"),
                                       QStringLiteral("99999999999"));
    }
    QImage paginaDe(const QString& relatorio, int dpi) const
    {
        return reporttest::PdfProbe(m_dir.filePath(relatorio + QStringLiteral(".pdf"))).image(1, dpi);
    }
    // The installation's logo: a picture of one colour.
    void gravarLogo(const QColor& cor)
    {
        QImage imagem(48, 26, QImage::Format_RGB32);
        imagem.fill(cor);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(imagem.save(&buffer, "PNG"));
        executar(QStringLiteral("UPDATE LOGO SET LOGO = ?"), png);
    }
};

// Whether `texto` holds the words of `esperado` in their order (a wrapped text's lines come
// between the other columns' values).
bool palavrasEmOrdem(const QString& texto, const QString& esperado)
{
    qsizetype de = 0;
    for (const QString& palavra : esperado.split(u' ', Qt::SkipEmptyParts)) {
        de = texto.indexOf(palavra, de);
        if (de < 0)
            return false;
        de += palavra.size();
    }
    return true;
}

// One print of the format table: the method (for November and entity 1, or `outra` for the
// prints that take other arguments), the report and the texts its PDF shows in the annex's
// own formats (amounts, totals, commitment numbers).
struct CasoFormato {
    const char* nome;
    void (TdmAnexos::*imprimir)(const QString&, const QString&);
    const char* relatorio;
    std::vector<const char*> presentes;
    std::function<void(TdmAnexos&)> outra = {};
};

void mensal(TdmAnexos& a, void (TdmAnexos::*imprimir)(const QString&, const QString&))
{
    (a.*imprimir)(QStringLiteral("11"), QStringLiteral("1"));
}

std::vector<CasoFormato> casosDeFormato()
{
    using A = TdmAnexos;
    return {
        {"IV", &A::ImprimirAnexoIV, "RelAnexoIV", {"12.345,67", "Total: 12.345,67"}},
        {"V", &A::ImprimirAnexoV, "RelAnexoV", {"12.345,67"}},
        {"VI", &A::ImprimirAnexoVI, "RelAnexoVI", {"TOTAIS: 12.345,67 0,00 0,00 12.345,67"}},
        {"VII", &A::ImprimirAnexoVII, "RelAnexoVII", {"Educação 0,00 12.345,67 0,00"}},
        {"VIII", &A::ImprimirAnexoVIII, "RelAnexoVIII", {"Educação 0,00 12.345,67 0,00"}},
        {"IX", &A::ImprimirAnexoIX, "RelAnexoIX", {"000042", "12.345,67"}},
        {"X", &A::ImprimirAnexoX, "RelAnexoX", {"000061", "12.345,67", "2,00"}},
        {"XVII", &A::ImprimirAnexoXVII, "RelAnexoXVII", {"12.345,67"}},
        {"XVIII", &A::ImprimirAnexoXVIII, "RelAnexoXVIII", {"12.345,67 31/12/2019 805/2019 12.345,67"}},
        {"XIX", &A::ImprimirAnexoXIX, "RelAnexoXIX", {"12.345,67"}},
        {"XX", &A::ImprimirAnexoXX, "RelAnexoXX", {"12.345,67"}},
        {"XXI", &A::ImprimirAnexoXXI, "RelAnexoXXI", {"12.345,67", "000806"}},
        {"XXII", &A::ImprimirAnexoXXII, "RelAnexoXXII", {"12.345,67 0,00"}},
        {"XXVI",
         nullptr,
         "RelAnexoXXVI",
         {"12.345,67 000911", "TOTAL: 12.345,67"},
         [](A& a) { a.ImprimirAnexoXXVI(QStringLiteral("11"), QStringLiteral("1"), QString()); }},
        {"XXVII", &A::ImprimirAnexoXXVII, "RelAnexoXXVII", {"$12.345,67", "Total: $12.345,67"}},
        {"XXIII", &A::ImprimirAnexoXXIII, "RelAnexoXXIII", {"JOSE DA SILVA 12.345,67"}},
        {"XXIV", &A::ImprimirAnexoXXIV, "RelAnexoXXIV", {"12.345,67"}},
        {"XXX", &A::ImprimirAnexoXXX, "RelAnexoXXX", {"VALOR R$ DO DANO AO ERÁRIO 12.345,67"}},
        {"XXXII", &A::ImprimirAnexoXXXII, "RelAnexoXXXII", {"PROVENTOS E PENSÕES 12.345,67"}},
        {"XXXIII", &A::ImprimirAnexoXXXIII, "RelAnexoXXXIII", {"SERVIDORES DA PREFEITURA 12.345,67"}},
        {"XXXIV",
         &A::ImprimirAnexoXXXIV,
         "RelAnexoXXXIV",
         {"Contribuição Patronal 1.234,50 LEI MUNICIPAL 1/2019"}},
        {"XLI", &A::ImprimirAnexoXLI, "RelAnexoXLI", {"CONSULTORIA ATUARIAL 12.345,67"}},
        {"XXVIII",
         &A::ImprimirAnexoXXVIII,
         "RelAnexoXXVIII",
         {"MOVIMENTO 12.345,67 0,00 12.345,67", "Totais: 12.345,67 0,00 12.345,67"}},
        {"XXXI",
         nullptr,
         "relatorio10",
         {"RECEITAS CORRENTES 12.345,67 0,00 0,00 12.345,67"},
         [](A& a) { a.ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0")); }},
        // Class accounts 1 and 5 both count in the totals of Anexo II.
        {"II",
         nullptr,
         "RelAnexoII",
         {"ATIVO 12.345,67 0,00", "TOTAL GERAL: 24.691,34 0,00"},
         [](A& a) { a.ImprimirAnexoII(QStringLiteral("11"), QStringLiteral("1"), false); }},
        {"III",
         &A::ImprimirAnexoIII,
         "RelAnexoIII",
         {"CONTROLES DA APROVACAO 12.345,67 0,00", "TOTAL GERAL: 12.345,67 0,00"}},
        {"Termo", &A::ImprimirTermo, "RelTermo", {"R$ 12.345,67"}},
        {"Detalhamento",
         nullptr,
         "RelDetalha",
         {"0,00 12.345,67 0,00 12.345,67"},
         [](A& a) {
             a.ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("11"),
                                    QStringLiteral("0001"), QStringLiteral("00000000000"),
                                    QStringLiteral("99999999999"));
         }},
    };
}

TEST_F(AnexosImpressaoTest, CadaAnexoImprimeOsValoresNoFormatoDoAnexo)
{
    for (const CasoFormato& caso : casosDeFormato()) {
        SCOPED_TRACE(caso.nome);
        if (caso.outra)
            caso.outra(*m_anexos);
        else
            mensal(*m_anexos, caso.imprimir);
        const QString t = textoDe(QString::fromLatin1(caso.relatorio));
        for (const char* p : caso.presentes)
            EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
        for (const char* a : kSemMilhar)
            EXPECT_FALSE(t.contains(QString::fromLatin1(a))) << a << "\n" << t.toStdString();
    }
}

// The installation record's TIMESTAMP at a midnight that the clerk's zone skipped (a daylight-
// saving time beginning) reads as it stands, and every annex prints as it does anywhere.
TEST_F(AnexosImpressaoTest, RegistroDaInstalacaoComMeiaNoiteQueOFusoPulouImprimeCadaAnexo)
{
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        testsupport::ComFusoHorario fuso(zona);
        for (const char* momento : {"2018-11-04 00:00", "2018-11-04 00:30"}) {
            SCOPED_TRACE(std::string(zona) + " " + momento);
            executar(QStringLiteral("UPDATE CADCLI SET DTMOE = '%1'").arg(QLatin1StringView(momento)));
            m_dm->abrirCliente();
            EXPECT_EQ(m_dm->CdsCliente.value(QStringLiteral("DTMOE")).toString(),
                      QStringLiteral("04/11/2018 %1:00").arg(QLatin1StringView(momento + 11)));
            for (const CasoFormato& caso : casosDeFormato()) {
                SCOPED_TRACE(caso.nome);
                m_mensagens.clear();
                const QString arquivo = m_dir.filePath(QString::fromLatin1(caso.relatorio) + QStringLiteral(".pdf"));
                QFile::remove(arquivo);
                if (caso.outra)
                    caso.outra(*m_anexos);
                else
                    mensal(*m_anexos, caso.imprimir);
                EXPECT_TRUE(m_mensagens.messages().empty()) << m_mensagens.texts().join(u'|').toStdString();
                ASSERT_TRUE(QFile::exists(arquivo));
                const QString t = textoDe(QString::fromLatin1(caso.relatorio));
                for (const char* p : caso.presentes)
                    EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p;
            }
        }
    }
}

// The reports whose header prints the installation's logo.
const char* const kComLogo[] = {"relatorio10", "RelDetalha"};

// The logo's place on the page (its frame in the layout, below the page's margins).
QRectF lugarDoLogo(double margemEsquerda)
{
    return annexes::kLogo.translated(margemEsquerda, 6.35).adjusted(1, 1, -1, -1);
}

TEST_F(AnexosImpressaoTest, LogoNoCabecalhoDoAnexoXXXIEDoDetalhamento)
{
    gravarLogo(Qt::red);
    const int dpi = 100;
    imprimirComLogo();
    for (const char* relatorio : kComLogo) {
        SCOPED_TRACE(relatorio);
        const QImage pagina = paginaDe(QString::fromLatin1(relatorio), dpi);
        EXPECT_GT(reporttest::pixelsNear(pagina, lugarDoLogo(11.35), dpi, Qt::red), 100);
        // The entity's name prints beside it.
        EXPECT_TRUE(textoDe(QString::fromLatin1(relatorio)).contains(QStringLiteral("PREFEITURA MUNICIPAL")));
    }
}

TEST_F(AnexosImpressaoTest, SemLogoOEspacoFicaVazio)
{
    executar(QStringLiteral("DELETE FROM LOGO"));
    const int dpi = 100;
    imprimirComLogo();
    for (const char* relatorio : kComLogo) {
        SCOPED_TRACE(relatorio);
        EXPECT_EQ(reporttest::darkPixels(paginaDe(QString::fromLatin1(relatorio), dpi), lugarDoLogo(11.35),
                                         dpi, 250),
                  0);
        EXPECT_TRUE(textoDe(QString::fromLatin1(relatorio)).contains(QStringLiteral("PREFEITURA MUNICIPAL")));
    }
    // A stored picture that is no image leaves the space empty too.
    executar(QStringLiteral("INSERT INTO LOGO (LOGO) VALUES (?)"), QByteArray("nenhuma imagem"));
    m_anexos->ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0"));
    EXPECT_EQ(
        reporttest::darkPixels(paginaDe(QStringLiteral("relatorio10"), dpi), lugarDoLogo(11.35), dpi, 250),
        0);
}

// Long texts wrap inside their columns: every word prints, in its order.
TEST_F(AnexosImpressaoTest, TextosLongosQuebramDentroDaColuna)
{
    QString fundamento;
    while (fundamento.size() < 240)
        fundamento +=
            QStringLiteral("ART. %1 DA LEI MUNICIPAL DE PREVIDENCIA ").arg(fundamento.size() / 40 + 1);
    fundamento = fundamento.left(255).trimmed();
    // CONTA holds 90 characters: the account, " - " and a title of 78.
    const QString titulo =
        QStringLiteral("ATIVO CIRCULANTE E NAO CIRCULANTE DO SISTEMA FINANCEIRO DO MUNICIPIO ATE O FIM");
    executar(QStringLiteral("UPDATE VUVAD_ANX_XXXIV SET FU_SERVIDOR = '") + fundamento + u'\'');
    executar(QStringLiteral("UPDATE CONPLA_TCE SET TITCO = '") + titulo +
             QStringLiteral("' WHERE BALCO = '100000000'"));
    struct Caso {
        const char* nome;
        std::function<void()> imprimir;
        const char* relatorio;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"XXXIV", [this] { mensal(*m_anexos, &TdmAnexos::ImprimirAnexoXXXIV); }, "RelAnexoXXXIV",
         QStringLiteral("Contribuição Servidores ") + fundamento + QStringLiteral(" Contribuição Inativos")},
        {"II", [this] { m_anexos->ImprimirAnexoII(QStringLiteral("11"), QStringLiteral("1"), false); },
         "RelAnexoII", QStringLiteral("100000000 - ") + titulo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.imprimir();
        const QString t = textoDe(QString::fromLatin1(caso.relatorio));
        EXPECT_TRUE(palavrasEmOrdem(t, caso.esperado)) << caso.esperado.toStdString() << "\n"
                                                       << t.toStdString();
    }
}

// A city database made in UTF8 by another program, its entity's name and a supplier's name
// holding characters Windows-1252 lacks: a letter of another alphabet ("ő"), an emoji and a
// zero-width space.
class AnexosUtf8Test : public AnexosImpressaoTest {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new testsupport::FixtureDb(
            {QStringLiteral("tests/annexes/anexos_formatos.sql"),
             QStringLiteral(
                 "UPDATE TABEMPRESA SET NOME = 'PREFEITURA DE SZŐLŐS 😀 DO\u200BOESTE' WHERE EMPRESA = 1;\n"
                 "UPDATE CADCLI SET CLNT1 = 'PREFEITURA DE SZŐLŐS 😀 DO\u200BOESTE';\n"
                 "UPDATE DESFOR SET NOME = 'FUNDO ŐRSÉG 😀' WHERE CODIF = 9801;\n")},
            std::nullopt, QStringLiteral("UTF8"));
    }
    void imprimir(const CasoFormato& caso)
    {
        if (caso.outra)
            caso.outra(*m_anexos);
        else
            mensal(*m_anexos, caso.imprimir);
    }
};

// Every annex prints the entity's name in its header and the supplier's name where it shows
// it as the database holds them: no "?" in their place, no box.
TEST_F(AnexosUtf8Test, CadaAnexoImprimeOsTextosComoOBancoOsTem)
{
    const std::set<std::string> comFornecedor = {"IV", "IX", "XX"};
    for (const CasoFormato& caso : casosDeFormato()) {
        SCOPED_TRACE(caso.nome);
        m_mensagens.clear();
        ASSERT_NO_THROW(imprimir(caso));
        EXPECT_TRUE(m_mensagens.messages().empty()) << m_mensagens.texts().join(u'|').toStdString();
        const QString t = textoDe(QString::fromLatin1(caso.relatorio));
        EXPECT_TRUE(t.contains(QStringLiteral("PREFEITURA DE SZŐLŐS"))) << t.toStdString();
        EXPECT_FALSE(t.contains(u'?')) << t.toStdString();
        for (const char* p : caso.presentes)
            EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
        if (comFornecedor.count(caso.nome) > 0) {
            EXPECT_TRUE(t.contains(QStringLiteral("FUNDO ŐRSÉG"))) << t.toStdString();
        }
    }
}

// A character that no font of the computer draws (one of a private use area) would print as
// nothing: each annex refuses, naming in Portuguese the report, the field and the character,
// and writes no file.
TEST_F(AnexosUtf8Test, CaractereQueNenhumaFonteDesenhaRecusaOAnexoNomeandoOCampo)
{
    const QString nome = QStringLiteral("PREFEITURA DE SZŐLŐS ") + QString::fromUcs4(U"\U0010FFFD");
    for (const char* sql :
         {"UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1", "UPDATE CADCLI SET CLNT1 = ?"}) {
        db::Transaction tr(m_dm->Conexao());
        db::Query q(tr, QString::fromLatin1(sql));
        q.bind(0, nome);
        q.execute();
        tr.commit();
    }
    for (const CasoFormato& caso : casosDeFormato()) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = m_dir.filePath(QString::fromLatin1(caso.relatorio) + QStringLiteral(".pdf"));
        QString mensagem;
        try {
            imprimir(caso);
        } catch (const std::exception& e) {
            mensagem = core::mensagemDe(e);
        }
        EXPECT_TRUE(mensagem.contains(
            QStringLiteral("O relatório ") + QString::fromLatin1(caso.relatorio) +
            QStringLiteral(" não pode ser impresso: o campo NOME_ENTIDADE (Dados_Cabecalho) tem caracteres "
                           "que nenhuma fonte instalada neste computador desenha: \"PREFEITURA DE SZŐLŐS ?")))
            << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("(caracteres U+10FFFD, mostrados como \"?\")")))
            << mensagem.toStdString();
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

} // namespace
