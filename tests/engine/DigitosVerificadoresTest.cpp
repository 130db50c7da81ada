/*
 * Checks the CPF and CNPJ check-digit validators against one table of texts. Each row says whether
 * the text passes as a CPF and as a CNPJ; the rows cover blank and placeholder texts, punctuation,
 * repeated digits and wrong lengths.
 */
#include <gtest/gtest.h>

#include "engine/DigitosVerificadores.h"

namespace {

struct Caso {
    const char* texto;
    bool cpf;
    bool cnpj;
};

TEST(DigitosVerificadores, TabelaDeCasos)
{
    // Blank and underscore-only texts pass as both kinds. A comma where a dot goes, or a leading
    // word, fails both.
    const Caso casos[] = {
        {"", true, true},
        {"   ", true, true},
        {"___.___.___-__", true, true},
        {"123.456.789-09", true, false},
        {"12345678909", true, false},
        {"1 2 3 4 5 6 7 8 9 0 9", true, false},
        {"123.456.789-00", false, false},
        {"111.111.111-11", false, false},
        {"00000000000", false, false},
        {"1234567890", false, false},
        {"123,456,789-09", false, false},
        {"CPF12345678909", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-80", false, false},
        {"00000000000000", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(engine::cpfValido(QString::fromUtf8(c.texto)), c.cpf);
        EXPECT_EQ(engine::cnpjValido(QString::fromUtf8(c.texto)), c.cnpj);
    }
}

} // namespace
