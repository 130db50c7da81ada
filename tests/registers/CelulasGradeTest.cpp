// A clerk's typing into the cells of a grid, every kind of column a grid edits, as a window saves
// it: an editor of court columns (its grid and its "Gravar") over a table of the tests' own.

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "HarnessRegistro.h"
#include "ModuloComBanco.h"
#include "port/MessageService.h"
#include "registers/FrmEditorColunas.h"

using namespace registers;

namespace {

class CelulasGrade : public coretest::ModuloComBanco<CelulasGrade> {
public:
    static constexpr const char* kScript = "tests/registers/celulas_grade_data.sql";
};

DescritorEditor descritorCelulas()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Células");
    e.sqlBase =
        QStringLiteral("SELECT ID, INTEIRO, QUANTIDADE, VALOR, TEXTO, SIGLA, DATA FROM GRADE_CELULAS");
    e.ordem = QStringLiteral(" ORDER BY ID");
    e.colunas = {{QStringLiteral("ID"), QStringLiteral("Código")},
                 {QStringLiteral("INTEIRO"), QStringLiteral("Inteiro")},
                 {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                 {QStringLiteral("TEXTO"), QStringLiteral("Texto")},
                 {QStringLiteral("SIGLA"), QStringLiteral("Sigla")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")}};
    e.editaveis = {QStringLiteral("INTEIRO"), QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"),
                   QStringLiteral("TEXTO"),   QStringLiteral("SIGLA"),      QStringLiteral("DATA")};
    e.tabela = QStringLiteral("GRADE_CELULAS");
    e.chave = {QStringLiteral("ID")};
    return e;
}

const QString kSql = QStringLiteral("SELECT * FROM GRADE_CELULAS WHERE ID = 1");

// The row as it was read, with one column as stored afterwards.
QStringList comColuna(QStringList linha, const char* coluna, const QString& valor)
{
    const QString nome = QString::fromLatin1(coluna);
    linha.replaceInStrings(QRegularExpression(QStringLiteral("^%1=.*").arg(nome)), nome + u'=' + valor);
    return linha;
}

struct Celula {
    const char* coluna;
    const char* titulo;
    QString digitado;
    QString gravado;     // the column as stored afterwards (refused: as it was)
    QString motivo{};    // the refusal's reason, after the line naming the cell
    QString corrigido{}; // typed again as the message asks, and how that is stored
    QString corrigidoGravado{};
};

// Every kind of cell: cleared, typed as digits, typed as no value of its column.
std::vector<Celula> celulasDaGrade()
{
    const QString nulo = QStringLiteral("<null>");
    return {
        {"INTEIRO", "Inteiro", QString(), nulo},
        {"INTEIRO", "Inteiro", QStringLiteral("45"), QStringLiteral("45")},
        {"INTEIRO", "Inteiro", QStringLiteral("9999999999"), QString(),
         QStringLiteral("O Valor Informado de: <9999999999%> é Inválido!!  O Valor do Campo  <Inteiro>  deve "
                        "estar entre  <-2147483648>  e  <2147483647%>"),
         QStringLiteral("99"), QStringLiteral("99")},
        {"QUANTIDADE", "Quantidade", QString(), QString(),
         QStringLiteral("O Campo 'Quantidade' deve ser preenchido!!"), QStringLiteral("3"),
         QStringLiteral("3")},
        {"QUANTIDADE", "Quantidade", QStringLiteral("12"), QStringLiteral("12")},
        {"VALOR", "Valor", QString(), nulo},
        {"VALOR", "Valor", QStringLiteral("1234,5"), QStringLiteral("1234.50")},
        {"VALOR", "Valor", QStringLiteral("1.2.3"), QString(),
         QStringLiteral("Número inválido favor redigitá-lo!"), QStringLiteral("1.234,56"),
         QStringLiteral("1234.56")},
        {"TEXTO", "Texto", QString(), nulo},
        {"TEXTO", "Texto", QStringLiteral("123"), QStringLiteral("123")},
        {"TEXTO", "Texto", QStringLiteral("a\u015Fb"), QString(),
         QStringLiteral(
             "O Campo \"Texto\" contém o caractere \"\u015F\" (U+015F) na posição 2, que o banco de "
             "dados não aceita!!\rApague-o ou troque-o e confirme novamente."),
         QStringLiteral("asb"), QStringLiteral("asb")},
        {"SIGLA", "Sigla", QString(), QString(), QStringLiteral("O Campo 'Sigla' deve ser preenchido!!"),
         QStringLiteral("AB"), QStringLiteral("AB")},
        {"DATA", "Data", QString(), nulo},
        {"DATA", "Data", QStringLiteral("15032019"), QStringLiteral("15/03/2019")},
        {"DATA", "Data", QStringLiteral("31022019"), QString(),
         QStringLiteral("Data inválida, favor redigitá-la."), QStringLiteral("28022019"),
         QStringLiteral("28/02/2019")},
        {"DATA", "Data", QStringLiteral("1503"), QString(),
         QStringLiteral("Data inválida, favor redigitá-la."), QStringLiteral("15/03/2019"),
         QStringLiteral("15/03/2019")},
    };
}

// Every kind of cell as its column takes it. A refused cell is told at once; the save says
// nothing was saved and the database keeps its row; typed again as asked, it is saved. A cell still open when
// the clerk saves is judged then, told once.
TEST_F(CelulasGrade, EveryKindOfCellClearedTypedOrRefusedAsItsColumnTakesIt)
{
    const QStringList antes = linhaGravada(kSql);
    for (const Celula& c : celulasDaGrade()) {
        for (const bool comEnter : {true, false}) {
            if (!comEnter && c.motivo.isEmpty())
                continue;
            SCOPED_TRACE(std::string(c.coluna) + " <- \"" + c.digitado.toStdString() + '"' +
                         (comEnter ? " Enter" : " left open"));
            executarSql("UPDATE GRADE_CELULAS SET INTEIRO = 10, QUANTIDADE = 1, VALOR = 5.00, TEXTO = 'X', "
                        "SIGLA = 'Y', DATA = '2019-01-10' WHERE ID = 1");
            port::RecordingMessageService msgs;
            FrmEditorColunas f(*m_dm, descritorCelulas());
            registrostest::mostrarAtiva(f);
            const QModelIndex celula =
                f.grade()->model()->index(0, f.cds().fieldIndex(QString::fromLatin1(c.coluna)));
            registrostest::digitarNaGrade(*f.grade(), celula, c.digitado, comEnter);
            const QString recusa = QStringLiteral("A alteração do Campo \"") + QString::fromUtf8(c.titulo) +
                                   QStringLiteral("\" da linha 1 não foi aceita:\r") + c.motivo;
            const QString nadaGravado = QStringLiteral("Nada foi gravado: a alteração do Campo \"") +
                                        QString::fromUtf8(c.titulo) +
                                        QStringLiteral("\" da linha 1 não foi aceita.\rCorrija o campo ou "
                                                       "cancele a alteração.");
            if (c.motivo.isEmpty()) {
                EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
                EXPECT_TRUE(f.gravar());
                EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
                EXPECT_EQ(linhaGravada(kSql), comColuna(antes, c.coluna, c.gravado));
                continue;
            }
            // Told at once (Enter), or as the save leaves the cell; nothing saved either way.
            EXPECT_EQ(msgs.texts(), comEnter ? QStringList{recusa} : QStringList());
            EXPECT_FALSE(f.gravar());
            EXPECT_EQ(msgs.texts(), comEnter ? QStringList({recusa, nadaGravado}) : QStringList{recusa});
            EXPECT_EQ(linhaGravada(kSql), antes);
            EXPECT_EQ(f.grade()->currentIndex(), celula);
            // Typed again as the message asks: saved.
            msgs.clear();
            registrostest::digitarNaGrade(*f.grade(), celula, c.corrigido);
            EXPECT_TRUE(f.gravar());
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
            EXPECT_EQ(linhaGravada(kSql), comColuna(antes, c.coluna, c.corrigidoGravado));
        }
    }
}

// A refused cell the clerk opens again and leaves with Esc (as it stands, or typed over once
// more) holds its stored value and no longer stops a save: the next save stores the other
// cell the clerk typed, and leaves the refused one as it was.
TEST_F(CelulasGrade, EscOnARefusedCellWithdrawsItAndTheNextSaveStoresTheOtherCells)
{
    const QStringList antes = linhaGravada(kSql);
    for (const Celula& c : celulasDaGrade()) {
        if (c.motivo.isEmpty())
            continue;
        for (const bool digitaDeNovo : {false, true}) {
            SCOPED_TRACE(std::string(c.coluna) + " <- \"" + c.digitado.toStdString() + '"' +
                         (digitaDeNovo ? ", typed again, Esc" : ", opened, Esc"));
            executarSql("UPDATE GRADE_CELULAS SET INTEIRO = 10, QUANTIDADE = 1, VALOR = 5.00, TEXTO = 'X', "
                        "SIGLA = 'Y', DATA = '2019-01-10' WHERE ID = 1");
            const char* outra = qstrcmp(c.coluna, "TEXTO") == 0 ? "SIGLA" : "TEXTO";
            port::RecordingMessageService msgs;
            FrmEditorColunas f(*m_dm, descritorCelulas());
            registrostest::mostrarAtiva(f);
            auto* modelo = f.grade()->model();
            const QModelIndex celula = modelo->index(0, f.cds().fieldIndex(QString::fromLatin1(c.coluna)));
            const QString mostrado = celula.data().toString();
            registrostest::digitarNaGrade(*f.grade(),
                                          modelo->index(0, f.cds().fieldIndex(QString::fromLatin1(outra))),
                                          QStringLiteral("ZQE"));
            registrostest::digitarNaGrade(*f.grade(), celula, c.digitado);
            ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(u'|').toStdString();
            msgs.clear();
            if (digitaDeNovo) {
                registrostest::digitarNaGrade(*f.grade(), celula, c.digitado, false);
            } else {
                f.grade()->setCurrentIndex(celula);
                f.grade()->edit(celula);
            }
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(celula.data().toString(), mostrado);
            EXPECT_TRUE(f.gravar());
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
            EXPECT_EQ(linhaGravada(kSql), comColuna(antes, outra, QStringLiteral("ZQE")));
        }
    }
}

// A cell given back what it held, and a row another program left without values, are saved as
// they were: opening and leaving their editors never refuses, nor changes a column.
TEST_F(CelulasGrade, CellsLeftAsTheyWereNeverRefuseNorChange)
{
    const QString sql1 = kSql;
    const QString sql2 = QStringLiteral("SELECT * FROM GRADE_CELULAS WHERE ID = 2");
    const QStringList antes1 = linhaGravada(sql1);
    const QStringList antes2 = linhaGravada(sql2);
    port::RecordingMessageService msgs;
    FrmEditorColunas f(*m_dm, descritorCelulas());
    registrostest::mostrarAtiva(f);
    for (int linha = 0; linha < 2; ++linha)
        for (const char* coluna : {"INTEIRO", "QUANTIDADE", "VALOR", "TEXTO", "SIGLA", "DATA"}) {
            SCOPED_TRACE(std::string(coluna) + " of row " + std::to_string(linha + 1));
            const QModelIndex celula =
                f.grade()->model()->index(linha, f.cds().fieldIndex(QString::fromLatin1(coluna)));
            f.grade()->setCurrentIndex(celula);
            f.grade()->edit(celula);
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        }
    EXPECT_EQ(f.cds().changeCount(), 0);
    EXPECT_TRUE(f.gravar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(linhaGravada(sql1), antes1);
    EXPECT_EQ(linhaGravada(sql2), antes2);
}

} // namespace
