/*
 * Modal dialog for typing the monthly rows of annex VII or VIII into the annex data module's data
 * set. Each row has four groups of eight values, one tab per group, plus a grid listing every row.
 * The dialog switches between a browse look and an edit look: lookNavegacao and lookEdicao lock or
 * unlock the fields, and m_estado records whether Confirmar inserts a row or edits one. abrir
 * reads the rows into the grid, which carries each row's CODIGO. confirmar and excluir write
 * through cds() in a transaction; after a save, the entity's later months are carried in a second
 * transaction. The automatic fill is delegated to TFrmAnexos::MontaDadosAnexos.
 */
#include "annexes/UFrmDigVII.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "annexes/UFrmAnexos.h"
#include "annexes/UFrmDigVIIConfig.h"
#include "annexes/UdmAnexos.h"
#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/BaseDados.h"
#include "core/FalhaGravacao.h"
#include "core/Funcoes.h"
#include "core/UAguardeVista.h"
#include "core/UObservacoes.h"
#include "core/uAppException.h"
#include "data/DataSetError.h"
#include "data/FieldDef.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/Consultas.h"
#include "registers/ValorCampo.h"
#include "port/PtBr.h"

namespace annexes {

namespace {

using port::Decimal;

// The four value groups, indexed by g. The prefix, tab caption and grid suffix at the same index
// belong together, so these three arrays must keep one order; valorExit also finds a field's group
// by searching this array.
const char* const kPrefixos[4] = {"ED_", "SA_", "FU_", "DE_"};
const char* const kAbas[4] = {"Educação", "Saúde", "Fundef 60%", "Demais Segurados"};
const char* const kSufixos[4] = {"(Edu)", "(Sau)", "(Fun)", "(Dem)"};
// Captions of values 1..8, read at index v-1. Values 1-4 are the employer part and 5-8 the
// employee part; 4 and 8 are the balances that valorExit computes.
const char* const kRotulos[8] = {"Saldo Anterior não Transferido",
                                 "Liquidado no Mês",
                                 "Transferido no Mês",
                                 "Saldo Devedor p/Mês seguinte",
                                 "Saldo Anterior não Recolhido",
                                 "Retido no Mês",
                                 "Recolhido no Mês",
                                 "Saldo Devedor p/Mês seguinte"};
// Grid header titles for values 1..8, in the same order as kRotulos.
const char* const kTitulos[8] = {"Saldo Ant. Patronal", "Liquidado Patronal",  "Pago Patronal",
                                 "Saldo Dev. Patronal", "Saldo Ant. Servidor", "Liquidado Servidor",
                                 "Pago Servidor",       "Saldo Dev. Servidor"};

// Builds the column and field name, for example coluna(1, 5) gives "SA_VALOR5". Every prefix has
// three characters and "VALOR" has five, so the value digit always sits at index 8, which
// valorExit relies on.
QString coluna(int grupo, int valor)
{
    return QString::fromLatin1(kPrefixos[grupo]) + QStringLiteral("VALOR") + QString::number(valor);
}

void aviso(const QString& texto)
{
    port::MessageService::current().warning(texto);
}

void simples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

// Blank or unparsable text counts as zero, so an empty field adds nothing to a balance.
Decimal termo(const QString& texto)
{
    return port::PtBr::parseNumber(texto.trimmed()).value_or(Decimal());
}

// Formats a value with thousands grouping and two decimals.
QString dinheiro(const Decimal& v)
{
    return port::PtBr::formatFloat(u"#,0.00", v);
}

// The value columns: numeric, precision 15, scale 2.
data::FieldDef colunaValor(const QString& nome)
{
    return data::fixedField(nome, 15, 2);
}

data::FieldDef colunaEntidade()
{
    return data::integerField(QStringLiteral("ENTIDADE"));
}

} // namespace

// Computes previous + liquidated - paid, rescaled to four decimals. For example "100,00", "50,00"
// and "30,00" give 120. A blank paid field counts as 0, so "100,00", "50,00" and "" give 150.
Decimal saldoDevedor(const QString& anterior, const QString& liquidado, const QString& pago)
{
    return (termo(anterior) + termo(liquidado) - termo(pago)).rescaled(4);
}

// Only builds the widgets; the rows are read when the dialog is shown.
TFrmDigVII::TFrmDigVII(core::TDM& dm, TFrmAnexos& anexos, AnexoPrevidencia anexo, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_anexos(anexos), m_anexo(anexo)
{
    montar();
}

TFrmDigVII::~TFrmDigVII() = default;

void TFrmDigVII::montar()
{
    // The annex decides the title, whether Configurar exists, the blank rule for the entity, the
    // auto-fill flow and the criteria text.
    const bool vii = m_anexo == AnexoPrevidencia::VII;
    setWindowTitle(QStringLiteral("TCE - MT"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    m_titulo = new QLabel(vii ? QStringLiteral("Digitação do Anexo VII - RPPS")
                              : QStringLiteral("Digitação do Anexo VIII - RGPS INSS"),
                          this);
    raiz->addWidget(m_titulo);

    auto* barra = new QHBoxLayout;
    m_incluir = new QPushButton(QStringLiteral("Incluir"), this);
    m_alterar = new QPushButton(QStringLiteral("Alterar"), this);
    m_excluir = new QPushButton(QStringLiteral("Excluir"), this);
    m_preenche = new QPushButton(QStringLiteral("Preencher Valores Automaticamente"), this);
    m_preenche->setObjectName(QStringLiteral("BtnPreencheAuto"));
    // Only annex VII gets Configurar. For VIII m_config stays null, so every later use checks it
    // first.
    if (vii) {
        m_config = new QPushButton(QStringLiteral("Configurar"), this);
        m_config->setObjectName(QStringLiteral("RzBitBtn2"));
    }
    m_criterios = new QPushButton(QStringLiteral("Critérios"), this);
    m_criterios->setObjectName(QStringLiteral("RzBitBtn1"));
    for (QPushButton* b : {m_incluir, m_alterar, m_excluir})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(m_preenche);
    if (m_config)
        barra->addWidget(m_config);
    barra->addWidget(m_criterios);
    raiz->addLayout(barra);

    auto* chave = new QHBoxLayout;
    chave->addWidget(new QLabel(QStringLiteral("Mês"), this));
    m_mes = new QLineEdit(this);
    m_mes->setObjectName(QStringLiteral("DBMES"));
    m_mes->setMaxLength(2);
    // Digits only, at most two, so the month is one or two digits, such as "3" or "03".
    m_mes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_mes));
    chave->addWidget(m_mes);
    chave->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    m_entidade = new QLineEdit(this);
    m_entidade->setObjectName(QStringLiteral("DBEdit2"));
    {
        const data::FieldDef entidade = colunaEntidade();
        // Limits typing to what the integer ENTIDADE column accepts.
        controls::limitarEntrada(
            *m_entidade, *registers::limiteDoCampo({entidade.name, registers::TipoCampo::Inteiro}, &entidade));
    }
    chave->addWidget(m_entidade);
    auto* locEmpresa = new QPushButton(QStringLiteral("..."), this);
    locEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    chave->addWidget(locEmpresa);
    // The picker works only in the edit look. A chosen code goes through DBEdit2Exit so its name
    // appears at once.
    connect(locEmpresa, &QPushButton::clicked, this, [this] {
        if (!emEdicao() || !escolherEntidade)
            return;
        if (const std::optional<QString> e = escolherEntidade()) {
            m_entidade->setText(*e);
            DBEdit2Exit();
            m_entidade->setFocus();
        }
    });
    // Default picker. It is a public member, so it can be replaced; the click handler reads it
    // only at click time, so assigning it after connect is fine.
    escolherEntidade = [this] { return registers::escolherEmpresa(m_dm, this); };
    m_nomeEmpresa = new QLabel(QStringLiteral("???"), this);
    m_nomeEmpresa->setObjectName(QStringLiteral("LABELEMPRESA"));
    chave->addWidget(m_nomeEmpresa, 1);
    raiz->addLayout(chave);
    // The filter handles the focus keys and also the focus-out hooks for month, entity and values.
    m_mes->installEventFilter(this);
    m_entidade->installEventFilter(this);

    m_abas = new QTabWidget(this);
    // Four tabs, each with two boxes of four fields. v = parte*4 + i + 1 gives 1..4 for Patronal
    // and 5..8 for Servidores. m_valores maps each column name to its field.
    for (int g = 0; g < 4; ++g) {
        auto* aba = new QWidget(m_abas);
        auto* l = new QHBoxLayout(aba);
        for (int parte = 0; parte < 2; ++parte) {
            auto* caixa =
                new QGroupBox(parte == 0 ? QStringLiteral("Patronal") : QStringLiteral("Servidores"), aba);
            auto* grade = new QGridLayout(caixa);
            for (int i = 0; i < 4; ++i) {
                const int v = parte * 4 + i + 1;
                auto* e = new QLineEdit(caixa);
                e->setObjectName(coluna(g, v));
                const data::FieldDef def = colunaValor(coluna(g, v));
                controls::limitarEntrada(
                    *e, *registers::limiteDoCampo({def.name, registers::TipoCampo::Valor}, &def));
                e->installEventFilter(this);
                grade->addWidget(new QLabel(QString::fromUtf8(kRotulos[v - 1]), caixa), i, 0);
                grade->addWidget(e, i, 1);
                m_valores[coluna(g, v)] = e;
            }
            l->addWidget(caixa);
        }
        m_abas->addTab(aba, QString::fromUtf8(kAbas[g]));
    }
    raiz->addWidget(m_abas);

    auto* baixo = new QHBoxLayout;
    m_confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    baixo->addStretch();
    baixo->addWidget(m_confirma);
    baixo->addWidget(m_fechar);
    raiz->addLayout(baixo);

    // Three key columns plus 32 value columns, 35 in all. The value of group g and index v is at
    // column 3 + g*8 + v - 1; for example SA_VALOR5 is at 3 + 8 + 4 = 15.
    m_grade = new QTableWidget(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos = {QStringLiteral("Entidade"), QStringLiteral("Mês"), QStringLiteral("Ano")};
    for (int g = 0; g < 4; ++g)
        for (int v = 0; v < 8; ++v)
            titulos << QString::fromUtf8(kTitulos[v]) + u' ' + QString::fromLatin1(kSufixos[g]);
    m_grade->setColumnCount(titulos.size());
    m_grade->setHorizontalHeaderLabels(titulos);
    // The grid is read only; rows are changed through the fields above it.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(m_grade, 1);

    connect(m_incluir, &QPushButton::clicked, this, [this] { incluir(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { alterar(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { excluir(); });
    connect(m_confirma, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { fechar(); });
    connect(m_preenche, &QPushButton::clicked, this, [this] { BtnPreencheAutoClick(); });
    connect(m_criterios, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    // Uses the replaceable mostrarConfiguracao when set; otherwise opens the configuration form
    // modally.
    if (m_config)
        connect(m_config, &QPushButton::clicked, this, [this] {
            if (mostrarConfiguracao) {
                mostrarConfiguracao();
                return;
            }
            TFrmDigVIIConfig f(m_dm, this);
            f.exec();
        });
    m_grade->setItemDelegate(core::novoDelegadoLinhas(m_grade));
    // Enter belongs to the focus keys, never to a default button; no key closes the window.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    core::semTeclaQueFecha(*this);
    controls::regrarColagens(*this);
    // A double-click edits the current row, with the same checks as Alterar.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { alterar(); });
    // Starts in the browse look. The grid is still empty here, so no row is loaded.
    lookNavegacao();
}

void TFrmDigVII::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// lookNavegacao runs before abrir. abrir selects a row but does not copy it into the fields, so
// after showing, the fields stay empty until a later browse look.
void TFrmDigVII::FormShow()
{
    lookNavegacao();
    abrir();
}

bool TFrmDigVII::eventFilter(QObject* objeto, QEvent* evento)
{
    // The focus keys of the edit area; the key still goes on to the field.
    if (evento->type() == QEvent::KeyPress)
        if (auto* campo = qobject_cast<QLineEdit*>(objeto))
            core::moverFocoPorTecla(*campo, static_cast<QKeyEvent*>(evento)->key());
    // On leaving the month, the opening-balance fields are enabled or locked. On leaving the
    // entity, its name is looked up. On leaving a value field, the group's balance is recomputed.
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == m_mes)
            DBMESExit();
        else if (objeto == m_entidade)
            DBEdit2Exit();
        else if (auto* e = qobject_cast<QLineEdit*>(objeto); e && m_valores.count(e->objectName()))
            valorExit(e->objectName());
    }
    return QDialog::eventFilter(objeto, evento);
}

// Resolves the data set for the current annex from the annex data module on every call.
data::ClientDataSet& TFrmDigVII::cds() const
{
    return m_anexos.dmAnexos().digitacao(romano());
}

QString TFrmDigVII::romano() const
{
    return m_anexo == AnexoPrevidencia::VII ? QStringLiteral("VII") : QStringLiteral("VIII");
}

// Opens the data set in a short transaction that is committed at once, then rebuilds the whole
// grid. Every cell stores the row's CODIGO in UserRole, so a grid row maps back to its record. The
// row whose code equals manter becomes current; when manter is 0 or is not found, the first row is
// current.
void TFrmDigVII::abrir(qint64 manter)
{
    db::Transaction t(m_dm.Conexao());
    data::ClientDataSet& c = m_anexos.dmAnexos().abrirDigitacao(romano(), t);
    t.commit();
    m_grade->setRowCount(0);
    int atual = 0;
    for (c.first(); !c.eof(); c.next()) {
        const int r = m_grade->rowCount();
        m_grade->insertRow(r);
        const qint64 codigo = c.value(QStringLiteral("CODIGO")).toInt();
        if (manter != 0 && codigo == manter)
            atual = r;
        auto item = [&](int col, const QString& texto) {
            auto* i = new QTableWidgetItem(texto);
            i->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(codigo));
            m_grade->setItem(r, col, i);
        };
        item(0, c.value(QStringLiteral("ENTIDADE")).toString());
        item(1, c.value(QStringLiteral("MES")).toString());
        item(2, c.value(QStringLiteral("ANO")).toString());
        for (int g = 0; g < 4; ++g)
            for (int v = 1; v <= 8; ++v) {
                const db::Value x = c.value(coluna(g, v));
                // A null value shows as an empty cell, not as 0,00.
                item(3 + g * 8 + v - 1, x.isNull() ? QString() : dinheiro(x.toDecimal()));
            }
    }
    // Leaves the data set cursor on the first record after the scan.
    c.first();
    if (m_grade->rowCount() > 0)
        m_grade->setCurrentCell(atual, 0);
}

// Sends the pending changes one row at a time and asks for CODIGO back. After an insert, confirmar
// reads that code to reselect the saved row.
data::ApplyResult TFrmDigVII::aplicar(db::Transaction& t)
{
    data::ApplyOptions gravacao;
    gravacao.maxErrors = -1;
    gravacao.singleRow = true;
    gravacao.returningFields = QStringList{QStringLiteral("CODIGO")};
    return cds().applyUpdates(t, gravacao);
}

// Moves the data set cursor to the record with this code and answers whether it was found.
bool TFrmDigVII::localizar(qint64 codigo)
{
    return cds().locate(QStringLiteral("CODIGO"), db::Value(std::int64_t(codigo)));
}

// Copies a grid row into the fields and into m_codigo, which confirmar uses to locate the record
// to edit. The month comes from the grid in its two-digit form.
void TFrmDigVII::carregarLinha(int linha)
{
    m_codigo = m_grade->item(linha, 0)->data(Qt::UserRole).toLongLong();
    m_entidade->setText(m_grade->item(linha, 0)->text());
    m_mes->setText(m_grade->item(linha, 1)->text());
    for (int g = 0; g < 4; ++g)
        for (int v = 1; v <= 8; ++v)
            m_valores[coluna(g, v)]->setText(m_grade->item(linha, 3 + g * 8 + v - 1)->text());
    controls::guardarTextosLidos(*this);
}

// Clears every line edit, month and entity included, makes them read only, then reloads the
// current grid row if there is one. The company name label is not reset here.
void TFrmDigVII::lookNavegacao()
{
    m_estado = Estado::Navegacao;
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->setReadOnly(true);
        e->setEnabled(true);
        e->clear();
    }
    m_incluir->setEnabled(true);
    m_alterar->setEnabled(true);
    m_excluir->setEnabled(true);
    m_preenche->setEnabled(true);
    m_criterios->setEnabled(true);
    if (m_config)
        m_config->setEnabled(true);
    m_confirma->setEnabled(false);
    m_fechar->setEnabled(true);
    m_fechar->setText(QStringLiteral("Fechar"));
    const int r = m_grade ? m_grade->currentRow() : -1;
    if (r >= 0 && m_grade->item(r, 0))
        carregarLinha(r);
}

// Unlocks the fields without clearing them and does not set m_estado; each caller sets the state
// right after. Fechar becomes "Cancelar", which fechar treats as leaving the edit.
void TFrmDigVII::lookEdicao()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->setReadOnly(false);
        e->setEnabled(true);
    }
    m_incluir->setEnabled(false);
    m_alterar->setEnabled(false);
    m_excluir->setEnabled(false);
    m_criterios->setEnabled(false);
    if (m_config)
        m_config->setEnabled(false);
    m_preenche->setEnabled(true);
    m_confirma->setEnabled(true);
    m_fechar->setText(QStringLiteral("Cancelar"));
}

// m_codigo 0 marks that no existing record is being edited.
void TFrmDigVII::incluir()
{
    lookEdicao();
    m_estado = Estado::Inserindo;
    m_codigo = 0;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    m_nomeEmpresa->setText(QStringLiteral("???"));
    m_mes->setFocus();
}

// Needs a selected row. DBMESExit then locks or enables the opening-balance fields for the loaded
// month.
void TFrmDigVII::alterar()
{
    const int r = m_grade->currentRow();
    if (m_grade->rowCount() == 0 || r < 0) {
        aviso(QStringLiteral("Não há Registros para Alterar!"));
        return;
    }
    carregarLinha(r);
    lookEdicao();
    m_estado = Estado::Editando;
    DBMESExit();
    m_mes->setFocus();
}

// Finds the record by the code held in the grid row, removes it and applies the change. The
// transaction is committed only when no row was refused.
void TFrmDigVII::excluir()
{
    const int r = m_grade->currentRow();
    if (m_grade->rowCount() == 0 || r < 0) {
        aviso(QStringLiteral("Não há Registros para Excluir!"));
        return;
    }
    if (!port::MessageService::current().question(QStringLiteral("Deseja realmente Excluir o Registro?")))
        return;
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    bool ok = false;
    data::ApplyResult aplicado;
    try {
        if (localizar(m_grade->item(r, 0)->data(Qt::UserRole).toLongLong())) {
            cds().remove();
            aplicado = aplicar(*t);
            // When the record is not found, ok stays false and the error box is still shown.
            ok = aplicado.errorCount == 0;
        }
    } catch (const db::DbError&) {
    } catch (const data::DataSetError&) {
    }
    if (ok) {
        t->commit();
    } else {
        // Rolling back and cancelling the cached updates discards the pending delete, so the data
        // set matches the database again. aplicado stays default-built when an exception was
        // thrown before the apply.
        t->rollback();
        cds().cancelUpdates();
        const QString erro = QStringLiteral("Erro ao Excluir o Registro!");
        port::MessageService::current().error(core::mensagemFalhaGravacao(aplicado, erro, erro));
    }
    // The grid is reloaded whether or not the delete worked.
    abrir();
    lookNavegacao();
}

// In the edit look this only cancels: typed values are dropped by reloading the rows. In the
// browse look it closes the dialog.
void TFrmDigVII::fechar()
{
    if (emEdicao()) {
        // Cancelar shows the rows as the database holds them (another clerk may have changed the
        // row whose save was refused), back on the current one; where the database does not
        // answer, the rows as read stay and the clerk is told.
        const int r = m_grade->currentRow();
        const qint64 atual =
            r >= 0 && m_grade->item(r, 0) ? m_grade->item(r, 0)->data(Qt::UserRole).toLongLong() : 0;
        try {
            abrir(atual);
        } catch (...) {
            core::tratarErro(std::current_exception());
        }
        lookNavegacao();
        return;
    }
    close();
}

// Opening balances, values 1 and 5 of each group, can be typed only in January. The month is
// padded first, so "1" counts as "01"; other months lock these fields and grey them with the
// button colour.
void TFrmDigVII::DBMESExit()
{
    const bool janeiro = core::STRZERO(m_mes->text(), 2) == QLatin1String("01");
    for (int g = 0; g < 4; ++g)
        for (int v : {1, 5}) {
            QLineEdit* e = m_valores[coluna(g, v)];
            e->setEnabled(janeiro);
            QPalette p = e->palette();
            p.setColor(QPalette::Base, palette().color(janeiro ? QPalette::Base : QPalette::Button));
            e->setPalette(p);
        }
}

// For annex VII, only empty text skips the lookup; for VIII, blank-only text also skips it. A
// non-numeric code is not queried. The name label changes only when a company is found.
void TFrmDigVII::DBEdit2Exit()
{
    const QString texto = m_entidade->text();
    if (m_anexo == AnexoPrevidencia::VII ? texto.isEmpty() : texto.trimmed().isEmpty())
        return;
    db::Transaction t(m_dm.Conexao());
    db::Query q(t, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ?"));
    bool achou = false;
    if (codigoNumerico(texto)) {
        q.bind(0, texto.trimmed());
        q.execute();
        if (q.next()) {
            m_nomeEmpresa->setText(q.value(1).toString());
            achou = true;
        }
    }
    t.commit();
    // When nothing is found in the edit look, the picker opens and its choice is checked again by
    // recursion. This repeats until a code matches or the picker returns nothing.
    if (!achou && escolherEntidade && emEdicao())
        if (const std::optional<QString> e = escolherEntidade()) {
            m_entidade->setText(*e);
            DBEdit2Exit();
        }
}

// Works out the group from the prefix and the value index from the digit at index 8. For example
// "FU_VALOR6" gives g = 2 and v = 6, so FU_VALOR8 is recomputed from values 5, 6 and 7.
void TFrmDigVII::valorExit(const QString& nome)
{
    if (!emEdicao())
        return;
    const int g = int(std::find_if(std::begin(kPrefixos), std::end(kPrefixos),
                                   [&](const char* p) { return nome.startsWith(QLatin1String(p)); }) -
                      std::begin(kPrefixos));
    const int v = nome.mid(8).toInt();
    if (g >= 4 || v < 1 || v > 8)
        return;
    auto texto = [&](int n) { return m_valores[coluna(g, n)]->text(); };
    const bool deValor4 = m_anexo == AnexoPrevidencia::VIII && nome == QLatin1String("DE_VALOR4");
    // Leaving values 1-3 recomputes value 4 and leaving 5-7 recomputes value 8. Leaving 4 or 8
    // changes nothing, except that in annex VIII leaving DE_VALOR4 overwrites it with the computed
    // balance.
    if (v <= 3 || deValor4)
        m_valores[coluna(g, 4)]->setText(dinheiro(saldoDevedor(texto(1), texto(2), texto(3))));
    else if (v >= 5 && v <= 7)
        m_valores[coluna(g, 8)]->setText(dinheiro(saldoDevedor(texto(5), texto(6), texto(7))));
}

// The checks run in order: characters, month, entity present and numeric, entity parse, then the
// 32 values. The first failure shows a message, focuses the field and returns false before the
// data set is touched.
bool TFrmDigVII::confirmar()
{
    if (!controls::conferirCaracteres(*this, m_dm.Conexao()))
        return false;
    // 1. Month.
    if (m_mes->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Campo Mês Obrigatório!"));
        controls::focarCampo(*m_mes);
        return false;
    }
    // 2. Year.
    m_dm.abrirCliente();
    // The exercise year is the client's MEXER value and is stored as ANO.
    const QString ano = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
    // 3. Entity.
    if (m_entidade->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Campo Entidade Obrigatório!"));
        controls::focarCampo(*m_entidade);
        return false;
    }
    if (!codigoNumerico(m_entidade->text())) {
        aviso(QStringLiteral("Entidade inválida!"));
        controls::focarCampo(*m_entidade);
        return false;
    }
    // Every value as typed, or nothing is written.
    const data::FieldDef defEntidade = colunaEntidade();
    const registers::ValorCampo lidaEntidade =
        registers::valorDoTexto({defEntidade.name, registers::TipoCampo::Inteiro, QStringLiteral("Entidade")},
                                &defEntidade, m_entidade->text());
    if (lidaEntidade.recusa) {
        port::MessageService::current().show(*lidaEntidade.recusa);
        controls::focarCampo(*m_entidade);
        return false;
    }
    // All values are parsed into this map before the data set is touched, so a refused value
    // leaves it unchanged.
    std::map<QString, db::Value> valores;
    for (int g = 0; g < 4; ++g)
        for (int v = 1; v <= 8; ++v) {
            const data::FieldDef def = colunaValor(coluna(g, v));
            QLineEdit* e = m_valores[coluna(g, v)];
            registers::ValorCampo lido = registers::valorDoTexto(
                {def.name, registers::TipoCampo::Valor, QString::fromUtf8(kRotulos[v - 1])}, &def, e->text());
            if (lido.recusa) {
                port::MessageService::current().show(*lido.recusa);
                controls::focarCampo(*e);
                return false;
            }
            valores[def.name] = std::move(lido.valor);
        }
    const std::int64_t entidade = lidaEntidade.valor.toInt();
    // 4. Month as two digits.
    const QString mes = QStringLiteral("%1").arg(m_mes->text().trimmed().toInt(), 2, 10, QChar(u'0'));
    // 5-7. The row, through the chain.
    data::ClientDataSet& c = cds();
    if (!c.isActive())
        abrir();
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    bool gravou = false;
    data::ApplyResult aplicado;
    try {
        // When editing and the record with m_codigo is not found, the data set stays in browse
        // state. Nothing is set, gravou stays false, and the error box is shown.
        if (m_estado == Estado::Inserindo)
            c.append();
        else if (localizar(m_codigo))
            c.edit();
        if (c.state() != data::ClientDataSet::State::Browse) {
            c.setValue(QStringLiteral("ENTIDADE"), db::Value(entidade));
            c.setValue(QStringLiteral("MES"), mes);
            c.setValue(QStringLiteral("ANO"), ano);
            for (const auto& [nome, valor] : valores)
                c.setValue(nome, valor);
            c.post();
            aplicado = aplicar(*t);
            gravou = aplicado.errorCount == 0;
        }
    } catch (const db::DbError&) {
    } catch (const data::DataSetError&) {
    }
    // Rolls back, cancels any unposted edit and discards the cached updates, so the data set holds
    // only what the database has.
    if (!gravou) {
        t->rollback();
        if (c.state() != data::ClientDataSet::State::Browse)
            c.cancel();
        c.cancelUpdates();
        const QString erro = QStringLiteral("Erro ao Gravar o Registro!");
        port::MessageService::current().error(core::mensagemFalhaGravacao(aplicado, erro, erro));
        return false;
    }
    t->commit();
    // The code returned by the apply; for an insert this is the newly generated CODIGO.
    const qint64 salvo = c.value(QStringLiteral("CODIGO")).toInt();
    abrir(salvo);
    lookNavegacao();
    // 8. The carry of the entity's year; the saved row stays when it fails.
    std::unique_ptr<db::Transaction> transporte = m_dm.iniciarTransacao();
    try {
        m_anexos.AtualizarSaldoAnterior_Atual(*transporte, romano(), QString::number(entidade), ano);
        transporte->commit();
    } catch (const db::DbError&) {
        transporte->rollback();
        port::MessageService::current().error(
            QStringLiteral("Registro gravado, mas os saldos dos meses seguintes não foram atualizados!"));
    }
    // Reloads again so the grid shows the carried balances, still on the saved row.
    abrir(salvo);
    lookNavegacao();
    return true;
}

// Both entity and month must be typed first; otherwise a message is shown and the dialog moves
// into insert mode. MontaDadosAnexos shows its own success or error message.
void TFrmDigVII::BtnPreencheAutoClick()
{
    const bool vii = m_anexo == AnexoPrevidencia::VII;
    // 1. Entity and month.
    if (core::Empty(m_entidade->text()) || core::Empty(m_mes->text())) {
        simples(vii ? QStringLiteral("É Necessário informar Empresa e Período antes de Prosseguir!")
                    : QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!"));
        incluir();
        return;
    }
    // 2-4. The fill, under the wait window in annex VII.
    std::unique_ptr<core::TfrmAguardeVista> espera;
    if (vii) {
        espera = std::make_unique<core::TfrmAguardeVista>();
        espera->mostrar();
    }
    // Takes at most the first two characters of the month.
    const QString mes = m_mes->text().left(2);
    const QString entidade = m_entidade->text();
    // Captured before the fill, because the rows are reloaded afterwards and the next step depends
    // on the look the clerk was in.
    const bool editava = emEdicao();
    m_anexos.MontaDadosAnexos(romano(), entidade, mes);
    espera.reset();
    // 5-6. The rows again; annex VII back to the browse look, annex VIII edits the filled row.
    abrir();
    // The grid holds the month as two digits, so the typed month is padded before comparing. When
    // several rows match, the last one becomes current.
    const QString mm = core::STRZERO(mes.trimmed(), 2);
    for (int r = 0; r < m_grade->rowCount(); ++r)
        if (m_grade->item(r, 0)->text() == entidade.trimmed() && m_grade->item(r, 1)->text() == mm)
            m_grade->setCurrentCell(r, 0);
    // For annex VII, an edit in progress is cancelled through fechar, which reloads the fields
    // from the filled row; otherwise the browse look is restored. For annex VIII, the state is
    // reset so alterar opens the filled row for editing.
    if (vii) {
        if (editava)
            fechar();
        else
            lookNavegacao();
    } else {
        m_estado = Estado::Navegacao;
        alterar();
    }
}

// Annex VIII shows its criteria as one message joined with carriage returns. Annex VII lists its
// criteria line by line in the observations form.
void TFrmDigVII::RzBitBtn1Click()
{
    if (m_anexo == AnexoPrevidencia::VIII) {
        simples(QStringList{QStringLiteral("*** Critérios do Cálculo ***"),
                            QStringLiteral("Categoria da Despesa: 3.1.90.13"),
                            QStringLiteral("(Patronal) - Critérios para a Educação"),
                            QStringLiteral("Função: 12; Tipos: EI,EF,QE"),
                            QString(),
                            QStringLiteral("(Patronal) - Critérios para a Saúde"),
                            QStringLiteral("Função: 10; Tipos: SD"),
                            QString(),
                            QStringLiteral("(Patronal) - Critérios para o Fundeb"),
                            QStringLiteral("Função: 12; Tipos: FM"),
                            QString(),
                            QStringLiteral("(Servidor) - Critérios para a Educação"),
                            QStringLiteral("Plano KORV: 323206"),
                            QString(),
                            QStringLiteral("(Servidor) - Critérios para a Saúde"),
                            QStringLiteral("Plano KORV: 323205"),
                            QString(),
                            QStringLiteral("(Servidor) - Critérios para o Fundeb"),
                            QStringLiteral("Plano KORV: 323207"),
                            QString(),
                            QStringLiteral("(Servidor) - Critérios para Demais"),
                            QStringLiteral("Plano KORV: 323208,323209")}
                    .join(u'\r'));
        return;
    }
    core::TFrmObservacoes f(this);
    f.LbTitulo()->setText(QStringLiteral("Critérios dos Cálculos Automáticos"));
    const QStringList linhas = {
        QStringLiteral("Parte Patronal"),
        QStringLiteral("=============="),
        QString(),
        QStringLiteral("EDUCAÇÃO"),
        QString(),
        QStringLiteral("1. Categoria da Despesa 3.1.91.13;"),
        QStringLiteral("2. Ficha da Despesa com Função 12 - Educação;"),
        QStringLiteral("3. Campo FONTE STN com _.001% ou _.111% ou _.120% ou _.121% ou _.122% ou _.123% ou "
                       "_.124% ou _.125% ou _.130% ou .140% ou _.150% ou _.190%"),
        QString(),
        QStringLiteral("SAÚDE"),
        QString(),
        QStringLiteral("1. Categoria da Despesa 3.1.91.13;"),
        QStringLiteral("2. Ficha da Despesa com Função 10 - Saúde;"),
        QString(),
        QStringLiteral("FUNDEB 60%"),
        QString(),
        QStringLiteral("1. Categoria da Despesa 3.1.91.13;"),
        QStringLiteral("2. Ficha da Despesa com Função 12 - Educação;"),
        QStringLiteral("3. Campo FONTE STN com _.112% ou _.114% ou _.116.0060 ou _.117.0060"),
        QString(),
        QStringLiteral("DEMAIS SEGURADOS"),
        QString(),
        QStringLiteral("1. Categoria da Despesa 3.1.91.13;"),
        QStringLiteral("2. Ficha da Despesa com Função diferente que 10 - Saúde ou 12 - Educação;"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Parte Servidor"),
        QStringLiteral("=============="),
        QString(),
        QStringLiteral(
            "1. Configurar Fichas Extras referente à EDUCAÇÃO,SAÚDE,FUNDEB 60% e DEMAIS SEGURADOS"),
        QStringLiteral(
            "2. Os montantes de valor retido e recolhido, é obtido pelas fichas configuradas no item "
            "anterior."),
        QStringLiteral(
            "   Para detalhes desses valores, emitir o razão da ficha extra, no período relacionado"),
    };
    for (const QString& l : linhas)
        f.MmObservacoes()->appendPlainText(l);
    f.exec();
}

} // namespace annexes
