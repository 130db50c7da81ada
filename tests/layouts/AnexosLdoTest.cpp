/*
 * Tests for the LDO annex layouts run through CargaPpaLdo: fiscal goals, revenue waivers,
 * compensation and liability risks. Before a run, gravarRenuncias writes the waiver packet
 * LDORENUNCIA.XML into the load folder. The waiver layout takes its rows from that packet. The
 * compensation layout checks each waiver against the waiver layout's output and reports every
 * waiver it cannot find there. Tests change the fixture database with usarBanco and check output
 * files, field values, log rows with their help texts, and message boxes captured by
 * RecordingMessageService. The fiscal goals file is expected to hold 45 rows.
 */
#include "CargaPpaLdo.h"

#include "port/MessageService.h"

namespace {

using namespace ppaldo;

// Default layout list for anexos().
const QStringList kAnexos = {"LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_AMF_COMPENSACAO",
                             "LDO_ARF_PASSIVO_RISCOS"};

class AnexosLdoTest : public CargaPpaLdo {
protected:
    // The waiver packet as it arrives from outside: tax, first-year amount, compensation text.
    void gravarRenuncias(const std::vector<std::tuple<QString, double, QString>>& linhas,
                         const QString& nome = QStringLiteral("LDORENUNCIA.XML"))
    {
        // Field names, types and sizes match the external packet. COMPE is text, so a test can
        // feed formatted amounts such as "1.500,50".
        data::ClientDataSet cds({{.name = "TRIBUTO", .type = data::FieldType::String, .size = 100},
                                 {.name = "vano1", .type = data::FieldType::Float},
                                 {.name = "COMPE", .type = data::FieldType::String, .size = 20}});
        cds.createDataSet();
        for (const auto& [tributo, valor, compe] : linhas)
            cds.appendRecord({tributo, valor, compe});
        // The load folder may not exist before the first run, so it is created here.
        QDir().mkpath(pastaDaCarga());
        data::savePacket(cds, pastaDaCarga() + nome);
    }

    // A run with only a layout list. The load kind and the month keep Rodada's defaults.
    static Rodada anexos(const QStringList& layouts = kAnexos)
    {
        Rodada r;
        r.layouts = layouts;
        return r;
    }
};

TEST_F(AnexosLdoTest, PlanejamentoGolden)
{
    // The second waiver has a blank compensation and the third has "R$ 1.500", which makes both
    // parsing cases visible in the output.
    gravarRenuncias({{"IPTU - isenção de aposentados", 1500.5, "1.500,50"},
                     {"ISS - redução de alíquota", 2000, "   "},
                     {"Taxa de licença", 300, "R$ 1.500"}});
    const QString pasta = executar(anexos());
    QFile::remove(pasta + "LDORENUNCIA.XML"); // the input, left as it was
    conferirGolden(QStringLiteral("anexos_ldo_planejamento"),
                   {"LDO_AMF_COMPENSACAO.XML", "LDO_AMF_META_FISCAL.XML",
                    "LDO_AMF_RENUNCIA_REC_AUMEN_DES.XML", "LDO_ARF_PASSIVO_RISCOS.XML"});
    const QString renuncia = pasta + "LDO_AMF_RENUNCIA_REC_AUMEN_DES.XML";
    // Three type-1 rows numbered 1 to 3 from the packet, then one type-2 row numbered 1. The
    // sequence restarts for each type.
    EXPECT_EQ(valoresDoCampo(renuncia, "LAMFRRAD_Tipo"), QStringList({"1", "1", "1", "2"}));
    EXPECT_EQ(valoresDoCampo(renuncia, "LAMFRRAD_NumSequencial"), QStringList({"1", "2", "3", "1"}));
    // A blank compensation is "0.00" also after a row with a value; thousands points are no decimals.
    EXPECT_EQ(valoresDoCampo(pasta + "LDO_AMF_COMPENSACAO.XML", "LAMFC_Valor"),
              QStringList({"1500.50", "0.00", "1500.00"}));
    EXPECT_EQ(valoresDoCampo(pasta + "LDO_AMF_META_FISCAL.XML", "LAMF_Valor").size(), 45);
    // The risk without type has no TPC_Codigo and counts for no type.
    const QByteArray riscos = lerArquivo(pasta + "LDO_ARF_PASSIVO_RISCOS.XML");
    EXPECT_TRUE(riscos.contains(R"(<ROW LEI_Numero="00034/2018" LARFPR_DescricaoPassivo="Risco sem tipo")"));

    // The blank compensation produces a single error 00001.
    EXPECT_EQ(logDe("LDO_AMF_COMPENSACAO"),
              std::vector<LinhaLog>({L("LDO_AMF_COMPENSACAO.00001", "E", 1,
                                       "O conteúdo do campo \"COMPENSAÇÃO\" deve ser preenchido ou maior que "
                                       "zero")}));
    // The risk table has no row of type 99, so error 00002 is logged for it.
    EXPECT_EQ(
        logDe("LDO_ARF_PASSIVO_RISCOS"),
        std::vector<LinhaLog>({L("LDO_ARF_PASSIVO_RISCOS.00002", "E", 9,
                                 "LDO Passivo Riscos esta sem lançamento de TIPO \"99\" e é necessário.")}));
    // These two rows are the whole log of the run.
    EXPECT_EQ(cdsLog.recordCount(), 2);
    EXPECT_EQ(textosDe("LDO_AMF_COMPENSACAO.00001"),
              Textos("COMPENSAÇÃO", "Módulo PPA/LDO > Programas LDO > Dig. Anexos > Aba "
                                    "Renuncia Receitas > Campo Compensação"));
    EXPECT_EQ(
        textosDe("LDO_ARF_PASSIVO_RISCOS.00002"),
        Textos("LDO Passivo Riscos", "Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos"));
}

TEST_F(AnexosLdoTest, SemArquivoDeRenuncias)
{
    Rodada r = anexos({"LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_AMF_COMPENSACAO"});
    const QString pasta = executar(r);
    // Without the packet, the waiver layout still writes its file and the compensation layout
    // writes none.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"LDO_AMF_RENUNCIA_REC_AUMEN_DES.XML"}));
    const QString renuncia = pasta + "LDO_AMF_RENUNCIA_REC_AUMEN_DES.XML";
    // One placeholder row per type, each with "SEM INFORMAÇÃO" and 0.00.
    EXPECT_EQ(valoresDoCampo(renuncia, "LAMFRRAD_Tipo"), QStringList({"1", "2"}));
    EXPECT_EQ(valoresDoCampo(renuncia, "LAMFRRAD_Descricao"), QStringList(2, "SEM INFORMAÇÃO"));
    EXPECT_EQ(valoresDoCampo(renuncia, "LAMFRRAD_Valor"), QStringList(2, "0.00"));
    // Neither layout logs anything when the packet is absent.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(AnexosLdoTest, CompensacaoSemOArquivoDasRenuncias)
{
    // The waiver layout was not run and left no file: every waiver is reported, nothing written,
    // and the run goes on. The packet's name is found whatever its letter case.
    gravarRenuncias({{"IPTU", 10, "10"}, {"ISS", 20, "20"}}, QStringLiteral("ldorenuncia.xml"));
    const QString pasta = executar(anexos({"LDO_AMF_COMPENSACAO"}));
    // Only the input packet is in the folder: compensation writes no file.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"ldorenuncia.xml"}));
    // %1 is the sequence number. The test expects one error per waiver, here 1 and 2.
    const QString problema = QStringLiteral(
        "Lançamento não encontrado no XML LDO_AMF_RENUNCIA_REC_AUMEN_DES (Lei/Tipo/NºSeq.: 00034/2018/1/%1)");
    EXPECT_EQ(logDe("LDO_AMF_COMPENSACAO"),
              std::vector<LinhaLog>({L("LDO_AMF_COMPENSACAO.00002", "E", 1, problema.arg(1)),
                                     L("LDO_AMF_COMPENSACAO.00002", "E", 1, problema.arg(2))}));
    EXPECT_EQ(textosDe("LDO_AMF_COMPENSACAO.00002"),
              Textos("COMPENSAÇÃO", "Gere os 2 XMLS juntos para tentar resolver o problema. "
                                    "Verifique tambem se foi lançado os registros no sistema "
                                    "de PPA/LDO."));
}

TEST_F(AnexosLdoTest, NumeroDaLeiNasMetasFiscais)
{
    // lei is stored in LEI of law CODLEI 2. referencia is the expected LEI_Numero. caixa says
    // whether a message box is expected. log holds the expected log rows.
    struct Caso {
        const char* lei;
        const char* referencia; // nullptr: no file
        bool caixa;
        std::vector<LinhaLog> log;
    };
    // "12345" is kept as is. "L-12" keeps its digits padded to five, "00012/2018". "123456"
    // exceeds 99999, so a message box appears, no file is written and nothing is logged. "L-" has
    // no digits, so an error is logged and no file is written.
    const std::vector<Caso> casos = {
        {"12345", "12345/2018", false, {}},
        {"L-12", "00012/2018", false, {}},
        {"123456", nullptr, true, {}},
        {"L-",
         nullptr,
         false,
         {L("LDO_AMF_META_FISCAL.00001", "E", 1,
            "O Nro da Lei da LDO (L-) não tem algarismos; o anexo de Metas Fiscais não foi gerado.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lei);
        usarBanco(QStringLiteral("UPDATE PPA_CADASTRO SET LEI = '%1' WHERE CODLEI = 2;\n").arg(c.lei));
        // Clearing the load folder stops a file from the previous case from being counted.
        QDir(pastaDaCarga()).removeRecursively();
        // A new recorder for each case, so texts() holds only this case's messages.
        port::RecordingMessageService mensagens;
        const QString pasta = executar(anexos({"LDO_AMF_META_FISCAL"}));
        if (c.referencia)
            EXPECT_EQ(valoresDoCampo(pasta + "LDO_AMF_META_FISCAL.XML", "LEI_Numero"),
                      QStringList(45, c.referencia));
        else
            EXPECT_TRUE(arquivosXml(pasta).isEmpty());
        EXPECT_EQ(mensagens.texts(),
                  c.caixa ? QStringList{"Verificar o Nro da Lei da LDO ( Está registrado maior que 99999 )"}
                          : QStringList{});
        EXPECT_EQ(logDe("LDO_AMF_META_FISCAL"), c.log);
    }
}

TEST_F(AnexosLdoTest, MetasFiscaisSemLancamentos)
{
    // Deleting both tables leaves the layout with no entries at all.
    usarBanco(QStringLiteral("DELETE FROM LDO_META;\nDELETE FROM LDO_COMPARADA;\n"));
    const QString arquivo = executar(anexos({"LDO_AMF_META_FISCAL"})) + "LDO_AMF_META_FISCAL.XML";
    QStringList metas;
    QStringList tipos;
    // Goal-major rows for goals 1 to 5 and types 1 to 6 (30 rows), then type-major rows for types
    // 7 to 9 and goals 1 to 5 (15 rows), 45 in all.
    for (int meta = 1; meta <= 5; ++meta) {
        for (int tipo = 1; tipo <= 6; ++tipo) {
            metas.append(QString::number(meta));
            tipos.append(QString::number(tipo));
        }
    }
    for (int tipo = 7; tipo <= 9; ++tipo) {
        for (int meta = 1; meta <= 5; ++meta) {
            metas.append(QString::number(meta));
            tipos.append(QString::number(tipo));
        }
    }
    EXPECT_EQ(valoresDoCampo(arquivo, "TMF_Codigo"), metas);
    EXPECT_EQ(valoresDoCampo(arquivo, "TVMF_Codigo"), tipos);
    // Without entries, every value is written as 0.00.
    EXPECT_EQ(valoresDoCampo(arquivo, "LAMF_Valor"), QStringList(45, "0.00"));
}

TEST_F(AnexosLdoTest, RegistroDeRiscosVazio)
{
    // With an empty risk table no file is written. The log gets error 00001, then one 00002 for
    // each required type.
    usarBanco(QStringLiteral("DELETE FROM VUVAD_LDORISCO;\n"));
    const QString pasta = executar(anexos({"LDO_ARF_PASSIVO_RISCOS"}));
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
    std::vector<LinhaLog> esperado = {
        L("LDO_ARF_PASSIVO_RISCOS.00001", "E", 0, "LDO Passivo Riscos esta sem lançamento e é necessário.")};
    // The order in which missing types are reported: 1 to 8, then 99.
    for (const char* tipo : {"1", "2", "3", "4", "5", "6", "7", "8", "99"})
        esperado.push_back(
            L("LDO_ARF_PASSIVO_RISCOS.00002", "E", 0,
              QStringLiteral("LDO Passivo Riscos esta sem lançamento de TIPO \"%1\" e é necessário.")
                  .arg(QString::fromLatin1(tipo))));
    EXPECT_EQ(logDe("LDO_ARF_PASSIVO_RISCOS"), esperado);
    EXPECT_EQ(
        textosDe("LDO_ARF_PASSIVO_RISCOS.00001"),
        Textos("LDO Passivo Riscos", "Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos"));
}

TEST_F(AnexosLdoTest, ArquivoDeRenunciasIlegivel)
{
    // A non-packet file under the expected name. Both layouts fail on it.
    QDir().mkpath(pastaDaCarga());
    QFile arquivo(pastaDaCarga() + "LDORENUNCIA.XML");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<html>não é um pacote</html>");
    arquivo.close();
    const QString pasta = executar(anexos({"LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_AMF_COMPENSACAO"}));
    // Only the unreadable input remains, since neither layout writes its file.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"LDORENUNCIA.XML"}));
    const QString problema =
        QStringLiteral("O arquivo LDORENUNCIA.XML da pasta da carga não é um pacote de dados "
                       "válido e não foi lido; o anexo não foi gerado.");
    // The waiver layout reports it as 00001 and the compensation layout as 00003, with the same
    // text.
    EXPECT_EQ(logDe("LDO_AMF_RENUNCIA_REC_AUMEN_DES"),
              std::vector<LinhaLog>({L("LDO_AMF_RENUNCIA_REC_AUMEN_DES.00001", "E", 0, problema)}));
    EXPECT_EQ(logDe("LDO_AMF_COMPENSACAO"),
              std::vector<LinhaLog>({L("LDO_AMF_COMPENSACAO.00003", "E", 0, problema)}));
}

} // namespace
