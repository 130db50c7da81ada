/*
 * Tests the remuneration register that FrmRegistro builds from descritorRemResp, using the shared
 * responsibles fixture. The first case checks two things. LEI is demanded before saving, while
 * month 99 is accepted. A Brazilian-formatted amount is stored as a plain decimal. The second case
 * runs the common register harness with a complete valid row.
 */
#include <gtest/gtest.h>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmRemResp.h"

using namespace registers;

namespace {

class Remuneracao : public registrostest::BaseResponsaveis {};

TEST_F(Remuneracao, LawRequiredAndInitialLoadMonth)
{
    // Collects the texts of the message boxes the form shows, which the assertions below compare
    // as an exact list.
    port::RecordingMessageService msgs;
    FrmRegistro f(*m_dm, descritorRemResp());
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("TIPO"), QStringLiteral("01"));
    // Month 99 is the initial-load month, so validation must let it through even though it is not
    // a real month.
    f.setTexto(QStringLiteral("MES"), QStringLiteral("99"));
    f.setTexto(QStringLiteral("ANO"), QStringLiteral("2019"));
    f.setTexto(QStringLiteral("DTLEI"), QStringLiteral("02/01/2019"));
    f.setTexto(QStringLiteral("DTVIG"), QStringLiteral("03/01/2019"));
    f.setTexto(QStringLiteral("VALOR"), QStringLiteral("1.234,56"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo Lei Obrigatório!!!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI"));
    f.setTexto(QStringLiteral("LEI"), QStringLiteral("45"));
    // Cleared so the failure text from the first attempt does not mix with anything printed if the
    // second save fails.
    msgs.clear();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // VALOR typed as 1.234,56 (dot for thousands, comma for decimals) must come back as 1234.56,
    // so the form parses the local format before storing.
    EXPECT_EQ(valor(QStringLiteral("SELECT MES || '/' || ANO || '|' || VALOR FROM VUVAD_REMRESP")),
              QStringLiteral("99/2019|1234.56"));
}

TEST_F(Remuneracao, HarnessPasses)
{
    FrmRegistro f(*m_dm, descritorRemResp());
    f.pastaTribunal = pastaTribunal();
    registrostest::rodarHarness(f, {{QStringLiteral("LEI"), QStringLiteral("321")},
                                    {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                    {QStringLiteral("TIPO"), QStringLiteral("02")},
                                    {QStringLiteral("MES"), QStringLiteral("03")},
                                    {QStringLiteral("ANO"), QStringLiteral("2019")},
                                    {QStringLiteral("DTLEI"), QStringLiteral("02/01/2019")},
                                    {QStringLiteral("DTVIG"), QStringLiteral("03/01/2019")},
                                    {QStringLiteral("VALOR"), QStringLiteral("15000,50")}});
}

} // namespace
