// The current-account detail: opening and movement by load type and month, the key of each
// tag, the entity and the account range bound as text, printed to PDF.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"
#include "core/uAppException.h"

namespace {

// Fixture for the current-account detail report. `imprimir` runs the report, then `linhas` and
// `pdfTexto` read back the dataset it filled and the text of the PDF it wrote, so each test can
// check both.
class DetalhamentoContaCorrenteTest : public anexostest::ModuloAnexos {
protected:
    // Turns each row of the "Detalha" dataset into one string: the six columns joined by single
    // spaces, in dataset order. For example, a row with 11110000000, kBanco, 1000.00, 200.00,
    // 50.00 and 1150.00 becomes "11110000000 <kBanco> 1000.00 200.00 50.00 1150.00". A missing
    // dataset gives an empty list, the same result as an empty one.
    QStringList linhas()
    {
        QStringList r;
        data::ClientDataSet* t = m_anexos->dados(QStringLiteral("Detalha"));
        if (!t)
            return r;
        for (t->first(); !t->eof(); t->next()) {
            QStringList v;
            // The order of these names fixes the order of the fields in every expected string
            // below.
            for (const char* c : {"BALCO", "CONTACORRENTE", "INICIAL", "DEBITO", "CREDITO", "FINAL"})
                v << t->value(QString::fromLatin1(c)).toString();
            r << v.join(u' ');
        }
        return r;
    }
    // Whitespace is simplified (runs collapse to one space, ends are trimmed), so a phrase the PDF
    // layout breaks across lines still matches `contains`.
    QString pdfTexto() const
    {
        return reporttest::PdfProbe(m_dir.filePath(QStringLiteral("RelDetalha.pdf"))).text().simplified();
    }
    // The entity is always "0002". The default range, eleven zeros to eleven nines, takes in every
    // account key of that width. The load type is read as UTF-8 so accented text survives; month
    // and range are read as Latin-1.
    void imprimir(const char* tipo, const char* mes, const char* de = "00000000000",
                  const char* ate = "99999999999")
    {
        m_anexos->ImprimirDetalhamento(QString::fromUtf8(tipo), QString::fromLatin1(mes),
                                       QStringLiteral("0002"), QString::fromLatin1(de),
                                       QString::fromLatin1(ate));
    }
};

// The current-account key expected on the first account's row, shared by both tests.
const char* const kBanco = "001|1234|5678-X|1|1|00|000001|2.3|101";

// Four accounts, each with its own key layout. On every row the final equals opening + debit −
// credit: 1000.00 + 200.00 − 50.00 = 1150.00, and 0.00 + 0.00 − 400.00 = −400.00.
TEST_F(DetalhamentoContaCorrenteTest, CargaMensalDeJunhoComAsChavesDasTags)
{
    imprimir("CARGA MENSAL", "06");
    EXPECT_EQ(linhas(),
              QStringList({QStringLiteral("11110000000 ") + QString::fromLatin1(kBanco) +
                               QStringLiteral(" 1000.00 200.00 50.00 1150.00"),
                           "21110000000 02|003|04|122|0001|2001|000000339030|0|0|00|000000|0.0 0.00 "
                           "0.00 400.00 -400.00",
                           "31110000000 00000001234/2019|00000000000/0000|01 0.00 90.00 0.00 90.00",
                           "41110000000 -- 0.00 10.00 0.00 10.00"}));
    const QString t = pdfTexto();
    // The final 1150.00 shows in the PDF in Brazilian format as "1.150,00", next to the header,
    // the month caption, the year and the entity name.
    for (const char* p : {"DETALHAMENTO DA CONTA CONTABIL", "Junho - ( CARGA MENSAL )", "Exercício: 2019",
                          "BANCOS CONTA MOVIMENTO", "D/C: D", "F/P: F", "1.150,00", "CÂMARA MUNICIPAL"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
    // This text and these amounts must stay out of the June report for this entity and range.
    for (const char* a : {"CONTA SEM TAG", "7.777,00", "5.555,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(a))) << a;
}

// December opens at 1150.00, the June final, and ends at 1150.00 + 300.00 − 0.00 = 1450.00. A
// range with the same bound on both ends keeps only that account.
TEST_F(DetalhamentoContaCorrenteTest, DezembroModoDoContratoMesEFaixa)
{
    imprimir("CARGA MENSAL", "12", "11110000000", "11110000000");
    EXPECT_EQ(linhas(), QStringList({QStringLiteral("11110000000 ") + QString::fromLatin1(kBanco) +
                                     QStringLiteral(" 1150.00 300.00 0.00 1450.00")}));

    // With VUVAD_CONTRATO set to 'D' on every CADCLI row, the June key of the third account starts
    // with 00000000098/2019 instead of 00000001234/2019, with the same amounts.
    m_dm->Conexao().executeImmediate(QStringLiteral("UPDATE CADCLI SET VUVAD_CONTRATO = 'D'"));
    imprimir("CARGA MENSAL", "06", "31110000000", "31110000000");
    EXPECT_EQ(linhas(),
              QStringList({"31110000000 00000000098/2019|00000000000/0000|01 0.00 90.00 0.00 90.00"}));

    imprimir("CARGA MENSAL", "03");
    EXPECT_TRUE(pdfTexto().contains(QStringLiteral("Marco - ( CARGA MENSAL )")));
    // A quote in the range is a value, not SQL.
    EXPECT_NO_THROW(imprimir("CARGA MENSAL", "06", "1'2", "1'3"));
    // No account lies between "1'2" and "1'3", so no row comes back.
    EXPECT_TRUE(linhas().isEmpty());
}

} // namespace
