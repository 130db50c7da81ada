// The printed generation log over the main data module's log, rendered to PDF and read back.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestApp.h"
#include "core/BaseDados.h"
#include "core/RelLog.h"

using namespace core;

namespace {

// Runs pdftotext with layout mode and UTF-8 output sent to standard output ("-"), so the test
// reads the page text in printed order; if the tool is missing or fails, the expectations fail and
// an empty or partial string comes back.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void preencher(TDM& dm)
{
    dm.CdsCliente.createDataSet();
    dm.CdsCliente.append();
    dm.CdsCliente.setValue(QStringLiteral("CGC"), QStringLiteral("01.234.567/0001-89"));
    dm.CdsCliente.setValue(QStringLiteral("CLNT1"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
    dm.CdsCliente.setValue(QStringLiteral("ENDERE"), QStringLiteral("RUA DA PRAÇA, 10"));
    dm.CdsCliente.post();

    // A small solid-colour PNG is enough to give the logo dataset one record holding image bytes.
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    dm.CdsLogo.createDataSet();
    dm.CdsLogo.appendRecord({png});

    dm.CdsLog.createDataSet();
    // The fields follow the order in which appendRecord receives them, so that order has to match
    // the log dataset's columns.
    const struct {
        const char* erro;
        const char* descricao;
        const char* tipo;
        const char* arquivo;
        int linha;
        const char* problema;
        const char* solucao;
    } linhas[] = {
        {"EMPENHO.00001", "Credor do empenho não informado", "E", "EMPENHO", 3,
         "O empenho 12/2019 não tem credor.", "Despesa > Empenhos"},
        {"EMPENHO.00002", "Data de empenho fora do exercício", "E", "EMPENHO", 3, "A data é 31/12/2018.",
         "Despesa > Empenhos > Data"},
        {"EMPENHO.00001", "Credor do empenho não informado", "E", "EMPENHO", 9,
         "O empenho 40/2019 não tem credor.", "Despesa > Empenhos"},
        {"LIQUIDACAO.00004", "Liquidação sem documento fiscal", "A", "LIQUIDACAO", 1, "Falta a nota.",
         "Despesa > Liquidações"},
    };
    for (const auto& l : linhas)
        dm.CdsLog.appendRecord({QString::fromUtf8(l.erro), QString::fromUtf8(l.descricao),
                                QString::fromUtf8(l.tipo), QString::fromUtf8(l.arquivo), l.linha,
                                QString::fromUtf8(l.problema), QString::fromUtf8(l.solucao)});
}

TEST(RelLogTest, RunWithErrorsPrintsTheThreeNestedGroupsUnderTheLogTitle)
{
    coretest::aplicacao();
    TDM dm(Ambiente{});
    preencher(dm);
    RelLog rel(dm);
    // Fixing the print date and time makes the "Data: 02/04/2019" and "Hora: 09:30:15" checks
    // predictable.
    rel.relatorio().setPrintDateTime(QDateTime(QDate(2019, 4, 2), QTime(9, 30, 15)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
    rel.relatorio().exportPdf(pdf);
    QString text = pdfText(pdf);
    // Collapsing every whitespace run to a single space removes the layout's line breaks and
    // column padding, so the comparison depends only on word order.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));

    for (const char* fixo :
         {"PREFEITURA MUNICIPAL DE SÃO JOSÉ", "RUA DA PRAÇA, 10", "CNPJ: 01.234.567/0001-89", "Página: 1",
          "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS", "DATA/HORA DA GERAÇÃO:", "Data: 02/04/2019",
          "Hora: 09:30:15"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(fixo))) << fixo;
    // "Arquivo: EMPENHO" appears once for both of its lines, and "Linha: 3" appears once before
    // its two messages, which shows each group header is printed only when its value changes.
    const QString esperado = QStringLiteral(
        "Arquivo: EMPENHO "
        "Linha: 3 "
        "Credor do empenho não informado Problema: O empenho 12/2019 não tem credor. Solução: Despesa > "
        "Empenhos "
        "Data de empenho fora do exercício Problema: A data é 31/12/2018. Solução: Despesa > Empenhos > Data "
        "Linha: 9 "
        "Credor do empenho não informado Problema: O empenho 40/2019 não tem credor. Solução: Despesa > "
        "Empenhos "
        "Arquivo: LIQUIDACAO "
        "Linha: 1 "
        "Liquidação sem documento fiscal Problema: Falta a nota. Solução: Despesa > Liquidações");
    // On failure, the whole extracted text is printed so the actual layout can be compared.
    EXPECT_TRUE(text.contains(esperado)) << text.toStdString();
}

} // namespace
