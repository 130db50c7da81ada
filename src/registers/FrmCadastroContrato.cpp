/*
 * Edits each contract's detailed number in the upper grid and its amendments in a lower grid
 * inserted just below it. The amendments list is linked to the contracts by CODIGO = CONTRATO, so
 * it shows only the current contract's rows. It opens once the contracts have loaded, on the first
 * camposCarregados after preparar sets m_abrirAditivos. The form's confirm button is rewired to
 * gravarContratos. That method saves the contracts in one transaction and commits them, then saves
 * every pending amendment in a second transaction, and finally reopens the list.
 */
#include "registers/FrmCadastroContrato.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>

#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "data/DataSetModel.h"
#include "db/Transaction.h"
#include "port/MessageService.h"

namespace registers {

namespace {

// Table and key columns that aplicarGrade uses to write the amendment rows in the second step of
// gravarContratos.
const QString kTabelaAditivos = QStringLiteral("CONTRATOSADITAMENTO");
const QStringList kChaveAditivos = {QStringLiteral("CONTRATO"), QStringLiteral("DTLAN"),
                                    QStringLiteral("TERMO")};
const std::vector<ColunaGrade> kColunasAditivos = {
    {QStringLiteral("CONTRATO"), QStringLiteral("Contrato")},
    {QStringLiteral("DTLAN"), QStringLiteral("Data Lcto")},
    {QStringLiteral("TERMO"), QStringLiteral("Aditivo")},
    {QStringLiteral("CODTCE"), QStringLiteral("Detalhado Aditivo")}};
// Only the court's detailed code of an amendment can be typed; the contract, date and term columns
// stay fixed.
const QStringList kEditaveisAditivos = {QStringLiteral("CODTCE")};

} // namespace

// The upper list reads each contract's code and detailed number, which can be filtered by either
// column. Rows are written back to CONTRATOS by CODIGO, and only CONTRATONUM can be edited.
DescritorEditor descritorCadastroContrato()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Contrato e Aditivos");
    e.sqlBase = QStringLiteral("select a.codigo, a.ContratoNum from contratos a ");
    e.filtros = {{QStringLiteral("Contrato"), QStringLiteral("a.codigo")},
                 {QStringLiteral("Detalhado"), QStringLiteral("a.ContratoNum")}};
    e.ordem = QStringLiteral(" ORDER BY a.codigo ");
    e.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Contrato")},
                 {QStringLiteral("CONTRATONUM"), QStringLiteral("Detalhado")}};
    e.editaveis = {QStringLiteral("CONTRATONUM")};
    e.tabela = QStringLiteral("CONTRATOS");
    e.chave = {QStringLiteral("CODIGO")};
    return e;
}

FrmCadastroContrato::FrmCadastroContrato(core::TDM& dm, QWidget* parent)
    : FrmEditorColunas(dm, descritorCadastroContrato(), parent)
{
    setObjectName(QStringLiteral("FrmCadastroContrato"));
    m_adi.setName(QStringLiteral("CdsAdi"));
    // The grid is added to the layout directly after the upper grid, with stretch 1, so both lists
    // share the height.
    m_grade2 = novaGradeDetalhe(this, m_adi, QStringLiteral("Dbxml2"), kEditaveisAditivos, kCorInfo);
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout()))
        raiz->insertWidget(raiz->indexOf(grade()) + 1, m_grade2, 1);
    // One "Gravar" saves both lists in their two steps.
    disconnect(BtnConfirma(), nullptr, this, nullptr);
    connect(BtnConfirma(), &QPushButton::clicked, this, [this] { gravarContratos(); });
}

FrmCadastroContrato::~FrmCadastroContrato()
{
    // Detaches the grid from its model while m_adi still exists, since the grid may outlive this
    // class's members.
    m_grade2->setModel(nullptr);
}

void FrmCadastroContrato::preparar()
{
    // The master link is cleared before the base class reopens the contracts, so the detail is not
    // filtered against a list being reopened.
    m_adi.clearMasterSource();
    FrmEditorColunas::preparar();
    // The amendments open again once the contracts have (camposCarregados).
    m_abrirAditivos = true;
}

void FrmCadastroContrato::abrirAditivos()
{
    m_adi.clearMasterSource();
    // The whole amendments table is read; the master link set after it narrows the visible rows to
    // the current contract.
    dm().abrir(m_adi,
               QStringLiteral("select a.contrato, a.dtlan, a.Termo, a.codtce from contratosAditamento a"));
    m_adi.setMasterSource(&cds(), {QStringLiteral("CODIGO")}, {QStringLiteral("CONTRATO")});
    ajustarGradeDetalhe(m_grade2, kColunasAditivos, kEditaveisAditivos);
}

void FrmCadastroContrato::camposCarregados()
{
    // Runs only once per preparar, and only when the contracts really opened; the flag is cleared
    // before opening so a nested call cannot open twice.
    if (m_abrirAditivos && cds().isActive()) {
        m_abrirAditivos = false;
        abrirAditivos();
        return;
    }
    // Another contract became current: its amendments.
    if (m_adi.isActive())
        qobject_cast<data::DataSetModel*>(m_grade2->model())->reload();
}

// Both grids are confirmed before the check, because contratos is computed first and
// confirmarGrade is always called, so an open cell in either grid is ended even when the other one
// was refused.
bool FrmCadastroContrato::gravarContratos()
{
    // The amendment cell still open goes into its row as well; nothing is saved while a cell
    // of either list was refused.
    const bool contratos = confirmarCelula();
    if (!core::confirmarGrade(*m_grade2) || !contratos)
        return false;
    {
        std::unique_ptr<db::Transaction> t = dm().iniciarTransacao();
        // A non-zero error count rolls back the contract step, and the amendments are then not
        // attempted.
        if (aplicarGrade(dm(), cds(), *t, editor().tabela, editor().chave) != 0) {
            t->rollback();
            mostrar(TipoMensagem::ErroCaixa, QStringLiteral("Erro ao Gravar o Registro do Contrato!"));
            return false;
        }
        t->commit();
    }
    // After the contracts commit, the close button is re-enabled and renamed "Fechar", even if the
    // amendment step then fails.
    BtnFechar()->setEnabled(true);
    BtnFechar()->setText(QStringLiteral("Fechar"));
    {
        std::unique_ptr<db::Transaction> t = dm().iniciarTransacao();
        // Detached from the contract list, so every pending amendment of any contract is applied.
        m_adi.clearMasterSource();
        const int erros = aplicarGrade(dm(), m_adi, *t, kTabelaAditivos, kChaveAditivos);
        // The link is restored before the error check, so the grid is narrowed again on both the
        // failure and the success path.
        m_adi.setMasterSource(&cds(), {QStringLiteral("CODIGO")}, {QStringLiteral("CONTRATO")});
        if (erros != 0) {
            t->rollback();
            mostrar(TipoMensagem::ErroCaixa, QStringLiteral("Erro ao Gravar o Registro!"));
            return false;
        }
        t->commit();
    }
    port::MessageService::current().show(
        port::Message::of(QString(), QStringLiteral("Salvo com sucesso!"), port::MsgIcon::Information));
    // The lists are reopened only after both steps have committed.
    AbreTabela();
    return true;
}

} // namespace registers
