// The current-account detail options form offscreen: entity list, month by kind of load, the
// account range padded and kept in order, and printing through the annex module.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "ModuloAnexos.h"
#include "annexes/UFrmAnexos.h"
#include "annexes/UFrmRelDetalha.h"

namespace {

// Drives the current-account detail options form, built on the annex module fixture and shown in
// SetUp, by calling its event handlers directly. One test traces how leaving either account field
// pads and orders the range. The other checks the entity and month lists, how the kind of load
// enables the month, and that printing writes RelDetalha.pdf with the chosen month and kind and no
// messages.
class FrmRelDetalhaTest : public anexostest::ModuloAnexos {
protected:
    void SetUp() override
    {
        ModuloAnexos::SetUp();
        m_form = std::make_unique<annexes::TFrmRelDetalha>(*m_dm, *m_anexos);
        m_form->FormShow();
    }
    void TearDown() override
    {
        // The form is destroyed before the base teardown, since it was built from the base
        // fixture's modules.
        m_form.reset();
        ModuloAnexos::TearDown();
    }
    void tipo(const QString& t)
    {
        m_form->ComboTIPO()->setCurrentText(t);
        // The change handler is called after the text is set; it is what clears or enables the
        // month.
        m_form->ComboTIPOChange();
    }
    std::unique_ptr<annexes::TFrmRelDetalha> m_form;
};

TEST_F(FrmRelDetalhaTest, FaixaDeContasPreenchidaEEmOrdem)
{
    struct Caso {
        const char* de;
        const char* ate;
        bool saiDe; // leave the from-account (else the to-account)
        const char* deFinal;
        const char* ateFinal;
    };
    // Leaving From pads it with zeros to 11 digits. An empty From becomes all zeros and an empty
    // To all nines. When From exceeds To, leaving To raises To to From (5,3 gives 5,5), and
    // leaving From lowers From to To (20,10 gives 10,10).
    const Caso casos[] = {
        {"345", "", true, "00000000345", ""},
        {"", "", true, "00000000000", ""},
        {"", "", false, "", "99999999999"},
        {"5", "3", false, "00000000005", "00000000005"},
        {"20", "10", true, "00000000010", "00000000010"},
        {"1111", "00000000000", true, "00000001111", "00000000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " " + c.ate);
        // Both fields are set in every case, so no case depends on the one before it.
        m_form->EdContaDe()->setText(QString::fromLatin1(c.de));
        m_form->EdContaAte()->setText(QString::fromLatin1(c.ate));
        c.saiDe ? m_form->EdContaDeExit() : m_form->EdContaAteExit();
        EXPECT_EQ(m_form->EdContaDe()->text(), QString::fromLatin1(c.deFinal));
        EXPECT_EQ(m_form->EdContaAte()->text(), QString::fromLatin1(c.ateFinal));
    }
}

TEST_F(FrmRelDetalhaTest, EntidadesMesPorTipoEImpressao)
{
    ASSERT_GE(m_form->cbent()->count(), 2);
    EXPECT_TRUE(m_form->cbent()->itemText(0).startsWith(QStringLiteral("0001 - ")));
    EXPECT_EQ(m_form->ComboTIPO()->currentIndex(), -1);
    EXPECT_EQ(m_form->CbMes()->currentIndex(), 0);

    tipo(QStringLiteral("PEÇAS DE PLANEJAMENTO"));
    EXPECT_EQ(m_form->CbMes()->currentIndex(), -1);
    EXPECT_FALSE(m_form->CbMes()->isEnabled());
    tipo(QStringLiteral("CARGA MENSAL"));
    EXPECT_EQ(m_form->CbMes()->currentIndex(), 0);
    EXPECT_TRUE(m_form->CbMes()->isEnabled());

    // Index 5 prints as Junho, with index 0 as the first month.
    m_form->CbMes()->setCurrentIndex(5);
    m_form->cbent()->setCurrentIndex(1); // 0002: "0002" finds entity 2's integer UG
    // A From containing a quote still prints with no message.
    m_form->EdContaDe()->setText(QStringLiteral("1'2"));
    m_form->EdContaAte()->setText(QStringLiteral("99999999999"));
    m_form->BtnImprimirClick();
    EXPECT_TRUE(m_mensagens.messages().isEmpty()) << m_mensagens.texts().join(u'\n').toStdString();
    const QString t =
        reporttest::PdfProbe(m_dir.filePath(QStringLiteral("RelDetalha.pdf"))).text().simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Junho - ( CARGA MENSAL )"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("BANCOS CONTA MOVIMENTO"))) << t.toStdString();
    // It stays open for another print.
    m_form->BtnImprimirClick();
    EXPECT_TRUE(m_mensagens.messages().isEmpty());
}

} // namespace
