/*
 * Lists the exercise's positive collections and lets the clerk pick one by Enter or double click;
 * the chosen NLANC is kept for the caller once the dialog is accepted. The grid's current row
 * drives the data set's cursor, so escolher reads the highlighted collection. The rows are read
 * again on each non-spontaneous show.
 */
#include "registers/FrmPesqArrecadacao.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BaseDados.h"
#include "data/DataSetModel.h"

namespace registers {

namespace {
// Only non-extra revenue lines in the year held in CADCLI.MEXER, ordered by amount and then by
// receipt date; the inner join leaves out a collection whose account has no DESCON row.
const QString kSql =
    QStringLiteral("SELECT A.NLANC,A.CONTA,A.VaRec,A.dtrec,a.histo   FROM      RECEIT A       INNER JOIN "
                   "RECDIS B ON B.FICHA = "
                   "A.FICHA      INNER JOIN DESCON C ON C.CONTA = A.CONTA    WHERE A.VAREC > 0      AND "
                   "B.EXTRA = 'N'     AND "
                   "EXTRACT(YEAR FROM A.dtlan) = (SELECT CADCLI.MEXER FROM CADCLI)    ORDER BY 3,4 ");
}

TFrmPesqArrecadacao::TFrmPesqArrecadacao(core::TDM& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_grade(new QTableView(this))
{
    setObjectName(QStringLiteral("FrmPesqArrecadacao"));
    setWindowTitle(QStringLiteral("Pesquisar Receitas Realizadas"));
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione a Receita Origem Realizada"), this));
    raiz->addWidget(m_grade, 1);
    raiz->addWidget(new QLabel(
        QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."), this));
    m_modelo = new data::DataSetModel(m_cds, this);
    m_modelo->setReadOnly(true);
    m_grade->setModel(m_modelo);
    m_grade->installEventFilter(this);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // Model rows count from 0 and data set records from 1: row 0 is record 1.
        m_cds.setRecNo(i.row() + 1);
        escolher();
    });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid())
                    m_cds.setRecNo(atual.row() + 1);
            });
}

TFrmPesqArrecadacao::~TFrmPesqArrecadacao()
{
    // The grid lets go of the model before m_cds, which the model wraps, is destroyed ahead of the
    // dialog's children.
    m_grade->setModel(nullptr);
}

void TFrmPesqArrecadacao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TFrmPesqArrecadacao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolher();
            // Consumed, so the dialog does not also handle the key.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmPesqArrecadacao::FormShow()
{
    m_dm.abrirAux(m_cds, kSql);
    m_modelo->reload();
}

void TFrmPesqArrecadacao::escolher()
{
    // On an empty list the dialog stays open and escolhido keeps no value.
    if (!m_cds.isActive() || m_cds.isEmpty())
        return;
    m_escolhido = m_cds.value(QStringLiteral("NLANC"));
    accept();
}

} // namespace registers
