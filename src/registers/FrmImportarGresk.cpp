/*
 * Runs the import of active-debt write-offs into the inscription chosen in its grid, which reads
 * the tax or the non-tax inscription set as the Destino says. A search by movement dates and
 * situation fills m_marcas (MarcacaoBaixas), and the result table and both total labels are only
 * views of it: every action that changes marks rebuilds the table and rewrites the totals from
 * m_marcas. "Cancelada" searches go through the canal function, which builds its own server
 * connection on first use unless replaced; "Baixada" searches read the data module. "Importar"
 * passes the current inscription's CODIGO and EMPRESA, the four option edits and the marks to
 * importarBaixa, then focuses whatever widget that call names. The inscription grid gets its model
 * only when the dialog is first shown by the program.
 */
#include "registers/FrmImportarGresk.h"

#include <span>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/CanalDataSnapRest.h"
#include "core/Configuracao.h"
#include "core/Excecoes.h"
#include "core/TabelaTribunal.h"
#include "core/TrataErros.h"
#include "data/DataSetModel.h"
#include "registers/FrmEditorColunas.h"
#include "registers/FrmInscDiv.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

// Literals are read as UTF-8 so the accented Portuguese texts keep their characters.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Used both to show DATAMOVIM in the result and to copy it into EdDtMov on a double click, so the
// copied text fits that edit's 99/99/9999 mask.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The result columns after "IMPORTAR ?", titled with their field names read in words.
const char* const kColunas[] = {"IMPORTAR ?", "DATAMOVIM", "INSCRICAO_DIV", "ANODIVIDA", "FICHA",
                                "CODREC",     "NOMEREC",   "CONTA",         "TOTALBRUTO"};

// One description of the modality lookup, shared by the "..." picker and by the court-table check
// on show, so both name the same file.
Consulta consultaModalidade()
{
    return Consulta{Consulta::Tipo::Tribunal, q("MODALIDADE"), q("T.I. MODALIDADE BAIXA"),
                    q("MODALIDADE_BAIXA_DIVIDA_ATIVA.XML"), q("MBDA_CODIGO")};
}

} // namespace

// Builds the whole window; tributaria changes only the object name, height, title and notes. canal
// and escolherConsulta are public and get defaults here, and a caller may replace them before the
// first search or lookup.
FrmImportarGresk::FrmImportarGresk(core::TDM& dm, const Destino& destino, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_destino(destino)
{
    const bool trib = destino.tributaria;
    setWindowTitle(q("TCE - MT"));
    setObjectName(trib ? q("FrmImportarGreskTrib") : q("FrmImportarGreskNaoTrib"));
    resize(863, trib ? 648 : 655);
    // The REST channel is built lazily on the first "Cancelada" search, from the parameters of the
    // "D" database path in the data module's environment. It is then reused for the dialog's
    // lifetime, owned by m_canalProprio.
    canal = [this]() -> core::CanalDataSnap& {
        if (!m_canalProprio)
            m_canalProprio = std::make_unique<core::CanalDataSnapRest>(core::ConfigDataSnap::deParametros(
                core::ParametrosTcemt(core::CaminhoDB(QStringLiteral("D"), m_dm.ambiente()))));
        return *m_canalProprio;
    };
    // pastaTribunal is read when the picker runs, not here, so a folder set after construction
    // still applies.
    escolherConsulta = [this](const Consulta& c) { return escolherCodigo(m_dm, c, pastaTribunal, this); };

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(trib ? q("Integração de Dados - RECEITA TRIBUTÁRIA - GRESK")
                                   : q("Integração de Dados - RECEITA NÃO TRIBUTÁRIA - GRESK"),
                              this);
    titulo->setObjectName(q("LTitulo"));
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(
        q("Indique a referência da Inscrição da Dívida Ativa que deseja importar os dados:"), this));
    m_inscricoes = new QTableView(this);
    m_inscricoes->setObjectName(q("GridInscricoes"));
    m_inscricoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_inscricoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(m_inscricoes, 1);

    // Every edit gets the paste rule. Date edits also get the mask and put the cursor on the first
    // free slot. The edits are found again by object name through edit(), so these names are how
    // the rest of the class reaches them.
    auto novoEdit = [this](const char* nome, bool data) {
        auto* e = new QLineEdit(this);
        e->setObjectName(q(nome));
        controls::regrarColagem(*e);
        if (data) {
            e->setInputMask(q("99/99/9999"));
            controls::cursorNaPrimeiraVaga(*e);
        }
        return e;
    };

    auto* pesquisa = new QGroupBox(q(" Opções para Pesquisar "), this);
    auto* lp = new QHBoxLayout(pesquisa);
    lp->addWidget(new QLabel(q(" Data de Movimento"), pesquisa));
    lp->addWidget(novoEdit("EdDataIni", true));
    lp->addWidget(new QLabel(q("Até"), pesquisa));
    lp->addWidget(novoEdit("EdDataFim", true));
    lp->addWidget(new QLabel(q(" Tipo de Situação "), pesquisa));
    m_situacao = new QComboBox(pesquisa);
    m_situacao->setObjectName(q("CbSituacao"));
    // pesquisar compares the item data ("B"/"C"), not the visible text.
    m_situacao->addItem(q("Baixada"), q("B"));
    m_situacao->addItem(q("Cancelada"), q("C"));
    lp->addWidget(m_situacao);
    auto* btnPesquisar = new QPushButton(q("Pesquisar"), pesquisa);
    btnPesquisar->setObjectName(q("BtnPesquisar"));
    lp->addWidget(btnPesquisar);
    raiz->addWidget(pesquisa);
    raiz->addWidget(
        new QLabel(q("Obs: Para tipo de situação baixada, a pesquisa éprocessada pelo Contas e para "
                     "situação cancelada: diretamente pela base do GRESK."),
                   this));

    raiz->addWidget(new QLabel(q("Resultado da Pesquisa"), this));
    // The column count follows kColunas. mostrarResultado writes exactly one text per entry, in
    // the same order, so both must change together.
    m_resultado = new QTableWidget(0, int(std::size(kColunas)), this);
    m_resultado->setObjectName(q("GridResultado"));
    m_resultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultado->setStyleSheet(q("QTableWidget { background: #EFEFE6; }"));
    QStringList titulos;
    // The "IMPORTAR ?" title stays as written; only the field names after it go through
    // tituloColuna.
    titulos << q(kColunas[0]);
    for (const char* c : std::span(kColunas).subspan(1))
        titulos << core::tituloColuna(q(c));
    m_resultado->setHorizontalHeaderLabels(titulos);
    raiz->addWidget(m_resultado, 1);

    auto* importacao = new QGroupBox(q(" Opções para Importar"), this);
    auto* li = new QGridLayout(importacao);
    li->addWidget(new QLabel(q("Modalidade"), importacao), 0, 0);
    auto* linhaModalidade = new QHBoxLayout;
    linhaModalidade->addWidget(novoEdit("EdModalidade", false));
    auto* lupa = new QToolButton(importacao);
    lupa->setObjectName(q("LocModalidade"));
    lupa->setText(q("..."));
    linhaModalidade->addWidget(lupa);
    li->addLayout(linhaModalidade, 0, 1);
    li->addWidget(new QLabel(q("Motivo"), importacao), 0, 2);
    QLineEdit* motivo = novoEdit("EdMotivo", false);
    motivo->setToolTip(q("Quando Modalidade= '1' ou '2' ou '3' ou '7', Motivo é obrigatório."));
    li->addWidget(motivo, 0, 3);
    li->addWidget(new QLabel(q("Lei"), importacao), 0, 4);
    li->addWidget(novoEdit("EdLei", false), 0, 5);
    li->addWidget(new QLabel(q("Ano Lei"), importacao), 0, 6);
    li->addWidget(novoEdit("EdAnoLei", false), 0, 7);
    auto* btnImportar = new QPushButton(q("Importar"), importacao);
    btnImportar->setObjectName(q("BtnImportar"));
    li->addWidget(btnImportar, 0, 8);
    li->addWidget(new QLabel(q("Somente Ficha:"), importacao), 1, 0);
    li->addWidget(novoEdit("EdFicha", false), 1, 1);
    li->addWidget(new QLabel(q("Somente Dt.Mov:"), importacao), 1, 2);
    li->addWidget(novoEdit("EdDtMov", true), 1, 3);
    li->addWidget(new QLabel(q("Somente Receita:"), importacao), 1, 4);
    li->addWidget(novoEdit("EdReceita", false), 1, 5);
    auto* btnMarcar = new QPushButton(q("Marcar Opções"), importacao);
    btnMarcar->setObjectName(q("BtnMarcar"));
    auto* btnDesmarcar = new QPushButton(q("Desmarcar Opções"), importacao);
    btnDesmarcar->setObjectName(q("BtnDesmarcar"));
    li->addWidget(btnMarcar, 1, 6);
    li->addWidget(btnDesmarcar, 1, 7);
    raiz->addWidget(importacao);

    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(q("Total Bruto para Importar: "), this));
    m_bruto = new QLabel(q("0.00"), this);
    m_bruto->setObjectName(q("LbTotalBruto"));
    m_bruto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totais->addWidget(m_bruto);
    totais->addWidget(new QLabel(q("Total Encargos para Importar: "), this));
    m_encargos = new QLabel(q("0.00"), this);
    m_encargos->setObjectName(q("LbTotalEncargos"));
    m_encargos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totais->addWidget(m_encargos);
    totais->addStretch();
    raiz->addLayout(totais);
    raiz->addWidget(
        new QLabel(trib ? q("( OBS: Ocorrendo a visualização de receitas NÃO TRIBUTÁRIAS, certifique "
                            "da parametrização correta em:")
                        : q("( OBS: Ocorrendo a visualização de receitas TRIBUTÁRIAS, certifique da "
                            "parametrização correta em:"),
                   this));
    raiz->addWidget(new QLabel(
        q("GRESK > Tabelas Gerais > Empresas, Aba Cadastro/Bancos/Campo Contabilização das Receitas  )"),
        this));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    auto* fechar = new QPushButton(q("Fechar"), this);
    fechar->setObjectName(q("BtnFechar"));
    rodape->addWidget(fechar);
    raiz->addLayout(rodape);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { pesquisar(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { importar(); });
    connect(btnMarcar, &QPushButton::clicked, this, [this] { marcarFicha(true); });
    connect(btnDesmarcar, &QPushButton::clicked, this, [this] { marcarFicha(false); });
    connect(lupa, &QToolButton::clicked, this, [this] { localizarModalidade(); });
    connect(fechar, &QPushButton::clicked, this, [this] { close(); });
    // Every click is forwarded; clicarCelula itself ignores clicks outside the "IMPORTAR ?"
    // column.
    connect(m_resultado, &QTableWidget::cellClicked, this, [this](int l, int c) { clicarCelula(l, c); });
    connect(m_resultado, &QTableWidget::cellDoubleClicked, this, [this](int l, int) { duploClique(l); });
}

// Detaches the model from the inscription view, so the view no longer refers to it while the
// dialog's children are destroyed.
FrmImportarGresk::~FrmImportarGresk()
{
    if (m_inscricoes)
        m_inscricoes->setModel(nullptr);
}

// Same choice as the inscription register: tributaria picks CdsInscDivTrib, otherwise
// CdsInscDivNTrib.
data::ClientDataSet& FrmImportarGresk::inscricoes()
{
    return m_destino.tributaria ? m_dm.CdsInscDivTrib : m_dm.CdsInscDivNTrib;
}

// Returns null when no child has that name. The callers here only pass names created in the
// constructor.
QLineEdit* FrmImportarGresk::edit(const QString& nome) const
{
    return findChild<QLineEdit*>(nome);
}

QString FrmImportarGresk::totalBruto() const
{
    return m_bruto->text();
}

QString FrmImportarGresk::totalEncargos() const
{
    return m_encargos->text();
}

// Only shows asked for by the program reload the data. A spontaneous show, such as the window
// system restoring the window, keeps the current search and marks.
void FrmImportarGresk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        core::alargarParaGrades(*this);
        // The modality's picker and check read the court table: a missing one is told on
        // opening, over the window once it is on screen.
        core::conferirTabelasTribunal(pastaTribunal, {consultaModalidade().arquivo}, this);
    }
}

// The chain is opened on every show. The model, the column set and the row-following connection
// are made only once, because m_modelo stays non-null afterwards.
void FrmImportarGresk::FormShow()
{
    data::ClientDataSet& i = inscricoes();
    m_dm.abrirCadeia(i);
    if (!m_modelo) {
        m_modelo = new data::DataSetModel(i, this);
        m_inscricoes->setModel(m_modelo);
        // The inscriptions' columns as their register shows them, but for the register's date.
        std::vector<ColunaGrade> colunas = descritorInscricaoDivida(m_destino).colunas;
        std::erase_if(colunas,
                      [](const ColunaGrade& c) { return c.coluna == QLatin1String("DATACADASTRO"); });
        mostrarColunas(m_inscricoes, colunas);
        // Moving the grid's current row moves the data set. Rows start at 0 and recNo starts at 1,
        // so grid row 0 selects record 1.
        connect(m_inscricoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) {
                    if (atual.isValid())
                        inscricoes().setRecNo(atual.row() + 1);
                });
    }
    // Each show rereads the rows, returns to the first inscription and resets the marks' totals.
    m_modelo->reload();
    i.first();
    m_marcas.zerarTotais();
}

// The name is kept even when no widget has it, so focado() reports what a check asked for.
void FrmImportarGresk::focar(const QString& nome)
{
    m_focado = nome;
    if (auto* w = findChild<QWidget*>(nome))
        controls::focarCampo(*w);
}

void FrmImportarGresk::pesquisar()
{
    // The result of an earlier search, with its marks and totals, goes first: a search that
    // fails leaves nothing that "Importar" could write for another inscription or period.
    m_marcas = MarcacaoBaixas();
    mostrarResultado();
    mostrarTotais();
    data::ClientDataSet& i = inscricoes();
    // A search needs an active set positioned on a row (recNo > 0) whose EMPRESA is not null.
    // Either search would otherwise have no entity to read.
    if (!i.isActive() || i.recNo() <= 0 || i.value(q("EMPRESA")).isNull()) {
        mostrar(TipoMensagem::Simples,
                q("Entidade não definida ou referência da Dívida Ativa não indicada!"));
        focar(q("BtnPesquisar"));
        return;
    }
    const QString de = edit(q("EdDataIni"))->text();
    const QString ate = edit(q("EdDataFim"))->text();
    std::optional<std::vector<EntradaBaixa>> linhas;
    // "C" asks the server for cancelled entries; any other value, which here is only "B", reads
    // written-off ones from the accounting database.
    if (m_situacao->currentData().toString() == u"C") {
        // The server's failures are told as they are: their text is the server's, and the
        // program's handler would read words of the accounting database in it.
        try {
            linhas =
                pesquisarCanceladas(canal(), m_destino, i.value(q("EMPRESA")).toString(), de, ate, cdsVis);
        } catch (const core::Erro& e) {
            // cdsVis was the target of the failed call and is closed so nothing from that call
            // stays open in it.
            cdsVis.close();
            mostrar(TipoMensagem::ErroDialogo, e.mensagem());
            return;
        }
    } else {
        linhas = pesquisarBaixadas(m_dm, m_destino, de, ate);
    }
    // An empty optional means the search was refused and the result stays empty.
    // dataInvalidaDoPeriodo returns a negative value when neither date is to blame, 0 for the
    // start date and any other non-negative value for the end date.
    if (!linhas) {
        // A date refused by its message is typed again where it stands.
        if (const int recusada = dataInvalidaDoPeriodo(de, ate); recusada >= 0)
            focar(recusada == 0 ? q("EdDataIni") : q("EdDataFim"));
        return;
    }
    m_marcas = MarcacaoBaixas(std::move(*linhas));
    mostrarResultado();
    mostrarTotais();
}

void FrmImportarGresk::mostrarResultado()
{
    const auto& linhas = m_marcas.linhas();
    // Setting the row count first drops rows from a larger earlier result. setItem then replaces
    // every remaining item, so the table always matches m_marcas exactly.
    m_resultado->setRowCount(int(linhas.size()));
    for (int l = 0; l < int(linhas.size()); ++l) {
        const EntradaBaixa& e = linhas[size_t(l)];
        // Texts in kColunas order. The first column carries both "S"/"N" and a check box drawn
        // from the same flag.
        const QString textos[] = {e.importar ? q("S") : q("N"),
                                  e.dataMovim.toString(kFormatoData),
                                  QString::number(e.inscricaoDiv),
                                  QString::number(e.anoDivida),
                                  QString::number(e.ficha),
                                  e.codRec,
                                  e.nomeRec,
                                  e.conta,
                                  textoTotal(e.totalBruto)};
        for (int c = 0; c < int(std::size(textos)); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c == 0)
                item->setCheckState(e.importar ? Qt::Checked : Qt::Unchecked);
            // Only the last column, the gross total, is right-aligned.
            if (c == int(std::size(textos)) - 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_resultado->setItem(l, c, item);
        }
    }
}

void FrmImportarGresk::mostrarTotais()
{
    m_bruto->setText(textoTotal(m_marcas.totalBruto()));
    m_encargos->setText(textoTotal(m_marcas.totalEncargos()));
}

void FrmImportarGresk::clicarCelula(int linha, int coluna)
{
    // Only the "IMPORTAR ?" column toggles marks. The row is also checked against the marks, since
    // the table could hold rows that m_marcas no longer has.
    if (coluna != 0 || linha < 0 || linha >= int(m_marcas.linhas().size()))
        return;
    // Toggling one row changes the totals, so the table and both labels are rebuilt from the new
    // marks.
    m_marcas.alternar(size_t(linha));
    mostrarResultado();
    mostrarTotais();
}

void FrmImportarGresk::duploClique(int linha)
{
    // A double click outside the current result does nothing.
    if (linha < 0 || linha >= int(m_marcas.linhas().size()))
        return;
    const EntradaBaixa& e = m_marcas.linhas()[size_t(linha)];
    // Fills the "Somente ..." filters from the row, so "Marcar Opções" can then act on that row's
    // sheet.
    edit(q("EdFicha"))->setText(QString::number(e.ficha));
    edit(q("EdDtMov"))->setText(e.dataMovim.toString(kFormatoData));
    edit(q("EdReceita"))->setText(e.codRec);
}

void FrmImportarGresk::marcarFicha(bool marcar)
{
    // The sheet is passed as the text typed in EdFicha. MarcacaoBaixas decides how a blank or
    // unmatched text is handled.
    m_marcas.marcarFicha(edit(q("EdFicha"))->text(), marcar);
    mostrarResultado();
    mostrarTotais();
    // The current cell goes back to the first row after each change, if there is any row.
    if (m_resultado->rowCount() > 0)
        m_resultado->setCurrentCell(0, 0);
}

bool FrmImportarGresk::importar()
{
    data::ClientDataSet& i = inscricoes();
    InscricaoAlvo alvo;
    // CODIGO and EMPRESA are set on alvo only when a row is current and the value is not null.
    // Otherwise they keep their defaults, and importarBaixa judges the missing target.
    if (i.isActive() && i.recNo() > 0) {
        const db::Value codigo = i.value(q("CODIGO"));
        const db::Value empresa = i.value(q("EMPRESA"));
        if (!codigo.isNull())
            alvo.codigo = codigo.toInt();
        if (!empresa.isNull())
            alvo.empresa = empresa.toInt();
    }
    // The four options in the order OpcoesImportacao takes them: modality, motive, law, law year.
    const OpcoesImportacao opcoes{edit(q("EdModalidade"))->text(), edit(q("EdMotivo"))->text(),
                                  edit(q("EdLei"))->text(), edit(q("EdAnoLei"))->text()};
    QString foco;
    // importarBaixa may write into foco the name of the widget whose check failed; it stays empty
    // when there is nothing to focus.
    const bool ok = importarBaixa(m_dm, m_destino, alvo, opcoes, m_marcas, &foco);
    if (!foco.isEmpty())
        focar(foco);
    // The totals are redrawn whether or not the import succeeded, since the call receives the
    // marks and may change them.
    mostrarTotais();
    return ok;
}

void FrmImportarGresk::localizarModalidade()
{
    // Without a picker the button does nothing.
    if (!escolherConsulta)
        return;
    try {
        // An empty result, with no code chosen, leaves EdModalidade as it was.
        if (const std::optional<QString> codigo = escolherConsulta(consultaModalidade()))
            edit(q("EdModalidade"))->setText(*codigo);
    } catch (const core::TabelaTribunalAusente& ausente) {
        core::avisarTabelaAusente(ausente);
    }
}

} // namespace registers
