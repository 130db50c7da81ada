/*
 * A dialog that edits a TDM chain in place through a grid, configured by a DescritorAlteraGrade: a
 * member pointer to the chain, captions, editable columns and the organ-type flag. Each
 * non-spontaneous show opens the chain, creates the model on the first call and sets the
 * navigation look. Alterar switches to the edit look. Confirmar posts and applies the pending
 * changes in one transaction, and Cancelar cancels the record, reopens the chain and returns to
 * navigation. Whether Alterar is enabled is the mode flag that emEdicao reads. The organ-type
 * variant adds its own cell painter, double-click to start editing and F3 to pick the court code.
 */
#include "registers/FrmAlteraGrade.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "core/FalhaGravacao.h"
#include "core/Funcoes.h"
#include "core/UAguardeVista.h"
#include "data/DataSetModel.h"
#include "db/Transaction.h"
#include "registers/FrmEditorColunas.h"

namespace registers {

namespace {

// The organ-type grid: every cell black on its column's colour, a selected or focused cell on
// $9CDEF7; no alternate rows.
class DelegadoTipoOrgao : public core::DelegadoGrade {
public:
    // Keeps the editable column names; paint compares each cell's field name against them.
    DelegadoTipoOrgao(QObject* dono, QStringList editaveis)
        : core::DelegadoGrade(dono), m_editaveis(std::move(editaveis))
    {
    }
    // Picks each cell's background on its own: the highlight colour when selected or focused,
    // kCorEditavel for editable columns, white otherwise. It then clears the selected flag so the
    // base paint does not draw the style's selection over that background, and forces black text.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        // Editability is looked up by the dataset field name of the cell's column, ignoring case.
        // A model that is not a DataSetModel makes every cell count as not editable.
        auto* modelo = qobject_cast<data::DataSetModel*>(const_cast<QAbstractItemModel*>(indice.model()));
        const bool editavel = modelo && m_editaveis.contains(modelo->dataSet().field(indice.column()).name,
                                                             Qt::CaseInsensitive);
        const bool marcada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush =
            marcada ? QColor(0xF7, 0xDE, 0x9C) : (editavel ? kCorEditavel : QColor(Qt::white));
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(pintor, o, indice);
    }

private:
    QStringList m_editaveis;
};

} // namespace

// Organ types over CdsTipoOrgao. PODER has an empty caption, and CODAUDESP is the only editable
// column, typed or filled by the F3 picker.
DescritorAlteraGrade descritorTipoOrgao()
{
    DescritorAlteraGrade d;
    d.titulo = QStringLiteral("Tipo de Orgão");
    d.rodape = QStringLiteral("Recurso utilizado no XML ORGAO_TIPO");
    d.cadeia = &core::TDM::CdsTipoOrgao;
    d.colunas = {{QStringLiteral("PODER"), {}},
                 {QStringLiteral("ORGAO"), QStringLiteral("Orgão")},
                 {QStringLiteral("NOME_ORGAO"), QStringLiteral("Nome do Orgão")},
                 {QStringLiteral("CODAUDESP"), QStringLiteral("Tipo")}};
    d.editaveis = {QStringLiteral("CODAUDESP")};
    d.tipoOrgao = true;
    return d;
}

// Budget-unit laws over CdsUnidOrc. The law number and date are editable; there is no footer and
// no organ-type behaviour.
DescritorAlteraGrade descritorUnidOrc()
{
    DescritorAlteraGrade d;
    d.titulo = QStringLiteral("Lei de Inclusão das Unidades Orçamentárias");
    d.cadeia = &core::TDM::CdsUnidOrc;
    d.colunas = {{QStringLiteral("CODLO"), QStringLiteral("Unid.Orçam.")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("LEI_NUMERO"), QStringLiteral("Lei")},
                 {QStringLiteral("DT_LEI"), QStringLiteral("Data da Lei")}};
    d.editaveis = {QStringLiteral("LEI_NUMERO"), QStringLiteral("DT_LEI")};
    return d;
}

// Confirmar starts disabled and the F3 hint hidden, matching the navigation look before FormShow
// applies it.
FrmAlteraGrade::FrmAlteraGrade(core::TDM& dm, DescritorAlteraGrade descritor, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_d(std::move(descritor))
{
    setWindowTitle(QStringLiteral("TCE - MT"));
    setObjectName(m_d.tipoOrgao ? QStringLiteral("TFrmTipoOrgao") : QStringLiteral("TFrmUnidOrc"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(m_d.titulo, this);
    titulo->setObjectName(QStringLiteral("LTitulo"));
    raiz->addWidget(titulo);
    auto* barra = new QHBoxLayout;
    m_altera = new QPushButton(QStringLiteral("Alterar"), this);
    m_altera->setObjectName(QStringLiteral("BtnAltera"));
    barra->addWidget(m_altera);
    m_tecla = new QLabel(QStringLiteral("Tecle F3 para Pesquisa"), this);
    m_tecla->setObjectName(QStringLiteral("LabTecla"));
    m_tecla->setVisible(false);
    barra->addWidget(m_tecla);
    barra->addStretch();
    raiz->addLayout(barra);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    if (m_d.tipoOrgao)
        m_grade->setItemDelegate(new DelegadoTipoOrgao(m_grade, m_d.editaveis));
    else
        m_grade->setItemDelegate(core::novoDelegadoLinhas(m_grade));
    recusarLinhasNovas(m_grade);
    // The dialog sees the grid's key presses first, so F3 reaches localizarTipo before the grid
    // handles it.
    m_grade->installEventFilter(this);
    raiz->addWidget(m_grade, 1);
    if (!m_d.rodape.isEmpty())
        raiz->addWidget(new QLabel(m_d.rodape, this));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    m_confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirma->setObjectName(QStringLiteral("BtnConfirma"));
    m_confirma->setProperty("Tag", 2);
    m_confirma->setEnabled(false);
    m_fechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    m_fechar->setObjectName(QStringLiteral("BtnFechar"));
    rodape->addWidget(m_confirma);
    rodape->addWidget(m_fechar);
    raiz->addLayout(rodape);
    connect(m_altera, &QPushButton::clicked, this, [this] { BtnAlteraClick(); });
    connect(m_confirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    if (m_d.tipoOrgao)
        connect(m_grade, &QTableView::doubleClicked, this, [this] {
            if (!emEdicao())
                BtnAlteraClick();
        });
    // The default picker looks up TORG_CODIGO in TIPO_ORGAO.XML. pastaTribunal is read when the
    // picker runs, so the opener may set it after construction.
    escolherTipo = [this]() -> std::optional<QString> {
        Consulta c;
        c.titulo = QStringLiteral("T.I. TIPO DE ORGÃO");
        c.arquivo = QStringLiteral("TIPO_ORGAO.XML");
        c.coluna = QStringLiteral("TORG_CODIGO");
        return escolherCodigo(m_dm, c, pastaTribunal, this);
    };
}

// Detaches the model so the grid no longer refers to it while the dialog's children are destroyed.
FrmAlteraGrade::~FrmAlteraGrade()
{
    m_grade->setModel(nullptr);
}

bool FrmAlteraGrade::emEdicao() const
{
    return !m_altera->isEnabled();
}

// Resolves the descriptor's member pointer on this dialog's TDM, so a descriptor with a null
// cadeia must never reach here.
data::ClientDataSet& FrmAlteraGrade::cds()
{
    return m_dm.*(m_d.cadeia);
}

// Shows the window system sends on its own are skipped, so only the application's own show reopens
// the data. Each such show rereads, but the size is fitted only on the first, and only when the
// dialog is a top-level window.
void FrmAlteraGrade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    if (!m_ajustado && isWindow()) {
        m_ajustado = true;
        ajustarAoEcra();
    }
}

// Columns are fitted to their content within half the usable width. The height is the current
// height with the grid's part replaced by 15 rows, so the rest of the layout keeps its size.
void FrmAlteraGrade::ajustarAoEcra()
{
    // The rows a clerk sees at once when the screen allows.
    constexpr int kLinhas = 15;
    const QRect area = core::areaUtil(this);
    const int colunas = core::ajustarColunasAoConteudo(*m_grade, area.width() / 2);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    const int altura = height() - m_grade->height() + core::alturaDeLinhas(*m_grade, kLinhas);
    core::ajustarJanela(*this, QSize(core::larguraParaGrade(*this, *m_grade, colunas), altura));
}

// Opens the chain on each call but creates the model and its row-change hook only once. Column
// captions and editability are reapplied after every open.
void FrmAlteraGrade::abrir()
{
    m_dm.abrirCadeia(cds());
    if (!m_modelo) {
        m_modelo = new data::DataSetModel(cds(), this);
        m_grade->setModel(m_modelo);
        connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) {
                    // recNo counts from 1, hence row + 1: selecting grid row 0 moves to record 1.
                    // A record in Edit is posted first, so the edit is kept when the clerk moves
                    // to another row.
                    if (atual.isValid() && cds().recNo() != atual.row() + 1) {
                        if (cds().state() == data::ClientDataSet::State::Edit)
                            cds().post();
                        cds().setRecNo(atual.row() + 1);
                    }
                });
    }
    ajustarGradeDetalhe(m_grade, m_d.colunas, m_d.editaveis);
    cds().first();
}

// The wait window lives only in the inner block, so it closes after the read and before the look
// is set.
void FrmAlteraGrade::FormShow()
{
    {
        core::TfrmAguardeVista aguarde;
        aguarde.mostrar();
        abrir();
    }
    lookNavegacao();
}

// After core::Desabilita the grid is enabled again so rows stay browsable, but with no edit
// triggers and a read-only model. The model check covers calls made before the first open.
void FrmAlteraGrade::lookNavegacao()
{
    core::Desabilita(*this);
    m_tecla->setVisible(false);
    m_grade->setEnabled(true);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_modelo)
        m_modelo->setReadOnly(true);
    m_altera->setEnabled(true);
    m_confirma->setEnabled(false);
    m_fechar->setEnabled(true);
    m_fechar->setText(QStringLiteral("Fecha&r"));
}

// The edit look: AnyKeyPressed lets typing start a cell edit, Fechar becomes Cancelar, and the
// current record is put in Edit.
void FrmAlteraGrade::BtnAlteraClick()
{
    // No grid without the rows read (the first read of this window failed).
    if (!m_modelo || !cds().isActive() || cds().isEmpty()) {
        mostrar(TipoMensagem::InformacaoCaixa, QStringLiteral("Não existem registros para alterar!!!"));
        return;
    }
    core::Abilita(*this);
    m_tecla->setVisible(m_d.tipoOrgao);
    m_grade->setEnabled(true);
    m_modelo->setReadOnly(false);
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_altera->setEnabled(false);
    m_confirma->setEnabled(true);
    m_fechar->setEnabled(true);
    m_fechar->setText(QStringLiteral("Cancela&r"));
    cds().edit();
    m_grade->setFocus();
}

// Returns true only after a commit. A failing confirmarGrade stops everything before any post.
bool FrmAlteraGrade::BtnConfirmaClick()
{
    if (!core::confirmarGrade(*m_grade))
        return false;
    data::ClientDataSet& d = cds();
    if (d.state() == data::ClientDataSet::State::Edit || d.state() == data::ClientDataSet::State::Insert)
        d.post();
    std::unique_ptr<db::Transaction> t = m_dm.iniciarTransacao();
    // Erros is reset first, so a chain with no changes commits an empty transaction and reports
    // success.
    m_dm.Erros = 0;
    data::ApplyResult aplicado;
    // A chain whose errors go to the translator has told the cause already.
    bool contado = false;
    if (d.changeCount() > 0) {
        data::ApplyOptions opcoes = m_dm.opcoesGravacao(d);
        opcoes.maxErrors = -1;
        // With an onError handler set, the handler has already told the cause, so only the generic
        // message follows.
        contado = bool(opcoes.onError);
        aplicado = d.applyUpdates(*t, opcoes);
        m_dm.Erros = aplicado.errorCount;
    }
    if (m_dm.Erros != 0) {
        t->rollback();
        const QString erro = QStringLiteral("Erro ao Efetuar a Alteração!!!");
        mostrar(TipoMensagem::InformacaoCaixa, contado ? erro : core::mensagemFalhaGravacao(aplicado, erro, erro));
        return false;
    }
    t->commit();
    // The change log is merged only after the commit, so a rolled-back attempt keeps its changes
    // for another try.
    d.mergeChangeLog();
    lookNavegacao();
    mostrar(TipoMensagem::InformacaoCaixa, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    return true;
}

// In navigation this closes the dialog. In the edit look it cancels the current record, reopens
// the chain through abrir and returns to navigation.
void FrmAlteraGrade::BtnFecharClick()
{
    if (!emEdicao()) {
        close();
        return;
    }
    if (cds().state() != data::ClientDataSet::State::Browse)
        cds().cancel();
    abrir();
    lookNavegacao();
}

// Does nothing outside the organ-type variant, outside the edit look, or with no rows. The code is
// stored as an integer, and toInt gives 0 for non-numeric text.
void FrmAlteraGrade::localizarTipo()
{
    if (!m_d.tipoOrgao || !emEdicao() || !cds().isActive() || cds().isEmpty())
        return;
    const std::optional<QString> codigo = escolherTipo ? escolherTipo() : std::nullopt;
    if (!codigo)
        return;
    if (cds().state() == data::ClientDataSet::State::Browse)
        cds().edit();
    cds().setValue(QStringLiteral("CODAUDESP"), db::Value(codigo->toInt()));
    // The value was set on the dataset rather than through the model, so the model reloads to show
    // it.
    m_modelo->reload();
}

// F3 on the grid is consumed in both variants and both looks; localizarTipo decides whether to
// act.
bool FrmAlteraGrade::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3) {
        localizarTipo();
        return true;
    }
    return QDialog::eventFilter(alvo, evento);
}

} // namespace registers
