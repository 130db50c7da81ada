/*
 * Shows the write-off kinds that movements actually use and lets the user set each one's court
 * modality code, either by typing into the only editable column or by picking it with F2. Every
 * show reopens the kinds from the database and reloads the description file. The grid model, the
 * dataset cursor and the strip under the grid are kept in step by the row-change hook, cell clicks
 * and key releases. Edits stay in the dataset's change log until Salvar applies them in one
 * transaction. Voltar or Esc discards them and closes the dataset.
 */
#include "registers/FrmRelacionarBaixa.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BaseDados.h"
#include "core/FalhaGravacao.h"
#include "core/DelegadoGrade.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "core/TrataErros.h"
#include "core/UFundo.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/FrmListaContas.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

constexpr QStringView kArquivoDescricoes = u"TCEPR_TIPO_BAIXA_BENS.XML";

// Odd records $C5DADA, even ones $F7F9F9, black font; the court code's cell red while empty and
// in the window colour once filled, selected or not.
class DelegadoBaixa : public core::DelegadoGrade {
public:
    using core::DelegadoGrade::DelegadoGrade;
    // Paints from a copy of the option, so changing colours and state here leaves the view's own
    // option untouched.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        // The court-code check needs the field name behind the column, so any other model paints
        // every column with the striped colours.
        auto* modelo = qobject_cast<data::DataSetModel*>(const_cast<QAbstractItemModel*>(indice.model()));
        const bool codigo =
            modelo && modelo->dataSet()
                              .field(indice.column())
                              .name.compare(QStringLiteral("CODIGO_TCE_BAI"), Qt::CaseInsensitive) == 0;
        // A code of only spaces trims to empty and is painted red, the same as a missing code.
        if (codigo)
            o.backgroundBrush = indice.data(Qt::EditRole).toString().trimmed().isEmpty()
                                    ? QColor(Qt::red)
                                    : o.palette.color(QPalette::Base);
        else
            o.backgroundBrush =
                (indice.row() + 1) % 2 != 0 ? QColor(0xDA, 0xDA, 0xC5) : QColor(0xF9, 0xF9, 0xF7);
        // Clearing the selected state keeps the selected row in its own colours instead of the
        // style's highlight.
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(pintor, o, indice);
    }
};

// The backdrop levels of the pickers this form shows.
core::FundosModais& fundos()
{
    // A function-local static, so every instance of this form and every picker it opens share one
    // set of backdrop levels.
    static core::FundosModais f;
    return f;
}

} // namespace

FrmRelacionarBaixa::FrmRelacionarBaixa(core::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("Relacionamento dos Tipos de Contas de Baixas Patrimoniais"));
    setObjectName(QStringLiteral("TFrmRelacionarBaixa"));
    // The default definitions folder is resolved from the data module's environment and can be
    // reassigned before the form is shown.
    pastaDefinicoes = core::CaminhoDB(QStringLiteral("TD"), dm.ambiente());
    m_bai.setName(QStringLiteral("cdsBAI"));
    m_xml.setName(QStringLiteral("cdsXML"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Relação de Tipo de Baixas"), this);
    titulo->setObjectName(QStringLiteral("LTitulo"));
    raiz->addWidget(titulo);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setProperty("Tag", 99);
    m_grade->setItemDelegate(new DelegadoBaixa(m_grade));
    recusarLinhasNovas(m_grade);
    m_grade->installEventFilter(this);
    // The grid has its model before the rows are read: a read that fails leaves it empty.
    m_modelo = new data::DataSetModel(m_bai, this);
    m_grade->setModel(m_modelo);
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Moves the dataset only when the grid row differs, so a reload that puts the grid
                // back on the same row does not move the cursor again.
                if (atual.isValid() && m_bai.recNo() != atual.row() + 1)
                    m_bai.setRecNo(atual.row() + 1);
            });
    raiz->addWidget(m_grade, 1);
    auto* faixa = new QHBoxLayout;
    faixa->addWidget(new QLabel(QStringLiteral("TCE-MT: "), this));
    m_descricao = new QLabel(this);
    m_descricao->setObjectName(QStringLiteral("lblTitulo2"));
    faixa->addWidget(m_descricao, 1);
    raiz->addLayout(faixa);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
    dicas->addWidget(new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this));
    dicas->addStretch();
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("BtnOK"));
    salvar->setAutoDefault(false);
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("Btncancelar"));
    voltar->setAutoDefault(false);
    dicas->addWidget(salvar);
    dicas->addWidget(voltar);
    raiz->addLayout(dicas);
    connect(salvar, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(voltar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });
    connect(m_grade, &QTableView::clicked, this, [this] { atualizarDescricao(); });

    // The default picker lists the court folder's modalities with the current kind as its status
    // line. It returns a code only when the list was accepted, is open and has rows. Otherwise it
    // returns nothing and the row is left as it was.
    escolherModalidade = [this](const QString& status) -> std::optional<QString> {
        QDialog* dialogo = new FrmListaContas(pastaTribunal, this);
        auto* lista = static_cast<FrmListaContas*>(dialogo);
        lista->LblTitulo()->setText(QStringLiteral("Tipos de Baixas de Bens"));
        lista->LblStatus()->setText(status);
        lista->carregar();
        const int resultado = core::FormBackShowModal(dialogo, fundos());
        std::optional<QString> codigo;
        if (resultado == QDialog::Accepted && lista->CdsXml().isActive() && !lista->CdsXml().isEmpty())
            codigo = lista->CODIGO_BAIXA;
        // Deleted here, so the chosen code is copied out of the dialog before it is destroyed.
        delete dialogo;
        return codigo;
    };
}

FrmRelacionarBaixa::~FrmRelacionarBaixa()
{
    // Members such as the dataset are destroyed before the QDialog base deletes its child widgets
    // and the model. Detaching the model first keeps the grid from reading through it during
    // teardown.
    m_grade->setModel(nullptr);
}

void FrmRelacionarBaixa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore, so reloading happens
    // only when the application itself shows the form.
    if (!event->spontaneous()) {
        FormShow();
        // The modalities offered by F2 come from the court folder: a missing table is told on
        // opening, over the window once it is on screen.
        core::conferirTabelasTribunal(pastaTribunal,
                                      {kTabelaBensMoveis.toString(), kTabelaBensImoveis.toString()}, this);
    }
}

void FrmRelacionarBaixa::FormShow()
{
    // Only kinds referenced by some movement's CODIGO_BAI_MOV are listed, in CODIGO_BAI order
    // (column 2).
    m_dm.abrir(m_bai, QStringLiteral("SELECT B.CODIGO_TCE_BAI, B.CODIGO_BAI, B.DESCRICAO_BAI\n"
                                     "FROM PT_CADBAI B\n"
                                     "WHERE\n"
                                     " (B.CODIGO_BAI IN (SELECT P.CODIGO_BAI_MOV FROM PT_MOVBEM P))\n"
                                     "ORDER BY 2"));
    const std::pair<const char*, const char*> titulos[] = {
        {"CODIGO_TCE_BAI", "Código TCE"}, {"CODIGO_BAI", "Código"}, {"DESCRICAO_BAI", "Descrição"}};
    for (const auto& [coluna, titulo] : titulos) {
        data::FieldDef& f = m_bai.fieldDef(QString::fromLatin1(coluna));
        f.displayLabel = QString::fromUtf8(titulo);
        // Every column except CODIGO_TCE_BAI becomes read-only, so the court code is the only
        // value a user can change.
        f.readOnly = f.name.compare(QStringLiteral("CODIGO_TCE_BAI"), Qt::CaseInsensitive) != 0;
    }
    // New rows are refused: the kinds come from the accounting product.
    m_bai.setOnNewRecord([](data::ClientDataSet& d) { d.cancel(); });
    // The model is reloaded after the labels and read-only flags are set, so the headers and
    // editability reflect them.
    m_modelo->reload();
    m_bai.first();
    // Closed before the lookup, so a missing file leaves the descriptions inactive and the strip
    // stays empty instead of showing data from an earlier show.
    m_xml.close();
    const QString arquivo = core::caminhoTabelaTribunal(pastaDefinicoes, kArquivoDescricoes.toString());
    if (!arquivo.isEmpty()) {
        m_xml = data::loadPacket(arquivo);
        m_xml.setIndexFieldNames(QStringLiteral("CODIGO"));
    } else {
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                           "(Tabdef)\r\rInstale a Atualização "),
            port::MsgIcon::Information));
    }
    // Fills the strip for the first record straight after loading, before any click or key.
    atualizarDescricao();
}

void FrmRelacionarBaixa::atualizarDescricao()
{
    QString descricao;
    // Without its description file the strip stays empty.
    if (m_xml.isActive() && m_bai.isActive() && m_bai.recNo() > 0) {
        // The stored code passes through core::Peganumero before the lookup on CODIGO. If nothing
        // is left, no lookup is made and the strip is cleared.
        const QString codigo = core::Peganumero(m_bai.value(QStringLiteral("CODIGO_TCE_BAI")).toString());
        if (!codigo.isEmpty())
            descricao =
                m_xml.lookup({QStringLiteral("CODIGO")}, {db::Value(codigo)}, QStringLiteral("DESCRICAO"))
                    .toString();
    }
    m_descricao->setText(descricao);
    // Repaints the form, which also repaints the code cell whose colour depends on the value.
    update();
}

void FrmRelacionarBaixa::localizarVinculo()
{
    // Does nothing when no row is current (recNo 0), when the dataset is closed, or when the
    // picker has been cleared.
    if (!m_bai.isActive() || m_bai.recNo() == 0 || !escolherModalidade)
        return;
    const QString status = m_bai.value(QStringLiteral("CODIGO_BAI")).toString() + QStringLiteral(" - ") +
                           m_bai.value(QStringLiteral("DESCRICAO_BAI")).toString();
    const std::optional<QString> codigo = escolherModalidade(status);
    if (!codigo)
        return;
    // A row already in Edit, for example mid-typing, keeps that edit and receives the picked code.
    // Only a browsing row is put into Edit.
    if (m_bai.state() == data::ClientDataSet::State::Browse)
        m_bai.edit();
    m_bai.setValue(QStringLiteral("CODIGO_TCE_BAI"), db::Value(*codigo));
    m_bai.post();
    // The post records the change in the log only. The reload shows it in the grid, and it reaches
    // the database only through Salvar.
    m_modelo->reload();
    atualizarDescricao();
}

bool FrmRelacionarBaixa::BtnOKClick()
{
    // A grid edit that cannot be confirmed stops the save before anything is posted or a
    // transaction starts.
    if (!core::confirmarGrade(*m_grade))
        return false;
    std::unique_ptr<db::Transaction> t;
    try {
        // A pending edit is posted first so that changeCount includes it.
        if (m_bai.state() == data::ClientDataSet::State::Edit ||
            m_bai.state() == data::ClientDataSet::State::Insert)
            m_bai.post();
        t = m_dm.iniciarTransacao();
        int erros = 0;
        data::ApplyResult aplicado;
        // With no changes the transaction is committed empty and the success message still
        // appears.
        if (m_bai.changeCount() > 0) {
            data::ApplyOptions opcoes;
            opcoes.tableName = QStringLiteral("PT_CADBAI");
            opcoes.keyFields = {QStringLiteral("CODIGO_BAI")};
            // Each changed row is located by CODIGO_BAI alone.
            opcoes.mode = data::UpdateMode::WhereKeyOnly;
            aplicado = m_bai.applyUpdates(*t, opcoes);
            erros = aplicado.errorCount;
        }
        // Any refused row rolls back the whole transaction. The change log is kept, so the user
        // can correct the rows and save again.
        if (erros != 0) {
            t->rollback();
            const QString erro = QStringLiteral("Erro ao Gravar o Registro!");
            mostrar(TipoMensagem::ErroCaixa, core::mensagemFalhaGravacao(aplicado, erro, erro));
            return false;
        }
        t->commit();
        // Merged only after the commit, so changes already written are not applied a second time
        // on the next save.
        m_bai.mergeChangeLog();
        mostrar(TipoMensagem::Simples, QStringLiteral("Alteração Salva Com Sucesso!"));
        return true;
    } catch (...) {
        if (t && t->isActive())
            t->rollback();
        return false;
    }
}

void FrmRelacionarBaixa::BtncancelarClick()
{
    if (m_bai.isActive()) {
        // The first call drops an unposted edit. The second drops changes already posted to the
        // log, and closing then leaves nothing to reuse on the next show.
        m_bai.cancel();
        if (m_bai.changeCount() > 0)
            m_bai.cancelUpdates();
        m_bai.close();
    }
    // Reloading over the closed dataset empties the grid before the form closes.
    m_modelo->reload();
    close();
}

bool FrmRelacionarBaixa::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        localizarVinculo();
        return true;
    }
    // Responds to the release rather than the press, because by then arrow navigation has already
    // moved the cursor through the row-change hook.
    if (alvo == m_grade && evento->type() == QEvent::KeyRelease)
        atualizarDescricao();
    return QDialog::eventFilter(alvo, evento);
}

void FrmRelacionarBaixa::keyPressEvent(QKeyEvent* event)
{
    // Esc goes through the same discard path as Voltar instead of QDialog's own reject.
    if (event->key() == Qt::Key_Escape) {
        BtncancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace registers
