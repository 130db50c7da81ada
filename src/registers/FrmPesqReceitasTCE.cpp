/*
 * Shows the court's revenue codes and lets the clerk filter them and take one for the caller.
 * carregar reads the table afresh on each show and each search, ordered by code, so a search never
 * narrows the previous result. pesquisar then filters those rows. The grid's current row moves the
 * data set's cursor, and transferir accepts only a row that has an account type.
 */
#include "registers/FrmPesqReceitasTCE.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/TabelaTribunal.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "port/MessageService.h"
#include "port/Win1252.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {
const QString kTabela = QStringLiteral("ESPECIFICACAO_RECEITA_2019.xml");
const QString kCodigo = QStringLiteral("ESPRC_CODIGO");
const QString kDescricao = QStringLiteral("ESPRC_DESCRICAO");
const QString kTipoConta = QStringLiteral("ESPRC_TIPO_CONTA");
} // namespace

TFrmPesqReceitasTCE::TFrmPesqReceitasTCE(QString pastaTribunal, QWidget* parent)
    : QDialog(parent), m_pasta(std::move(pastaTribunal)), m_localizar(new QLineEdit(this)),
      m_grade(new QTableView(this))
{
    setObjectName(QStringLiteral("FrmPesqReceitasTCE"));
    setWindowTitle(QStringLiteral("Pesquisar Receitas TCE"));
    m_localizar->setObjectName(QStringLiteral("EdLocalizar"));
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("BtnOK"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar pelo código ou descrição da Rúbrica"), this));
    busca->addWidget(m_localizar, 1);
    busca->addWidget(pesquisar);
    auto* base = new QHBoxLayout;
    base->addWidget(
        new QLabel(
            QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."),
            this),
        1);
    base->addWidget(confirmar);
    base->addWidget(cancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(busca);
    raiz->addWidget(m_grade, 1);
    raiz->addLayout(base);

    m_modelo = new data::DataSetModel(m_cds, this);
    m_modelo->setReadOnly(true);
    m_grade->setModel(m_modelo);
    m_grade->installEventFilter(this);
    connect(pesquisar, &QPushButton::clicked, this, [this] { this->pesquisar(); });
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        m_cds.setRecNo(i.row() + 1);
        transferir();
    });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid())
                    m_cds.setRecNo(atual.row() + 1);
            });
}

TFrmPesqReceitasTCE::~TFrmPesqReceitasTCE()
{
    m_grade->setModel(nullptr);
}

void TFrmPesqReceitasTCE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The reject is queued so it runs after the show has finished, closing a dialog whose table
    // could not be read.
    if (!event->spontaneous() && !FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TFrmPesqReceitasTCE::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            transferir();
            // Consumed, so the dialog does not also handle the key.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TFrmPesqReceitasTCE::carregar()
{
    try {
        // The whole data set is replaced by the table as read, so an empty search shows every row.
        m_cds = core::lerTabelaTribunal(m_pasta, kTabela);
    } catch (const core::TabelaTribunalAusente& ausente) {
        core::avisarTabelaAusente(ausente);
        return false;
    } catch (const data::PacketError&) {
        // A table that exists but cannot be parsed gets this message naming folder and file; a
        // missing one gets the court-table notice above.
        port::MessageService::current().error(QStringLiteral("Não foi possível abrir o arquivo ") + m_pasta +
                                              kTabela + QStringLiteral("."));
        return false;
    }
    // Ordered by code, with the cursor on the first row before the grid reads it.
    m_cds.setIndexFieldNames(kCodigo);
    m_cds.first();
    m_modelo->reload();
    return true;
}

bool TFrmPesqReceitasTCE::FormShow()
{
    if (!carregar())
        return false;
    m_localizar->setText(prefixo);
    m_localizar->setFocus();
    return true;
}

void TFrmPesqReceitasTCE::pesquisar()
{
    if (!carregar())
        return;
    // An empty text leaves the freshly read, unfiltered table on screen.
    const QString texto = m_localizar->text();
    if (texto.isEmpty())
        return;
    // The text is matched as plain text, never as a pattern: against the code ignoring case, and
    // against the description after both are put in ASCII capitals, so "rec" finds a description
    // holding "Receita".
    const QString maiusculo = port::asciiUpper(texto);
    // Captured by value, the texts stay valid for as long as the filter is kept.
    m_cds.setFilter([texto, maiusculo](const data::RecordView& r) {
        return r.value(kCodigo).toString().contains(texto, Qt::CaseInsensitive) ||
               port::asciiUpper(r.value(kDescricao).toString()).contains(maiusculo);
    });
    m_cds.setFiltered(true);
    // The cursor goes to the first matching row before the grid is rebuilt.
    m_cds.first();
    m_modelo->reload();
}

bool TFrmPesqReceitasTCE::transferir()
{
    if (!m_cds.isActive() || m_cds.isEmpty())
        return false;
    // A row without an account type is refused with a message, and the dialog stays open on it.
    if (m_cds.value(kTipoConta).toString().trimmed().isEmpty()) {
        mostrar(TipoMensagem::Simples,
                QStringLiteral("Somente Selecione Contas Analíticas. Processo Cancelado!"));
        return false;
    }
    accept();
    return true;
}

} // namespace registers
