/*
 * Lists biddings whose price-registration minute document is linked to a bidder. The lower grid
 * holds the DOCUMENTS_RTF rows of the current bidding, where only the minute number can be edited.
 * preparar sets a flag so that the first field load after it opens the documents and links them to
 * the upper grid by NUMLIC; later loads only refresh the lower grid's model. gravarAtas writes the
 * edited rows in one transaction and reopens the list.
 */
#include "registers/FrmControleAta.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "data/DataSetModel.h"
#include "db/Transaction.h"
#include "port/MessageService.h"

namespace registers {

namespace {

// The only editable column of the lower grid.
const QStringList kEditaveisAtas = {QStringLiteral("CONTROLE_ATA_RP")};
const std::vector<ColunaGrade> kColunasAtas = {{QStringLiteral("CHAVE"), QStringLiteral("Licitação")},
                                               {QStringLiteral("DATADOC"), QStringLiteral("Dt.Doc")},
                                               {QStringLiteral("CODIF"), QStringLiteral("Codif")},
                                               {QStringLiteral("CONTROLE_ATA_RP"), {}}};

} // namespace

QString ajudaControleAta()
{
    return QStringLiteral(
        "O Resultado do Filtro, considera as Licitações: \r\r"
        "1. Deve haver o PDF relacionado à Licitação; \r"
        "2. O Modelo utilizado deve estar configurado no T.Contas como 20 - Ata de Registro "
        "de Preço; \r"
        "3. Configurar no Modelo com a marcação das opções: Ver na Lista e Imprimir por "
        "Proponente; \r"
        "4. Deve haver o Proponente informado no PDF relacionado à Licitação ");
}

DescritorEditor descritorControleAta()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Controle de Atas por Proponentes");
    // The base query already carries its own WHERE clause: the model's TCE code must be '20' and
    // the document must have a bidder. baseComCondicao records this.
    e.sqlBase = QStringLiteral(
        "SELECT DISTINCT A.EMPRESA,A.PROCLIC,A.NUMLIC,A.LICIT,A.DATAE,A.DTENC,A.DISCR FROM CADLIC A INNER "
        "JOIN "
        "DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC INNER JOIN MODELO_RTF C ON C.CODIGO = B.TIPO WHERE "
        "(C.CODIGO_TCE = '20') AND (B.CODIF IS NOT NULL) ");
    e.baseComCondicao = true;
    e.filtros = {{QStringLiteral("Empresa"), QStringLiteral("A.EMPRESA"), true},
                 {QStringLiteral("Licitação"), QStringLiteral("A.PROCLIC")}};
    e.ordem = QStringLiteral(" ORDER BY A.EMPRESA,A.PROCLIC ");
    e.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                 {QStringLiteral("PROCLIC"), QStringLiteral("Licitação")},
                 {QStringLiteral("LICIT"), QStringLiteral("Modalidade")},
                 {QStringLiteral("DATAE"), QStringLiteral("Dt.Emissão")},
                 {QStringLiteral("DTENC"), QStringLiteral("Dt.Encerramento")}};
    // The biddings are never written.
    e.editaveis = {};
    e.corSomenteLeitura = kCorInfo;
    return e;
}

FrmControleAta::FrmControleAta(core::TDM& dm, QWidget* parent)
    : FrmEditorColunas(dm, descritorControleAta(), parent)
{
    setObjectName(QStringLiteral("FrmControleAta"));
    // The upper grid never opens an editor.
    grade()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ata.setName(QStringLiteral("CdsAta"));
    m_grade2 = novaGradeDetalhe(this, m_ata, QStringLiteral("Dbxml2"), kEditaveisAtas, QColor(Qt::white),
                                {{QStringLiteral("CONTROLE_ATA_RP"), QStringLiteral("99999999999/9999")}});
    m_ultima = new QLabel(this);
    m_ultima->setObjectName(QStringLiteral("LbUltimaAta"));
    auto* ajuda = new QPushButton(QStringLiteral(" ? "), this);
    ajuda->setObjectName(QStringLiteral("BtAjuda"));
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout())) {
        // The lower grid goes right below the upper one, followed by a row holding the last-number
        // label and the help button.
        const int posicao = raiz->indexOf(grade()) + 1;
        raiz->insertWidget(posicao, m_grade2, 1);
        auto* linha = new QHBoxLayout;
        linha->addWidget(m_ultima, 1);
        linha->addWidget(ajuda);
        raiz->insertLayout(posicao + 1, linha);
    }
    connect(ajuda, &QPushButton::clicked, this, [] { mostrar(TipoMensagem::Simples, ajudaControleAta()); });
    // The base class's Filtrar and Confirma handlers are removed first, so each click runs only
    // the handler connected here.
    disconnect(BtFiltrar(), nullptr, this, nullptr);
    connect(BtFiltrar(), &QPushButton::clicked, this, [this] { filtrar(); });
    disconnect(BtnConfirma(), nullptr, this, nullptr);
    connect(BtnConfirma(), &QPushButton::clicked, this, [this] { gravarAtas(); });
}

FrmControleAta::~FrmControleAta()
{
    // Detaches the lower grid's model here while m_ata still exists, because the grid is a child
    // widget and is only deleted after the members are gone.
    m_grade2->setModel(nullptr);
}

void FrmControleAta::preparar()
{
    // The detail link is dropped before the base class prepares the upper dataset, and the
    // documents are reopened on the next field load.
    m_ata.clearMasterSource();
    FrmEditorColunas::preparar();
    m_abrirAtas = true;
}

void FrmControleAta::abrirAtas()
{
    dm().abrir(
        m_ata,
        QStringLiteral("SELECT ID_DOC,NUMLIC,CHAVE,DATADOC,CODIF,CONTROLE_ATA_RP,TIPO FROM DOCUMENTOS_RTF"));
    // The whole table is loaded and then restricted to the current bidding by linking NUMLIC to
    // the upper dataset.
    m_ata.setMasterSource(&cds(), {QStringLiteral("NUMLIC")}, {QStringLiteral("NUMLIC")});
    ajustarGradeDetalhe(m_grade2, kColunasAtas, kEditaveisAtas);
    // The label shows the highest minute number across all documents. When no row is returned, the
    // label shows nothing after the caption.
    dm().abrirAux(dm().CdsAux, QStringLiteral("select max(controle_ata_rp) as ata from documentos_rtf "));
    const QString ultima =
        dm().CdsAux.isEmpty() ? QString() : dm().CdsAux.value(QStringLiteral("ATA")).toString();
    m_ultima->setText(QStringLiteral(" Último número de ata informado:") + ultima);
}

void FrmControleAta::camposCarregados()
{
    // Only the first load after preparar with an active upper dataset opens the documents. Every
    // later load reloads the lower grid's model.
    if (m_abrirAtas && cds().isActive()) {
        m_abrirAtas = false;
        abrirAtas();
        return;
    }
    if (m_ata.isActive())
        qobject_cast<data::DataSetModel*>(m_grade2->model())->reload();
}

void FrmControleAta::filtrar()
{
    AbreTabela();
    if (m_ata.isActive() && m_ata.isEmpty()) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Sem Dados para Listar!"));
        mostrar(TipoMensagem::Simples, ajudaControleAta());
    }
}

bool FrmControleAta::gravarAtas()
{
    if (!core::confirmarGrade(*m_grade2))
        return false;
    std::unique_ptr<db::Transaction> t = dm().iniciarTransacao();
    m_ata.clearMasterSource();
    // The link to the upper dataset is lifted while the rows are written and restored afterwards,
    // on failure as well as on success.
    const int erros =
        aplicarGrade(dm(), m_ata, *t, QStringLiteral("DOCUMENTOS_RTF"), {QStringLiteral("ID_DOC")});
    m_ata.setMasterSource(&cds(), {QStringLiteral("NUMLIC")}, {QStringLiteral("NUMLIC")});
    // Any failed row rolls the whole transaction back.
    if (erros != 0) {
        t->rollback();
        mostrar(TipoMensagem::ErroCaixa, QStringLiteral("Erro ao Gravar o Registro!"));
        return false;
    }
    t->commit();
    BtnFechar()->setEnabled(true);
    BtnFechar()->setText(QStringLiteral("Fechar"));
    m_ata.close();
    port::MessageService::current().show(
        port::Message::of(QString(), QStringLiteral("Salvo com sucesso!"), port::MsgIcon::Information));
    // The documents are closed and the list is reopened after a successful save.
    AbreTabela();
    return true;
}

} // namespace registers
