/*
 * Tests the debt-balance register built from descritorRespDiv. Leaving CODATIV opens the activity
 * picker whenever the typed text is not a number or names no known activity. The common harness
 * also saves a valid row.
 */
#include <gtest/gtest.h>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmRespDiv.h"

using namespace registers;

namespace {

class SaldoDivida : public registrostest::BaseResponsaveis {};

TEST_F(SaldoDivida, ActivityCodeNotFoundOrNoNumberOpensThePicker)
{
    FrmRegistro f(*m_dm, descritorRespDiv());
    int abertos = 0;
    // Counts picker openings and always answers 2.
    f.escolherConsulta = [&](const Consulta&) -> std::optional<QString> {
        ++abertos;
        return QStringLiteral("2");
    };
    f.FormShow();
    f.incluir();
    const struct {
        const char* digitado;
        int abertos;
    } casos[] = {{"1", 0}, {"abc", 1}, {"99", 2}};
    for (const auto& c : casos) {
        f.setTexto(QStringLiteral("CODATIV"), QString::fromLatin1(c.digitado));
        // Non-numeric text such as abc must be handled inside the exit handler rather than
        // escaping as an exception.
        EXPECT_NO_THROW(f.saidaConsulta(QStringLiteral("CODATIV")));
        EXPECT_EQ(abertos, c.abertos) << c.digitado;
    }
    // The last picker answer, 2, replaced the typed 99.
    EXPECT_EQ(f.texto(QStringLiteral("CODATIV")), QStringLiteral("2"));
}

TEST_F(SaldoDivida, HarnessPasses)
{
    FrmRegistro f(*m_dm, descritorRespDiv());
    registrostest::rodarHarness(f, {{QStringLiteral("ORIGEM_DIVIDA"), QStringLiteral("PARCELAMENTO INSS")},
                                    {QStringLiteral("CODATIV"), QStringLiteral("2")},
                                    {QStringLiteral("DATASALDO"), QStringLiteral("31/12/2019")},
                                    {QStringLiteral("VALOR"), QStringLiteral("250,00")}});
}

} // namespace
