/*
 * Runs a generic search dialog over a query. abrir opens CdsPesquisa through TDM::abrirAux with
 * VarPesqSQL and its bound values, titles and sizes the columns, moves the columns chosen by
 * mostrarPrimeiro to the front and focuses the first. Moving the grid's current cell picks the
 * filter column and its kind through colunaFocada. Each text change runs filtrar, which rebuilds
 * the in-memory filter with filtroPesquisa and reloads the model. showEvent calls abrir on every
 * show, so the query is run again each time the dialog appears.
 */
#include "core/UPesquisar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "data/DataSetModel.h"

namespace core {

data::ClientDataSet::FilterFunction filtroPesquisa(const QString& campo, QChar tipo, const QString& texto)
{
    // Whitespace-only text returns an empty function, so filtrar leaves every row visible.
    if (texto.trimmed().isEmpty())
        return {};
    // 'S' matches substrings with case ignored: "SA" keeps "Casa". A null value never matches.
    if (tipo == u'S') {
        return [campo, texto](const data::RecordView& r) {
            const db::Value v = r.value(campo);
            return !v.isNull() && v.toString().contains(texto, Qt::CaseInsensitive);
        };
    }
    bool ok = false;
    // The trimmed text is parsed, so " 42 " becomes 42.
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    // Text that is not a number, such as "4A", gets a filter that rejects every row, so the grid
    // empties instead of showing all rows.
    if (!ok)
        return [](const data::RecordView&) { return false; };
    return [campo, numero](const data::RecordView& r) {
        const db::Value v = r.value(campo);
        return !v.isNull() && v.toInt() == numero;
    };
}

TFrmPesquisar::TFrmPesquisar(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmPesquisar"));
    setWindowTitle(QStringLiteral("TCE - MT"));
    resize(700, 460);
    CdsPesquisa.setName(QStringLiteral("CdsPesquisa"));

    m_titulo = new QLabel(QStringLiteral("Pesquisar "), this);
    m_titulo->setObjectName(QStringLiteral("LabTitulo"));
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    m_titulo->setFont(fonte);
    m_campo = new QLabel(this);
    m_campo->setObjectName(QStringLiteral("LabCampo"));
    auto* dica = new QLabel(
        QStringLiteral(
            "Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e "
            "digitar)"),
        this);
    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("EdtFiltro"));
    // textEdited fires only on typing, so setText here does not loop. The cursor is restored
    // because setText moves it to the end.
    connect(m_filtro, &QLineEdit::textEdited, m_filtro, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = m_filtro->cursorPosition();
            m_filtro->setText(t.toUpper());
            m_filtro->setCursorPosition(pos);
        }
    });
    // textChanged also fires for the uppercase rewrite, so the filter always runs on the final
    // text.
    connect(m_filtro, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(t); });

    m_modelo = new data::DataSetModel(CdsPesquisa, this);
    m_modelo->setReadOnly(true);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdPesquisa"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->setStyleSheet(
        QStringLiteral("QTableView { background: #EFEFE6; alternate-background-color: #F7F7EF;"
                       " selection-background-color: #F7DE9C; selection-color: black; }"));
    m_grade->verticalHeader()->hide();
    // The searched column follows the focused cell.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                // The current cell can become invalid, for example after a reload, and then the
                // search column stays unchanged.
                if (!atual.isValid())
                    return;
                colunaFocada(atual.column());
                // RecNo is 1-based: grid row 0 is record 1. This keeps the dataset on the selected
                // row, which the caller reads after accept.
                if (CdsPesquisa.isActive())
                    CdsPesquisa.setRecNo(atual.row() + 1);
            });

    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click confirms just as the button does.
    connect(m_grade, &QTableView::doubleClicked, confirmar, &QPushButton::click);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_campo, 1);
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titulo);
    layout->addWidget(dica);
    layout->addWidget(m_filtro);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);
}

TFrmPesquisar::~TFrmPesquisar() = default;

void TFrmPesquisar::abrir()
{
    // The columns must be loaded and titled before widths are measured and sections moved.
    m_dm.abrirAux(CdsPesquisa, VarPesqSQL, VarPesqParametros);
    titularColunas(CdsPesquisa);
    m_modelo->reload();
    m_larguraColunas = ajustarColunasPicker(*m_grade, CdsPesquisa);
    // The columns the caller chose come first, in its order; the search starts on the first.
    QHeaderView* titulos = m_grade->horizontalHeader();
    int inicial = 0;
    // For example, with fields CODIGO=0 and NOME=1 and the list {"NOME","CODIGO"}, NOME moves to
    // slot 0, CODIGO to slot 1, and inicial becomes 1. If the first name is missing, inicial stays
    // 0.
    for (int posicao = 0; posicao < m_colunasIniciais.size(); ++posicao) {
        const int coluna = CdsPesquisa.fieldIndex(m_colunasIniciais.at(posicao));
        if (coluna < 0)
            continue;
        if (posicao == 0)
            inicial = coluna;
        titulos->moveSection(titulos->visualIndex(coluna), posicao);
    }
    // With rows, setting the current index fires currentChanged, which calls colunaFocada. With no
    // rows there is no index, so the label and filter column are set directly.
    if (CdsPesquisa.recordCount() > 0)
        m_grade->setCurrentIndex(m_modelo->index(0, inicial));
    else if (CdsPesquisa.fieldCount() > 0)
        colunaFocada(inicial);
}

void TFrmPesquisar::mostrarPrimeiro(const QStringList& colunas)
{
    m_colunasIniciais = colunas;
}

void TFrmPesquisar::showEvent(QShowEvent* event)
{
    abrir();
    // The window is sized to its column widths only on the first show the program makes, not on
    // shows from the window system.
    if (!m_ajustado && !event->spontaneous()) {
        m_ajustado = true;
        ajustarPicker(*this, *m_grade, m_larguraColunas, QSize(700, 460));
    }
    QDialog::showEvent(event);
}

void TFrmPesquisar::colunaFocada(int coluna)
{
    // An out-of-range column keeps the previous search column.
    if (coluna < 0 || coluna >= CdsPesquisa.fieldCount())
        return;
    const data::FieldDef& campo = CdsPesquisa.field(coluna);
    m_campoFiltro = campo.name;
    // Integer fields filter by numeric equality, all others by text.
    m_tipo = data::isIntegerType(campo.type) ? u'I' : u'S';
    // The column as its title reads.
    m_campo->setText(QStringLiteral("Pesquisando por ") + campo.label());
}

void TFrmPesquisar::filtrar(const QString& texto)
{
    // The old filter is dropped first, so blank text shows every row.
    CdsPesquisa.setFiltered(false);
    const data::ClientDataSet::FilterFunction filtro = filtroPesquisa(m_campoFiltro, m_tipo, texto);
    // Until a column has been focused, typing filters nothing.
    if (filtro && !m_campoFiltro.isEmpty()) {
        CdsPesquisa.setFilter(filtro);
        CdsPesquisa.setFiltered(true);
    }
    m_modelo->reload();
}

} // namespace core
