/*
 * Implements the bidding picker for one entity. The entity's biddings are loaded into an in-memory
 * dataset shown through a model that colours every cell, and the send-date column can be typed
 * into. When the grid stores a date, the model queues a call that writes it to the database,
 * reloads the list, restores order and search and returns to the same row. The search box filters
 * by the chosen column, a header click sorts by that column, and dataEscolhida reads the send date
 * of the current row.
 */
#include "engine/ULicittemp.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QMetaObject>
#include <QStyledItemDelegate>
#include <QTableView>

#include "controls/LarguraTexto.h"
#include "core/DelegadoGrade.h"
#include "core/uAppException.h"
#include "data/DataSetModel.h"
#include "core/Funcoes.h"
#include "port/MessageService.h"
#include "ui_ULicittemp.h"

namespace engine {

namespace {

// Draws every cell on its colour with black text; the send date is typed as every grid's date
// (core::DelegadoGrade: through the date mask, cleared to no date).
class DelegadoLicitacoes : public core::DelegadoGrade {
public:
    using core::DelegadoGrade::DelegadoGrade;

    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        core::DelegadoGrade::initStyleOption(opcao, indice);
        // Focus counts as highlight, so the current cell shows its colour even outside a selected
        // row.
        const bool destacada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
        opcao->backgroundBrush = corCelulaLicit(indice.column(), destacada);
        // The style must not paint its own selection over the cell's colour.
        opcao->state &= ~QStyle::State_Selected;
        opcao->palette.setColor(QPalette::Text, Qt::black);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
    }
};

} // namespace

// Highlight wins over the column: a highlighted send-date cell gets (247, 222, 156), not the
// green.
QColor corCelulaLicit(int coluna, bool destacada)
{
    if (destacada)
        return QColor(247, 222, 156);
    if (coluna == int(ColunaLicit::DTENVIO_TCE))
        return QColor(0xC0, 0xDC, 0xC0); // money green
    return QColor(0xFF, 0xFF, 0xE1);     // info tooltip
}

// The list's model: after the grid stored a send date, the picker writes it to the database
// (once the grid has finished its edit, so the list can be reloaded).
class ModeloLicitacoes : public data::DataSetModel {
public:
    using AposPost = std::function<void(int, const QString&, const QString&, const QDate&)>;
    ModeloLicitacoes(data::ClientDataSet& cds, AposPost aposPost, QObject* parent)
        : data::DataSetModel(cds, parent), m_aposPost(std::move(aposPost))
    {
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        data::ClientDataSet& cds = dataSet();
        // Model rows are zero-based and dataset records one-based: row 0 is record 1.
        const int recNo = index.row() + 1;
        cds.setRecNo(recNo);
        // The row's key is read before the post, and the record is selected again after it, so the
        // date read belongs to the same row.
        const QString numlic = cds.value(QStringLiteral("NUMLIC")).toString();
        const QString empresa = cds.value(QStringLiteral("EMPRESA")).toString();
        // A failed post in memory (told by the grid's delegate): no update of the database.
        if (!data::DataSetModel::setData(index, value, role))
            return false;
        cds.setRecNo(recNo);
        const QDate dataEnvio = cds.value(QStringLiteral("DTENVIO_TCE")).toDate();
        // The captured values are copies, so they stay valid after CdsLicitAfterPost reloads the
        // dataset.
        QMetaObject::invokeMethod(
            this,
            [this, recNo, numlic, empresa, dataEnvio] { m_aposPost(recNo, numlic, empresa, dataEnvio); },
            Qt::QueuedConnection);
        return true;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The model gives the unhighlighted colour; the delegate adds the highlight when painting.
        if (role == Qt::BackgroundRole && index.isValid())
            return corCelulaLicit(index.column(), false);
        if (role == Qt::ForegroundRole && index.isValid())
            return QColor(Qt::black);
        return data::DataSetModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::FontRole) {
            QFont fonte;
            fonte.setBold(true);
            return fonte;
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return data::DataSetModel::headerData(section, orientation, role);
    }

private:
    AposPost m_aposPost;
};

TFrmLicitTemp::TFrmLicitTemp(db::Connection& conexao, int entidade, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrmLicitTemp>()), m_licitacoes(conexao), m_entidade(entidade)
{
    ui->setupUi(this);
    // The title bar shows no system buttons, so the dialog ends through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_cdsLicit.setName(QStringLiteral("CdsLicit"));
    m_modelo = new ModeloLicitacoes(
        m_cdsLicit,
        [this](int recNo, const QString& numlic, const QString& empresa, const QDate& data) {
            CdsLicitAfterPost(recNo, numlic, empresa, data);
        },
        this);
    ui->DBGrid1->setModel(m_modelo);
    ui->DBGrid1->horizontalHeader()->setSectionsClickable(true);
    ui->DBGrid1->setItemDelegate(new DelegadoLicitacoes(ui->DBGrid1));
    // A double click chooses the row; typing into "Data Geração" edits its date.
    ui->DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    ui->ComboColuna->setCurrentIndex(0);
    // As the default button, Enter accepts the dialog, as a double click does through the
    // connection below.
    ui->RzBitBtn3->setDefault(true);

    connect(ui->CampoPesq, &QLineEdit::textEdited, this, &TFrmLicitTemp::CampoPesqChange);
    connect(ui->DBGrid1, &QTableView::doubleClicked, this, [this] { ui->RzBitBtn3->click(); });
    connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmLicitTemp::DBGrid1TitleClick);
    connect(ui->RzBitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLicitTemp::~TFrmLicitTemp() = default;

data::DataSetModel* TFrmLicitTemp::modelo() const
{
    return m_modelo;
}

void TFrmLicitTemp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        try {
            FormShow();
        } catch (...) {
            core::tratarErro(std::current_exception());
        }
    }
}

void TFrmLicitTemp::FormShow()
{
    m_licitacoes.abrir(m_cdsLicit, m_entidade);
    m_modelo->reload();
    // NUMLIC stays in the dataset, where the key of a date write is read, but is hidden from view.
    ui->DBGrid1->setColumnHidden(int(ColunaLicit::NUMLIC), true);
    // Each column keeps its usual width unless its bold title needs more.
    const int larguras[] = {32, 75, 70, 212, 81, 78, 86, 153, 215, 95};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        ui->DBGrid1->setColumnWidth(
            i, std::max(larguras[i],
                        controls::larguraColuna(*ui->DBGrid1, *ui->DBGrid1->horizontalHeader(), i, {})));
    if (m_modelo->rowCount() > 0)
        ui->DBGrid1->selectRow(0);
}

void TFrmLicitTemp::CampoPesqChange(const QString& texto)
{
    // The edit shows what is typed in upper case.
    const QString maiusculo = texto.toUpper();
    if (maiusculo != texto) {
        const int posicao = ui->CampoPesq->cursorPosition();
        // setText moves the caret to the end, so its position is restored; setText does not emit
        // textEdited, so this handler is not entered again.
        ui->CampoPesq->setText(maiusculo);
        ui->CampoPesq->setCursorPosition(posicao);
    }
    FazSQLFiltro();
}

void TFrmLicitTemp::FazSQLFiltro()
{
    // The filter is cleared first, so an empty search or a column with no field shows every row.
    m_cdsLicit.setFiltered(false);
    m_cdsLicit.setFilter(nullptr);
    const QString texto = ui->CampoPesq->text();
    if (!texto.trimmed().isEmpty()) {
        const QString campo = LicitacoesEnvio::campoDaPesquisa(ui->ComboColuna->currentIndex());
        if (!campo.isEmpty()) {
            m_cdsLicit.setFilter([campo, texto](const data::RecordView& r) {
                return r.value(campo).toString().contains(texto, Qt::CaseInsensitive);
            });
            m_cdsLicit.setFiltered(true);
        }
    }
    m_modelo->reload();
}

void TFrmLicitTemp::CdsLicitAfterPost(int recNo, const QString& numlic, const QString& empresa,
                                      const QDate& data)
{
    if (!m_licitacoes.gravarDataEnvio(numlic, empresa, data))
        port::MessageService::current().show(core::mensagemErroGravacao());
    // The list shows what the database holds, with the search as it was.
    const QString indice = m_cdsLicit.indexFieldNames();
    m_licitacoes.abrir(m_cdsLicit, m_entidade);
    if (!indice.isEmpty())
        m_cdsLicit.setIndexFieldNames(indice);
    FazSQLFiltro();
    // irParaLinha clamps the record: record 12 of a list now 10 rows long lands on row 10, in the
    // send-date column so typing edits it again.
    irParaLinha(recNo);
}

int TFrmLicitTemp::linhaAtual()
{
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    if (atual.isValid())
        return atual.row() + 1;
    // With no current cell the first row counts as current; 0 means the list is empty.
    return m_modelo->rowCount() > 0 ? 1 : 0;
}

void TFrmLicitTemp::irParaLinha(int recNo)
{
    const int linhas = m_modelo->rowCount();
    if (linhas == 0)
        return;
    const int linha = std::clamp(recNo, 1, linhas) - 1;
    ui->DBGrid1->setCurrentIndex(m_modelo->index(linha, int(ColunaLicit::DTENVIO_TCE)));
    m_cdsLicit.setRecNo(linha + 1);
}

std::optional<QDate> TFrmLicitTemp::dataEscolhida()
{
    const int recNo = linhaAtual();
    if (recNo == 0 || m_cdsLicit.isEmpty())
        return std::nullopt;
    m_cdsLicit.setRecNo(recNo);
    const db::Value valor = m_cdsLicit.value(QStringLiteral("DTENVIO_TCE"));
    // A row without a send date gives nullopt, as an empty list does.
    if (valor.isNull())
        return std::nullopt;
    return valor.toDate();
}

void TFrmLicitTemp::DBGrid1TitleClick(int coluna)
{
    // Header sections match dataset fields by index; a click outside the field range is ignored.
    if (coluna < 0 || coluna >= m_cdsLicit.fieldCount())
        return;
    core::ORDENA_GRID(&m_cdsLicit, m_cdsLicit.field(coluna).name);
    m_modelo->reload();
}

} // namespace engine
