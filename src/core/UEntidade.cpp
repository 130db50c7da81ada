/*
 * Drives the entity form over the data module's CdsEntidade. Each line edit is bound to a field by
 * its DataField property. carregar fills the edits from the current record, and gravarCampos
 * writes back only the texts that changed. The read-only grid moves the current record while no
 * edit is open. alterar puts the dataset in Edit, confirmar posts and applies in its own
 * transaction, and fechar cancels and reads the chain again; both return to the browse look
 * through navegacao. CPF edits are checked when they lose focus.
 */
#include "core/UEntidade.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "controls/TaxIdRules.h"
#include "core/BaseDados.h"
#include "core/FalhaGravacao.h"
#include "core/Funcoes.h"
#include "data/DataSetModel.h"
#include "db/DbError.h"
#include "port/MessageService.h"
#include "ui_UEntidade.h"

namespace core {

namespace {

// The CPF fields and the name of their person in the warning.
struct CampoCpf {
    const char* campo;
    const char16_t* texto;
};
// This table also decides which edits receive the focus-out filter in the constructor.
constexpr CampoCpf kCpfs[] = {
    {"CPF_AUTORID", u"Campo CPF DA AUTORIDADE Inválido!"},
    {"CPF_CONT", u"Campo CPF DO CONTADOR Inválido!"},
    {"CPF_TESOU", u"Campo CPF DO TESOUREIRO Inválido!"},
    {"CPF_ORDENA", u"Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
    {"CPF_FINAN", u"Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
};

// The 26 states and the Federal District, as choices for the accountant's CRC state.
constexpr const char* kUfs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// gravarCampos never writes these two fields.
const QString kEmpresa = QStringLiteral("EMPRESA");
const QString kNome = QStringLiteral("NOME");

// The grid shows the code and the name with the form's titles.
class ModeloGrade : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // Only sections 0 and 1 are renamed; every other header comes from the dataset model.
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao <= 1)
            return secao == 0 ? QStringLiteral("Entidade") : QStringLiteral("Nome da Entidade");
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

QString campoDe(const QWidget& w)
{
    // Empty when the widget has no such property, which leaves the widget unbound.
    return w.property("DataField").toString();
}

} // namespace

TFrmEntidade::TFrmEntidade(TDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_ui(std::make_unique<Ui::TFrmEntidade>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The list is filled before any carregar, so a value that is read can match an item.
    for (const char* uf : kUfs)
        m_ui->cmbUF_CRC_CONT->addItem(QString::fromLatin1(uf));
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString campo = campoDe(*e);
        if (campo.isEmpty())
            continue;
        // An edit whose field the dataset lacks keeps its default length; for a size of 0,
        // std::max still allows one character.
        if (m_dm.CdsEntidade.fieldIndex(campo) >= 0)
            e->setMaxLength(std::max(1, m_dm.CdsEntidade.field(campo).size));
        for (const CampoCpf& c : kCpfs)
            if (campo == QLatin1StringView(c.campo))
                e->installEventFilter(this);
    }

    m_modelo = new data::DataSetModel(m_dm.CdsEntidade, this);
    m_modelo->setReadOnly(true);
    auto* proxy = new ModeloGrade(this);
    proxy->setSourceModel(m_modelo);
    m_ui->grdEntidades->setModel(proxy);
    m_ui->grdEntidades->setItemDelegate(novoDelegadoLinhas(m_ui->grdEntidades));
    m_ui->grdEntidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_ui->grdEntidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // While editing, a grid move is ignored, so the open edit stays on its record. Row
                // 0 maps to RecNo 1.
                if (!atual.isValid() || editando())
                    return;
                m_dm.CdsEntidade.setRecNo(atual.row() + 1);
                carregar();
            });
    connect(m_ui->btnAlterar, &QPushButton::clicked, this, &TFrmEntidade::alterar);
    connect(m_ui->btnConfirmar, &QPushButton::clicked, this, [this] { (void)confirmar(); });
    connect(m_ui->btnFechar, &QPushButton::clicked, this, &TFrmEntidade::fechar);
    instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);
}

TFrmEntidade::~TFrmEntidade() = default;

void TFrmEntidade::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show reads the entities; a later show keeps what the form holds.
    if (!m_mostrado) {
        m_mostrado = true;
        mostrar();
    }
}

bool TFrmEntidade::editando() const
{
    const auto estado = m_dm.CdsEntidade.state();
    return estado == data::ClientDataSet::State::Edit || estado == data::ClientDataSet::State::Insert;
}

void TFrmEntidade::navegacao()
{
    // The whole form is disabled, and then only Fechar is enabled again.
    Desabilita(*this);
    m_ui->btnFechar->setText(QStringLiteral("Fechar"));
    m_ui->btnFechar->setEnabled(true);
    carregar();
}

void TFrmEntidade::mostrar()
{
    Desabilita(*this);
    // The chain is read before the model reloads, so the grid lists the fresh rows.
    m_dm.abrirEntidade();
    m_modelo->reload();
    // Only the code and the name are listed.
    for (int c = 2; c < m_modelo->columnCount(); ++c)
        m_ui->grdEntidades->setColumnHidden(c, true);
    // The code as wide as its texts, the name taking the rest of the grid.
    if (m_modelo->columnCount() >= 2) {
        m_ui->grdEntidades->resizeColumnToContents(0);
        m_ui->grdEntidades->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    m_ui->pgcEntidade->setCurrentIndex(0);
    m_ui->btnFechar->setEnabled(true);
    if (!m_dm.CdsEntidade.isEmpty())
        m_ui->grdEntidades->selectRow(m_dm.CdsEntidade.recNo() - 1);
    carregar();
}

void TFrmEntidade::carregar()
{
    const data::ClientDataSet& cds = m_dm.CdsEntidade;
    // A closed or empty dataset clears every bound field.
    const bool temRegistro = cds.isActive() && !cds.isEmpty();
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString campo = campoDe(*e);
        if (!campo.isEmpty())
            e->setText(temRegistro ? cds.value(campo).toString() : QString());
    }
    // A state the list lacks (written by another program) is shown as it is, so a save keeps it.
    controls::mostrarValorLido(*m_ui->cmbUF_CRC_CONT,
                               temRegistro ? cds.value(QStringLiteral("UF_CRC_CONT")).toString() : QString());
    // The texts just shown become the baseline that textoAlterado is checked against in
    // gravarCampos.
    controls::guardarTextosLidos(*this);
}

void TFrmEntidade::gravarCampos()
{
    data::ClientDataSet& cds = m_dm.CdsEntidade;
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString campo = campoDe(*e);
        // A field left as it was read keeps the entity's value as it is.
        if (campo.isEmpty() || campo == kEmpresa || campo == kNome || !controls::textoAlterado(*e))
            continue;
        // An emptied field keeps "no value" when it had none.
        const QString texto = e->text();
        // For example, a null field shown as "" and left empty stays null instead of becoming an
        // empty text.
        if (texto.isEmpty() && cds.isNull(campo))
            continue;
        // A field is set only when its value really differs.
        if (texto != cds.value(campo).toString())
            cds.setValue(campo, texto);
    }
    // An empty combo writes null, not an empty text.
    const QString uf = m_ui->cmbUF_CRC_CONT->currentText();
    if (uf != cds.value(QStringLiteral("UF_CRC_CONT")).toString())
        cds.setValue(QStringLiteral("UF_CRC_CONT"), uf.isEmpty() ? db::Value() : db::Value(uf));
}

void TFrmEntidade::alterar()
{
    // With no entity there is nothing to edit.
    if (m_dm.CdsEntidade.isEmpty())
        return;
    Abilita(*this);
    carregar(); // the switch empties plain edits; the fields show the record again
    m_ui->btnFechar->setText(QStringLiteral("Cancelar"));
    m_ui->btnFechar->setEnabled(true);
    m_dm.CdsEntidade.edit();
    m_ui->pgcEntidade->setCurrentIndex(0);
    m_ui->edtCGC->setFocus();
}

bool TFrmEntidade::confirmar()
{
    // A character the connection cannot hold stops the save before anything is posted.
    if (!controls::conferirCaracteres(*this, m_dm.Conexao()))
        return false;
    data::ClientDataSet& cds = m_dm.CdsEntidade;
    if (editando()) {
        // post moves the typed values into the dataset's change log, which applyUpdates then
        // sends.
        gravarCampos();
        cds.post();
    }
    bool falhou = false;
    data::ApplyResult aplicado;
    // With nothing pending, no transaction is opened and the form goes straight back to browse.
    if (cds.changeCount() > 0) {
        std::unique_ptr<db::Transaction> transacao = m_dm.iniciarTransacao();
        data::ApplyOptions opcoes;
        // With maxErrors set to 1, one refused row is enough to make errorCount greater than 0,
        // which rolls the whole transaction back.
        opcoes.maxErrors = 1;
        aplicado = cds.applyUpdates(*transacao, opcoes);
        falhou = aplicado.errorCount > 0;
        if (falhou)
            transacao->rollback();
        else
            transacao->commit();
    }
    if (falhou) {
        const QString erro = QStringLiteral("Erro ao Gravar o Registro!");
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("Erro"), mensagemFalhaGravacao(aplicado, erro, erro), port::MsgIcon::Error));
        // The posted change stays pending, so a later Confirmar can try again; fechar drops it
        // with cancelUpdates.
        cds.edit(); // still editing, with the values typed
        return false;
    }
    navegacao();
    return true;
}

void TFrmEntidade::fechar()
{
    // btnAlterar is enabled only in the browse look, so here it tells browse mode from edit mode.
    if (m_ui->btnAlterar->isEnabled()) {
        close();
        return;
    }
    data::ClientDataSet& cds = m_dm.CdsEntidade;
    // The key is kept before cancel and the re-read, so the same entity can be found again; if it
    // is gone, no row is selected.
    const db::Value empresa = cds.value(kEmpresa);
    cds.cancel();
    // A change a failed apply left pending is dropped, and the entities are read again, so the
    // form shows what the database holds.
    cds.cancelUpdates();
    m_dm.abrirEntidade();
    m_modelo->reload();
    if (cds.locate(kEmpresa, empresa))
        m_ui->grdEntidades->selectRow(cds.recNo() - 1);
    navegacao();
}

bool TFrmEntidade::verificarCpf(QLineEdit& campo)
{
    const QString nome = campoDe(campo);
    // Only fields listed in kCpfs are checked; any other field passes.
    for (const CampoCpf& c : kCpfs) {
        if (nome != QLatin1StringView(c.campo))
            continue;
        const QString valor = campo.text().trimmed();
        // An empty CPF is accepted.
        if (valor.isEmpty() || controls::cpfValid(valor))
            return true;
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("Atenção"), QString::fromUtf16(c.texto), port::MsgIcon::Warning));
        controls::focarCampo(campo);
        return false;
    }
    return true;
}

bool TFrmEntidade::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // Disabled edits, as in the browse look, are not checked.
        if (auto* campo = qobject_cast<QLineEdit*>(objeto); campo && campo->isEnabled())
            (void)verificarCpf(*campo);
    }
    // The event still reaches the edit, so it loses focus normally.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace core
