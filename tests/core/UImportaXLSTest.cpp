#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "InstalacaoTeste.h"
#include "TestApp.h"
#include "core/DMAplic2019.h"
#include "core/UImportaXLS.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "port/Spreadsheet.h"
#include "support/FixtureDb.h"
#include "support/LimitesDePacote.h"

using namespace core;

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

port::Spreadsheet planilha(const std::vector<std::vector<QString>>& linhas)
{
    port::Spreadsheet p;
    for (std::size_t l = 0; l < linhas.size(); ++l)
        for (std::size_t c = 0; c < linhas[l].size(); ++c)
            if (!linhas[l][c].isEmpty())
                p.setCell(int(l) + 1, int(c) + 1, linhas[l][c]);
    return p;
}

std::vector<QStringList> registros(data::ClientDataSet& ds)
{
    std::vector<QStringList> r;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList linha;
        for (int i = 0; i < ds.fieldCount(); ++i)
            linha << (ds.value(i).isNull() ? QStringLiteral("<nulo>") : ds.value(i).toString());
        r.push_back(linha);
    }
    return r;
}

TEST(ImportaXLS, CodigosComZerosEFimNaCelulaEmBranco)
{
    const port::Spreadsheet p = planilha({{"EXERCICIO", "CODIGO", "DESCRICAO", "TIPO"},
                                          {"2019", "7", "Ordinários", "1"},
                                          {"2019", "1234567", "Código longo", "2"},
                                          {"2019", " ", "sem código", "1"},
                                          {"2019", "9", "depois do branco", "1"}});
    data::ClientDataSet destinacao =
        converterPlanilha(*tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_2019.xlsx")), p);
    EXPECT_EQ(registros(destinacao), (std::vector<QStringList>{{"2019", "000007", "Ordinários"},
                                                               {"2019", "123456", "Código longo"}}));
    data::ClientDataSet especificacao =
        converterPlanilha(*tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx")), p);
    ASSERT_EQ(especificacao.recordCount(), 2);
    especificacao.first();
    EXPECT_EQ(especificacao.value(QStringLiteral("DRESP_CODIGO")).toString(), QStringLiteral("07"));
    EXPECT_EQ(especificacao.value(QStringLiteral("DRESP_TIPO")).toString(), QStringLiteral("1"));
}

// The rows a conversion leaves out, and the message that ends it.
TEST(ImportaXLS, LinhasNaoConvertidasSaoNomeadas)
{
    const TipoPlanilha& tipo = *tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"));
    const QString cabecalho = QStringLiteral("EXERCICIO");
    struct Caso {
        const char* nome;
        port::Spreadsheet planilha;
        int registros;
        QString mensagem;
    };
    const auto linha = [](const char* codigo) { return std::vector<QString>{"2019", codigo, "x"}; };
    const Caso casos[] = {
        {"every row converted", planilha({{cabecalho}, linha("1"), linha("2")}), 2,
         QStringLiteral("Arquivos Gerados Com Sucesso!")},
        {"a blank code with nothing below", planilha({{cabecalho}, linha("1"), linha(""), {"nota"}}), 1,
         QStringLiteral("Arquivos Gerados Com Sucesso!")},
        {"a blank code with coded rows below",
         planilha({{cabecalho},
                   linha("1"),
                   linha(" "),
                   linha("3"),
                   linha(""),
                   linha("5"),
                   linha("6"),
                   linha("7")}),
         1,
         QStringLiteral(
             "Arquivos Gerados Com Sucesso!\n\nFoi gravado 1 registro até a linha 2: a linha 3 está sem "
             "valor na coluna B, e as linhas 4 e 6 a 8, abaixo dela, não foram convertidas.")},
        {"the first row without code", planilha({{cabecalho}, linha(""), linha("2")}), 0,
         QStringLiteral(
             "Nenhum registro foi lido da planilha \"p.xls\": a linha 2 está sem valor na coluna B, e a "
             "linha 3, abaixo dela, não foi convertida. O arquivo \"T.XML\" não foi gravado.")},
        {"the header alone", planilha({{cabecalho}}), 0,
         QStringLiteral(
             "Nenhum registro foi lido da planilha \"p.xls\": a linha 2 está sem valor na coluna B. O "
             "arquivo \"T.XML\" não foi gravado.")},
        {"an empty sheet", planilha({}), 0,
         QStringLiteral(
             "Nenhum registro foi lido da planilha \"p.xls\": ela não tem linhas abaixo do cabeçalho. O "
             "arquivo \"T.XML\" não foi gravado.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(converterPlanilha(tipo, c.planilha).recordCount(), c.registros);
        EXPECT_EQ(mensagemDaConversao(tipo, linhasNaoConvertidas(tipo, c.planilha), c.registros,
                                      QStringLiteral("p.xls"), QStringLiteral("T.XML")),
                  c.mensagem);
    }
    // Past ten runs of rows, the others are not listed one by one.
    std::vector<std::vector<QString>> muitas{{cabecalho}, linha("")};
    for (int i = 0; i < 12; ++i)
        muitas.insert(muitas.end(), {linha(""), linha("9")});
    EXPECT_TRUE(
        mensagemDaConversao(tipo, linhasNaoConvertidas(tipo, planilha(muitas)), 0, {}, {})
            .contains(QStringLiteral("as linhas 4, 6, 8, 10, 12, 14, 16, 18, 20, 22 e outras, abaixo dela")));
}

// The cells whose text the packet keeps with characters changed, and the message that names
// them: control characters other than tab, line feed and carriage return (written as blanks),
// characters outside Windows-1252 (stored as "?"), wherever they stand in the part of the text
// the field keeps, in any field.
TEST(ImportaXLS, CelulasComCaracteresTrocadosSaoNomeadas)
{
    const TipoPlanilha& tipo = *tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"));
    const QString a = QStringLiteral("a");
    const port::Spreadsheet p = planilha({
        {"EXERCICIO", "CODIGO", "DESCRICAO"},
        {"2019", "1", "Tabulação\te linhas\r\n, ç é € ‚ ƒ “” ½ e ?"},    // kept
        {"2019", "2", "Sino\x01toca"},                                   // C3
        {"2019", "3", a.repeated(250) + QStringLiteral("😀 → ≥")},        // cut off: kept
        {"2019", "4", a.repeated(249) + QStringLiteral("→")},            // C5
        {"2019", "5", QStringLiteral("Brancos ao fim   ")},              // kept
        {"2019", "6", QStringLiteral("Fim ") + QChar(0xFFFE)},           // C7
        {"2019", "7", QStringLiteral("Metade ") + QChar(0xDC00) + u'x'}, // C8
        {QStringLiteral("20≥9"), "8", "x"},                              // A9
        {"2019", "", "sem código"},
        {"2019", "10", QStringLiteral("Após o fim: 😀")},
    });
    const data::ClientDataSet ds = converterPlanilha(tipo, p);
    ASSERT_EQ(ds.recordCount(), 8);
    const QStringList alteradas = celulasAlteradas(tipo, p, ds);
    EXPECT_EQ(alteradas, (QStringList{"C3", "C5", "C7", "C8", "A9"}));
    EXPECT_EQ(mensagemDaConversao(tipo, linhasNaoConvertidas(tipo, p), 8, QStringLiteral("p.xls"),
                                  QStringLiteral("T.XML"), alteradas),
              QStringLiteral("Arquivos Gerados Com Sucesso!\n\nForam gravados 8 registros até a linha 9: a "
                             "linha 10 está sem valor na coluna B, e a linha 11, abaixo dela, não foi "
                             "convertida.\n\nOs textos das células C3, C5, C7, C8 e A9 têm caracteres que o "
                             "arquivo \"T.XML\" não comporta, gravados nele como espaço ou \"?\"."));
    EXPECT_EQ(mensagemDaConversao(tipo, {}, 1, {}, QStringLiteral("T.XML"), {QStringLiteral("C3")}),
              QStringLiteral("Arquivos Gerados Com Sucesso!\n\nO texto da célula C3 tem caracteres que o "
                             "arquivo \"T.XML\" não comporta, gravados nele como espaço ou \"?\"."));
    // Past ten cells, the others are not listed one by one.
    QStringList muitas;
    for (int linha = 2; linha < 14; ++linha)
        muitas << QStringLiteral("C%1").arg(linha);
    EXPECT_TRUE(
        mensagemDaConversao(tipo, {}, 12, {}, {}, muitas)
            .contains(QStringLiteral("células C2, C3, C4, C5, C6, C7, C8, C9, C10, C11 e outras têm")));
}

// Every single-bit flip of the test workbook's first sheet that still reads converts the two
// coded rows (or more, where a flip moves a cell into the code column), or none (and nothing is
// written), or names the coded rows it left out: a damaged sheet never passes for a shorter
// table.
TEST(ImportaXLS, NenhumaPlanilhaDanificadaPassaPorTabelaMenor)
{
    const QByteArray boa = lerArquivo(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    const TipoPlanilha& tipo = *tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx"));
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("danificada.xls"));
    int lidas = 0;
    int incompletas = 0;
    // The first sheet's rows and cells.
    for (qsizetype i = 1865; i < 2269; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray b = boa;
            b[i] = char(b[i] ^ (1 << bit));
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
            f.close();
            std::optional<port::Spreadsheet> p;
            try {
                p = port::Spreadsheet::open(caminho);
            } catch (const port::SpreadsheetError&) {
                continue;
            }
            ++lidas;
            const int registros = converterPlanilha(tipo, *p).recordCount();
            const LinhasNaoConvertidas fora = linhasNaoConvertidas(tipo, *p);
            if (registros != 2)
                ++incompletas;
            EXPECT_TRUE(registros >= 2 || registros == 0 || !fora.linhas.empty())
                << "byte " << i << ", bit " << bit << ": " << registros << " records";
        }
    }
    EXPECT_GT(lidas, 1000);
    EXPECT_GT(incompletas, 10);
}

TEST(ImportaXLS, ReceitaDasColunasDoTribunal)
{
    std::vector<QString> linha(19);
    linha[0] = QStringLiteral("1");
    linha[10] = QStringLiteral("1112500100");
    linha[11] = QStringLiteral("A");
    linha[12] = QStringLiteral("IPTU");
    linha[13] = QStringLiteral("2019");
    linha[14] = QStringLiteral("1112500000");
    linha[15] = QStringLiteral("111250");
    const port::Spreadsheet p = planilha({std::vector<QString>(19, QStringLiteral("T")), linha});
    data::ClientDataSet ds =
        converterPlanilha(*tipoPlanilha(QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx")), p);
    EXPECT_EQ(registros(ds), (std::vector<QStringList>{{"<nulo>", "1112500100", "A", "111250", "IPTU", "2019",
                                                        "1112500000", "", "", ""}}));
    EXPECT_EQ(tipoPlanilha(QStringLiteral("outro.xlsx")), nullptr);
    EXPECT_NE(tipoPlanilha(QStringLiteral("ESPECIFICACAO_RECURSO_2019.xlsx")), nullptr);
    EXPECT_EQ(tiposDaLista().size(), 5);
}

TEST(ImportaXLS, CodigoDeReceitaEmSeteGrupos)
{
    EXPECT_EQ(codigoReceitaEmGrupos(QStringLiteral("1112500100")), QStringLiteral("1.1.1.2.50.01.00"));
    EXPECT_EQ(codigoReceitaEmGrupos(QStringLiteral("11125")), QStringLiteral("1.1.1.2.5.."));
}

class FormImportaXLS : public ::testing::Test {
protected:
    void SetUp() override
    {
        coretest::aplicacao();
        m_tabelas = m_instalacao.pastaTabelas();
        QDir().mkpath(m_tabelas);
        m_instalacao.gravarParametros(m_tabelas);
        m_form = std::make_unique<TfrmImportaXLS>(m_instalacao.ambiente(), m_dmAplic);
        m_form->show();
        QCoreApplication::processEvents();
    }
    // The form again, writing within `limites`.
    void comLimites(const data::PacketBounds& limites)
    {
        m_form = std::make_unique<TfrmImportaXLS>(m_instalacao.ambiente(), m_dmAplic, nullptr, limites);
        m_form->show();
        QCoreApplication::processEvents();
    }
    void escolher(const QString& tipo, const QString& arquivo)
    {
        m_form->findChild<QComboBox*>(QStringLiteral("CbSelecao"))->setEditText(tipo);
        m_form->findChild<QLineEdit*>(QStringLiteral("edCaminho"))->setText(arquivo);
    }
    void gravarPacote(const QString& nome, const QStringList& campos, const std::vector<QStringList>& linhas)
    {
        std::vector<data::FieldDef> defs;
        for (const QString& c : campos)
            defs.push_back(data::stringField(c, 30));
        data::ClientDataSet ds(std::move(defs));
        ds.createDataSet();
        for (const QStringList& l : linhas) {
            std::vector<db::Value> valores(l.begin(), l.end());
            ds.appendRecord(valores);
        }
        ds.mergeChangeLog();
        data::savePacket(ds, m_tabelas + nome, data::PacketFormat::AnsiXml);
    }

    coretest::Instalacao m_instalacao;
    TDMAplic2019 m_dmAplic;
    port::RecordingMessageService m_mensagens;
    QString m_tabelas;
    std::unique_ptr<TfrmImportaXLS> m_form;
};

TEST_F(FormImportaXLS, GeraOPacoteDoXls)
{
    EXPECT_EQ(m_form->findChild<QLineEdit*>(QStringLiteral("edSalvar"))->text(), m_tabelas);
    escolher(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx"),
             QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    m_form->gerarArquivosXml();
    // Row 4 has no code, and row 5, below it, has one: named, not converted.
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{QStringLiteral(
                  "Arquivos Gerados Com Sucesso!\n\nForam gravados 2 registros até a linha 3: a "
                  "linha 4 está sem valor na coluna B, e a linha 5, abaixo dela, não foi "
                  "convertida.")});
    data::ClientDataSet ds =
        data::loadPacket(m_tabelas + QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"));
    EXPECT_EQ(registros(ds), (std::vector<QStringList>{{"2019", "07", "Recursos Ordinários", "1"},
                                                       {"2019", "15", "Educação \"básica\"", "2"}}));
    // The plain XML form, in Windows-1252.
    EXPECT_TRUE(lerArquivo(m_tabelas + QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"))
                    .contains("Recursos Ordin\xE1rios"));
}

// A missing or unreadable spreadsheet keeps the court table that was there.
TEST_F(FormImportaXLS, FalhaNaoApagaOPacoteAnterior)
{
    const QString pacote = m_tabelas + QStringLiteral("ESPECIFICACAO_RECEITA_2019.XML");
    gravarPacote(QStringLiteral("ESPECIFICACAO_RECEITA_2019.XML"), {QStringLiteral("ESPRC_CODIGO")},
                 {{QStringLiteral("1")}});
    const QByteArray antes = lerArquivo(pacote);

    escolher(QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"), m_tabelas + QStringLiteral("nada.xlsx"));
    m_form->gerarArquivosXml();
    const QString corrompido = m_tabelas + QStringLiteral("corrompido.xlsx");
    QFile f(corrompido);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma planilha");
    f.close();
    escolher(QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"), corrompido);
    m_form->gerarArquivosXml();
    escolher(QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"), m_tabelas + QStringLiteral("VERSAO.txt"));
    QFile t(m_tabelas + QStringLiteral("VERSAO.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    m_form->gerarArquivosXml();

    EXPECT_EQ(m_mensagens.texts(),
              (QStringList{QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!"),
                           QStringLiteral("Erro ao abrir o arquivo XLS.\rPossíveis causas: \ra) Arquivo XLS "
                                          "corrompido;\rb) Cópia do Office não está ativada. \r\rNão foi "
                                          "possível ler a planilha \"%1\": o arquivo não é uma pasta de "
                                          "trabalho do Excel válida.")
                               .arg(corrompido),
                           QStringLiteral(
                               "Programa Excel não Localizado neste computador, Importação Cancelada!!!")}));
    EXPECT_EQ(lerArquivo(pacote), antes);
}

// A damaged sheet keeps the court table on disk: refused by the reader (one bit of the sheet's
// BOF, which would swallow its rows), or read without a record (row 2's codes lost). One
// that loses a code further down writes the rows above it and names the coded rows left out.
TEST_F(FormImportaXLS, PlanilhaDanificadaNaoApagaATabela)
{
    const QString nome = QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML");
    const QString pacote = m_tabelas + nome;
    const QString danificada = m_tabelas + QStringLiteral("danificada.xls");
    const QByteArray boa = lerArquivo(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    struct Caso {
        const char* nome;
        qsizetype byte;
        char bits;
        QString mensagem;
        int registros; // written; -1 when the table on disk is kept
    };
    const Caso casos[] = {
        {"sheet read as empty", 1586, 0x04,
         QStringLiteral("Não foi possível ler a planilha \"%1\": a pasta de trabalho está danificada")
             .arg(danificada),
         -1},
        {"row 2 without code", 1961, 0x01,
         QStringLiteral(
             "Nenhum registro foi lido da planilha \"%1\": a linha 2 está sem valor na coluna B, e as "
             "linhas 3 e 5, abaixo dela, não foram convertidas. O arquivo \"%2\" não foi gravado.")
             .arg(danificada, pacote),
         -1},
        {"row 3 without code", 2031, 0x01,
         QStringLiteral(
             "Arquivos Gerados Com Sucesso!\n\nFoi gravado 1 registro até a linha 2: a linha 3 está sem "
             "valor na coluna B, e a linha 5, abaixo dela, não foi convertida."),
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gravarPacote(
            nome, {QStringLiteral("EXERCICIO"), QStringLiteral("DRESP_CODIGO")},
            {{QStringLiteral("2019"), QStringLiteral("07")}, {QStringLiteral("2019"), QStringLiteral("15")}});
        const QByteArray antes = lerArquivo(pacote);
        QByteArray bytes = boa;
        bytes[c.byte] = char(bytes[c.byte] ^ c.bits);
        QFile f(danificada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        escolher(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx"), danificada);
        m_mensagens.clear();
        m_form->findChild<QPushButton*>(QStringLiteral("BitAgis"))->click();
        ASSERT_EQ(m_mensagens.texts().size(), 1);
        EXPECT_TRUE(m_mensagens.texts().first().contains(c.mensagem))
            << qPrintable(m_mensagens.texts().first());
        if (c.registros < 0)
            EXPECT_EQ(lerArquivo(pacote), antes);
        else
            EXPECT_EQ(data::loadPacket(pacote).recordCount(), c.registros);
        EXPECT_EQ(lerArquivo(danificada), bytes);
    }
}

using Celulas = std::map<QString, QString>;

// Every cell of a sheet that holds a value, by its name.
Celulas celulasDe(const port::Spreadsheet& p)
{
    Celulas r;
    for (int l = 1; l <= p.lastRow(); ++l)
        for (int c = 1; c <= 64; ++c)
            if (!p.cell(l, c).isEmpty())
                r[port::spreadsheetCellName(l, c)] = p.cell(l, c);
    return r;
}

Celulas unir(Celulas a, const Celulas& b)
{
    for (const auto& [nome, texto] : b)
        a[nome] = texto;
    return a;
}

// The cells of rows from 1, each from the column `primeira` on; the empty texts left out.
Celulas colunas(int primeira, const std::vector<std::vector<QString>>& linhas)
{
    Celulas r;
    for (std::size_t l = 0; l < linhas.size(); ++l)
        for (std::size_t c = 0; c < linhas[l].size(); ++c)
            if (!linhas[l][c].isEmpty())
                r[port::spreadsheetCellName(int(l) + 1, primeira + int(c))] = linhas[l][c];
    return r;
}

// Good workbooks as other spreadsheet programs save them, and small ones written byte by byte
// (tests/fixtures/planilhas/gerar.py writes them again): each reads with its cells, the
// court-shaped ones convert to their records with the plain success message, and a formula whose
// result the file does not keep, or keeps as an error, is refused naming the cell, as a workbook
// without a worksheet is with its cause, keeping the table on disk.
TEST_F(FormImportaXLS, PlanilhasDeOutrosProgramas)
{
    const QString acentos = QStringLiteral("Ação, São João, Conceição: “aspas”, ½, nº e ª");
    const QString longa = QStringLiteral("Descrição longa ").repeated(20);
    // The court table of resource destinations, A1 to D7, with its records: the codes zero-padded,
    // the longest description cut to its field's 250 letters.
    const std::vector<std::vector<QString>> linhasDaTabela{
        {"EXERCICIO", "CODIGO", "DESCRICAO", "TIPO"},
        {"2019", "0", "Recursos Ordinários", "1"},
        {"2019", "1", "Receitas de Impostos - Educação (MDE)", "1"},
        {"2019", "15", "Transferências do FUNDEB 15", "2"},
        {"2019", "22", acentos, "2"},
        {"2019", "23", "Linha oculta", "1"},
        {"2019", "99", longa, "3"}};
    const Celulas tabela = colunas(1, linhasDaTabela);
    const std::vector<QStringList> registrosDaTabela{
        {"2019", "00", "Recursos Ordinários", "1"},
        {"2019", "01", "Receitas de Impostos - Educação (MDE)", "1"},
        {"2019", "15", "Transferências do FUNDEB 15", "2"},
        {"2019", "22", acentos, "2"},
        {"2019", "23", "Linha oculta", "1"},
        {"2019", "99", QStringLiteral("Descrição longa ").repeated(15) + QStringLiteral("Descrição"), "3"}};
    // Its header and first three rows, and their records.
    const Celulas tabelaCurta = colunas(1, {linhasDaTabela.begin(), linhasDaTabela.begin() + 4});
    const std::vector<QStringList> tresRegistros{registrosDaTabela.begin(), registrosDaTabela.begin() + 3};
    // Beside it, from F: numbers of every kind (a date and a date with its time among them),
    // booleans and formulas of each kind of result (H5 an empty text, H6 the sum of a constant
    // array), a text of 9,000 letters; I2:J3 merged and formatted, empty; a chart; a second sheet
    // that is never read.
    const Celulas aoLado = colunas(6, {{"NUMEROS", "LOGICOS", "TEXTOS"},
                                       {"1,5", "True", QStringLiteral("ação ").repeated(1800)},
                                       {"-7", "False", "Recursos"},
                                       {"0,1", "True", "160"},
                                       {"1234567890123", "False"},
                                       {"1e-05", "", "6"},
                                       {"31/12/2019"},
                                       {"1234,5"},
                                       {"0,25"},
                                       {"31/12/2019 08:30:00"},
                                       {"-0,5"}});
    // The revenue table: an id in A, the court's columns from K to S.
    const Celulas receita = unir(
        colunas(1, {{"ID", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"}, {"1"}, {"2"}, {"3"}}),
        colunas(11, {{"CODIGO", "TIPO", "DESCRICAO", "EXERCICIO", "PAI_02", "PAI", "DEDUCAO", "FONTE", "OBS"},
                     {"1000000000", "S", "Receitas Correntes", "2019", "", "", "N"},
                     {"1112500100", "A", "IPTU - Principal", "2019", "1112500000", "111250", "S", "1001",
                      "Imposto sobre a Propriedade Predial e Territorial Urbana"},
                     {"1112500200", "A", "IPTU - Multas e Juros", "2019", "1112500000", "111250", "N"}}));
    const QString destinacao = QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx");
    const QString semPlanilha = QStringLiteral(
        "a pasta de trabalho não tem nenhuma planilha de dados, só gráficos, macros ou caixas de diálogo");
    struct Caso {
        const char* arquivo;
        Celulas celulas;
        int linhas; // used
        QString tipo;
        std::vector<QStringList> registros;
        QString recusa;     // the cause, when the file is refused
        QString aviso = {}; // the message after the conversion, when not the plain success ("%1" the packet)
    };
    const QString semCaber = QStringLiteral(
        " têm caracteres que o arquivo \"%1\" não comporta, gravados nele como espaço ou \"?\".");
    const QString naoEPlanilha = QStringLiteral(
        "a parte \"%1\", indicada como a primeira planilha, não é uma planilha; o arquivo está danificado");
    const QString entidade =
        QStringLiteral("a parte \"%1\" traz uma declaração de tipo de documento (DOCTYPE)");
    // The court table of resource destinations of a description a row, coded from 0, and its
    // records; descriptions with characters the court file cannot carry, and one it carries.
    const auto destinacoes = [](const QStringList& descricoes) {
        std::vector<std::vector<QString>> linhas{{"EXERCICIO", "CODIGO", "DESCRICAO"}};
        for (const QString& d : descricoes)
            linhas.push_back({"2019", QString::number(linhas.size() - 1), d});
        return colunas(1, linhas);
    };
    const auto registrosDe = [](const QStringList& descricoes) {
        std::vector<QStringList> r;
        for (const QString& d : descricoes)
            r.push_back({"2019", QStringLiteral("%1").arg(r.size(), 6, 10, QChar(u'0')), d});
        return r;
    };
    const QString metade = QStringLiteral("Metade ") + QChar(0xD800) + QStringLiteral(" par");
    const QString fim = QStringLiteral("Fim ") + QChar(0xFFFF);
    const QString euro = QStringLiteral("Euro € “aspas”?");
    // A workbook refused with its cause.
    const auto recusada = [&](const char* arquivo, const QString& causa) {
        return Caso{arquivo, {}, 0, destinacao, {}, causa};
    };
    const Caso casos[] = {
        {"libreoffice.xls", unir(tabela, aoLado), 11, destinacao, registrosDaTabela, {}},
        {"gnumeric.xls", unir(tabela, aoLado), 11, destinacao, registrosDaTabela, {}},
        {"gnumeric_biff5.xls", unir(tabela, aoLado), 11, destinacao, registrosDaTabela, {}},
        {"gnumeric_dupla.xls", unir(tabela, aoLado), 11, destinacao, registrosDaTabela, {}},
        // The .xlsx form keeps dates as the numbers they are.
        {"xlsxwriter.xlsx",
         unir(unir(tabela, aoLado), {{"F7", "43830"}, {"F10", "43830,3541666667"}}),
         11,
         destinacao,
         registrosDaTabela,
         {}},
        // No formulas; 8,300 euro signs, two bytes each, over three records.
        {"xlwt.xls",
         unir(tabela, colunas(6, {{"NUMEROS", "LOGICOS", "TEXTOS"},
                                  {"1,5", "True"},
                                  {"-7", "False", QStringLiteral("€").repeated(8300)},
                                  {"0,1"},
                                  {"1234567890123"},
                                  {"1e-05"},
                                  {"31/12/2019"},
                                  {"1234,5"},
                                  {"0,25"},
                                  {"31/12/2019 08:30:00"},
                                  {"-0,5"}})),
         11,
         destinacao,
         registrosDaTabela,
         {}},
        // No rows declared; formulas with their results given; a chart.
        {"writeexcel.xls",
         unir(tabela, colunas(6, {{}, {"1,5", "True"}, {"-7", "False"}})),
         7,
         destinacao,
         registrosDaTabela,
         {}},
        // Beside the table, from F, the same numbers under a time of day, elapsed hours (Excel's own
        // format 46 in H), minutes and seconds, and elapsed hours after a date: the elapsed ones keep
        // their whole days, a negative one its sign; 0.6 of a second rounds up.
        {"xlwt_horas.xls",
         unir(tabelaCurta,
              colunas(6, {{"h:mm", "[h]:mm", "[h]:mm:ss", "[mm]:ss", "[ss]", "dd/mm/yyyy [h]:mm"},
                          {"12:00:00", "36:00:00", "36:00:00", "2160:00", "129600", "01/01/1900 12:00:00"},
                          {"00:15:00", "00:15:00", "00:15:00", "15:00", "900", "31/12/1899 00:15:00"},
                          {"-1,25", "-30:00:00", "-30:00:00", "-1800:00", "-108000", "-1,25"},
                          {"00:00:01", "2400:00:01", "2400:00:01", "144000:01", "8640001",
                           "09/04/1900 00:00:01"}})),
         5,
         destinacao,
         tresRegistros,
         {}},
        // Excel 5 as early Perl writers wrote it: the dimensions under the first format's record type,
        // giving the rows and columns past the last ones, or, as those writers did, the last ones.
        {"perl_antigo.xls", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"perl_antigo_ultimas.xls", tabelaCurta, 4, destinacao, tresRegistros, {}},
        // A chart sheet ahead of the worksheet, which is the one read; with none, the cause is named.
        {"grafico_primeiro.xls", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"grafico_primeiro.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"so_grafico.xls", {}, 0, destinacao, {}, semPlanilha},
        {"so_grafico.xlsx", {}, 0, destinacao, {}, semPlanilha},
        // Parts where their relationships put them: the workbook, the shared texts, a worksheet
        // named from the workbook's folder through "..".
        {"livro_em_outro_lugar.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"textos_em_outro_lugar.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"alvo_relativo.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        // A target naming its part in other capitals, percent-encoded where the name is kept as it
        // is, or with its own characters where the name is kept percent-encoded.
        {"alvo_maiusculas.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"alvo_codificado.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        {"alvo_iri.xlsx", tabelaCurta, 4, destinacao, tresRegistros, {}},
        // The characters Excel keeps escaped, decoded in shared texts, an inline text and a formula's
        // text result, as the packet keeps them (a control character as a space, the cell named);
        // texts that only look like escapes stay as they are.
        {"escapes.xlsx",
         colunas(1, {{"EXERCICIO", "CODIGO", "DESCRICAO"},
                     {"2019", "0", "Recursos\r\nordinários"},
                     {"2019", "1", "Sino\atoca"},
                     {"2019", "2", "Conta _x0041_ literal"},
                     {"2019", "3", "Minúsculas\r\nç"},
                     {"2019", "4", "Não são escapes: _x00G1_, _x41_, x0041_"},
                     {"2019", "5", "Texto\r\nem linha"},
                     {"2019", "6", "Fórmula\r\ncom resultado"}}),
         8,
         QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"),
         {{"2019", "000000", "Recursos\r\nordinários"},
          {"2019", "000001", "Sino toca"},
          {"2019", "000002", "Conta _x0041_ literal"},
          {"2019", "000003", "Minúsculas\r\nç"},
          {"2019", "000004", "Não são escapes: _x00G1_, _x41_, x0041_"},
          {"2019", "000005", "Texto\r\nem linha"},
          {"2019", "000006", "Fórmula\r\ncom resultado"}},
         {},
         QStringLiteral("Arquivos Gerados Com Sucesso!\n\nO texto da célula C3 tem caracteres que o arquivo "
                        "\"%1\" não comporta, gravados nele como espaço ou \"?\".")},
        // Characters the court file cannot carry, from escapes, from the texts themselves and from
        // an .xls: written as they can be (a control character as a blank, the others as "?"), the
        // cells named.
        {"caracteres.xlsx",
         destinacoes({"Sino\x01toca", "≥ 10 → 20", "Meta 😀", metade, fim, euro}),
         7,
         QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"),
         registrosDe({"Sino toca", "? 10 ? 20", "Meta ?", "Metade ? par", "Fim ?", euro}),
         {},
         QStringLiteral("Arquivos Gerados Com Sucesso!\n\nOs textos das células C2, C3, C4, C5 e C6") +
             semCaber},
        {"caracteres.xls",
         destinacoes({"Sino\x01toca", "≥ 10 → 20", euro}),
         4,
         QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"),
         registrosDe({"Sino toca", "? 10 ? 20", euro}),
         {},
         QStringLiteral("Arquivos Gerados Com Sucesso!\n\nOs textos das células C2 e C3") + semCaber},
        // Dates as ISO texts (cells of type d) read as their serials in the workbook's date system: a
        // date, a time in UTC, the day before Excel's 29 February 1900, a date and time. No code in
        // B: no record.
        {"data_iso.xlsx",
         colunas(1, {{"DATA"}, {"45302"}, {"45302,5"}, {"59"}, {"43830,3541666667"}}),
         5,
         destinacao,
         {},
         {}},
        {"data_iso_1904.xlsx",
         colunas(1, {{"DATA"}, {"43840"}, {"43840,5"}, {"-1402"}, {"42368,3541666667"}}),
         5,
         destinacao,
         {},
         {}},
        // Times: SheetJS's time alone on 30 December 1899, Excel's day 0; openpyxl's, with and
        // without the T; 24:00 as the next day's start. Then the days about day 0 and the 29
        // February 1900 that never was: 30 and 31 December 1899 are day 0, 1 January 1900 day 1,
        // 1 March 1900 day 61. In the 1904 system a time alone is its fraction of a day as well.
        {"horas_iso.xlsx",
         colunas(1, {{"DATA"},
                     {"0,416666666666667"},
                     {"0,416666666666667"},
                     {"0,416666666666667"},
                     {"45303"},
                     {"0"},
                     {"0"},
                     {"1"},
                     {"61"}}),
         9,
         destinacao,
         {},
         {}},
        {"horas_iso_1904.xlsx",
         colunas(1,
                 {{"DATA"}, {"0,416666666666667"}, {"0,416666666666667"}, {"43841"}, {"0,416666666666667"}}),
         5,
         destinacao,
         {},
         {}},
        // A part read whatever its name: the worksheet as "sheet1.dat" or without extension, declaring
        // an entity, is refused, never read with it expanded.
        // A part read whatever its name: the worksheet as "sheet1.dat" or without extension, declaring
        // an entity, is refused, never read with it expanded.
        recusada("entidade_dat.xlsx", entidade.arg(QStringLiteral("xl/worksheets/sheet1.dat"))),
        recusada("entidade_sem_extensao.xlsx", entidade.arg(QStringLiteral("xl/worksheets/sheet1"))),
        // The worksheet's relationship naming a part that is no worksheet: damage, not an empty sheet.
        recusada("alvo_tipos_de_conteudo.xlsx", naoEPlanilha.arg(QStringLiteral("[Content_Types].xml"))),
        recusada("alvo_relacoes.xlsx", naoEPlanilha.arg(QStringLiteral("xl/_rels/workbook.xml.rels"))),
        recusada("alvo_raiz.xlsx", naoEPlanilha.arg(QStringLiteral("/"))),
        // Every row declares the columns A to S, the last ones empty in two rows.
        {"gnumeric_receita.xls",
         receita,
         4,
         QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"),
         {{"<nulo>", "1000000000", "S", "", "Receitas Correntes", "2019", "", "N", "", ""},
          {"<nulo>", "1112500100", "A", "111250", "IPTU - Principal", "2019", "1112500000", "S", "1001",
           "Imposto sobre a Propriedade Predial e Territorial Urbana"},
          {"<nulo>", "1112500200", "A", "111250", "IPTU - Multas e Juros", "2019", "1112500000", "N", "",
           ""}},
         {}},
        // The first sheet empty (its dimensions declare a row), the table in the second.
        {"gnumeric_vazia.xls", {}, 0, destinacao, {}, {}},
        {"libreoffice_erro.xls",
         {},
         0,
         destinacao,
         {},
         QStringLiteral("a fórmula da célula \"C3\" resulta no erro #DIV/0!; corrija-a no Excel ou em outro "
                        "programa de planilhas e salve a planilha novamente")},
        {"writeexcel_sem_resultado.xls",
         {},
         0,
         destinacao,
         {},
         QStringLiteral(
             "a fórmula da célula \"D4\" não tem o seu resultado gravado no arquivo; abra a planilha "
             "no Excel ou em outro programa de planilhas e salve-a novamente")},
        // For the revenue table the cause follows the usual causes.
        {"openpyxl_sem_resultado.xlsx",
         {},
         0,
         QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"),
         {},
         QStringLiteral("a fórmula da célula \"C3\" não tem o seu resultado gravado no arquivo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString arquivo = QStringLiteral(ZUNDREL_PLANILHAS "/") + QString::fromLatin1(c.arquivo);
        const QString pacote = m_tabelas + QString::fromUtf16(tipoPlanilha(c.tipo)->pacote);
        gravarPacote(QFileInfo(pacote).fileName(), {QStringLiteral("EXERCICIO")}, {{"2017"}});
        const QByteArray antes = lerArquivo(pacote);
        if (c.recusa.isEmpty()) {
            const port::Spreadsheet p = port::Spreadsheet::open(arquivo);
            EXPECT_EQ(celulasDe(p), c.celulas);
            EXPECT_EQ(p.usedRows(), c.linhas);
        }
        escolher(c.tipo, arquivo);
        m_mensagens.clear();
        m_form->findChild<QPushButton*>(QStringLiteral("BitAgis"))->click();
        ASSERT_EQ(m_mensagens.texts().size(), 1);
        if (!c.recusa.isEmpty()) {
            EXPECT_TRUE(m_mensagens.texts().first().contains(
                QStringLiteral("Não foi possível ler a planilha \"%1\": %2").arg(arquivo, c.recusa)))
                << qPrintable(m_mensagens.texts().first());
            EXPECT_EQ(lerArquivo(pacote), antes);
        } else if (c.registros.empty()) {
            EXPECT_TRUE(m_mensagens.texts().first().startsWith(QStringLiteral("Nenhum registro foi lido")));
            EXPECT_EQ(lerArquivo(pacote), antes);
        } else {
            EXPECT_EQ(m_mensagens.texts().first(), c.aviso.isEmpty()
                                                       ? QStringLiteral("Arquivos Gerados Com Sucesso!")
                                                       : c.aviso.arg(pacote));
            data::ClientDataSet ds = data::loadPacket(pacote);
            EXPECT_EQ(registros(ds), c.registros);
        }
    }
}

TEST_F(FormImportaXLS, UnificaOs2017PrimeiroEReescreveOsCodigosDoAno)
{
    const QStringList campos{QStringLiteral("ECTCE_CODIGO"),     QStringLiteral("ESPRC_CODIGO"),
                             QStringLiteral("ESPRC_TIPO_CONTA"), QStringLiteral("ESPRC_CONTA_PAI"),
                             QStringLiteral("ESPRC_DESCRICAO"),  QStringLiteral("ECTCE_EXERCICIO")};
    gravarPacote(QStringLiteral("ESPECIFICACAO_RECEITA_2017.XML"), campos,
                 {{"", "1.1.1.2.00.00.00", "S", "1.1.1.0", "IMPOSTOS", "2017"}});
    gravarPacote(QStringLiteral("ESPECIFICACAO_RECEITA_2019.XML"),
                 campos + QStringList{QStringLiteral("ESPRC_FONTE")},
                 {{"", "1112500100", "A", "111250000000", "IPTU", "2019", "x"}});
    escolher(QStringLiteral("ESPECIFICACAO_RECEITA_2019.xlsx"), QString());
    m_form->criarXmlUnificado();
    EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Processo Efetuado !")});
    data::ClientDataSet ds = data::loadPacket(m_tabelas + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
    EXPECT_EQ(registros(ds),
              (std::vector<QStringList>{{"", "1.1.1.2.00.00.00", "S", "1.1.1.0", "IMPOSTOS", "2017"},
                                        {"", "1.1.1.2.50.01.00", "A", "1112500000", "IPTU", "2019"}}));
}

// Without the 2017 packet the merge stops and writes nothing (not even an empty file).
TEST_F(FormImportaXLS, UnificarSem2017NaoGravaNada)
{
    gravarPacote(QStringLiteral("DESTINACAO_RECURSO_2019.XML"), {QStringLiteral("EXERCICIO")}, {{"2019"}});
    EXPECT_THROW(unificarPacotes(*tipoPlanilha(QStringLiteral("DESTINACAO_RECURSO_2019.xlsx")), m_tabelas),
                 data::PacketError);
    escolher(QStringLiteral("DESTINACAO_RECURSO_2019.xlsx"), QString());
    EXPECT_THROW(m_form->criarXmlUnificado(), data::PacketError);
    EXPECT_FALSE(QFile::exists(m_tabelas + QStringLiteral("DESTINACAO_RECURSO.XML")));
    EXPECT_TRUE(m_mensagens.texts().isEmpty());
}

// A packet the program could not read again replaces no table: "Gerar Arquivos XML" and "Criar
// XML Unificado" stop with the file and the limits named, the table on disk stays as it was
// and no temporary is left; at the limits the packet is written. (The limits are lowered to
// the two records the test workbook and the merge give.)
TEST_F(FormImportaXLS, PacoteAlemDosLimitesNaoSubstituiATabela)
{
    const QString tipo = QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx");
    const QStringList campos{QStringLiteral("EXERCICIO"), QStringLiteral("DRESP_CODIGO"),
                             QStringLiteral("DRESP_DESCRICAO"), QStringLiteral("DRESP_TIPO")};
    const auto gravarTabelas = [&] {
        gravarPacote(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2017.XML"), campos,
                     {{"2017", "01", "A & B", "1"}});
        gravarPacote(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"), campos,
                     {{"2019", "07", "C & D", "2"}});
        gravarPacote(QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC.XML"), campos, {{"antigo", "", "", ""}});
    };
    struct Botao {
        const char* nome;
        QString alvo;
        std::function<data::ClientDataSet()> pacote; // what the button writes
        QString sucesso;
    };
    const Botao botoes[] = {
        {"BitAgis", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC_2019.XML"),
         [&] {
             return converterPlanilha(*tipoPlanilha(tipo), port::Spreadsheet::open(QStringLiteral(
                                                               ZUNDREL_PLANILHAS "/especificacao.xls")));
         },
         QStringLiteral(
             "Arquivos Gerados Com Sucesso!\n\nForam gravados 2 registros até a linha 3: a linha 4 está "
             "sem valor na coluna B, e a linha 5, abaixo dela, não foi convertida.")},
        {"BitCriar", QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC.XML"),
         [&] { return unificarPacotes(*tipoPlanilha(tipo), m_tabelas); },
         QStringLiteral("Processo Efetuado !")},
    };
    for (const Botao& b : botoes) {
        for (const testsupport::LimiteDoPacote& c : testsupport::kLimitesDoPacote) {
            SCOPED_TRACE(testing::Message() << b.nome << ", " << c.nome);
            gravarTabelas();
            const QString alvo = m_tabelas + b.alvo;
            const QByteArray antes = lerArquivo(alvo);
            const data::ClientDataSet pacote = b.pacote();
            ASSERT_EQ(pacote.recordCount(), 2);
            const data::PacketBounds limites =
                c.para(data::packetBytes(pacote, data::PacketFormat::AnsiXml).size(), 2, 8);
            comLimites(limites);
            escolher(tipo, QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
            m_mensagens.clear();
            m_form->findChild<QPushButton*>(QString::fromLatin1(b.nome))->click();
            EXPECT_EQ(m_mensagens.texts(),
                      QStringList{!c.passa()
                                      ? b.sucesso
                                      : QString::fromUtf8(
                                            data::PacketError::tooLargeToWrite(alvo, limites, {}).what())});
            if (!c.passa())
                EXPECT_EQ(lerArquivo(alvo), data::packetBytes(pacote, data::PacketFormat::AnsiXml));
            else
                EXPECT_EQ(lerArquivo(alvo), antes);
            EXPECT_EQ(QDir(m_tabelas).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList{});
        }
    }
}

// The demo installation's court folder holds the 2017 and the year's table of every kind the
// merge reads, with the fields it copies.
TEST(DemoImportaXLS, EveryKindMergesOnTheDemoCourtTables)
{
    const QString demo = testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/demo/");
    int tipos = 0;
    for (const QString& texto : tiposDaLista()) {
        const TipoPlanilha* tipo = tipoPlanilha(texto);
        if (!tipo || !tipo->unificado)
            continue;
        SCOPED_TRACE(texto.toStdString());
        ++tipos;
        EXPECT_GT(unificarPacotes(*tipo, demo).recordCount(), 0);
    }
    EXPECT_EQ(tipos, 5);
}

} // namespace
