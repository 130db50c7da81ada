// Every annex as it prints: the amounts in the format of their annex (one amount over a
// thousand each, November 2019, entity 1), the installation's logo in the headers that carry
// it (and an empty space without one), and long texts wrapped inside their columns.

#include <functional>

#include <QBuffer>
#include <QImage>

#include "ModuloAnexos.h"

#include "db/Query.h"
#include "db/Transaction.h"

namespace {

using annexes::TdmAnexos;

// The amount of the cases in the format of "#,0.00;-#,0.00" and its unformatted forms.
const char* const kFormatado = "12.345,67";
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

struct CasoFormato {
    const char* nome;
    std::function<void(TdmAnexos&)> imprimir;
    const char* relatorio;
    // Texts of the PDF in the annex's own formats (amounts, totals, commitment numbers).
    std::vector<const char*> presentes;
};

void mensal(TdmAnexos& a, void (TdmAnexos::*imprimir)(const QString&, const QString&))
{
    (a.*imprimir)(QStringLiteral("11"), QStringLiteral("1"));
}

TEST_F(AnexosImpressaoTest, CadaAnexoImprimeOsValoresNoFormatoDoAnexo)
{
    const std::vector<CasoFormato> casos = {
        {"IV",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoIV); },
         "RelAnexoIV",
         {"12.345,67", "Total: 12.345,67"}},
        {"V", [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoV); }, "RelAnexoV", {"12.345,67"}},
        {"VI",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoVI); },
         "RelAnexoVI",
         {"TOTAIS: 12.345,67 0,00 0,00 12.345,67"}},
        {"VII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoVII); },
         "RelAnexoVII",
         {"Educação 0,00 12.345,67 0,00"}},
        {"VIII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoVIII); },
         "RelAnexoVIII",
         {"Educação 0,00 12.345,67 0,00"}},
        {"IX",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoIX); },
         "RelAnexoIX",
         {"000042", "12.345,67"}},
        {"X",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoX); },
         "RelAnexoX",
         {"000061", "12.345,67", "2,00"}},
        {"XVII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXVII); },
         "RelAnexoXVII",
         {"12.345,67"}},
        {"XVIII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXVIII); },
         "RelAnexoXVIII",
         {"12.345,67 31/12/2019 805/2019 12.345,67"}},
        {"XIX", [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXIX); }, "RelAnexoXIX", {"12.345,67"}},
        {"XX",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXX); },
         "RelAnexoXX",
         {"12.345,67"}},
        {"XXI",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXI); },
         "RelAnexoXXI",
         {"12.345,67", "000806"}},
        {"XXII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXII); },
         "RelAnexoXXII",
         {"12.345,67 0,00"}},
        {"XXVI",
         [](TdmAnexos& a) { a.ImprimirAnexoXXVI(QStringLiteral("11"), QStringLiteral("1"), QString()); },
         "RelAnexoXXVI",
         {"12.345,67 000911", "TOTAL: 12.345,67"}},
        {"XXVII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXVII); },
         "RelAnexoXXVII",
         {"$12.345,67", "Total: $12.345,67"}},
        {"XXIII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXIII); },
         "RelAnexoXXIII",
         {"JOSE DA SILVA 12.345,67"}},
        {"XXIV",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXIV); },
         "RelAnexoXXIV",
         {"12.345,67"}},
        {"XXX",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXX); },
         "RelAnexoXXX",
         {"VALOR R$ DO DANO AO ERÁRIO 12.345,67"}},
        {"XXXII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXXII); },
         "RelAnexoXXXII",
         {"PROVENTOS E PENSÕES 12.345,67"}},
        {"XXXIII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXXIII); },
         "RelAnexoXXXIII",
         {"SERVIDORES DA PREFEITURA 12.345,67"}},
        {"XXXIV",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXXIV); },
         "RelAnexoXXXIV",
         {"Contribuição Patronal 1.234,50 LEI MUNICIPAL 1/2019"}},
        {"XLI",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXLI); },
         "RelAnexoXLI",
         {"CONSULTORIA ATUARIAL 12.345,67"}},
        {"XXVIII",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoXXVIII); },
         "RelAnexoXXVIII",
         {"MOVIMENTO 12.345,67 0,00 12.345,67", "Totais: 12.345,67 0,00 12.345,67"}},
        {"XXXI",
         [](TdmAnexos& a) { a.ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0")); },
         "relatorio10",
         {"RECEITAS CORRENTES 12.345,67 0,00 0,00 12.345,67"}},
        {"II",
         [](TdmAnexos& a) { a.ImprimirAnexoII(QStringLiteral("11"), QStringLiteral("1"), false); },
         "RelAnexoII",
         {"ATIVO 12.345,67 0,00", "TOTAL GERAL: 24.691,34 0,00"}},
        {"III",
         [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirAnexoIII); },
         "RelAnexoIII",
         {"CONTROLES DA APROVACAO 12.345,67 0,00", "TOTAL GERAL: 12.345,67 0,00"}},
        {"Termo", [](TdmAnexos& a) { mensal(a, &TdmAnexos::ImprimirTermo); }, "RelTermo", {"R$ 12.345,67"}},
        {"Detalhamento",
         [](TdmAnexos& a) {
             a.ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("11"),
                                    QStringLiteral("0001"), QStringLiteral("00000000000"),
                                    QStringLiteral("99999999999"));
         },
         "RelDetalha",
         {"0,00 12.345,67 0,00 12.345,67"}},
    };
    for (const CasoFormato& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.imprimir(*m_anexos);
        const QString t = textoDe(QString::fromLatin1(caso.relatorio));
        EXPECT_TRUE(t.contains(QString::fromLatin1(kFormatado)) || t.contains(QStringLiteral("1.234,50")))
            << t.toStdString();
        for (const char* p : caso.presentes)
            EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
        for (const char* a : kSemMilhar)
            EXPECT_FALSE(t.contains(QString::fromLatin1(a))) << a << "\n" << t.toStdString();
    }
}

// The logo's place on the page (its frame in the layout, below the page's margins).
QRectF lugarDoLogo(double margemEsquerda)
{
    return annexes::kLogo.translated(margemEsquerda, 6.35).adjusted(1, 1, -1, -1);
}

TEST_F(AnexosImpressaoTest, LogoNoCabecalhoDoAnexoXXXIEDoDetalhamento)
{
    gravarLogo(Qt::red);
    const int dpi = 100;
    m_anexos->ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0"));
    m_anexos->ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("11"),
                                   QStringLiteral("0001"), QStringLiteral("00000000000"),
                                   QStringLiteral("99999999999"));
    for (const char* relatorio : {"relatorio10", "RelDetalha"}) {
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
    m_anexos->ImprimirAnexo10(QStringLiteral("11"), QStringLiteral("0"));
    m_anexos->ImprimirDetalhamento(QStringLiteral("CARGA MENSAL"), QStringLiteral("11"),
                                   QStringLiteral("0001"), QStringLiteral("00000000000"),
                                   QStringLiteral("99999999999"));
    for (const char* relatorio : {"relatorio10", "RelDetalha"}) {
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

} // namespace
