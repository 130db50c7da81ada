/*
 * Holds the machinery shared by the column editors: a delegate that colours and edits cells by
 * column name, helpers for detail grids, a batch apply of pending changes, the entity selector
 * fill, and the FrmEditorColunas frame. The constructor turns the DescritorEditor into a family C
 * register descriptor, installs the delegate on the main grid and, when filters exist, adds the
 * filter bar. Each AbreTabela runs preparar, which builds the statement either through the
 * descriptor's montar or from sqlBase plus a bound filter condition and the order; abrirLista then
 * opens it. The delegate looks lists and masks up by the upper-cased field name, so those maps
 * must be keyed in capitals.
 */
#include "registers/FrmEditorColunas.h"

#include <algorithm>
#include <iterator>

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "data/ClientDataSet.h"
#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/DelegadoGrade.h"
#include "core/Funcoes.h"
#include "data/DataSetModel.h"
#include "db/Transaction.h"

namespace registers {

namespace {

// Picks the editor for each cell: a drop-down when the column has a list, else a masked line edit
// when it has a mask, else whatever DelegadoGrade creates.
class DelegadoColunas : public core::DelegadoGrade {
public:
    DelegadoColunas(QTableView* grade, QStringList editaveis, QColor somenteLeitura,
                    std::map<QString, ListaColuna> listas, std::map<QString, QString> mascaras)
        : core::DelegadoGrade(grade), m_editaveis(std::move(editaveis)), m_somenteLeitura(somenteLeitura),
          m_listas(std::move(listas)), m_mascaras(std::move(mascaras))
    {
    }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        // The background follows the editaveis list, not the model's flags. Text stays black, and
        // the selection colour is the cell's own colour made darker by a factor of 115, so the
        // column colouring still shows on selected rows.
        o.backgroundBrush = editavel(indice) ? kCorEditavel : m_somenteLeitura;
        o.palette.setColor(QPalette::Text, Qt::black);
        o.palette.setColor(QPalette::HighlightedText, Qt::black);
        o.palette.setColor(QPalette::Highlight, o.backgroundBrush.color().darker(115));
        QStyledItemDelegate::paint(pintor, o, indice);
    }

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override
    {
        const auto lista = m_listas.find(coluna(indice));
        if (lista == m_listas.end()) {
            const auto mascara = m_mascaras.find(coluna(indice));
            if (mascara == m_mascaras.end())
                return core::DelegadoGrade::createEditor(pai, opcao, indice);
            // The mask goes on QStyledItemDelegate's plain editor rather than DelegadoGrade's. The
            // cursor is placed on the first empty slot, and pasting follows regrarColagem.
            QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
            if (auto* e = qobject_cast<QLineEdit*>(editor)) {
                e->setInputMask(mascara->second);
                controls::cursorNaPrimeiraVaga(*e);
                controls::regrarColagem(*e);
            }
            return editor;
        }
        auto* combo = new QComboBox(pai);
        // Not editable, so only a list item can be chosen.
        combo->setEditable(false);
        combo->addItems(lista->second.itens);
        combo->setMaxVisibleItems(10);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Matches the stored value, not the item text: each item goes through the list's
            // valor, and the first equal one is selected. A value outside the list, or an empty
            // one, leaves the combo at -1.
            const QString atual = indice.data(Qt::EditRole).toString();
            const auto& lista = m_listas.at(coluna(indice));
            int posicao = -1;
            for (int i = 0; i < lista.itens.size() && posicao < 0; ++i)
                if (valor(lista, lista.itens.at(i)) == atual)
                    posicao = i;
            combo->setCurrentIndex(posicao);
            return;
        }
        core::DelegadoGrade::setEditorData(editor, indice);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Nothing is written while no item is chosen, so a cell holding a value outside the
            // list keeps it unless the user picks an item.
            if (combo->currentIndex() >= 0)
                core::gravarCelula(*modelo, indice, valor(m_listas.at(coluna(indice)), combo->currentText()));
            return;
        }
        core::DelegadoGrade::setModelData(editor, modelo, indice);
    }

private:
    static QString valor(const ListaColuna& lista, const QString& item)
    {
        // Without a valor function, the item's whole text is both what is stored and what is
        // matched on reopening.
        return lista.valor ? lista.valor(item) : item;
    }
    static QString coluna(const QModelIndex& indice)
    {
        // The const_cast is needed because QModelIndex only exposes a const model. A grid over any
        // model other than DataSetModel yields an empty name.
        auto* modelo = qobject_cast<data::DataSetModel*>(const_cast<QAbstractItemModel*>(indice.model()));
        return modelo ? modelo->dataSet().field(indice.column()).name.toUpper() : QString();
    }
    bool editavel(const QModelIndex& indice) const
    {
        return m_editaveis.contains(coluna(indice), Qt::CaseInsensitive);
    }

    QStringList m_editaveis;
    QColor m_somenteLeitura;
    std::map<QString, ListaColuna> m_listas;
    std::map<QString, QString> m_mascaras;
};

// Maps the editor descriptor onto family C. WhereKeyOnly and the key fields are set only when a
// key is given; with no key, the ApplyOptions defaults stand for that table.
DescritorRegistro registroDoEditor(const DescritorEditor& e)
{
    DescritorRegistro d;
    d.familia = Familia::C;
    d.titulo = e.titulo;
    d.sqlPropria = e.sqlBase;
    d.colunas = e.colunas;
    d.colunasEditaveis = e.editaveis;
    data::ApplyOptions gravacao;
    gravacao.tableName = e.tabela;
    if (!e.chave.isEmpty()) {
        gravacao.keyFields = e.chave;
        gravacao.mode = data::UpdateMode::WhereKeyOnly;
    }
    d.gravacao = gravacao;
    return d;
}

} // namespace

db::Condition condicaoFiltro(const FiltroColuna& filtro, const QString& texto)
{
    // Numeric columns are cast to VARCHAR(40) so LIKE matches their decimal text. For example, a
    // value of 1203 is found by the text "20".
    const QString coluna =
        filtro.numerico ? QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(filtro.coluna) : filtro.coluna;
    // The text is as long as the user typed it, whatever the column's width: a text no column
    // of these editors can hold finds nothing.
    return db::containsText(coluna, texto, kLarguraFiltro);
}

QStyledItemDelegate* novoDelegadoColunas(QTableView* grade, QStringList editaveis, QColor somenteLeitura,
                                         std::map<QString, ListaColuna> listas,
                                         std::map<QString, QString> mascaras)
{
    return new DelegadoColunas(grade, std::move(editaveis), somenteLeitura, std::move(listas),
                               std::move(mascaras));
}

QTableView* novaGradeDetalhe(QWidget* dono, data::ClientDataSet& cds, const QString& nome,
                             const QStringList& editaveis, QColor somenteLeitura,
                             std::map<QString, QString> mascaras)
{
    auto* grade = new QTableView(dono);
    grade->setObjectName(nome);
    grade->setModel(new data::DataSetModel(cds, grade));
    // Detail grids get no drop-down lists, only masks or the default editor.
    grade->setItemDelegate(novoDelegadoColunas(grade, editaveis, somenteLeitura, {}, std::move(mascaras)));
    recusarLinhasNovas(grade);
    return grade;
}

void mostrarColunas(QTableView* grade, const std::vector<ColunaGrade>& colunas)
{
    // Precondition: the grid's model is a data::DataSetModel, as novaGradeDetalhe sets it; the
    // cast result is used without a check.
    auto* modelo = qobject_cast<data::DataSetModel*>(grade->model());
    const data::ClientDataSet& cds = modelo->dataSet();
    for (int i = 0; i < cds.fieldCount(); ++i) {
        const data::FieldDef& campo = cds.field(i);
        const auto c = std::find_if(colunas.begin(), colunas.end(), [&](const ColunaGrade& x) {
            return x.coluna.compare(campo.name, Qt::CaseInsensitive) == 0;
        });
        // Every field not named in colunas is hidden; names compare case-insensitively. A listed
        // column with a title shows that title, and otherwise a field without a display label gets
        // tituloColuna of its name.
        grade->setColumnHidden(i, c == colunas.end());
        if (c != colunas.end() && !c->titulo.isEmpty())
            modelo->setHeaderData(i, Qt::Horizontal, c->titulo);
        else if (campo.displayLabel.isEmpty())
            modelo->setHeaderData(i, Qt::Horizontal,
                                  core::tituloColuna(campo.name)); // in words, never its name
    }
    // The columns in the given order, whatever the select's order.
    QHeaderView* titulos = grade->horizontalHeader();
    // posicao advances only for listed columns the dataset has, so a missing name leaves no gap.
    // Example: colunas {B, A} over fields A, B, C puts B first, then A, then C.
    int posicao = 0;
    for (const ColunaGrade& c : colunas)
        if (const int i = cds.fieldIndex(c.coluna); i >= 0)
            titulos->moveSection(titulos->visualIndex(i), posicao++);
    modelo->reload();
}

void ajustarGradeDetalhe(QTableView* grade, const std::vector<ColunaGrade>& colunas,
                         const QStringList& editaveis)
{
    auto* modelo = qobject_cast<data::DataSetModel*>(grade->model());
    data::ClientDataSet& cds = modelo->dataSet();
    for (int i = 0; i < cds.fieldCount(); ++i) {
        const QString nome = cds.field(i).name;
        // Read-only is set on the dataset's field definitions, not only in the painting. Titles
        // are copied into displayLabel before mostrarColunas runs.
        cds.fieldDef(nome).readOnly = !editaveis.contains(nome, Qt::CaseInsensitive);
        const auto c = std::find_if(colunas.begin(), colunas.end(), [&](const ColunaGrade& x) {
            return x.coluna.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (c != colunas.end() && !c->titulo.isEmpty())
            cds.fieldDef(nome).displayLabel = c->titulo;
    }
    mostrarColunas(grade, colunas);
}

int aplicarGrade(core::TDM& dm, data::ClientDataSet& cds, db::Transaction& transacao, const QString& tabela,
                 const QStringList& chave)
{
    // An open edit is posted first so the row still being typed counts among the changes.
    if (cds.state() == data::ClientDataSet::State::Edit)
        cds.post();
    // dm.Erros is reset before the early return, so a call with no pending changes leaves 0 there
    // too.
    dm.Erros = 0;
    if (cds.changeCount() == 0)
        return 0;
    data::ApplyOptions opcoes;
    opcoes.tableName = tabela;
    opcoes.keyFields = chave;
    opcoes.mode = data::UpdateMode::WhereKeyOnly;
    opcoes.maxErrors = 0;
    opcoes.onError = [&dm](const data::ApplyError& erro) { dm.Tratar_Erro(erro.message); };
    // The error count is both stored and returned. The transaction is neither committed nor rolled
    // back here; that is left to the caller.
    dm.Erros = cds.applyUpdates(transacao, opcoes).errorCount;
    return dm.Erros;
}

void preencherEntidades(core::TDM& dm, QComboBox* combo)
{
    // Clearing changes the combo's current index, which fires currentIndexChanged; FrmDotacao
    // guards its handler with m_carregado.
    combo->clear();
    dm.abrirAux(dm.CdsAux, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
    // Example: EMPRESA 7 named "Fundo" becomes "0007 - FUNDO", and consultaDotacao reads the code
    // back with left(4).
    for (dm.CdsAux.first(); !dm.CdsAux.eof(); dm.CdsAux.next())
        combo->addItem((QStringLiteral("%1").arg(dm.CdsAux.value(QStringLiteral("EMPRESA")).toInt(), 4, 10,
                                                 QLatin1Char('0')) +
                        QStringLiteral(" - ") + dm.CdsAux.value(QStringLiteral("NOME")).toString())
                           .toUpper());
    dm.CdsAux.close();
}

FrmEditorColunas::FrmEditorColunas(core::TDM& dm, DescritorEditor editor, QWidget* parent)
    : FrmRegistro(dm, registroDoEditor(editor), parent), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("FrmEditorColunas"));
    grade()->setObjectName(QStringLiteral("Dbxml"));
    // The main grid's delegate is built from the descriptor's editaveis, read-only colour, lists
    // and masks.
    grade()->setItemDelegate(novoDelegadoColunas(grade(), m_editor.editaveis, m_editor.corSomenteLeitura,
                                                 m_editor.listas, m_editor.mascaras));
    // Without filters no bar is built and the three filter pointers stay null, which preparar
    // checks before use.
    if (m_editor.filtros.empty())
        return;
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Filtrar por:"), this));
    m_cbFiltro = new QComboBox(this);
    m_cbFiltro->setObjectName(QStringLiteral("CbFiltro"));
    for (const FiltroColuna& f : m_editor.filtros)
        m_cbFiltro->addItem(f.legenda);
    // -1 means no filter is chosen, so text typed before picking a filter is ignored.
    m_cbFiltro->setCurrentIndex(-1);
    barra->addWidget(m_cbFiltro);
    barra->addWidget(new QLabel(QStringLiteral("Filtro:"), this));
    m_edFiltro = new QLineEdit(this);
    m_edFiltro->setObjectName(QStringLiteral("EdFiltro"));
    barra->addWidget(m_edFiltro, 1);
    m_btFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    m_btFiltrar->setObjectName(QStringLiteral("BtFiltrar"));
    barra->addWidget(m_btFiltrar);
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout()))
        raiz->insertLayout(1, barra);
    // Only the Filtrar button reopens the list; typing or changing the filter choice alone does
    // not.
    connect(m_btFiltrar, &QPushButton::clicked, this, [this] { AbreTabela(); });
}

void FrmEditorColunas::preparar()
{
    // montar gets an empty column when no filter is chosen, and the text as typed, even when
    // empty. On that path it sets both the condition and the order, since ordem is not appended.
    const int escolhido = m_cbFiltro ? m_cbFiltro->currentIndex() : -1;
    const QString texto = m_edFiltro ? m_edFiltro->text() : QString();
    const QString coluna = escolhido >= 0 ? m_editor.filtros.at(escolhido).coluna : QString();
    if (m_editor.montar) {
        auto [sql, parametros] = m_editor.montar(coluna, texto);
        setConsulta(sql, std::move(parametros));
        return;
    }
    QString sql = m_editor.sqlBase;
    std::vector<db::Value> parametros;
    // A chosen filter with an empty text adds no condition. Text typed without a chosen filter is
    // likewise ignored.
    if (escolhido >= 0 && !texto.isEmpty()) {
        db::Condition condicao = condicaoFiltro(m_editor.filtros.at(escolhido), texto);
        sql +=
            (m_editor.baseComCondicao ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicao.sql;
        std::move(condicao.values.begin(), condicao.values.end(), std::back_inserter(parametros));
    }
    setConsulta(sql + m_editor.ordem, std::move(parametros));
}

void FrmEditorColunas::AbreTabela()
{
    // preparar must set the statement before abrirLista opens it. For FrmDotacao, its own override
    // is the one that runs here.
    preparar();
    abrirLista();
}

} // namespace registers
