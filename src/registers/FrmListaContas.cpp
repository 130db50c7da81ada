/*
 * A pick dialog that lists one of two court modality tables and returns the code of the chosen row
 * in CODIGO_BAIXA. The constructor only builds the widgets, so nothing is listed until carregar()
 * runs; after that, each change of the "Tipo de Bens" combo reloads the list. The grid's current
 * row is copied into the dataset's record number, and escolher() reads the code field of whichever
 * table is loaded from that record. The model and view both read m_xml, which carregar() replaces
 * in place.
 */
#include "registers/FrmListaContas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/TabelaTribunal.h"
#include "data/DataSetModel.h"

namespace registers {

namespace {

// Alternate rows $C5DADA and $F7F9F9; the highlighted row $6CB6FF with a black font.
class DelegadoLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Row 0 gets the first alternate colour because (0 + 1) % 2 is odd; a selected or focused row
    // gets the highlight colour instead.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        const bool marcada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush =
            marcada ? QColor(0xFF, 0xB6, 0x6C)
                    : ((indice.row() + 1) % 2 != 0 ? QColor(0xDA, 0xDA, 0xC5) : QColor(0xF9, 0xF9, 0xF7));
        // The selected state is cleared so the style paints the chosen brush and black text rather
        // than its own selection colours.
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(pintor, o, indice);
    }
};

QString campoDoCodigo(int tipo)
{
    // Type 1 is the immovable-assets table, which matches combo index 1 ("Imóveis"); any other
    // value names the movable table's code field.
    return tipo == 1 ? QStringLiteral("MBXIMOV_CODIGO") : QStringLiteral("MBXMOV_CODIGO");
}

} // namespace

FrmListaContas::FrmListaContas(QString pastaTribunal, QWidget* parent)
    : QDialog(parent), m_pasta(std::move(pastaTribunal))
{
    setWindowTitle(QStringLiteral("LISTA"));
    setObjectName(QStringLiteral("TFrmListaContas"));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    auto* raiz = new QVBoxLayout(this);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("LblTitulo"));
    raiz->addWidget(m_titulo);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LblStatus"));
    raiz->addWidget(m_status);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Bens"), this));
    m_bens = new QComboBox(this);
    m_bens->setObjectName(QStringLiteral("ComboBens"));
    m_bens->addItems({QStringLiteral("Móveis"), QStringLiteral("Imóveis")});
    m_bens->setCurrentIndex(0);
    linha->addWidget(m_bens, 1);
    raiz->addLayout(linha);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setProperty("Tag", 99);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setItemDelegate(new DelegadoLista(m_grade));
    m_modelo = new data::DataSetModel(m_xml, this);
    m_modelo->setReadOnly(true);
    // The model must be set before the currentRowChanged connection below, because the view
    // creates its selection model only in setModel.
    m_grade->setModel(m_modelo);
    raiz->addWidget(m_grade, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("Btncancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(voltar);
    raiz->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, [this] { escolher(); });
    connect(voltar, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { escolher(); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // Dataset records are numbered from 1, so view row 0 becomes record 1.
                if (i.isValid())
                    m_xml.setRecNo(i.row() + 1);
            });
    connect(m_bens, &QComboBox::currentIndexChanged, this, [this] { carregar(); });
}

FrmListaContas::~FrmListaContas()
{
    // The view is detached here because the model reads m_xml, and the model is a child that
    // QDialog deletes only after m_xml has already been destroyed.
    m_grade->setModel(nullptr);
}

void FrmListaContas::carregar()
{
    // The dataset is closed first, so a missing table leaves it inactive and the model reloads an
    // empty list.
    m_xml.close();
    const bool imoveis = m_bens->currentIndex() == 1;
    try {
        m_xml =
            core::lerTabelaTribunal(m_pasta, (imoveis ? kTabelaBensImoveis : kTabelaBensMoveis).toString());
        m_xml.setIndexFieldNames(campoDoCodigo(imoveis ? 1 : 0));
        m_xml.first();
    } catch (const core::TabelaTribunalAusente& ausente) {
        core::avisarTabelaAusente(ausente); // the list stays empty; "&OK" chooses nothing
    }
    m_modelo->reload();
    // Selecting row 0 emits currentRowChanged, which moves the dataset to record 1, so "&OK" picks
    // the first row straight away.
    if (m_xml.isActive() && !m_xml.isEmpty())
        m_grade->selectRow(0);
}

void FrmListaContas::escolher()
{
    // When no table is loaded or no record is current, CODIGO_BAIXA keeps its previous value, yet
    // the dialog still closes with accept.
    if (m_xml.isActive() && m_xml.recNo() > 0)
        CODIGO_BAIXA = m_xml.value(campoDoCodigo(m_bens->currentIndex())).toString();
    accept();
}

void FrmListaContas::keyPressEvent(QKeyEvent* event)
{
    // Enter picks a row only while the grid has focus; any other key, or Enter elsewhere, gets
    // QDialog's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_grade->hasFocus()) {
        escolher();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace registers
