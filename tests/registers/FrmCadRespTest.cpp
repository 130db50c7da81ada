/*
 * Tests the responsible-persons form against the fixture's database: CPF/CNPJ masking on exit and
 * its checks by digit count, matrícula uniqueness on include and on change, and the required type
 * with its married default. It also covers refusing to delete a person with activity periods, the
 * generic harness and the tree code, and keeping untouched fields of a row another program wrote.
 * novaPessoa and irPara both call FormShow first, then include a row or locate one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmCadResp.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

// The tests rely on the seeded data holding matrículas 100 and 200, and on 100 having
// activity-period rows linked to it.
class Responsaveis : public registrostest::BaseResponsaveis {
protected:
    // A new person with every required field but the CPF.
    void novaPessoa(FrmCadResp& f, const QString& matricula)
    {
        f.FormShow();
        f.incluir();
        f.setTexto(QStringLiteral("PESS_MATRICULA"), matricula);
        f.setTexto(QStringLiteral("NOME"), QStringLiteral("PEDRO"));
        f.setTexto(QStringLiteral("TIPO"), QStringLiteral("1 - SERVIDOR"));
    }

    // Returns whether the matrícula was found, so callers assert on it before alterar or excluir
    // act on the current row.
    bool irPara(FrmCadResp& f, const QString& matricula)
    {
        f.FormShow();
        return f.cds().locate(QStringLiteral("PESS_MATRICULA"), db::Value(matricula));
    }
};

TEST_F(Responsaveis, CpfMaskedOnExitAndCheckedByLength)
{
    struct Caso {
        const char* digitado;
        const char* mostrado;
        const char* mensagem; // "" = saved
    };
    // By digit count: 11 digits are masked as a CPF and 14 as a CNPJ. Twelve digits get a mask but
    // are refused as neither. Three digits stay unmasked and are refused. Letters leave the field
    // empty, so the required-field message appears instead.
    const Caso casos[] = {
        {"52998224725", "529.982.247-25", ""},
        {"11111111111", "111.111.111-11", "CPF do Responsavel Inválido"},
        {"11222333000182", "11.222.333/0001-82", "CNPJ do Responsavel Inválido"},
        {"11222333000181", "11.222.333/0001-81", ""},
        {"123456789012", "12.345.67890-12", "CPF/CNPJ do Responsavel Inválido"},
        {"123", "123", "CPF/CNPJ do Responsavel Inválido"},
        {"abc", "", "Campo \"CPF\" Obrigatório!!!"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        port::RecordingMessageService msgs;
        FrmCadResp f(*m_dm);
        // Each case uses a new matrícula, X1 to X7, so the uniqueness check never interferes with
        // the CPF checks.
        novaPessoa(f, QStringLiteral("X%1").arg(++n));
        f.setTexto(QStringLiteral("CPF"), QString::fromUtf8(c.digitado));
        // Runs the field's exit handling directly, so the mask is applied without moving the
        // focus.
        f.saidaCpf();
        EXPECT_EQ(f.texto(QStringLiteral("CPF")), QString::fromUtf8(c.mostrado));
        const bool gravou = f.confirmar();
        if (*c.mensagem == 0) {
            EXPECT_TRUE(gravou) << msgs.texts().join(u'|').toStdString();
            EXPECT_EQ(valor(QStringLiteral("SELECT CPF FROM VUVAD_RESP WHERE PESS_MATRICULA = 'X%1'").arg(n)),
                      QString::fromUtf8(c.mostrado));
        } else {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(f.campoFocado(), QStringLiteral("CPF"));
            f.fechar();
        }
    }
}

TEST_F(Responsaveis, MatriculaUniqueWhenIncludedOrChanged)
{
    port::RecordingMessageService msgs;
    FrmCadResp f(*m_dm);
    novaPessoa(f, QStringLiteral("100"));
    f.setTexto(QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
    // Matrícula 100 already exists in the seeded data, so including it again must be refused, with
    // the focus on the matrícula.
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Matrícula já Cadastrada!!!")});
    EXPECT_EQ(f.campoFocado(), QStringLiteral("PESS_MATRICULA"));
    f.fechar();

    // Alterar keeping its own matrícula saves; changing it to another person's is refused.
    ASSERT_TRUE(irPara(f, QStringLiteral("200")));
    f.alterar();
    msgs.clear();
    EXPECT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    ASSERT_TRUE(irPara(f, QStringLiteral("200")));
    f.alterar();
    f.setTexto(QStringLiteral("PESS_MATRICULA"), QStringLiteral("100"));
    msgs.clear();
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Matrícula já Cadastrada!!!")});
    f.fechar();
    // One row for 100 proves neither refused Confirmar wrote a second 100.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RESP WHERE PESS_MATRICULA = '100'")),
              QStringLiteral("1"));
}

TEST_F(Responsaveis, NewRowMarriedAndTypeRequired)
{
    port::RecordingMessageService msgs;
    FrmCadResp f(*m_dm);
    novaPessoa(f, QStringLiteral("300"));
    // A new row starts with CASADO set to SIM, before the clerk touches it.
    EXPECT_EQ(f.texto(QStringLiteral("CASADO")), QStringLiteral("SIM"));
    f.setTexto(QStringLiteral("TIPO"), {});
    f.setTexto(QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo \"TIPO\" é Obrigatório!!!")});
}

TEST_F(Responsaveis, PersonWithPeriodsIsNotDeleted)
{
    port::RecordingMessageService msgs;
    FrmCadResp f(*m_dm);
    ASSERT_TRUE(irPara(f, QStringLiteral("100")));
    // Yes answers the deletion prompt. The first recorded message is that prompt and the second is
    // the dependency warning, hence the size of 2.
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    ASSERT_EQ(msgs.messages().size(), 2);
    const port::Message& caixa = msgs.messages().at(1);
    EXPECT_EQ(caixa.caption, QStringLiteral("Dependência"));
    EXPECT_EQ(caixa.icon, port::MsgIcon::Warning);
    EXPECT_EQ(caixa.text, QStringLiteral("Existem registros para excluir no Menu Periodo Atividade.\r"
                                         "Antes de Excluir remova os registros ligados a este lançamento.\r\r"
                                         "Processo Cancelado!!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_RESP WHERE PESS_MATRICULA = '100'")),
              QStringLiteral("1"));
}

TEST_F(Responsaveis, HarnessPassesAndTreeCodeOpensIt)
{
    FrmCadResp f(*m_dm);
    registrostest::rodarHarness(f, {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("900")},
                                    {QStringLiteral("NOME"), QStringLiteral("MARIA LIMA")},
                                    {QStringLiteral("CPF"), QStringLiteral("529.982.247-25")},
                                    {QStringLiteral("RG"), QStringLiteral("123456/SSP-MT")},
                                    {QStringLiteral("CRC"), QStringLiteral("MT-123")},
                                    {QStringLiteral("CASADO"), QStringLiteral("NÃO")},
                                    {QStringLiteral("CONJUGUE"), QStringLiteral("JOAO LIMA")},
                                    {QStringLiteral("CPFCONJUGUE"), QStringLiteral("111.444.777-35")},
                                    {QStringLiteral("NOMEPAI"), QStringLiteral("PAI")},
                                    {QStringLiteral("NOMEMAE"), QStringLiteral("MAE")},
                                    {QStringLiteral("ENDERECO"), QStringLiteral("RUA A")},
                                    {QStringLiteral("COMPLEMENTO"), QStringLiteral("CASA")},
                                    {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                    {QStringLiteral("CEP"), QStringLiteral("78000-000")},
                                    {QStringLiteral("FONE"), QStringLiteral("(65)99999-0000")},
                                    {QStringLiteral("CELULAR"), QStringLiteral("(65)98888-0000")},
                                    {QStringLiteral("EMAIL"), QStringLiteral("maria@x.br")},
                                    {QStringLiteral("TIPO"), QStringLiteral("2 - NÃO SERVIDOR")}});
    // The tree code 11.01 must appear exactly once in the program's register list.
    EXPECT_EQ(registrosDoPrograma(*m_dm, [] { return QString(); }).count(QStringLiteral("11.01")), 1u);
}

} // namespace

TEST_F(Responsaveis, ARowAnotherProgramWroteKeepsEveryFieldTheClerkLeftAlone)
{
    // Written as another program would: a trailing carriage return in the key, lower case in the
    // capitals, a tab, a line end, a carriage return at the end of a text and of a masked phone.
    executarSql("INSERT INTO VUVAD_RESP (PESS_MATRICULA, NOME, RG, CASADO, CONJUGUE, NOMEPAI, NOMEMAE,"
                " ENDERECO, BAIRRO, CEP, FONE, EMAIL, CPF, TIPO) VALUES ('777' || ASCII_CHAR(13), 'maria',"
                " 'mt 12a', 'sim', 'ANA' || ASCII_CHAR(9) || 'BETA', 'JOSE' || ASCII_CHAR(10) || 'SILVA',"
                " 'ROSA', 'rua a', 'CENTRO' || ASCII_CHAR(13), '78000-000', '(65)3322-1100' || ASCII_CHAR(13),"
                " 'a@b.c', '529.982.247-25', '1 - SERVIDOR')");
    // The key carries a trailing carriage return, so both the query and the locate below must
    // include it to find the row.
    const QString sql = QStringLiteral("SELECT * FROM VUVAD_RESP WHERE PESS_MATRICULA = '777' || ASCII_CHAR(13)");
    const QStringList antes = linhaGravada(sql);
    // linhaGravada shows control characters as <U+XXXX>, so the tab written into CONJUGUE can be
    // matched.
    ASSERT_TRUE(antes.contains(QStringLiteral("CONJUGUE=ANA<U+0009>BETA")));

    port::RecordingMessageService msgs;
    FrmCadResp f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    registrostest::mostrarAtiva(f);
    ASSERT_TRUE(f.cds().locate(QStringLiteral("PESS_MATRICULA"), db::Value(QStringLiteral("777\r"))));
    f.alterar();
    ASSERT_TRUE(f.emEdicao());
    QWidget* mae = f.campo(QStringLiteral("NOMEMAE"));

    // What the clerk changes follows the rules of what is typed: a tab that came by no paste is
    // refused naming "Mãe", not a field the clerk left alone.
    qobject_cast<QLineEdit*>(mae)->setText(QStringLiteral("ROSA\tMARIA"));
    msgs.clear();
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts().front().startsWith(QStringLiteral("O Campo \"Mãe\" contém o caractere U+0009")))
        << msgs.texts().front().toStdString();
    EXPECT_EQ(f.campoFocado(), QStringLiteral("NOMEMAE"));
    // The refused Confirmar must leave the stored row exactly as it was.
    EXPECT_EQ(linhaGravada(sql), antes);

    // Typed again, only "Mãe" changes: the others are stored as they were, byte for byte.
    registrostest::redigitar(mae, QStringLiteral("ROSA MARIA"));
    msgs.clear();
    QTest::mouseClick(f.BtnConfirma(), Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro Gravado com Sucesso!!!")});
    QStringList esperada = antes;
    // The expectation is the original row with only the NOMEMAE entry replaced, so any change to
    // another field fails the comparison.
    esperada.replaceInStrings(QRegularExpression(QStringLiteral("^NOMEMAE=.*")),
                              QStringLiteral("NOMEMAE=ROSA MARIA"));
    EXPECT_EQ(linhaGravada(sql), esperada);
}
