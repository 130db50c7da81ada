/*
 * Lists commitments joined to their budget line and entity, so the clerk can set each one's
 * replacement economic category and its earlier unit and programme. The entity box narrows the
 * list and reopens it when it changes. Leaving the box blank lists every entity. "Zerar Sub
 * Elementos" runs zerarSubElementos over the open list with a progress bar. The replaced
 * categories are only posted in the dataset; they reach DESPES by PKEMP when the form's own save
 * runs.
 */
#include "registers/FrmCatecRestos.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "core/BaseDados.h"
#include "data/DataSetModel.h"
#include "port/IntervaloEventos.h"
#include "port/MessageService.h"

namespace registers {

namespace {

// Element codes, compared with characters 7–8 of a category, for which a sub-element 99 is
// replaced by 00.
const QStringList kElementosSem99 = {QStringLiteral("05"), QStringLiteral("30"), QStringLiteral("32"),
                                     QStringLiteral("36"), QStringLiteral("39"), QStringLiteral("52"),
                                     QStringLiteral("92")};

} // namespace

// Rows are written to DESPES by PKEMP. The unit, programme and replacement category are the only
// typed columns; the current category is shown for comparison.
DescritorEditor descritorCatecRestos()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Correlação da Categoria da Despesa de  Empenhos de Restos a Pagar ");
    e.colunas = {{QStringLiteral("NEMPG"), QStringLiteral("Nº do Empenho")},
                 {QStringLiteral("DATAE"), QStringLiteral("Data do Empenho")},
                 {QStringLiteral("PKEMP"), QStringLiteral("Nº Lançto.")},
                 {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                 {QStringLiteral("CODLO_ANT"), QStringLiteral("Poder/Órgão/Unidade")},
                 {QStringLiteral("CFPRO_ANT"), QStringLiteral("Func. Prog.")},
                 {QStringLiteral("CATEC_ANT"), QStringLiteral("Categ. Econ. (ATUAL)")},
                 {QStringLiteral("CATEC_ANT2"), QStringLiteral("Categ. Econ. (ALTERADA)")}};
    e.editaveis = {QStringLiteral("CODLO_ANT"), QStringLiteral("CFPRO_ANT"), QStringLiteral("CATEC_ANT2")};
    e.tabela = QStringLiteral("DESPES");
    e.chave = {QStringLiteral("PKEMP")};
    return e;
}

// The entity filter is added between the fixed conditions only when the item is not blank. Its
// value is the item's first four characters read as an integer. For example, "0001 - ..." becomes
// 1, and text that is not a number becomes 0.
std::pair<QString, std::vector<db::Value>> consultaCatecRestos(const QString& entidade)
{
    QString sql = QStringLiteral(
        "SELECT dp.nempg, dp.pkemp, dp.Ficha, dp.datae, dp.catec_ant, dp.catec_ant2, dp.coduni_ms, dp.frg, "
        "dp.frc, dp.fonro, dp.VaOriginal, dp.tpem_resto, dp.ano_resto, dp.codlo_ant, dp.cfpro_ant FROM "
        "DESPES DP "
        "INNER JOIN DESDIS C ON C.FICHA = DP.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "WHERE EXTRACT(YEAR FROM DP.DATAE) < 2019");
    std::vector<db::Value> parametros;
    if (!entidade.trimmed().isEmpty()) {
        sql += QStringLiteral(" and d.empresa = ?");
        parametros.emplace_back(entidade.left(4).toInt());
    }
    sql += QStringLiteral(
        "  AND C.BALCO LIKE '3211%'   AND CAST(DP.VADEM AS NUMERIC(14,2)) > 0 order by   1, 2, 3");
    return {sql, std::move(parametros)};
}

// Characters 7–8 pick the element and 10–11 the sub-element. For example, "3.3.90.39.99" gives
// "39" and "99", so the result is "3.3.90.39." + "00". It is empty when the replacement already
// has "00" at 10–11. It is also empty for texts too short to reach those positions, since mid then
// yields fewer characters.
QString categoriaZerada(const QString& categoria, const QString& substituta)
{
    if (!kElementosSem99.contains(categoria.mid(7, 2)) || categoria.mid(10, 2) != QStringLiteral("99"))
        return {};
    if (!substituta.isEmpty() && substituta.mid(10, 2) == QStringLiteral("00"))
        return {};
    return categoria.left(10) + QStringLiteral("00");
}

int zerarSubElementos(data::ClientDataSet& cds, const std::function<void(int)>& avanco)
{
    // The current row is remembered so the grid returns to it once the loop has walked the whole
    // list from first to eof.
    const int anterior = cds.recNo();
    const int catec = cds.fieldIndex(QStringLiteral("CATEC_ANT"));
    const int catec2 = cds.fieldIndex(QStringLiteral("CATEC_ANT2"));
    // The replacement column is read-only only to the grid's typing rules, not to the rule.
    data::FieldDef& campo = cds.fieldDef(QStringLiteral("CATEC_ANT2"));
    const bool somenteLeitura = campo.readOnly;
    // Cleared only for the loop and restored after it. Otherwise setValue on CATEC_ANT2 would be
    // bound by the grid's typing rule.
    campo.readOnly = false;
    int alterados = 0;
    int n = 0;
    for (cds.first(); !cds.eof(); cds.next()) {
        const QString nova = categoriaZerada(cds.value(catec).toString(), cds.value(catec2).toString());
        if (!nova.isEmpty()) {
            cds.edit();
            cds.setValue(catec2, db::Value(nova));
            cds.post();
            ++alterados;
        }
        // Counts every visited row, changed or not, so a progress range of recordCount ends at its
        // maximum.
        if (avanco)
            avanco(++n);
    }
    campo.readOnly = somenteLeitura;
    // A recNo of 0 or less means there was no current row to return to.
    if (anterior > 0)
        cds.setRecNo(anterior);
    return alterados;
}

FrmCatecRestos::FrmCatecRestos(core::TDM& dm, QWidget* parent)
    : FrmEditorColunas(dm, descritorCatecRestos(), parent)
{
    setObjectName(QStringLiteral("TFrmCatecRestos"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    m_entidade = new QComboBox(this);
    m_entidade->setObjectName(QStringLiteral("ComboTipoENT"));
    // Kept disabled until the first preparar has filled it, so the user cannot pick an entity
    // before the list exists.
    m_entidade->setEnabled(false);
    barra->addWidget(m_entidade, 1);
    m_zerar = new QPushButton(QStringLiteral("Zerar Sub Elementos"), this);
    m_zerar->setObjectName(QStringLiteral("BtnZerar"));
    barra->addWidget(m_zerar);
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("p1"));
    m_progresso->setVisible(false);
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout())) {
        // The entity bar goes in as the layout's second item and the hidden progress bar as its
        // third, above the grid the base class placed.
        raiz->insertLayout(1, barra);
        raiz->insertWidget(2, m_progresso);
    }
    auto* rodape = new QLabel(
        QStringLiteral(
            "Esta correlação tem como referência o erro na validação do site \"Não existe mais "
            "subelemento 99 para os elementos 05, 30, 32, 36, 39 52 e 92\". Algumas das categorias "
            "econômicas utilizadas no Exercício anterior foram substituidas por serem inválidas para o "
            "Plano Atual (PCASP). Portanto é necessário fazer este relacionamento para validar com a "
            "dotação informada no empenho daquele período."),
        this);
    rodape->setWordWrap(true);
    layout()->addWidget(rodape);
    connect(m_entidade, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the box during the first preparar also fires this signal; the m_carregado guard
        // stops that from reopening the list inside preparar.
        if (m_carregado)
            AbreTabela();
    });
    connect(m_zerar, &QPushButton::clicked, this, [this] { BtnZerarClick(); });
}

void FrmCatecRestos::preparar()
{
    if (!m_carregado) {
        preencherEntidades(dm(), m_entidade);
        // No item is selected at first, so currentText is empty and the first list covers every
        // entity.
        m_entidade->setCurrentIndex(-1);
    }
    // Each reopen rebuilds the statement from the box's current text, so changing the entity
    // reruns the query with the new filter.
    auto [sql, parametros] = consultaCatecRestos(m_entidade->currentText());
    setConsulta(sql, std::move(parametros));
    if (!m_carregado) {
        m_carregado = true;
        m_entidade->setEnabled(true);
    }
}

void FrmCatecRestos::BtnZerarClick()
{
    const port::Message pergunta = port::Message::of(
        QStringLiteral("Informação"),
        QStringLiteral(
            "Zerar Subelementos da Categoria da Despesa do subelemento 99 e elementos 05, 30, 32, 36, "
            "39, 52 e 92!\rConfirma início do processo ?"),
        port::MsgIcon::Information, port::MsgButton::Yes | port::MsgButton::No);
    // Any answer but Yes leaves the list untouched.
    if (port::MessageService::current().show(pergunta) != port::MsgButton::Yes)
        return;
    data::ClientDataSet& d = cds();
    if (!d.isActive())
        return;
    // The bar's range is the row count; the callback below sets it to the count of rows visited so
    // far.
    m_progresso->setRange(0, d.recordCount());
    m_progresso->setValue(0);
    m_progresso->setVisible(true);
    QCoreApplication::processEvents();
    // Each callback moves the bar. Events are processed only when the IntervaloEventos copy
    // captured in the lambda reports vencido, so the UI repaints without a full event pass per
    // row.
    zerarSubElementos(d, [this, intervalo = port::IntervaloEventos()](int n) mutable {
        m_progresso->setValue(n);
        if (intervalo.vencido())
            QCoreApplication::processEvents();
    });
    // The model is reloaded once at the end, so the grid shows the posted replacements.
    if (auto* modelo = qobject_cast<data::DataSetModel*>(grade()->model()))
        modelo->reload();
    mostrar(TipoMensagem::Simples,
            QStringLiteral("Processo Efetuado ! Indique Gravar para confirmar alterações!"));
    m_progresso->setVisible(false);
}

} // namespace registers
