/*
 * Drives several register windows through real Qt input and checks what becomes of the text a
 * clerk enters. Each case in kCasos opens a window through abrir, with its pickers answering
 * nothing. It then takes a QLineEdit, either from a new row filled with the register's good values
 * or from the grid cell of the existing bidding row. It feeds the text by one of the four Modo
 * paths and calls confirmar or gravar. Finally it compares the recorded messages, the edit's text,
 * the stored column and the grid cell against the case. The other two tests check that Esc and
 * Return never end an edit, and that a value refused on Confirmar can be retyped whole and stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "HarnessRegistro.h"
#include "ModuloComBanco.h"
#include "port/MessageService.h"
#include "registers/EditoresTribunal.h"
#include "registers/FrmBcoNOficial.h"
#include "registers/FrmCadResp.h"
#include "registers/FrmConselhoReuniao.h"
#include "registers/FrmDecretoLegislativo.h"
#include "registers/FrmDividaSaldo.h"
#include "registers/FrmEditorColunas.h"
#include "registers/FrmRegistro.h"
#include "registers/pension/FrmRPPSReserva.h"

using namespace registers;

namespace {

// Fixture with a database: kScript names the SQL data file that ModuloComBanco is given for these
// tests, and the tests reach the rows through executarSql and valor.
class EntradaDados : public coretest::ModuloComBanco<EntradaDados> {
public:
    static constexpr const char* kScript = "tests/registers/entrada_dados_data.sql";
};

// How the text reaches the field: typed key by key, typed after a mouse click at the field's
// right end, pasted with Ctrl+V, or put there by the program (a picker).
enum class Modo { Digitado, Clique, Colado, PorCodigo };
// What becomes of it: the edit keeps only part of it (and the row stores that part), Confirmar
// refuses it with a message and writes nothing, or the row stores it.
enum class Resultado { RecusadoAoDigitar, RecusadoAoConfirmar, Gravado };

using Fabrica = std::function<std::unique_ptr<FrmRegistro>(core::TDM&)>;

// Everything a case needs to reach one register: how to build its window, which table to query,
// good values for the fields a case does not test, and an optional WHERE suffix. The suffix is
// appended straight after the table name, so it must begin with a space. An empty suffix makes the
// queries cover the whole table.
struct Registro {
    Fabrica criar;
    const char* tabela;
    registrostest::Amostra bom; // the other fields, good
    const char* linha = "";     // the row looked at, in a table that has others
};

// Refusal texts shared by several cases: kNumero for numbers the form rejects, kData for dates in
// the meeting form; the debt balance form uses its own date text.
const QString kNumero = QStringLiteral("Número inválido favor redigitá-lo!");
const QString kData = QStringLiteral("Data inválida, favor redigitá-la.");

const Registro kReuniao{[](core::TDM& dm) { return std::make_unique<FrmConselhoReuniao>(dm); },
                        "VUVAD_CONSREUNIAO",
                        {{QStringLiteral("EMPRESA"), QStringLiteral("1")},
                         {QStringLiteral("COD_CONSELHO"), QStringLiteral("1")},
                         {QStringLiteral("DATAREUNIAO"), QStringLiteral("15/03/2019")},
                         {QStringLiteral("TIPOREUNIAO"), QStringLiteral("1-Extraordinária")},
                         {QStringLiteral("NUMSEQUENCIAL"), QStringLiteral("7")}}};
// Amounts here use the Brazilian form, with a point for thousands and a comma for decimals, as a
// clerk types them.
const Registro kSaldoDivida{[](core::TDM& dm) { return std::make_unique<FrmDividaSaldo>(dm); },
                            "VUVAD_DIVIDASALDO",
                            {{QStringLiteral("CODDIVIDA"), QStringLiteral("3")},
                             {QStringLiteral("DATAREF"), QStringLiteral("31/12/2019")},
                             {QStringLiteral("VALOR"), QStringLiteral("1.500,50")},
                             {QStringLiteral("QTDPARCELA"), QStringLiteral("12")}}};
const Registro kResponsaveis{[](core::TDM& dm) { return std::make_unique<FrmCadResp>(dm); },
                             "VUVAD_RESP",
                             {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("300")},
                              {QStringLiteral("NOME"), QStringLiteral("MARIA")},
                              {QStringLiteral("CPF"), QStringLiteral("529.982.247-25")},
                              {QStringLiteral("TIPO"), QStringLiteral("1 - SERVIDOR")}}};
// Built from the generic FrmRegistro and a descriptor, not from its own subclass, so this register
// goes through the descriptor-driven path.
const Registro kDecreto{
    [](core::TDM& dm) { return std::make_unique<FrmRegistro>(dm, descritorDecretoLegislativo()); },
    "VUVAD_DECRETO_LEGISLATIVO",
    {{QStringLiteral("ENTIDADE"), QStringLiteral("1")},
     {QStringLiteral("ANO"), QStringLiteral("2019")},
     {QStringLiteral("DATA"), QStringLiteral("10/05/2019")},
     {QStringLiteral("COD_DECISAO"), QStringLiteral("1 - Decisão contrária a decisão do TCE")},
     {QStringLiteral("COD_JULGAMENTO"), QStringLiteral("2 - Contas Aprovadas")}}};
// NOMEARQ is given exactly 21 characters (5 + 6 + 1 + 5 + 4). That is the width the file-name
// cases below expect the field to enforce.
const Registro kReservas{[](core::TDM& dm) { return std::make_unique<TFrmRPPSReserva>(dm); },
                         "VUVAD_RPPS_RESERVA",
                         {{QStringLiteral("ENTIDADE"), QStringLiteral("1")},
                          {QStringLiteral("MES"), QStringLiteral("06")},
                          {QStringLiteral("ANO"), QStringLiteral("2019")},
                          {QStringLiteral("NUMATA"), QStringLiteral("00000000005/2019")},
                          {QStringLiteral("ANORESERVA"), QStringLiteral("2018")},
                          {QStringLiteral("VALORRESERVA"), QStringLiteral("1.000,00")},
                          {QStringLiteral("NUMDOC"), QStringLiteral("7")},
                          {QStringLiteral("NOMEARQ"), QStringLiteral("RESC_201806_00007.PDF")}}};
const Registro kBanco{[](core::TDM& dm) { return std::make_unique<FrmBcoNOficial>(dm); },
                      "VUVAD_BCONOF",
                      {{QStringLiteral("MESANO"), QStringLiteral("03/2019")},
                       {QStringLiteral("CODIGO_BANCO"), QStringLiteral("748")},
                       {QStringLiteral("LEI_NUMERO"), QStringLiteral("45")},
                       {QStringLiteral("ANOLEI"), QStringLiteral("2019")},
                       {QStringLiteral("EMPRESA"), QStringLiteral("1")}}};
// The grid-edited family: the column is typed into its cell of the bidding T9001.
const Registro kAdesoes{[](core::TDM& dm) {
                            // No good values are listed, because this case edits the existing row
                            // T9001 rather than including one; the linha suffix selects that row
                            // for every query.
                            return std::make_unique<FrmEditorColunas>(dm, descritorCadastroLicitacao());
                        },
                        "CADLIC",
                        {},
                        " WHERE NUMLIC = 'T9001'"};

// The register's window shown, its pickers answering nothing.
std::unique_ptr<FrmRegistro> abrir(const Registro& r, core::TDM& dm)
{
    // The pickers are replaced by lambdas that return an empty optional, so no selection dialog
    // can open and block the scripted input. The window is then shown so that key and mouse events
    // reach its widgets.
    std::unique_ptr<FrmRegistro> f = r.criar(dm);
    f->escolherEntidade = [] { return std::optional<QString>(); };
    f->escolherConsulta = [](const Consulta&) { return std::optional<QString>(); };
    f->show();
    return f;
}

// One row of the data table; which of texto, gravado, aviso and naGrade are read depends on
// resultado, and gravado is compared with valor()'s text form of the stored column.
struct Caso {
    const char* nome;
    const Registro* registro;
    const char* campo;
    Modo modo;
    QString teclas;
    Resultado resultado;
    QString texto;     // RecusadoAoDigitar: what the edit keeps; RecusadoAoConfirmar: the message
    QString gravado{}; // the column as stored (RecusadoAoDigitar, Gravado)
    QString aviso{};   // the message seen as the text came (none when empty)
    QString naGrade{}; // the stored row's cell as the grid shows it (not looked at when empty)
};

// For example, repetido("ABCDEFGHIJ", 7) gives 70 characters; the place case expects the edit to
// keep 50 of them.
QString repetido(const char* parte, int vezes)
{
    return QString::fromUtf8(parte).repeated(vezes);
}

// Eleven nines are typed, yet the message quotes ten. The expected text therefore reflects what
// the field held after typing, not the keys pressed. The bounds quoted are those of a 32-bit
// signed integer.
const QString kFaixaReuniao = QStringLiteral(
    "O Valor Informado de: <9999999999%> é Inválido!!  O Valor do Campo  <Nº Sequencial da Reunião>  deve "
    "estar entre  <-2147483648>  e  <2147483647%>");
// The grid names the cell by its title and row.
const QString kFaixaAdesoes = QStringLiteral(
    "A alteração do Campo \"Qtde Max Adesões\" da linha 1 não foi aceita:\r"
    "O Valor Informado de: <9999999999%> é Inválido!!  O Valor do Campo  <Qtde Max Adesões>  deve estar "
    "entre  <-2147483648>  e  <2147483647%>");

// Worked traces from the table: "1.500,75" typed into VALOR is stored as 1500.75 and shown in the
// grid as 1.500,75. "9,999" loses its third decimal and keeps "9,99". "1.50.0" is refused only at
// Confirmar. For NOME, 18 × "NOME " + "XY" (92 characters) keeps 60 characters, 12 × "NOME ". The
// stored value is 59 characters, because the trailing space is gone. In CEP "7800a0000" the letter
// is dropped, leaving 78000000, which is stored as 78000-000.
const std::vector<Caso> kCasos = {
    // Family A, whole numbers, dates, texts.
    {"meeting: letters in the sequential number", &kReuniao, "NUMSEQUENCIAL", Modo::Digitado,
     QStringLiteral("1a"), Resultado::RecusadoAoDigitar, QStringLiteral("1"), QStringLiteral("1")},
    {"meeting: letters put by the program", &kReuniao, "NUMSEQUENCIAL", Modo::PorCodigo, QStringLiteral("1a"),
     Resultado::RecusadoAoConfirmar, kNumero},
    {"meeting: a number beyond the column", &kReuniao, "NUMSEQUENCIAL", Modo::Digitado,
     QStringLiteral("99999999999"), Resultado::RecusadoAoConfirmar, kFaixaReuniao},
    {"meeting: the place cut at its width", &kReuniao, "LOCALREUNIAO", Modo::Digitado, repetido("ABCDEFGHIJ", 7),
     Resultado::RecusadoAoDigitar, repetido("ABCDEFGHIJ", 5), repetido("ABCDEFGHIJ", 5)},
    {"meeting: an impossible date", &kReuniao, "DATAREUNIAO", Modo::Digitado, QStringLiteral("31022019"),
     Resultado::RecusadoAoConfirmar, kData},
    {"meeting: half a date", &kReuniao, "DATAREUNIAO", Modo::Digitado, QStringLiteral("1503"),
     Resultado::RecusadoAoConfirmar, kData},
    {"meeting: a date typed after a click", &kReuniao, "DATAREUNIAO", Modo::Clique, QStringLiteral("16032019"),
     Resultado::Gravado, {}, QStringLiteral("16/03/2019")},
    {"meeting: the time", &kReuniao, "HORAREUNIAO", Modo::Digitado, QStringLiteral("10:30"), Resultado::Gravado,
     {}, QStringLiteral("10:30")},
    // Family A, amounts in a text field over a numeric column.
    {"debt balance: letters in the instalments", &kSaldoDivida, "QTDPARCELA", Modo::Digitado,
     QStringLiteral("x1"), Resultado::RecusadoAoDigitar, QStringLiteral("1"), QStringLiteral("1")},
    {"debt balance: a letter in the amount", &kSaldoDivida, "VALOR", Modo::Digitado, QStringLiteral("12a,5"),
     Resultado::RecusadoAoDigitar, QStringLiteral("12,5"), QStringLiteral("12.50"), {},
     QStringLiteral("12,50")},
    {"debt balance: a letter put by the program", &kSaldoDivida, "VALOR", Modo::PorCodigo,
     QStringLiteral("12a,5"), Resultado::RecusadoAoConfirmar, kNumero},
    {"debt balance: an amount the Brazilian way", &kSaldoDivida, "VALOR", Modo::Digitado,
     QStringLiteral("1.500,75"), Resultado::Gravado, {}, QStringLiteral("1500.75"), {},
     QStringLiteral("1.500,75")},
    {"debt balance: a point for the comma", &kSaldoDivida, "VALOR", Modo::Digitado, QStringLiteral("1500.75"),
     Resultado::Gravado, {}, QStringLiteral("1500.75"), {}, QStringLiteral("1.500,75")},
    {"debt balance: a thousands point", &kSaldoDivida, "VALOR", Modo::Digitado, QStringLiteral("1.500"),
     Resultado::Gravado, {}, QStringLiteral("1500.00"), {}, QStringLiteral("1.500,00")},
    {"debt balance: an amount pasted", &kSaldoDivida, "VALOR", Modo::Colado, QStringLiteral("1.234.567,8"),
     Resultado::Gravado, {}, QStringLiteral("1234567.80"), {}, QStringLiteral("1.234.567,80")},
    {"debt balance: points that are neither", &kSaldoDivida, "VALOR", Modo::Digitado, QStringLiteral("1.50.0"),
     Resultado::RecusadoAoConfirmar, kNumero},
    {"debt balance: a third decimal", &kSaldoDivida, "VALOR", Modo::Digitado, QStringLiteral("9,999"),
     Resultado::RecusadoAoDigitar, QStringLiteral("9,99"), QStringLiteral("9.99")},
    {"debt balance: an impossible date", &kSaldoDivida, "DATAREF", Modo::Digitado, QStringLiteral("31022019"),
     Resultado::RecusadoAoConfirmar, QStringLiteral("Data de Referencia Inválida!!!")},
    // Family A, texts and a mask.
    {"responsibles: the name cut at its width", &kResponsaveis, "NOME", Modo::Digitado, repetido("NOME ", 18) + "XY",
     Resultado::RecusadoAoDigitar, repetido("NOME ", 12), repetido("NOME ", 11) + "NOME"},
    {"responsibles: a name too long pasted, cut at its width", &kResponsaveis, "NOME", Modo::Colado,
     repetido("NOME ", 24), Resultado::RecusadoAoDigitar, repetido("NOME ", 12),
     repetido("NOME ", 11) + "NOME",
     QStringLiteral("O Campo \"Nome\" aceita no máximo 60 caracteres!!")},
    {"responsibles: a name too long put by the program", &kResponsaveis, "NOME", Modo::PorCodigo,
     repetido("NOME ", 18) + "XY", Resultado::RecusadoAoConfirmar,
     QStringLiteral("O Campo \"Nome\" aceita no máximo 60 caracteres!!")},
    {"responsibles: the postal code through its mask", &kResponsaveis, "CEP", Modo::Digitado,
     QStringLiteral("7800a0000"), Resultado::RecusadoAoDigitar, QStringLiteral("78000000"),
     QStringLiteral("78000-000")},
    {"decree: the exercise at its width", &kDecreto, "ANO", Modo::Digitado, QStringLiteral("20199"),
     Resultado::RecusadoAoDigitar, QStringLiteral("2019"), QStringLiteral("2019")},
    {"decree: the date typed after a click", &kDecreto, "DATA", Modo::Clique, QStringLiteral("11052019"),
     Resultado::Gravado, {}, QStringLiteral("11/05/2019")},
    {"decree: the entity's digits", &kDecreto, "ENTIDADE", Modo::Digitado, QStringLiteral("1x"),
     Resultado::RecusadoAoDigitar, QStringLiteral("1"), QStringLiteral("1")},
    // Family B.
    {"reserves: the document number at its width", &kReservas, "NUMDOC", Modo::Digitado,
     QStringLiteral("12345678901"), Resultado::RecusadoAoDigitar, QStringLiteral("1234567890"),
     QStringLiteral("1234567890")},
    {"reserves: the file name at its width", &kReservas, "NOMEARQ", Modo::Digitado,
     QStringLiteral("RESC_201806_00007_COPIA.PDF"), Resultado::RecusadoAoDigitar,
     QStringLiteral("RESC_201806_00007_COP"), QStringLiteral("RESC_201806_00007_COP")},
    {"reserves: a file name too long put by the program", &kReservas, "NOMEARQ", Modo::PorCodigo,
     QStringLiteral("RESC_201806_00007_COPIA.PDF"), Resultado::RecusadoAoConfirmar,
     QStringLiteral("O Campo \"Nome do Documento\" aceita no máximo 21 caracteres!!")},
    {"reserves: a letter in the value", &kReservas, "VALORRESERVA", Modo::Digitado, QStringLiteral("12a,5"),
     Resultado::RecusadoAoDigitar, QStringLiteral("12,5"), QStringLiteral("12.50"), {},
     QStringLiteral("12,50")},
    {"reserves: the file name pasted, cut at its width", &kReservas, "NOMEARQ", Modo::Colado,
     QStringLiteral("RESC_201806_00007_COPIA.PDF"), Resultado::RecusadoAoDigitar,
     QStringLiteral("RESC_201806_00007_COP"), QStringLiteral("RESC_201806_00007_COP"),
     QStringLiteral("O Campo \"Nome do Documento\" aceita no máximo 21 caracteres!!")},
    {"reserves: more decimals put by the program", &kReservas, "VALORRESERVA", Modo::PorCodigo,
     QStringLiteral("1.000,001"), Resultado::RecusadoAoConfirmar, kNumero},
    // Family C: the cell of the grid.
    {"adhesions: letters in the cell", &kAdesoes, "QTDEMAXADESOES", Modo::Digitado, QStringLiteral("1a5"),
     Resultado::RecusadoAoDigitar, QStringLiteral("15"), QStringLiteral("15")},
    {"adhesions: a number beyond the column", &kAdesoes, "QTDEMAXADESOES", Modo::Digitado,
     QStringLiteral("99999999999"), Resultado::RecusadoAoConfirmar, kFaixaAdesoes},
};

} // namespace

// For every case, the database is reset, a fresh window is opened and the text is fed. The case
// then checks what the edit kept, what Confirmar or gravar said, and what the table and grid hold.
TEST_F(EntradaDados, WhatIsTypedIsRefusedOrStoredAsTyped)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // For the grid register, tabela becomes "CADLIC WHERE NUMLIC = 'T9001'", so the SELECTs
        // below look only at that row.
        const QString tabela = QString::fromLatin1(c.registro->tabela) + QString::fromLatin1(c.registro->linha);
        const QString coluna = QString::fromLatin1(c.campo);
        // The grid case edits a row that must stay, so only its column is nulled; this gives the
        // "<null>" a refused cell is checked against. Every other register has its table emptied,
        // so the count and the SELECT see only the row this case writes.
        if (c.registro == &kAdesoes)
            executarSql(QStringLiteral("UPDATE %1 SET %2 = NULL%3")
                            .arg(QString::fromLatin1(c.registro->tabela), coluna,
                                 QString::fromLatin1(c.registro->linha)));
        else
            executarSql(QStringLiteral("DELETE FROM %1").arg(tabela));
        const QString guardado = QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela);
        const QString contagem = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela);
        // A new recorder per case, constructed before the window is opened, so messages from
        // earlier cases cannot leak into this one.
        port::RecordingMessageService msgs;
        std::unique_ptr<FrmRegistro> f = abrir(*c.registro, *m_dm);
        // Input events are sent only once the window is exposed; without this the keystrokes could
        // be lost and the case would fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));

        QLineEdit* e = nullptr;
        // The grid path finds T9001 in the dataset and maps it to a model index. recNo() is
        // one-based, hence the - 1. It then opens the cell editor and takes the QLineEdit the
        // delegate created inside the viewport.
        if (c.registro == &kAdesoes) {
            ASSERT_TRUE(f->cds().locate(QStringLiteral("NUMLIC"), QStringLiteral("T9001")));
            const QModelIndex celula =
                f->grade()->model()->index(f->cds().recNo() - 1, f->cds().fieldIndex(coluna));
            f->grade()->setCurrentIndex(celula);
            f->grade()->edit(celula);
            e = f->grade()->viewport()->findChild<QLineEdit*>();
        } else {
            // A new row is included and filled with good values, then the field under test is
            // cleared so that only the case's text ends up in it.
            f->incluir();
            registrostest::preencher(*f, c.registro->bom);
            e = qobject_cast<QLineEdit*>(f->campo(coluna));
            e->clear();
        }
        // Asserted rather than expected, because the steps below dereference e; qobject_cast gives
        // null when the field is not a QLineEdit.
        ASSERT_NE(e, nullptr);
        // The row count before confirming, so a refused Confirmar can be shown to add no row.
        const QString antes = valor(contagem);
        // Messages raised while opening and filling the form are discarded; only those caused by
        // the case's text are compared.
        msgs.clear();
        switch (c.modo) {
        case Modo::PorCodigo:
            // The text is set by code with no key events, so no typing filter can trim it; any
            // refusal must come from Confirmar.
            f->setTexto(coluna, c.teclas);
            break;
        case Modo::Clique:
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
            QTest::keyClicks(e, c.teclas);
            break;
        case Modo::Digitado:
            e->setFocus();
            QTest::keyClicks(e, c.teclas);
            break;
        case Modo::Colado:
            e->setFocus();
            // The text goes through the clipboard and Ctrl+V, so the edit's paste handling runs
            // instead of its per-key typing.
            QApplication::clipboard()->setText(c.teclas);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        // What a paste set going is done; a typed key beyond the width says nothing.
        QApplication::processEvents();
        // An empty aviso means no message at all may appear while the text is entered.
        EXPECT_EQ(msgs.texts(), c.aviso.isEmpty() ? QStringList{} : QStringList{c.aviso});
        if (c.resultado == Resultado::RecusadoAoDigitar) {
            EXPECT_EQ(e->text(), c.texto);
        }

        msgs.clear();
        // The grid register saves with gravar; the forms save with confirmar.
        const bool gravou = c.registro == &kAdesoes ? f->gravar() : f->confirmar();
        if (c.resultado == Resultado::RecusadoAoConfirmar) {
            if (c.registro == &kAdesoes) {
                // The cell refuses the value as it is left, once; nothing reaches the table.
                EXPECT_FALSE(gravou);
                EXPECT_EQ(msgs.texts(), QStringList{c.texto});
                // The grid refusal is checked in the table itself: the column must still be the
                // NULL set at the start of the case.
                EXPECT_EQ(valor(guardado), QStringLiteral("<null>"));
            } else {
                EXPECT_FALSE(gravou);
                EXPECT_EQ(msgs.texts(), QStringList{c.texto});
                // A refused Confirmar must leave the form editing, put the focus back on the
                // offending field, and add no row.
                EXPECT_EQ(f->campoFocado(), coluna);
                EXPECT_TRUE(f->emEdicao());
                EXPECT_EQ(valor(contagem), antes);
            }
        } else {
            EXPECT_TRUE(gravou) << msgs.texts().join(u'|').toStdString();
            EXPECT_EQ(valor(guardado), c.gravado);
        }
        // Every row's cell in the column is collected, so comparing against a one-element list
        // also proves the grid shows exactly one row.
        if (!c.naGrade.isEmpty()) {
            // The grid shows the stored amount as the edit does.
            const QAbstractItemModel* m = f->grade()->model();
            QStringList celulas;
            for (int linha = 0; linha < m->rowCount(); ++linha)
                celulas << m->index(linha, f->cds().fieldIndex(coluna)).data().toString();
            EXPECT_EQ(celulas, QStringList{c.naGrade});
        }
        f->fechar();
        f->fechar();
    }
}

// Opens the meeting form and includes a row with good values. In each field, Esc then Return are
// pressed, and the window must stay open and editing with the text unchanged.
TEST_F(EntradaDados, NoKeyClosesTheEditLookOrPressesAButton)
{
    port::RecordingMessageService msgs;
    FrmConselhoReuniao f(*m_dm);
    f.escolherEntidade = [] { return std::optional<QString>(); };
    f.escolherConsulta = [](const Consulta&) { return std::optional<QString>(); };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.incluir();
    registrostest::preencher(f, kReuniao.bom);
    // Enter walks through every field, Esc is pressed in each: the window and the typing stay.
    for (const auto& [coluna, texto] : kReuniao.bom) {
        SCOPED_TRACE(coluna.toStdString());
        QWidget* w = f.campo(coluna);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.emEdicao());
        EXPECT_EQ(f.texto(coluna), texto);
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    // The table is not emptied here, so a count of 0 relies on the seeded data holding no
    // meetings; it shows that no Return triggered a save.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_CONSREUNIAO"), QStringLiteral("0"));
    // Only the explicit buttons end the edit.
    EXPECT_TRUE(f.confirmar());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VUVAD_CONSREUNIAO"), QStringLiteral("1"));
}

TEST_F(EntradaDados, AValueRefusedOnConfirmIsTypedAgainWhole)
{
    // The clerk reaches the field with Tab and types; Confirmar refuses it with its message and
    // the focus goes back to the field; the clerk types the whole value again, with no other
    // key, and confirms. The row holds exactly the second value.
    struct Caso {
        const char* nome;
        const Registro* registro;
        const char* campo;
        QString primeiro;
        QString mensagem;
        QString segundo;
        QString gravado;
    };
    // The second value is typed without clearing the field. Expecting only it to be stored, as in
    // "032" then "032019" giving 03/2019, requires the field to be ready to be overwritten when
    // the focus returns after the refusal.
    const Caso casos[] = {
        {"meeting: half a date", &kReuniao, "DATAREUNIAO", QStringLiteral("1205"), kData,
         QStringLiteral("28022019"), QStringLiteral("28/02/2019")},
        {"meeting: an impossible date", &kReuniao, "DATAREUNIAO", QStringLiteral("31022019"), kData,
         QStringLiteral("28022019"), QStringLiteral("28/02/2019")},
        {"meeting: no such month", &kReuniao, "DATAREUNIAO", QStringLiteral("00132019"), kData,
         QStringLiteral("01122019"), QStringLiteral("01/12/2019")},
        {"debt balance: half a date", &kSaldoDivida, "DATAREF", QStringLiteral("1205"),
         QStringLiteral("Data de Referencia Inválida!!!"), QStringLiteral("28022019"),
         QStringLiteral("28/02/2019")},
        {"debt balance: an impossible date", &kSaldoDivida, "DATAREF", QStringLiteral("31022019"),
         QStringLiteral("Data de Referencia Inválida!!!"), QStringLiteral("28022019"),
         QStringLiteral("28/02/2019")},
        {"responsibles: part of a CPF", &kResponsaveis, "CPF", QStringLiteral("123456"),
         QStringLiteral("CPF/CNPJ do Responsavel Inválido"), QStringLiteral("52998224725"),
         QStringLiteral("529.982.247-25")},
        {"bank: part of the month and year", &kBanco, "MESANO", QStringLiteral("032"), kNumero,
         QStringLiteral("032019"), QStringLiteral("03/2019")},
        {"bank: part of the bank's code", &kBanco, "CODIGO_BANCO", QStringLiteral("74"), kNumero,
         QStringLiteral("748"), QStringLiteral("748")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QString::fromLatin1(c.registro->tabela);
        const QString coluna = QString::fromLatin1(c.campo);
        executarSql(QStringLiteral("DELETE FROM %1").arg(tabela));
        port::RecordingMessageService msgs;
        std::unique_ptr<FrmRegistro> f = abrir(*c.registro, *m_dm);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // Made the active window because QApplication::focusWidget reports focus only within the
        // active window, and the check below depends on it.
        QApplication::setActiveWindow(f.get());
        f->incluir();
        registrostest::preencher(*f, c.registro->bom);
        auto* e = qobject_cast<QLineEdit*>(f->campo(coluna));
        ASSERT_NE(e, nullptr);
        e->clear();
        // Focus is given with the Tab reason so the field reacts as when the clerk reaches it with
        // Tab.
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e, c.primeiro);

        // Confirmar is clicked, so the field is left first, as the clerk leaves it.
        msgs.clear();
        QTest::mouseClick(f->BtnConfirma(), Qt::LeftButton);
        EXPECT_TRUE(f->emEdicao());
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        // Asserted because the next line types into whatever widget has the focus; if it were
        // another field, the second value would land there.
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClicks(QApplication::focusWidget(), c.segundo);

        msgs.clear();
        QTest::mouseClick(f->BtnConfirma(), Qt::LeftButton);
        // Leaving edit mode is the sign the second Confirmar succeeded; the messages are printed
        // if it did not.
        EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela)), c.gravado);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), QStringLiteral("1"));
        f->fechar();
        f->fechar();
    }
}
