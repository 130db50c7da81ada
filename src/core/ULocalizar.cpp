/*
 * Builds the program's record pickers: a base dialog lays out a heading, a read-only grid over its
 * own in-memory dataset and the confirm and cancel buttons, and keeps the dataset's current record
 * on the grid's current row. The subclasses set the dataset's name, the query, the column titles
 * and, for revenues and contracts, a search edit that re-runs the query or filters the loaded
 * rows. Every load or reopen must be followed by atualizarGrade, and the dialog is sized once, on
 * its first show, from the column widths measured then.
 */
#include "core/ULocalizar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/TabelaTribunal.h"
#include "data/DataSetModel.h"
#include "db/Condition.h"
#include "port/PtBr.h"

namespace core {

namespace {

// Rows painted as every data grid of the program: odd, even and selected colours.
const QString kEstiloGrade =
    QStringLiteral("QTableView { background: #EFEFE6; alternate-background-color: #F7F7EF;"
                   " selection-background-color: #F7DE9C; selection-color: black; }");

// A null field never matches. Any other value is matched on its text, with case kept: "abc" is not
// found in "ABC".
bool contem(const data::RecordView& r, const QString& campo, const QString& texto)
{
    const db::Value v = r.value(campo);
    return !v.isNull() && v.toString().contains(texto, Qt::CaseSensitive);
}

// The amounts of the bidding limits, shown with the grid's number picture.
class FormatoValores : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the dataset, so the dataset must outlive it. Here the grid
    // is its parent, and the grid and the dataset belong to the same dialog.
    FormatoValores(data::ClientDataSet& dados, QStringList campos, QObject* parent)
        : QStyledItemDelegate(parent), m_dados(dados), m_campos(std::move(campos))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // An invalid index, a closed dataset or a column past the dataset's fields keeps the text
        // the base delegate gave.
        if (!indice.isValid() || !m_dados.isActive() || indice.column() >= m_dados.fieldCount())
            return;
        // The column is picked by its field's name, compared case-insensitively, so only the
        // listed amount fields are reformatted.
        if (!m_campos.contains(m_dados.field(indice.column()).name, Qt::CaseInsensitive))
            return;
        // The raw value is read from the record at the grid's row, not the model's display text,
        // so the picture is applied to the decimal itself.
        opcao->text = TFrmLocLimite::formatarValor(m_dados.recordAt(indice.row()).value(indice.column()));
        opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    data::ClientDataSet& m_dados;
    QStringList m_campos;
};

} // namespace

TFrmLocBase::TFrmLocBase(const QString& nomeTitulo, const QString& titulo, const QString& nomeDados,
                         QWidget* parent)
    : QDialog(parent)
{
    // The constructor's layout order (heading at 0, grid at 1, buttons last) is what criarPesquisa
    // relies on when it inserts its label and edit at 1 and 2.
    setWindowTitle(QStringLiteral("TCE - MT"));
    resize(640, 420);
    m_dados.setName(nomeDados);

    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(nomeTitulo);
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    m_titulo->setFont(fonte);

    m_modelo = new data::DataSetModel(m_dados, this);
    m_modelo->setReadOnly(true);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdLoc"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->setStyleSheet(kEstiloGrade);
    m_grade->verticalHeader()->hide();

    m_confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(m_confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the confirm button, so it accepts exactly as OK does.
    connect(m_grade, &QTableView::doubleClicked, m_confirmar, &QPushButton::click);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_confirmar);
    botoes->addWidget(m_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titulo);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);
    // The grid's row is the dataset's current record: callers read the record after OK.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Record numbers start at 1: grid row 0 is record 1. While the dataset is closed
                // the row change is ignored.
                if (atual.isValid() && m_dados.isActive())
                    m_dados.setRecNo(atual.row() + 1);
            });
    // At construction this only titles and sizes whatever fields exist. Each later load or open
    // calls it again.
    atualizarGrade();
}

TFrmLocBase::~TFrmLocBase() = default;

// Titles are applied first, with the prefix shared by the field names stripped when m_semPrefixo
// is set; then the model re-reads the rows. Selecting row 0 at the end sets record 1 through the
// row-change handler, so OK without a click returns the first record.
void TFrmLocBase::atualizarGrade()
{
    titularColunas(m_dados, m_titulosColunas, m_semPrefixo ? prefixoComum(m_dados) : QString());
    m_modelo->reload();
    // Grid column i is taken to be field i. With m_somenteTitulados, a field without a title
    // (compared case-insensitively) is hidden.
    for (int i = 0; i < m_dados.fieldCount(); ++i) {
        const QString nome = m_dados.field(i).name;
        const bool titulada =
            std::any_of(m_titulosColunas.begin(), m_titulosColunas.end(),
                        [&](const auto& t) { return t.first.compare(nome, Qt::CaseInsensitive) == 0; });
        m_grade->setColumnHidden(i, m_somenteTitulados && !titulada);
    }
    // The measured width is kept for showEvent, which uses only the value present at the first
    // show.
    m_larguraColunas = ajustarColunasPicker(*m_grade, m_dados);
    if (m_dados.isActive() && m_dados.recordCount() > 0)
        m_grade->setCurrentIndex(m_modelo->index(0, 0));
}

// Only stores the titles: they take effect at the next atualizarGrade, so they should be set
// before the dataset is opened.
void TFrmLocBase::definirColunas(std::map<QString, QString> titulos, bool somente)
{
    m_titulosColunas = std::move(titulos);
    m_somenteTitulados = somente;
}

void TFrmLocBase::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example a restore from minimized.
    // Only the first show the program itself causes sizes the dialog, so a later reshow keeps the
    // size the user gave it.
    if (!m_ajustado && !event->spontaneous()) {
        m_ajustado = true;
        ajustarPicker(*this, *m_grade, m_larguraColunas, QSize(640, 420));
    }
    QDialog::showEvent(event);
}

QLineEdit* TFrmLocBase::criarPesquisa(const QString& dica, bool maiusculas)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edtPesquisa"));
    edit->setPlaceholderText(dica);
    if (maiusculas)
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            // Text already in upper case, such as digits, is left alone and the cursor is not
            // moved.
            if (t != t.toUpper()) {
                const int pos = edit->cursorPosition();
                edit->setText(t.toUpper());
                edit->setCursorPosition(pos);
            }
        });
    auto* label = new QLabel(dica, this);
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    // The label and the edit go between the heading and the grid, which moves down to index 3.
    layout->insertWidget(1, label);
    layout->insertWidget(2, edit);
    return edit;
}

TFrmLocInterno::TFrmLocInterno(QWidget* parent)
    : TFrmLocBase(QStringLiteral("LTitulo"), QString(), QStringLiteral("CdsXml"), parent)
{
    setObjectName(QStringLiteral("FrmLocInterno"));
    // The cancel button becomes "Fechar", and Escape is blocked in keyPressEvent, so the
    // court-table picker closes only through its buttons.
    cancelar()->setText(QStringLiteral("Fechar"));
    setTitulosSemPrefixo(true);
}

void TFrmLocInterno::carregar(const QString& arquivo)
{
    // The table is read into a local first, so a throwing read leaves CdsXml as it was.
    data::ClientDataSet lido = lerTabelaTribunal(arquivo);
    // The assignment replaces the whole dataset, its name included, so the old name is copied onto
    // the new one first.
    lido.setName(CdsXml().name());
    CdsXml() = std::move(lido);
    atualizarGrade();
}

void TFrmLocInterno::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close this picker; only "Fechar" does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TFrmLocBase::keyPressEvent(event);
}

TFrmLocConsulta::TFrmLocConsulta(TDM& dm, const QString& titulo, const QString& nomeDados,
                                 const QString& consulta, QWidget* parent, const QString& nomeTitulo)
    : TFrmLocBase(nomeTitulo, titulo, nomeDados, parent), m_dm(dm), m_consulta(consulta)
{
}

void TFrmLocConsulta::abrir(const std::vector<db::Value>& parametros)
{
    // The query and its bound values go through the data module into this picker's dataset. A
    // throw there skips the grid refresh.
    m_dm.abrirAux(dados(), m_consulta, parametros);
    atualizarGrade();
}

TFrmLocEmpresa::TFrmLocEmpresa(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Entidades"), QStringLiteral("CdsLocEmpresa"),
                      QStringLiteral("SELECT * FROM TABEMPRESA"), parent)
{
    setObjectName(QStringLiteral("FrmLocEmpresa"));
}

TFrmLocLimite::TFrmLocLimite(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa de Limites para Licitação"),
                      QStringLiteral("CdsLocLimite"), QStringLiteral("SELECT * FROM LIMLIC"), parent)
{
    setObjectName(QStringLiteral("FrmLocLimite"));
    // One delegate for the whole grid: it formats only the eight amount fields and leaves every
    // other column as the model gives it.
    grade()->setItemDelegate(
        new FormatoValores(dados(),
                           {QStringLiteral("DSPCOM"), QStringLiteral("CNVCOM"), QStringLiteral("TMDCOM"),
                            QStringLiteral("CNCCOM"), QStringLiteral("DSPOBR"), QStringLiteral("CNVOBR"),
                            QStringLiteral("TMDOBR"), QStringLiteral("CNCOBR")},
                           grade()));
}

QString TFrmLocLimite::formatarValor(const db::Value& valor)
{
    // A null amount shows blank, not a zero.
    if (valor.isNull())
        return {};
    return port::PtBr::formatFloat(u"###,###,##0.00", valor.toDecimal());
}

TFrmLocConselho::TFrmLocConselho(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Conselhos Municipais Cadastrados"),
                      QStringLiteral("CdsLocCons"), QStringLiteral("SELECT * FROM VUVAD_CONSMUNIC"), parent)
{
    setObjectName(QStringLiteral("FrmLocConselho"));
    definirColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("TIPO_CONSELHO"), QStringLiteral("Tipo Conselho")},
                    {QStringLiteral("NOME_CONSELHO"), QStringLiteral("Nome Conselho")},
                    {QStringLiteral("NATUREZA"), QStringLiteral("Natureza")},
                    {QStringLiteral("DATAINICIO"), QStringLiteral("Data de Início")},
                    {QStringLiteral("LEI_NUMERO"), QStringLiteral("Número da Lei")},
                    {QStringLiteral("ANOLEI"), QStringLiteral("Ano da Lei")},
                    {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}},
                   true);
}

TFrmLocOrgao::TFrmLocOrgao(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Orgão"), QStringLiteral("CdsOrgao"),
                      QStringLiteral("SELECT DISTINCT ORGAO,NOME FROM TABORGAO ORDER BY ORGAO"), parent)
{
    setObjectName(QStringLiteral("FrmLocOrgao"));
    definirColunas({{QStringLiteral("ORGAO"), QStringLiteral("Orgão")},
                    {QStringLiteral("NOME"), QStringLiteral("Descrição")}},
                   true);
}

TFrmLocResp::TFrmLocResp(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Responsáveis"), QStringLiteral("CdsOrgao"),
                      QStringLiteral("SELECT * FROM VUVAD_RESP ORDER BY NOME"), parent)
{
    setObjectName(QStringLiteral("FrmLocResp"));
    definirColunas({{QStringLiteral("PESS_MATRICULA"), QStringLiteral("Matrícula")},
                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                    {QStringLiteral("RG"), QStringLiteral("RG")}},
                   true);
}

TFrmLocAtiv::TFrmLocAtiv(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Responsável Período Atividade"), QStringLiteral("CdsAtiv"),
                      QStringLiteral("SELECT * FROM VUVAD_RESPATIV ORDER BY CODIGO"), parent)
{
    setObjectName(QStringLiteral("FrmLocAtiv"));
    definirColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("PESS_MATRICULA"), QStringLiteral("Matrícula")},
                    {QStringLiteral("TIPO_RESP"), QStringLiteral("Tipo Responsável")},
                    {QStringLiteral("TIPO_ATIV"), QStringLiteral("Tipo Atividade")},
                    {QStringLiteral("DATA_REF"), QStringLiteral("Data Referência")},
                    {QStringLiteral("ORG_CODIGO"), QStringLiteral("Órgão")},
                    {QStringLiteral("ORDENADOR"), QStringLiteral("Ordenador")}},
                   true);
}

TFrmLocEmpenho::TFrmLocEmpenho(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa de Empenhos"), QStringLiteral("CdsLocEmpenho"),
                      QStringLiteral("SELECT PKEMP,NEMPG,EXTRACT(YEAR FROM DATAE) AS ANOEMPENHO FROM DESPES"),
                      parent)
{
    setObjectName(QStringLiteral("FrmLocEmpenho"));
    definirColunas({{QStringLiteral("ANOEMPENHO"), QStringLiteral("Ano Emp.")},
                    {QStringLiteral("NEMPG"), QStringLiteral("Nro Emp.")}},
                   true);
}

// The first query is the filter-0 search with no text: revenue codes of the chart's revenue
// accounts, with no bound values.
TFrmLocReceita::TFrmLocReceita(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Código da Receita"), QStringLiteral("CdsLoc"),
                      consultaPara(0, QString()).sql, parent)
{
    setObjectName(QStringLiteral("FrmLocReceita"));
    setWindowTitle(QStringLiteral("TCE -MT"));
    definirColunas({{QStringLiteral("CODRE"), QStringLiteral("Receita")},
                    {QStringLiteral("NOMRE"), QStringLiteral("Descrição")}},
                   true);
    m_pesquisa = criarPesquisa(QStringLiteral("Digite para Pesquisar"), false);
    // Each text change rebuilds the query with the TipoFiltro current at that moment and reopens
    // the dataset, so TipoFiltro must be set before typing starts.
    connect(m_pesquisa, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const Consulta c = consultaPara(TipoFiltro, texto);
        setCommandText(c.sql);
        abrir(c.parametros);
    });
}

TFrmLocReceita::Consulta TFrmLocReceita::consultaPara(int tipoFiltro, const QString& texto)
{
    // Blanks around the search are dropped. An empty or all-blank search gives a query with no
    // bound values.
    const QString t = texto.trimmed();
    // The pattern is a text of its own width, as the quoted literal was: a search longer than
    // the code column finds nothing instead of failing, and one longer than the pattern's width
    // is not bound at all.
    constexpr int kLarguraPadrao = 255;
    // The code condition comes first and the name condition second, and their values are joined in
    // the same order, so they line up with the placeholders in "((code) OR (name))".
    const auto busca = [&t](const char* codigo, const char* nome) {
        const db::Condition c = db::containsText(QLatin1String(codigo), t, kLarguraPadrao);
        const db::Condition n = db::containsText(QLatin1String(nome), t, kLarguraPadrao);
        std::vector<db::Value> valores = c.values;
        valores.insert(valores.end(), n.values.begin(), n.values.end());
        return Consulta{QStringLiteral("((%1) OR (%2))").arg(c.sql, n.sql), std::move(valores)};
    };
    // Filter 1 with an empty search lists every RECTAB row; with a search it keeps only rows whose
    // tipo is 'A'.
    if (tipoFiltro == 1) {
        if (t.isEmpty())
            return {QStringLiteral("SELECT   B.* FROM   RECTAB B Order by b.codre "), {}};
        Consulta c = busca("B.CODRE", "B.NOMRE");
        c.sql = QStringLiteral("SELECT   B.* FROM   RECTAB B WHERE   ") + c.sql +
                QStringLiteral("   AND ( B.tipo = 'A' ) Order by b.codre ");
        return c;
    }
    // Characters 2 to 11 of a type 'A' account starting with "4" give the revenue number: BALCO
    // "41112500100" gives "1112500100", which must equal CODRENUMERO.
    const QString base = QStringLiteral(
        "SELECT   A.* FROM   RECTAB A WHERE   A.CODRENUMERO IN (SELECT SUBSTRING(B.BALCO FROM 2 FOR 10) FROM "
        "CONPLA_TCE B WHERE B.BALCO LIKE '4%' AND B.TIPO = 'A') ");
    if (t.isEmpty())
        return {base + QStringLiteral("Order by a.codre "), {}};
    Consulta c = busca("A.CODRE", "A.NOMRE");
    c.sql = base + QStringLiteral("  AND ") + c.sql + QStringLiteral(" Order by a.codre ");
    return c;
}

void TFrmLocReceita::done(int resultado)
{
    // Every close, OK or Cancel, puts TipoFiltro back to 0, so the next use searches the chart's
    // revenue codes unless the caller sets it again.
    TipoFiltro = 0;
    TFrmLocConsulta::done(resultado);
}

TFrmLocContrato::TFrmLocContrato(TDM& dm, QWidget* parent)
    : TFrmLocConsulta(dm, QStringLiteral("Pesquisa Contratos"), QStringLiteral("CdsContratos"),
                      QStringLiteral("SELECT * FROM CONTRATOS ORDER BY CODIGO DESC"), parent)
{
    setObjectName(QStringLiteral("FrmLocContrato"));
    m_pesquisa = criarPesquisa(QStringLiteral("Persquise por Código ou Objeto"), true);
    connect(m_pesquisa, &QLineEdit::textChanged, this, [this](const QString& texto) { filtrar(texto); });
}

void TFrmLocContrato::showEvent(QShowEvent* event)
{
    // The query runs on every show event, before the base handler, so the first show sizes the
    // dialog from the rows just loaded.
    if (TipoPesqContrato == 1) {
        setCommandText(QStringLiteral("SELECT * FROM CONTRATOS ORDER BY CODIGO DESC"));
        abrir();
    } else {
        // The code is bound as a text of its own width, as a quoted literal would be: a code
        // longer than the column finds nothing instead of failing.
        setCommandText(QStringLiteral(
            "SELECT * FROM CONTRATOSADITAMENTO WHERE CONTRATO = CAST(? AS VARCHAR(255)) ORDER BY termo"));
        // CodPesqContrato is bound, not pasted into the query text.
        abrir({CodPesqContrato});
    }
    TFrmLocConsulta::showEvent(event);
}

void TFrmLocContrato::filtrar(const QString& texto)
{
    data::ClientDataSet& cds = dados();
    // The previous filter is cleared first, so an empty search shows every loaded row without
    // another query.
    cds.setFiltered(false);
    if (texto.isEmpty()) {
        // Every row comes back to the grid.
        atualizarGrade();
        return;
    }
    // Mode 1 searches a contract's code and object; any other mode searches an amendment's term
    // and description.
    const bool contratos = TipoPesqContrato == 1;
    const QString a = contratos ? QStringLiteral("CODIGO") : QStringLiteral("TERMO");
    const QString b = contratos ? QStringLiteral("OBJETO") : QStringLiteral("DESCRICAO");
    cds.setFilter(
        [a, b, texto](const data::RecordView& r) { return contem(r, a, texto) || contem(r, b, texto); });
    cds.setFiltered(true);
    // Refreshing the grid also makes the first remaining row the current record.
    atualizarGrade();
}

} // namespace core
