// The annexes over the annex tables, printed through the PDF seam: the sums of Anexo VII, the
// selection by month and year or by the date, the block layouts, the item number format and
// the database errors with and without the wrapper.

#include "ModuloAnexos.h"

#include "core/Excecoes.h"

namespace {

// Prints annexes that read the VUVAD_ANX_* tables and checks their PDF text. Each test inserts its
// own rows with executar, calls an Imprimir method of the module and reads the text back with
// texto. This covers the sums of entities in Anexo VII, selection by the month and year columns or
// by a date column, one block per row with no total, a six-digit item number, and how a database
// error is reported with or without the annex number. The rows are written straight through the
// connection, with no transaction of their own, before each print reads them.
class AnexosTabelasTest : public anexostest::ModuloAnexos {
protected:
    // Runs one statement straight on the module's connection. The tests use it for inserts and for
    // DROP TABLE.
    void executar(const QString& sql) { m_dm->Conexao().executeImmediate(sql); }
};

// Entity "0" prints the sum of all entities. May holds 100.00 for entity 1 and 23.45 for entity 2
// in ED_VALOR2, so the consolidated line reads 123,45 and the entity 2 line only 23,45.
TEST_F(AnexosTabelasTest, AnexoVIISomaAsEntidadesEMesSemLinhasDaZeros)
{
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_VII (CODIGO, ENTIDADE, MES, ANO, ED_VALOR2, DE_VALOR8) "
                            "VALUES (0, 1, '05', '2019', 100.00, 7.00)"));
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_VII (CODIGO, ENTIDADE, MES, ANO, ED_VALOR2) "
                            "VALUES (0, 2, '05', '2019', 23.45)"));
    m_anexos->ImprimirAnexoVII(QStringLiteral("05"), QStringLiteral("0"));
    QString t = texto(QStringLiteral("VII"));
    EXPECT_TRUE(t.contains(QStringLiteral("ANEXO VII"))) << t.toStdString();
    // Columns that no row sets print as 0,00 instead of being left blank.
    EXPECT_TRUE(t.contains(QStringLiteral("Educação 0,00 123,45 0,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Fundeb 60%"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PATRONAL"))) << t.toStdString();

    m_anexos->ImprimirAnexoVII(QStringLiteral("05"), QStringLiteral("2"));
    t = texto(QStringLiteral("VII"));
    EXPECT_TRUE(t.contains(QStringLiteral("Educação 0,00 23,45 0,00"))) << t.toStdString();

    // June has no row at all, and the layout is still printed with every value at zero.
    m_anexos->ImprimirAnexoVII(QStringLiteral("06"), QStringLiteral("0"));
    t = texto(QStringLiteral("VII"));
    EXPECT_TRUE(t.contains(QStringLiteral("Demais Segurados 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00")))
        << t.toStdString();

    // Anexo VIII uses the same data with its own labels: "Fundef 60%" and "RGPS - INSS" where VII
    // shows "Fundeb 60%".
    m_anexos->ImprimirAnexoVIII(QStringLiteral("05"), QStringLiteral("0"));
    t = texto(QStringLiteral("VIII"));
    EXPECT_TRUE(t.contains(QStringLiteral("Fundef 60%"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("RGPS - INSS"))) << t.toStdString();
}

// Anexo XXIII is selected by the text columns MES and ANO. A 2018 row with month '03' is left out,
// and so is a 2019 row stored as '3', because '3' does not equal '03'.
TEST_F(AnexosTabelasTest, AnexoXXIIIPeloMesEAnoDoExercicio)
{
    executar(
        QStringLiteral("INSERT INTO VUVAD_ANX_XXIII (CODIGO, ENTIDADE, MES, ANO, PROCESSO, EXCECUTADO, "
                       "VALOR, SITUACAO) VALUES (0, 1, '03', '2018', 'ANTIGO/2018', 'X', 1, 'Judicial')"));
    executar(
        QStringLiteral("INSERT INTO VUVAD_ANX_XXIII (CODIGO, ENTIDADE, MES, ANO, PROCESSO, EXCECUTADO, "
                       "VALOR, SITUACAO) VALUES (0, 2, '3', '2019', 'SEMZERO/2019', 'Y', 1, 'Judicial')"));
    m_anexos->ImprimirAnexoXXIII(QStringLiteral("03"), QStringLiteral("0"));
    const QString t = texto(QStringLiteral("XXIII"));
    // This row and the excluded "0002/2019" come from the fixture database, not from the inserts
    // above.
    EXPECT_TRUE(t.contains(QStringLiteral("0001/2019 JOSE DA SILVA 1.500,00 Judicial"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ANTIGO/2018"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("SEMZERO/2019"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("0002/2019"))) << t.toStdString();
}

// Anexo XXIV has no MES or ANO column: the month "08" is matched against the DATA column, and the
// exercise year against its year.
TEST_F(AnexosTabelasTest, AnexoXXIVPelaDataDaLinha)
{
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XXIV (CODIGO, ENTIDADE, DATA, LEI, SEGMENTO, VALOR) "
                            "VALUES (0, 1, '2019-08-10', 'LEI-AGOSTO', 'COMERCIO', 10)"));
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XXIV (CODIGO, ENTIDADE, DATA, LEI, SEGMENTO, VALOR) "
                            "VALUES (0, 1, '2019-09-10', 'LEI-SETEMBRO', 'COMERCIO', 10)"));
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XXIV (CODIGO, ENTIDADE, DATA, LEI, SEGMENTO, VALOR) "
                            "VALUES (0, 1, '2018-08-10', 'LEI-2018', 'COMERCIO', 10)"));
    m_anexos->ImprimirAnexoXXIV(QStringLiteral("08"), QStringLiteral("1"));
    const QString t = texto(QStringLiteral("XXIV"));
    EXPECT_TRUE(t.contains(QStringLiteral("LEI-AGOSTO"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("LEI-SETEMBRO"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("LEI-2018"))) << t.toStdString();
}

// Anexo XXXIII prints one block for each row, even in the consolidated print. Entities 1 and 2
// show 1.000,00 and 200,00 apart, and the sum 1.200,00 never appears.
TEST_F(AnexosTabelasTest, BlocosUmPorLinhaSemSoma)
{
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XXXIII (CODIGO, ENTIDADE, MES, ANO, VL_PREF) "
                            "VALUES (0, 1, '02', '2019', 1000.00)"));
    executar(QStringLiteral("INSERT INTO VUVAD_ANX_XXXIII (CODIGO, ENTIDADE, MES, ANO, VL_PREF) "
                            "VALUES (0, 2, '02', '2019', 200.00)"));
    m_anexos->ImprimirAnexoXXXIII(QStringLiteral("02"), QStringLiteral("0"));
    const QString t = texto(QStringLiteral("XXXIII"));
    EXPECT_EQ(t.count(QStringLiteral("SERVIDORES DA PREFEITURA")), 2) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SERVIDORES DA PREFEITURA 1.000,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SERVIDORES DA PREFEITURA 200,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("1.200,00"))) << t.toStdString();

    // Anexo XXX also prints one block per row, with each label followed by its value on the same
    // line of text.
    executar(
        QStringLiteral("INSERT INTO VUVAD_ANX_XXX (CODIGO, ENTIDADE, MES, ANO, PROCESSO, PERIODO, MOTIVO, "
                       "RESPONSAVEL, CPF, ENDRESP, CONCLUSAO, VALOR, PROCESSO_TCE) VALUES (0, 1, '02', "
                       "'2019', 'P-1', 'JAN/2019', 'OMISSAO', 'ANA', '111.444.777-35', 'RUA A', 'DANO', "
                       "5, 'TCE-9')"));
    m_anexos->ImprimirAnexoXXX(QStringLiteral("02"), QStringLiteral("1"));
    const QString x = texto(QStringLiteral("XXX"));
    const std::vector<std::pair<QString, QString>> linhas = {
        {"N.º PROCESSO NA UNIDADE GESTORA", "P-1"},
        {"PERÍODO DAS CONTAS TOMADAS", "JAN/2019"},
        {"MOTIVO DA TOMADA DE CONTAS", "OMISSAO"},
        {"RESPONSÁVEL PELAS CONTAS TOMADAS", "ANA"},
        {"CPF DO RESPONSÁVEL PELAS CONTAS TOMADAS", "111.444.777-35"},
        {"ENDEREÇO DO RESPONSÁVEL PELAS CONTAS TOMADAS", "RUA A"},
        {"CONCLUSÃO", "DANO"},
        {"VALOR R$ DO DANO AO ERÁRIO", "5"},
        {"N.º PROCESSO DO TCE", "TCE-9"}};
    // The label and value are joined by one space, so a value printed on another line fails the
    // check.
    for (const auto& [rotulo, valor] : linhas)
        EXPECT_TRUE(x.contains(rotulo + u' ' + valor)) << rotulo.toStdString() << " / " << x.toStdString();
}

// Item 7 of entity 2 in April is printed padded to six digits, as "000007".
TEST_F(AnexosTabelasTest, AnexoXLIINumeraOItemComSeisDigitos)
{
    m_anexos->ImprimirAnexoXLII(QStringLiteral("04"), QStringLiteral("2"));
    const QString t = texto(QStringLiteral("XLII"));
    EXPECT_TRUE(t.contains(QStringLiteral("000007 BALANCETE NAO ENCERRADO"))) << t.toStdString();
}

// Both tables are dropped, so each print fails at its own query.
TEST_F(AnexosTabelasTest, ErroDeBancoComEnvoltorioMenosNoVII)
{
    executar(QStringLiteral("DROP TABLE VUVAD_ANX_XLI"));
    executar(QStringLiteral("DROP TABLE VUVAD_ANX_VII"));
    try {
        // Anexo XLI puts the annex number and "\r" before the database message, which still names
        // the table.
        m_anexos->ImprimirAnexoXLI(QStringLiteral("03"), QStringLiteral("0"));
        FAIL() << "sem erro";
    } catch (const core::Erro& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith(QStringLiteral("Ocorreu um erro durante a impressão do Anexo XLI.\rErro: ")))
            << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("VUVAD_ANX_XLI"))) << e.what();
    }
    try {
        // Anexo VII lets the database error through without that text, so the catch takes any
        // std::exception and only checks that the table is named.
        m_anexos->ImprimirAnexoVII(QStringLiteral("03"), QStringLiteral("0"));
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_FALSE(m.contains(QStringLiteral("Ocorreu um erro"))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("VUVAD_ANX_VII"))) << e.what();
    }
}

} // namespace
