/*
 * Tests the single form type TFrmPrev, which serves five pension register kinds selected by a
 * RegistroPrev value. The database comes from BasePrevidencia plus one law row. kAmostras holds
 * one savable sample per kind, keyed by column name. Most tests open a form with FormShow, start a
 * row with incluir, fill a sample with preencher and save with confirmar. A
 * RecordingMessageService created before the form collects the messages that tests compare or
 * print on failure. The tests cover the shared harness, how list items are stored and shown again,
 * which check wins and with what icon and focus, and which tree codes reach these registers.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "BasePrevidencia.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"
#include "registers/pension/FrmPrevRegistros.h"

using namespace registers;

namespace {

// Law 77/2019 is registered for entity 2 only.
class PrevAntigos : public previdenciatest::BasePrevidencia {
protected:
    void SetUp() override
    {
        BasePrevidencia::SetUp();
        // The samples all use entity 1, so their law 77/2019 passes only because a law of another
        // entity counts, as the first case of LawChecksAndTheirOrder asserts.
        executarSql(QStringLiteral(
            "INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (0, 2, 77, 2019)"));
    }
};

// List fields carry the whole item text, for example "12-Dezembro", and amounts use the comma
// decimal. Tests below take indexes 3 (Folha) and 2 (Despesa) directly, so the order of the
// entries matters.
const std::pair<RegistroPrev, registrostest::Amostra> kAmostras[] = {
    {RegistroPrev::Beneficio,
     {{QStringLiteral("TIPOBENEFICIO"), QStringLiteral("03-Auxilio Funderal")},
      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
      {QStringLiteral("LEI_NUMERO"), QStringLiteral("77")},
      {QStringLiteral("ANOLEI"), QStringLiteral("2019")}}},
    {RegistroPrev::Contribuicao,
     {{QStringLiteral("TIPOCONTRIBUICAO"), QStringLiteral("4-Pensionista")},
      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
      {QStringLiteral("LEI_NUMERO"), QStringLiteral("77")},
      {QStringLiteral("ANOLEI"), QStringLiteral("2019")},
      {QStringLiteral("ALIQUOTA"), QStringLiteral("14,00")}}},
    {RegistroPrev::Despesa,
     {{QStringLiteral("TIPODESPESA"), QStringLiteral("10-Pagto. Pessoal Vinculados ao RPPS")},
      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
      {QStringLiteral("MES"), QStringLiteral("12-Dezembro")},
      {QStringLiteral("VALOR"), QStringLiteral("1500,25")}}},
    {RegistroPrev::Folha,
     {{QStringLiteral("UGCODIGO"), QStringLiteral("1111111")},
      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
      {QStringLiteral("TIPOENTIDADE"), QStringLiteral("3-Previdência Social")},
      {QStringLiteral("TIPORFOLHA"), QStringLiteral("2-Inativo")},
      {QStringLiteral("MES"), QStringLiteral("03-Março")},
      {QStringLiteral("VALOR"), QStringLiteral("98000,10")}}},
    {RegistroPrev::Recurso,
     {{QStringLiteral("UGCODIGO"), QStringLiteral("2222222")},
      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
      {QStringLiteral("TIPOENTIDADE"), QStringLiteral("1-Prefeitura")},
      {QStringLiteral("TIPORECURSO"), QStringLiteral("6-Parcelamento de Dívida")},
      {QStringLiteral("MES"), QStringLiteral("05-Maio")},
      {QStringLiteral("DATA"), QStringLiteral("20/05/2019")},
      {QStringLiteral("VALOR"), QStringLiteral("300,00")}}},
};

TEST_F(PrevAntigos, EveryRegisterPassesTheRegisterHarness)
{
    for (const auto& [registro, amostra] : kAmostras) {
        // Tags each failure with the numeric register kind, since one loop runs all five kinds.
        SCOPED_TRACE(int(registro));
        TFrmPrev f(*m_dm, registro);
        registrostest::rodarHarness(f, amostra);
    }
}

TEST_F(PrevAntigos, ListsKeepTheWholeItemText)
{
    port::RecordingMessageService msgs;
    // The Folha sample is saved unchanged, so the check below sees the three list columns exactly
    // as they were picked.
    TFrmPrev f(*m_dm, RegistroPrev::Folha);
    f.FormShow();
    f.incluir();
    registrostest::preencher(f, kAmostras[3].second);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // Each column keeps the full item, code and text together, such as "03-Março", and not only
    // the leading code.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT MES || '|' || TIPOENTIDADE || '|' || TIPORFOLHA FROM VUVAD_PREVFOLHA")),
        QStringLiteral("03-Março|3-Previdência Social|2-Inativo"));
    // The second field of the Despesa descriptor must offer the same items that tiposDespesaPrev
    // returns.
    EXPECT_EQ(descritorPrev(RegistroPrev::Despesa).campos.at(1).itens, tiposDespesaPrev());
}

TEST_F(PrevAntigos, LawChecksAndTheirOrder)
{
    // Each case starts from the full sample of its kind and overwrites one field. It then expects
    // either a save or exactly one message.
    struct Caso {
        RegistroPrev registro;
        const char* campo;
        const char* texto;
        const char* mensagem; // "" = saved
    };
    const Caso casos[] = {
        // The law of another entity counts.
        {RegistroPrev::Beneficio, "EMPRESA", "1", ""},
        {RegistroPrev::Beneficio, "ANOLEI", "2018",
         "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"},
        // The rate is checked after the law has passed.
        {RegistroPrev::Contribuicao, "ALIQUOTA", "", "Campo Aliquota Obrigatório!!!"},
        {RegistroPrev::Contribuicao, "LEI_NUMERO", "78",
         "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"},
        // The empty last entity type is no entity type.
        {RegistroPrev::Folha, "TIPOENTIDADE", "", "Campo Tipo de Entidade Obrigatório!!!"},
        // A date showing only its mask comes before the value and UG checks.
        {RegistroPrev::Recurso, "DATA", "  /  /    ", "Campo Data Obrigatório!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        port::RecordingMessageService msgs;
        TFrmPrev f(*m_dm, c.registro);
        f.FormShow();
        f.incluir();
        for (const auto& [registro, amostra] : kAmostras)
            if (registro == c.registro)
                registrostest::preencher(f, amostra);
        // Recurso's value is cleared, so the DATA case can only pass if the date check runs before
        // the value and UG checks.
        if (c.registro == RegistroPrev::Recurso)
            f.setTexto(QStringLiteral("VALOR"), {});
        f.setTexto(QString::fromLatin1(c.campo), QString::fromUtf8(c.texto));
        const bool gravou = f.confirmar();
        if (*c.mensagem == 0) {
            EXPECT_TRUE(gravou) << msgs.texts().join(u'|').toStdString();
            continue;
        }
        EXPECT_FALSE(gravou);
        // Exactly one message is required, which proves that the checks after the failing one did
        // not also report.
        ASSERT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // A missing law is shown with the Error icon and puts the focus on LEI_NUMERO, even when
        // ANOLEI was the field changed. Every other message here uses the Warning icon.
        const bool erroDeLei = QString::fromUtf8(c.mensagem).startsWith(u"Campo de LEI");
        EXPECT_EQ(msgs.messages().front().icon, erroDeLei ? port::MsgIcon::Error : port::MsgIcon::Warning);
        if (erroDeLei) {
            EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI_NUMERO"));
        }
    }
}

TEST_F(PrevAntigos, AnItemLongerThanItsColumnIsShownWhole)
{
    port::RecordingMessageService msgs;
    TFrmPrev f(*m_dm, RegistroPrev::Despesa);
    f.FormShow();
    f.incluir();
    // The Despesa sample's type item is 36 characters long, longer than its column.
    registrostest::preencher(f, kAmostras[2].second);
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // The column keeps 30 characters, the leading code among them.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPODESPESA FROM VUVAD_PREVDESPESA")),
              QStringLiteral("10-Pagto. Pessoal Vinculados a"));
    // Showing the form again rereads the saved row, so the combo must turn the stored 30-character
    // prefix back into the whole item.
    f.FormShow();
    EXPECT_EQ(f.texto(QStringLiteral("TIPODESPESA")), QStringLiteral("10-Pagto. Pessoal Vinculados ao RPPS"));
    // The combo holds 10 items.
    EXPECT_EQ(qobject_cast<QComboBox*>(f.campo(QStringLiteral("TIPODESPESA")))->count(), 10);
}

TEST_F(PrevAntigos, TreeCodesOpenTheNewRegisters)
{
    // Each listed tree code must appear exactly once among the registers the program builds.
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    for (const char* codigo : {"06.01", "06.02", "06.03", "06.04", "06.05", "18.12", "18.13", "18.14",
                               "19.01", "19.02", "19.03", "19.04"})
        EXPECT_EQ(registros.count(QString::fromLatin1(codigo)), 1u) << codigo;
}

} // namespace
