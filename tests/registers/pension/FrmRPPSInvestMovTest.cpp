/*
 * Tests textoCota, which turns quota text into a ten-decimal comma text, and the investment
 * movement (TFrmRPPSInvestMov) and return (TFrmRPPSInvestRentab) forms. The Movimentos fixture
 * adds investment 7, which the samples refer to through CODIGOINVEST and CODIGO. Exit handlers
 * such as saidaCota and saidaAutorizacao are called directly to stand for leaving a field. Tests
 * that change the default QLocale set it back at their end, so the tests that follow are not
 * affected.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "registers/pension/FrmRPPSInvestMov.h"
#include "registers/pension/FrmRPPSInvestRentab.h"

using namespace registers;

namespace {

class Movimentos : public previdenciatest::BasePrevidencia {
protected:
    void SetUp() override
    {
        BasePrevidencia::SetUp();
        executarSql(QStringLiteral(
            "INSERT INTO VUVAD_INVEST (CODIGO, ENTIDADE, NUM_INVEST) VALUES (7, 1, '00007/2019')"));
    }
};

// Quota texts are already in the ten-decimal form, so the harness sees them stored exactly as
// typed.
const registrostest::Amostra kMovimento = {
    {QStringLiteral("NUMAUTORIZACAO"), QStringLiteral("00012/2019")},
    {QStringLiteral("CODIGOINVEST"), QStringLiteral("7")},
    {QStringLiteral("TIPOOPERACAO"), QStringLiteral("3 - Resgate")},
    {QStringLiteral("DATAMOV"), QStringLiteral("05/03/2019")},
    {QStringLiteral("QTDEQUOTAS"), QStringLiteral("1234,5000000000")},
    {QStringLiteral("VALORQUOTAS"), QStringLiteral("2,0000000000")},
};

TEST(TextoCota, TenDecimalsWithTheCommaWhateverTheLocale)
{
    // The current default is saved, and the C locale is forced so the result cannot depend on the
    // machine's locale.
    const QLocale anterior;
    QLocale::setDefault(QLocale::c());
    const std::pair<const char*, const char*> casos[] = {
        {"1234,5", "1234,5000000000"}, {"2", "2,0000000000"},      {"1.234,5", "1234,5000000000"},
        {" 0,1 ", "0,1000000000"},     {"-3,25", "-3,2500000000"}, {"0,12345678901", "0,1234567890"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(textoCota(QString::fromLatin1(texto)), QString::fromLatin1(esperado)) << texto;
    // Text that is not a number, and an empty text, both give an empty result.
    EXPECT_FALSE(textoCota(QStringLiteral("abc")));
    EXPECT_FALSE(textoCota(QString()));
    QLocale::setDefault(anterior);
}

TEST_F(Movimentos, PassesTheRegisterHarness)
{
    TFrmRPPSInvestMov f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, kMovimento);
}

TEST_F(Movimentos, StoresTheOperationCodeAndTheQuotaTexts)
{
    QLocale::setDefault(QLocale::c());
    port::RecordingMessageService msgs;
    TFrmRPPSInvestMov f(*m_dm);
    f.FormShow();
    f.incluir();
    registrostest::preencher(f, kMovimento);
    f.setTexto(QStringLiteral("QTDEQUOTAS"), QStringLiteral("1234,5"));
    f.saidaCota(QStringLiteral("QTDEQUOTAS"));
    // On leaving the field, "1234,5" is padded to ten decimals.
    EXPECT_EQ(f.texto(QStringLiteral("QTDEQUOTAS")), QStringLiteral("1234,5000000000"));
    f.setTexto(QStringLiteral("VALORQUOTAS"), QStringLiteral("x"));
    f.saidaCota(QStringLiteral("VALORQUOTAS"));
    // Text that cannot be read is left in the field, with one message, and the focus stays there
    // until it is corrected.
    EXPECT_EQ(f.texto(QStringLiteral("VALORQUOTAS")), QStringLiteral("x")); // kept, with a warning
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_EQ(f.campoFocado(), QStringLiteral("VALORQUOTAS"));
    f.setTexto(QStringLiteral("VALORQUOTAS"), QStringLiteral("2"));
    f.saidaCota(QStringLiteral("VALORQUOTAS"));
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // TIPOOPERACAO keeps only the code 3 of "3 - Resgate". The quota columns keep the padded
    // texts.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOOPERACAO || '|' || QTDEQUOTAS || '|' || VALORQUOTAS "
                                   "FROM VUVAD_INVEST_MOV")),
              QStringLiteral("3|1234,5000000000|2,0000000000"));
    QLocale::setDefault(QLocale::system());
}

TEST_F(Movimentos, AuthorisationNumberCheckOnLeaving)
{
    port::RecordingMessageService msgs;
    TFrmRPPSInvestMov f(*m_dm);
    f.FormShow();
    f.incluir();
    // "12/2019" lacks the padded five-digit number, so it is rejected on leaving the field, and
    // the focus stays there.
    f.setTexto(QStringLiteral("NUMAUTORIZACAO"), QStringLiteral("12/2019"));
    f.saidaAutorizacao();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Numero da Autorização Inválido!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("NUMAUTORIZACAO"));
    msgs.clear();
    // The padded form "00012/2019" passes without any message and is left unchanged.
    f.setTexto(QStringLiteral("NUMAUTORIZACAO"), QStringLiteral("00012/2019"));
    f.saidaAutorizacao();
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(f.texto(QStringLiteral("NUMAUTORIZACAO")), QStringLiteral("00012/2019"));
}

} // namespace

namespace {

TEST_F(Movimentos, ReturnsPassTheRegisterHarness)
{
    // CODIGO 7 is the investment seeded by Movimentos.
    registers::TFrmRPPSInvestRentab f(*m_dm);
    registrostest::rodarHarness(f, {{QStringLiteral("CODIGO"), QStringLiteral("7")},
                                    {QStringLiteral("PERCRENTAB"), QStringLiteral("5,5")}});
}

} // namespace
