// Stored report layouts in RB_RELATORIOS over a fresh fixture database.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "annexes/UdmRelatorios.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/Report.h"
#include "report/ReportSerializer.h"
#include "annexes/LinhasDoBanco.h"
#include "support/FixtureDb.h"

using annexes::TdmRelatorios;
using namespace report;

namespace {

// Builds the built-in layout used throughout: a landscape layout named "RelAnexoI" whose page
// header holds "lblTitulo" with the given title and "MesAno1"; tests tell layouts apart by that
// title.
ReportLayout anexoI(const QString& titulo)
{
    ReportLayout l;
    l.name = QStringLiteral("RelAnexoI");
    l.page.orientation = Orientation::Landscape;
    l.pageHeader.height = 10;
    l.pageHeader.elements = {
        Element::label(QStringLiteral("lblTitulo"), {0, 0, 100, 6}, titulo),
        Element::label(QStringLiteral("MesAno1"), {150, 0, 60, 6}, QStringLiteral("Mês/Ano: "))};
    return l;
}

QString titulo(const Report& r)
{
    // Looks the label up by name in the report's current layout; when it is absent, an empty
    // string is returned, which never equals a title used here.
    const Element* e = r.layout().findElement(QStringLiteral("lblTitulo"));
    return e ? e->text : QString();
}

class TdmRelatoriosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own fixture database. The data module is built on the opened
        // connection and the temporary folder, which is where import and the manager look for
        // files.
        m_db = std::make_unique<testsupport::FixtureDb>();
        m_conexao.open(m_db->params());
        m_dm = std::make_unique<TdmRelatorios>(m_conexao, m_pasta.path());
        // Errors the module reports are collected in m_erros, so tests can count and read them.
        m_dm->setTratarErro([this](const QString& m) { m_erros << m; });
        // A fixed clock, so anything the module stamps on a row does not depend on the day of the
        // run.
        m_dm->setAgora([] { return QDateTime(QDate(2019, 3, 31), QTime(12, 0)); });
    }
    void TearDown() override
    {
        // The module is destroyed before the connection it was built on is closed.
        m_dm.reset();
        m_conexao.close();
    }

    void insere(const QString& formulario, const QString& componente, const QString& padrao,
                const QByteArray& layout, const QString& nome = QStringLiteral("Layout"))
    {
        // Writes one row in its own committed transaction. Binds 0 to 4 follow the placeholders
        // NOME, LAYOUT, FORMULARIO, PADRAO, COMPONENTE, while PASTA, CODIGO, TIPO and MODIFICADO
        // are fixed. Values are stored as given, so the caller chooses their case.
        db::Transaction tr(m_conexao);
        db::Query q(
            tr, QStringLiteral("INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, "
                               "FORMULARIO, PADRAO, COMPONENTE) VALUES (0, 0, ?, 1, 43555.5, ?, ?, ?, ?)"));
        q.bind(0, nome);
        q.bind(1, layout);
        q.bind(2, formulario);
        q.bind(3, padrao);
        q.bind(4, componente);
        q.execute();
        tr.commit();
    }
    void executa(const QString& sql) { m_conexao.executeImmediate(sql); }
    QStringList linhas(const QString& sql) { return annexestest::linhasDe(m_conexao, sql); }
    QString escreveArquivo(const QString& nome, const QByteArray& bytes)
    {
        // Writes into the module's folder and returns the full path; a failed open is recorded as
        // a test failure, but the path is still returned.
        QFile f(QDir(m_pasta.path()).filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QTemporaryDir m_pasta;
    std::unique_ptr<testsupport::FixtureDb> m_db;
    db::Connection m_conexao;
    std::unique_ptr<TdmRelatorios> m_dm;
    QStringList m_erros;
};

TEST_F(TdmRelatoriosTest, DefaultStoredLayoutReplacesTheBuiltInOneAndUnmarkingRestoresIt)
{
    Report rel(anexoI(QStringLiteral("Cadastro dos Responsáveis")));
    // With no row yet, the call returns false and the report keeps its built-in layout.
    EXPECT_FALSE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel)) << "no stored layout yet";
    EXPECT_EQ(titulo(rel), QStringLiteral("Cadastro dos Responsáveis"));

    // Form and component are stored in capitals while the call passes "FrmAnexos"; the component
    // is the layout's name "RelAnexoI" upper-cased.
    insere(QStringLiteral("FRMANEXOS"), QStringLiteral("RELANEXOI"), QStringLiteral("S"),
           ReportSerializer::save(anexoI(QStringLiteral("Responsáveis (layout da entidade)"))));
    EXPECT_TRUE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("Responsáveis (layout da entidade)"));
    // The built-in layout is kept apart from the loaded one, so it can be restored later.
    EXPECT_EQ(rel.builtInLayout().pageHeader.elements[0].text, QStringLiteral("Cadastro dos Responsáveis"));
    // The frame's code still reaches the stored layout's labels by name.
    EXPECT_TRUE(rel.setText(QStringLiteral("MesAno1"), QStringLiteral("Mês/Ano: 03/2019")));

    // Setting PADRAO to 'N' on every row leaves no default, and the next load puts the built-in
    // title back.
    executa(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N'"));
    EXPECT_FALSE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("Cadastro dos Responsáveis"));
}

TEST_F(TdmRelatoriosTest, RowsAreMatchedInCapitalsAndTheNewestDefaultWins)
{
    Report rel(anexoI(QStringLiteral("Interno")));
    struct Linha {
        const char* formulario;
        const char* componente;
        const char* padrao;
        const char* titulo;
    };
    // Two defaults for the same pair, a non-default row, a default for another component, and a
    // mixed-case default inserted last. "mais novo" wins over "antigo" although both carry the
    // same MODIFICADO, and the mixed-case row never matches.
    const Linha linhas[] = {
        {"FRMANEXOS", "RELANEXOI", "S", "antigo"},     {"FRMANEXOS", "RELANEXOI", "S", "mais novo"},
        {"FRMANEXOS", "RELANEXOI", "N", "nao padrao"}, {"FRMANEXOS", "RELANEXOII", "S", "outro anexo"},
        {"FrmAnexos", "RelAnexoI", "S", "minusculas"},
    };
    for (const Linha& l : linhas)
        insere(QString::fromLatin1(l.formulario), QString::fromLatin1(l.componente),
               QString::fromLatin1(l.padrao), ReportSerializer::save(anexoI(QString::fromLatin1(l.titulo))));
    // The form is passed in lower case and still finds the capital rows, so the argument is
    // upper-cased before the lookup.
    EXPECT_TRUE(m_dm->CarregarLayoutPadrao(QStringLiteral("frmanexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("mais novo"));
}

TEST_F(TdmRelatoriosTest, ForeignOrDamagedStoredBytesFallBackToTheBuiltInLayout)
{
    const QByteArray good = ReportSerializer::save(anexoI(QStringLiteral("guardado")));
    // Bytes in another format, the first half of a valid serialization, and an empty array; each
    // must be refused.
    const QByteArray cases[] = {QByteArray("TPF0\x09TppReport\x09RelAnexoI", 24), good.left(good.size() / 2),
                                QByteArray()};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        // Emptied on each round, so only the current bad row can match.
        executa(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        insere(QStringLiteral("FRMANEXOS"), QStringLiteral("RELANEXOI"), QStringLiteral("S"), bytes);
        Report rel(anexoI(QStringLiteral("Interno")));
        // The report holds another layout before the call; a failed load must restore the built-in
        // one, not keep the one already loaded.
        rel.setLayout(anexoI(QStringLiteral("carregado antes")));
        EXPECT_FALSE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
        EXPECT_EQ(titulo(rel), QStringLiteral("Interno"));
        EXPECT_EQ(rel.prepare().pageCount(), 1) << "prints with the built-in layout";
    }
}

TEST_F(TdmRelatoriosTest, ImportLeavesOneDefaultRowAndRenamesTheFileAfterTheCommit)
{
    insere(QStringLiteral("FRMANEXOS"), QStringLiteral("RELANEXOI"), QStringLiteral("S"),
           ReportSerializer::save(anexoI(QStringLiteral("anterior"))), QStringLiteral("Anterior"));
    const QByteArray bytes = ReportSerializer::save(anexoI(QStringLiteral("importado")));
    // The file on disk is "Anexo I.RTM", but the call passes "anexo i.rtm". It is found regardless
    // of case, and NOME takes the file's own spelling.
    const QString arquivo = escreveArquivo(QStringLiteral("Anexo I.RTM"), bytes);
    Report rel(anexoI(QStringLiteral("Interno")));

    EXPECT_EQ(m_dm->ImportarArquivoLayout(QStringLiteral("FrmAnexos"), QStringLiteral("anexo i.rtm"), rel),
              TdmRelatorios::Importacao::Importado);
    EXPECT_TRUE(m_erros.isEmpty());
    // Only the imported row stays default; the earlier row remains with PADRAO 'N', hence two rows
    // in all.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT PASTA, NOME, TIPO, MODIFICADO, FORMULARIO, COMPONENTE, PADRAO FROM "
                              "RB_RELATORIOS WHERE PADRAO = 'S'")),
        QStringList({QStringLiteral("0|Anexo I.RTM|1|43555.5|FRMANEXOS|RELANEXOI|S")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS")), QStringList({"2"}));
    // Renamed with the "_IMPORTADO_" prefix once the row is committed, so the original path is
    // gone.
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(QDir(m_pasta.path()).filePath(QStringLiteral("_IMPORTADO_Anexo I.RTM"))));
    EXPECT_TRUE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("importado"));
}

TEST_F(TdmRelatoriosTest, ImportOfAMissingFileOrOfAPathOutsideTheFolderDoesNothing)
{
    Report rel(anexoI(QStringLiteral("Interno")));
    // A second folder outside the module's folder holds a valid layout file.
    QTemporaryDir fora;
    QFile f(QDir(fora.path()).filePath(QStringLiteral("x.RTM")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ReportSerializer::save(anexoI(QStringLiteral("de fora"))));
    f.close();
    // A missing name inside the folder gives ArquivoAusente, while an empty name, a ".." path that
    // climbs out, and an absolute path elsewhere give NomeInvalido.
    const struct {
        QString arquivo;
        TdmRelatorios::Importacao esperado;
    } casos[] = {
        {QStringLiteral("NaoExiste.RTM"), TdmRelatorios::Importacao::ArquivoAusente},
        {QStringLiteral(""), TdmRelatorios::Importacao::NomeInvalido},
        {QStringLiteral("../") + QDir(fora.path()).dirName() + QStringLiteral("/x.RTM"),
         TdmRelatorios::Importacao::NomeInvalido},
        {f.fileName(), TdmRelatorios::Importacao::NomeInvalido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        EXPECT_EQ(m_dm->ImportarArquivoLayout(QStringLiteral("FrmAnexos"), c.arquivo, rel), c.esperado);
    }
    // No case wrote a row, and the outside file was left where it was.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS")), QStringList({"0"}));
    EXPECT_TRUE(f.exists());
}

TEST_F(TdmRelatoriosTest, FailedImportKeepsTheOldDefaultAndTheFileName)
{
    insere(QStringLiteral("FRMANEXOS"), QStringLiteral("RELANEXOI"), QStringLiteral("S"),
           ReportSerializer::save(anexoI(QStringLiteral("anterior"))));
    // The check constraint rejects the insert of NOME 'falha.RTM', which forces the database error
    // path.
    executa(
        QStringLiteral("ALTER TABLE RB_RELATORIOS ADD CONSTRAINT CK_RB_TESTE CHECK (NOME <> 'falha.RTM')"));
    const QString arquivo =
        escreveArquivo(QStringLiteral("falha.RTM"), ReportSerializer::save(anexoI("novo")));
    Report rel(anexoI(QStringLiteral("Interno")));
    EXPECT_EQ(m_dm->ImportarArquivoLayout(QStringLiteral("FrmAnexos"), QStringLiteral("falha.RTM"), rel),
              TdmRelatorios::Importacao::ErroBanco);
    // The database error reaches the handler once, and its text names the constraint.
    ASSERT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(m_erros[0].contains(QStringLiteral("CK_RB_TESTE"))) << m_erros[0].toStdString();
    // The file keeps its name because the rename needs a commit, and the earlier row is still the
    // only default.
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'")),
              QStringList({"1"}));
    EXPECT_TRUE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("anterior"));
}

// A file of another report designer, or a damaged one, would print as the built-in layout:
// it is refused, and the pair keeps its default and the file its name.
TEST_F(TdmRelatoriosTest, ImportOfAFileThatIsNotALayoutKeepsTheOldDefault)
{
    insere(QStringLiteral("FRMANEXOS"), QStringLiteral("RELANEXOI"), QStringLiteral("S"),
           ReportSerializer::save(anexoI(QStringLiteral("anterior"))));
    QByteArray danificado = ReportSerializer::save(anexoI(QStringLiteral("novo")));
    // Dropping the last three bytes leaves a truncated serialization.
    danificado.chop(3);
    // Each file is refused as LayoutInvalido before any database write, so no error is reported
    // and the table keeps its one row.
    const struct {
        QString nome;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral("Outro.RTM"), QByteArray("TPF0\x0bTppReport\x09RelAnexoI", 24)},
        {QStringLiteral("Danificado.RTM"), danificado},
        {QStringLiteral("Vazio.RTM"), QByteArray()},
    };
    Report rel(anexoI(QStringLiteral("Interno")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const QString arquivo = escreveArquivo(c.nome, c.bytes);
        EXPECT_EQ(m_dm->ImportarArquivoLayout(QStringLiteral("FrmAnexos"), c.nome, rel),
                  TdmRelatorios::Importacao::LayoutInvalido);
        EXPECT_TRUE(QFile::exists(arquivo));
    }
    EXPECT_TRUE(m_erros.isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM RB_RELATORIOS")), QStringList({"1"}));
    EXPECT_TRUE(m_dm->CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), rel));
    EXPECT_EQ(titulo(rel), QStringLiteral("anterior"));
}

TEST_F(TdmRelatoriosTest, ManagerGetsAWorkingCopyAndTheReportsInCapitals)
{
    Report original(anexoI(QStringLiteral("Interno")));
    Report rel(anexoI(QStringLiteral("Interno")));
    // The working report carries a layout different from the original's.
    rel.setLayout(anexoI(QStringLiteral("em uso")));
    QString formulario;
    // The hook receives the form, the file name and both reports; the address checks show they are
    // the caller's own objects.
    m_dm->setGerenciador([&](const QString& form, const QString&, Report& relatorio, Report& relOriginal) {
        formulario = form;
        EXPECT_EQ(&relatorio, &rel);
        EXPECT_EQ(&relOriginal, &original);
    });
    m_dm->AbrirGerenciadorLayout(QStringLiteral("FrmAnexos"), QStringLiteral("Anexo.RTM"), original, rel);
    // The form reaches the manager upper-cased.
    EXPECT_EQ(formulario, QStringLiteral("FRMANEXOS"));
    QFile copia(QDir(m_pasta.path()).filePath(QStringLiteral("TMP/RELTMP_Anexo.RTM")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), ReportSerializer::save(rel.layout()));
    // Afterwards, the original report carries the working report's layout.
    EXPECT_EQ(titulo(original), QStringLiteral("em uso"));
}

} // namespace
