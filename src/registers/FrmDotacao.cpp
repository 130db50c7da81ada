/*
 * Builds the budget-amendment editor on top of FrmEditorColunas. The descriptor fixes the DESALD
 * grid, its two editable list columns and NLANC as the write key, and the form adds an entity
 * selector and a month selector above the grid. preparar fills those selectors once from
 * TABEMPRESA and the settings file, reads the exercise year from CADCLI.MEXER and hands
 * consultaDotacao's statement to setConsulta. m_carregado gates the selectors' change handler, so
 * the indexes set during the first preparar do not reopen the list. After that, each selection
 * change calls AbreTabela, which runs this preparar again and reopens the list.
 */
#include "registers/FrmDotacao.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

#include "core/BaseDados.h"
#include "core/TrataErros.h"
#include "port/IniFile.h"

namespace registers {

const QStringList& tiposAlteracao()
{
    // Built on the first call and returned by reference. The descriptor's list has no valor
    // function, so the chosen item's whole text is what TIPO_MS stores, its number before the dash
    // first.
    static const QStringList itens = {
        QStringLiteral("1-Anulação"),
        QStringLiteral("2-Crédito Especial"),
        QStringLiteral("3-Crédito Extraordinário"),
        QStringLiteral("4-Crédito Suplementar"),
        QStringLiteral("5-Alteração (para mais) do detalh. da despesa"),
        QStringLiteral("6-Anulação decorrente de alteração do detalh. da despesa"),
        QStringLiteral("7-Alteração (para mais) de fonte de recurso"),
        QStringLiteral("8-Anulação decorrente de alteração de fonte de recurso"),
        QStringLiteral("9-Incremento por Transposição ou Remanejamento"),
        QStringLiteral("10-Redução por Transposição ou Remanejamento"),
    };
    return itens;
}

const QStringList& tiposRecurso()
{
    static const QStringList itens = {
        QStringLiteral("1-Anulação de dotação"),
        QStringLiteral("2-Excesso de Arrecadação"),
        QStringLiteral("3-Operação de Crédito"),
        QStringLiteral("4-Superávit Financeiro"),
        QStringLiteral("5-Recursos sem despesa. oriundos de veto, emenda ou rejeição"),
        QStringLiteral("6-Reabertura no exerc. de créd. especiais ou extraordinários"),
        QStringLiteral("7-Excesso de Convênios"),
        QStringLiteral("8-Reserva de Contingência"),
    };
    return itens;
}

// The position in this list is what COMBOMES in the settings file holds, and the first two
// characters of an item are the month number that consultaDotacao binds.
const QStringList& mesesDotacao()
{
    static const QStringList itens = {
        QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
        QStringLiteral("04 - ABRIL"),   QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),   QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
        QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO"),
    };
    return itens;
}

DescritorEditor descritorDotacao()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Parametrizar Tipo de Alteração Orçamentária para Dotação");
    // Columns match the select's names, so DECRETO here is CADDECRETO.decretonum under its alias,
    // not DESALD.DECRETO. DECRETO, IE and VALOR get no title of their own.
    e.colunas = {{QStringLiteral("NLANC"), QStringLiteral("Nº Lanc.")},
                 {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                 {QStringLiteral("DECRETO"), {}},
                 {QStringLiteral("IE"), {}},
                 {QStringLiteral("VALOR"), {}},
                 {QStringLiteral("DTLAN"), QStringLiteral("Data Lançamento")},
                 {QStringLiteral("TIPO_MS"), QStringLiteral("Tipo Alteração LOA")},
                 {QStringLiteral("TIPO_RECURSO"), QStringLiteral("Tipo Recurso LOA")}};
    e.editaveis = {QStringLiteral("TIPO_MS"), QStringLiteral("TIPO_RECURSO")};
    e.tabela = QStringLiteral("DESALD");
    // registroDoEditor turns this one-column key into a WhereKeyOnly update, so each saved row is
    // found by NLANC alone.
    e.chave = {QStringLiteral("NLANC")};
    // Only the list's rows: the court files read their leading code.
    e.listas[QStringLiteral("TIPO_MS")] = {tiposAlteracao(), {}};
    e.listas[QStringLiteral("TIPO_RECURSO")] = {tiposRecurso(), {}};
    return e;
}

std::pair<QString, std::vector<db::Value>> consultaDotacao(const QString& entidade, const QString& mes,
                                                           int ano)
{
    // The year condition is always present and always the first bound value. The entity and month
    // conditions are appended only when the month text is non-blank, and the entity one also needs
    // a non-blank entity.
    QString sql = QStringLiteral(
        "SELECT A.nlanc, a.ficha, d.decretonum as decreto, a.ie, a.valor, a.dtlan, a.tipo_ms, a.tipo_recurso "
        "FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN TABEMPRESA C ON C.EMPRESA = "
        "B.EMPRESA INNER JOIN CADDECRETO D ON D.DECRETO = A.DECRETO WHERE EXTRACT(YEAR FROM A.DTLAN) = ?");
    std::vector<db::Value> parametros{db::Value(ano)};
    if (!mes.trimmed().isEmpty()) {
        if (!entidade.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND C.EMPRESA = ?");
            // Reads back the four-digit code that preencherEntidades puts first: "0012 - ..."
            // binds 12. A start that is not a number binds 0.
            parametros.emplace_back(entidade.left(4).toInt());
        }
        sql += QStringLiteral(" AND EXTRACT(MONTH FROM A.DTLAN) = ?");
        // Example: entity "0001 - X", month "03 - MARÇO" and ano N give the values {N, 1, 3}, in
        // the order of the placeholders.
        parametros.emplace_back(mes.left(2).toInt());
    }
    // The positions sort by entry number, ficha, decree number and IE, the first four selected
    // columns.
    return {sql + QStringLiteral(" ORDER BY  1,2,3,4 "), std::move(parametros)};
}

FrmDotacao::FrmDotacao(core::TDM& dm, QWidget* parent) : FrmEditorColunas(dm, descritorDotacao(), parent)
{
    setObjectName(QStringLiteral("TFrmDotacao"));
    // A public field, so it can be repointed before the first preparar, which is the only place it
    // is read.
    arquivoParametros =
        core::CaminhoDB(QStringLiteral("D"), dm.ambiente()) + QStringLiteral("TCEMSPARAM.INI");
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    m_entidade = new QComboBox(this);
    m_entidade->setObjectName(QStringLiteral("ComboTipoENT"));
    m_entidade->setEnabled(false);
    barra->addWidget(m_entidade, 1);
    barra->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("ComboMes"));
    m_mes->addItems(mesesDotacao());
    // -1 leaves the month blank until preparar applies the saved index. Both selectors stay
    // disabled until the first preparar ends.
    m_mes->setCurrentIndex(-1);
    m_mes->setEnabled(false);
    barra->addWidget(m_mes);
    // The bar is inserted at position 1 only when the frame's root layout is a QBoxLayout.
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout()))
        raiz->insertLayout(1, barra);
    auto* rodape = new QLabel(QStringLiteral("Esta correlação é referente ao XML Alteracao_LOA"), this);
    layout()->addWidget(rodape);
    // A change of either selector builds the list again, discarding what was not saved.
    for (QComboBox* c : {m_entidade, m_mes})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // While the first preparar clears the entity list and sets both indexes, m_carregado
            // is still false, so those index changes do not recurse into AbreTabela.
            if (m_carregado)
                AbreTabela();
        });
}

void FrmDotacao::preparar()
{
    // Only the first call fills the entities and reads the settings; later calls keep whatever the
    // user chose.
    if (!m_carregado) {
        preencherEntidades(dm(), m_entidade);
        const port::IniFile ini(arquivoParametros);
        const int entidade = ini.readInteger(QStringLiteral("TCEMS"), QStringLiteral("COMBOTIPOENT"), 0);
        const int mes = ini.readInteger(QStringLiteral("TCEMS"), QStringLiteral("COMBOMES"), 0);
        // A saved index outside the list, as with an empty TABEMPRESA, leaves the selector blank
        // (-1). A missing key reads 0, the first item.
        m_entidade->setCurrentIndex(entidade >= 0 && entidade < m_entidade->count() ? entidade : -1);
        m_mes->setCurrentIndex(mes >= 0 && mes < m_mes->count() ? mes : -1);
    }
    dm().abrirAux(dm().CdsAux, QStringLiteral("SELECT MEXER FROM CADCLI"));
    // MEXER is read as trimmed text and turned into an integer. With no CADCLI row or a text that
    // is not a number, the year is 0.
    const int ano =
        dm().CdsAux.isEmpty() ? 0 : dm().CdsAux.value(QStringLiteral("MEXER")).toString().trimmed().toInt();
    dm().CdsAux.close();
    // The selectors' current texts feed the statement, so a blank month lists the whole year for
    // every entity.
    auto [sql, parametros] = consultaDotacao(m_entidade->currentText(), m_mes->currentText(), ano);
    setConsulta(sql, std::move(parametros));
    // The flag is set, and the selectors enabled, only after the first statement has been handed
    // over.
    if (!m_carregado) {
        m_carregado = true;
        m_entidade->setEnabled(true);
        m_mes->setEnabled(true);
    }
}

} // namespace registers
