/*
 * Checks checarBaixa, which judges a typed write-off against the module's database and returns
 * either nothing (it may be saved) or a failure holding the message, the field to focus and the
 * kind of box. One test checks how the write-off modality decides whether law, law year and reason
 * must be filled, must stay empty or must match a registered law. The other test checks each
 * required field on its own, starting from a write-off that passes.
 */
#include <gtest/gtest.h>

#include "Base.h"
#include "registers/BaixaDividaAtiva.h"

using namespace registers;

namespace {

class BaixaDividaAtiva : public registrostest::BaseRegistros {};

TEST_F(BaixaDividaAtiva, ModalityRulesForLawAndReason)
{
    // Registers law 10 of 2019, so cases typing that law and year find it and any other pair is
    // refused as not registered.
    executarSql("INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (1, 10, 2019, 0)");
    struct Caso {
        const char* modalidade;
        const char* lei;
        const char* ano;
        const char* motivo;
        // Paired with a null focus, a null message means checarBaixa must return no failure for
        // that case.
        const char* mensagem; // nullptr: may be saved
        const char* foco;
        TipoMensagem tipo;
    };
    const auto A = TipoMensagem::AvisoDialogo;
    const Caso casos[] = {
        {"5", "10", "2019", "",
         "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!",
         "LEI_NUMERO", A},
        {"5", "", "2019", "",
         "Campo Ano Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!",
         "ANOLEI", A},
        {"5", "", "", "PRESCRITA",
         "Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, 2, 3 e 7!!!",
         "MOTIVO", A},
        {"2", "11", "2019", "REMISSAO", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!",
         "LEI_NUMERO", TipoMensagem::ErroDialogo},
        {"2", "10' OR '1'='1", "2019", "REMISSAO",
         "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!", "LEI_NUMERO",
         TipoMensagem::ErroDialogo},
        {"1", "", "2019", "X", "Campo Lei Obrigatório!!!", "LEI_NUMERO", A},
        {"3", "10", "", "X", "Campo Ano Lei Obrigatório!!!", "ANOLEI", A},
        {"2", "10", "2019", "", "Campo Motivo Obrigatório!!!", "MOTIVO", A},
        {"7", "", "", "", "Campo Motivo Obrigatório!!!", "MOTIVO", A},
        {"7", "10", "2019", "X",
         "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!",
         "LEI_NUMERO", A},
        {"2", "10", "2019", "REMISSAO", nullptr, nullptr, A},
        {"7", "", "", "DECISAO JUDICIAL", nullptr, nullptr, A},
        {"4", "", "", "", nullptr, nullptr, A},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modalidade) + " " + c.lei + " " + c.motivo);
        // The fields are, in order: inscription code, modality, principal, charges, write-off
        // date, reason, law and law year. The amounts and date are fixed valid values, so only
        // modality, reason, law and year decide each case.
        BaixaDigitada b{QStringLiteral("1"),          QString::fromLatin1(c.modalidade),
                        QStringLiteral("80.00"),      QStringLiteral("4.00"),
                        QStringLiteral("10/05/2019"), QString::fromLatin1(c.motivo),
                        QString::fromLatin1(c.lei),   QString::fromLatin1(c.ano)};
        const auto falha = checarBaixa(*m_dm, b);
        if (!c.mensagem) {
            // Google Test builds the streamed message only when the check fails, which is when
            // falha holds a failure, so the dereference always reaches a value.
            EXPECT_FALSE(falha) << falha->mensagem.toStdString();
            continue;
        }
        // ASSERT ends the test here, so the checks below never read an empty result.
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->foco, QString::fromLatin1(c.foco));
        EXPECT_EQ(falha->tipo, c.tipo);
    }
}

TEST_F(BaixaDividaAtiva, RequiredFieldsInOrder)
{
    // Modality 4 with no reason, law or year is one of the accepted cases above, so this write-off
    // passes and each case below fails only through the field it spoils.
    const BaixaDigitada boa{QStringLiteral("1"),
                            QStringLiteral("4"),
                            QStringLiteral("80"),
                            QStringLiteral("4"),
                            QStringLiteral("10/05/2019"),
                            {},
                            {},
                            {}};
    struct Caso {
        // A pointer to the BaixaDigitada field the case overwrites.
        QString BaixaDigitada::*campo;
        const char* texto;
        const char* mensagem;
        const char* foco;
    };
    // A blank modality of one space, an empty date mask and an impossible date such as 31/02/2019
    // are each treated as a missing value.
    const Caso casos[] = {
        {&BaixaDigitada::codInsc, "", "Dados da Inscrição da Divida são Obrigatórios!!!",
         "BtnIncluirInscricao"},
        {&BaixaDigitada::modalidade, " ", "Campo Modalidade Obrigatório!!!", "MODALIDADE"},
        {&BaixaDigitada::principal, "", "Campo Vlr.Principal Obrigatório!!!", "VLRPRINCIPAL"},
        {&BaixaDigitada::encargos, "", "Campo Vlr.Encargos Obrigatório!!!", "VLRENCARGOS"},
        {&BaixaDigitada::dataBaixa, "  /  /    ", "Campo Data da Baixa Obrigatório!!!", "DTBAIXA"},
        {&BaixaDigitada::dataBaixa, "31/02/2019", "Campo Data da Baixa Obrigatório!!!", "DTBAIXA"},
    };
    EXPECT_FALSE(checarBaixa(*m_dm, boa));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        BaixaDigitada b = boa;
        // Only this one field differs from boa.
        b.*c.campo = QString::fromLatin1(c.texto);
        const auto falha = checarBaixa(*m_dm, b);
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->foco, QString::fromLatin1(c.foco));
    }
}

} // namespace
