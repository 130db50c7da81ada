/*
 * Builds the landscape annex reports and prints them from their data. Each annex comes as a
 * DescritorAnexo. layoutComum turns it into a layout with a header region, a tabular or custom
 * body, a footer, totals, a long date and three signature regions, then sets texts to wrap.
 * TdmAnexos keeps one Cadeia per roman numeral, holding the data set, its pipeline, the report and
 * any extra tables; it is created on first print and reused afterwards. imprimir runs the print
 * steps in order, builds the query through SqlAnexo with positional parameters, and hands the
 * report to m_saida, which previews by default or can export to PDF. The class also keeps one
 * data-entry data set and SELECT command per annex.
 */
#include "annexes/UdmAnexos.h"

#include <cmath>

#include <QDir>

#include "annexes/UdmRelatorios.h"
#include "core/BaseDados.h"
#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "core/uAppException.h"

namespace annexes {

using report::Element;
using report::FontSpec;
using report::HAlign;

namespace {

// Line separator inside the error messages built by mensagemErroDe.
const QString kCr = QStringLiteral("\r");
// A4 landscape less the margins of 6.35 mm.
constexpr double kLargura = 284.0;
// The column titles start just under the 26 mm header region. The page header is then 27 + 9 + 1 =
// 37 mm high.
constexpr double kTopoTitulos = 27.0;
constexpr double kAlturaTitulos = 9.0;

// Shorthand for fonteAnexo, kept local so the layout code below stays short.
FontSpec fonte(double pontos, bool negrito = false)
{
    return fonteAnexo(pontos, negrito);
}

// One signature block: a line, then name, position and CPF of the slot.
Element regiaoAssinatura(const QString& lado, const QString& arabico, double x, double y)
{
    // Maps the slot prefix to the field suffix: "ESQ" gives ESQUERDA, "CEN" gives CENTRO, and any
    // other value gives DIREITA. So "ESQ" reads NOME_ESQUERDA, CARGO_ESQUERDA and CPF_ESQUERDA.
    const QString campo = lado == u"ESQ"   ? QStringLiteral("ESQUERDA")
                          : lado == u"CEN" ? QStringLiteral("CENTRO")
                                           : QStringLiteral("DIREITA");
    const QString p = QStringLiteral("DBPAssinatura");
    // For example "CEN_3". imprimir toggles visibility by the full name "ppRegionCEN_" + arabico,
    // and estreitar repositions by the prefix, so these names must not change.
    const QString sufixo = lado + u'_' + arabico;
    // The block is 90 by 18 mm. The children's rects are relative to the region: the line sits at
    // 1, then name, position and CPF at 2, 7 and 12.
    return Element::region(
        QStringLiteral("ppRegion") + sufixo, {x, y, 90, 18},
        {Element::line(QStringLiteral("ppLineAss") + sufixo, {5, 1, 80, 0}),
         Element::dataField(QStringLiteral("ppNomeAss") + sufixo, {0, 2, 90, 5}, p,
                            QStringLiteral("NOME_") + campo, {}, HAlign::Center, fonte(8, true)),
         Element::dataField(QStringLiteral("ppCargoAss") + sufixo, {0, 7, 90, 5}, p,
                            QStringLiteral("CARGO_") + campo, {}, HAlign::Center),
         Element::dataField(QStringLiteral("ppCpfAss") + sufixo, {0, 12, 90, 5}, p,
                            QStringLiteral("CPF_") + campo, {}, HAlign::Center)},
        false);
}

// The column titles and the detail line of a tabular annex.
void corpoTabular(const DescritorAnexo& a, report::ReportLayout& l)
{
    // Running left edge, the sum of the widths of the columns before this one, so each title and
    // its field line up.
    double x = 0;
    // Every row is 5 mm unless some column has a second line under it; then the whole detail band
    // becomes 10 mm.
    double alturaDetalhe = 5;
    for (int i = 0; i < int(a.colunas.size()); ++i) {
        const ColunaAnexo& c = a.colunas[size_t(i)];
        const QString n = QString::number(i + 1);
        Element titulo =
            Element::label(QStringLiteral("lblColuna") + n, {x, kTopoTitulos, c.largura, kAlturaTitulos},
                           c.titulo, fonte(8, true), HAlign::Center);
        titulo.wordWrap = true;
        titulo.border = true;
        l.pageHeader.elements.push_back(titulo);

        // The field is inset 0.5 mm inside the bordered title column, and y is relative to the
        // detail band. A column at x 20 with width 30 gives a field at 20.5 and 29 wide.
        const QRectF r{x + 0.5, 0.5, c.largura - 1, 4.5};
        // The column still takes its width, because x advances below.
        if (c.campo.isEmpty()) {
            // A column without a field prints empty.
        } else if (c.memo) {
            Element m = Element::memo(QStringLiteral("ppDBMemo") + n, r, {}, c.campo, {}, c.alinhamento);
            m.stretch = true;
            l.detail.elements.push_back(m);
        } else if (!c.campoFim.isEmpty()) {
            // A range column splits its inner width 45/10/45. Width 31 gives an inner width of 30
            // and parte 13.5. The start field is at x+0.5 and the link text is 3 mm wide at x+14.
            // The end field starts at r.right() − 13.5.
            const double parte = (c.largura - 1) * 0.45;
            l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBText") + n,
                                                           {r.x(), r.y(), parte, 4.5}, {}, c.campo, c.formato,
                                                           HAlign::Center));
            l.detail.elements.push_back(Element::label(QStringLiteral("ppLigacao") + n,
                                                       {r.x() + parte, r.y(), r.width() - 2 * parte, 4.5},
                                                       c.ligacao, {}, HAlign::Center));
            l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBTextFim") + n,
                                                           {r.right() - parte, r.y(), parte, 4.5}, {},
                                                           c.campoFim, c.formato, HAlign::Center));
        } else {
            l.detail.elements.push_back(
                Element::dataField(QStringLiteral("ppDBText") + n, r, {}, c.campo, c.formato, c.alinhamento));
        }
        // The second value sits 5 mm below the first, with the same inset, format and alignment.
        if (!c.campoAbaixo.isEmpty()) {
            l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBTextAbaixo") + n,
                                                           {r.x(), r.y() + 5, r.width(), 4.5}, {},
                                                           c.campoAbaixo, c.formato, c.alinhamento));
            alturaDetalhe = 10;
        }
        x += c.largura;
    }
    // Set once after all columns, so one column with campoAbaixo makes every row 10 mm.
    l.detail.height = alturaDetalhe;
}

// The totals of the summary under their columns, the caption left of the first.
double totais(const DescritorAnexo& a, report::ReportLayout& l)
{
    // Returns the height used at the top of the summary. With no total fields there is no line and
    // the date starts at 4.
    if (a.camposTotal.isEmpty())
        return 0;
    bool primeiro = true;
    // For each total field, the first column whose field matches it, ignoring case, gets the calc.
    // A total with no matching column adds nothing. x is that column's left edge.
    for (int t = 0; t < a.camposTotal.size(); ++t) {
        double x = 0;
        for (const ColunaAnexo& c : a.colunas) {
            if (c.campo.compare(a.camposTotal[t], Qt::CaseInsensitive) == 0) {
                // The caption is added once, right-aligned in up to 40 mm just left of the first
                // matched column. x 25 gives {0,1,25,5}, x 100 gives {60,1,40,5}, and a first
                // column at x 0 gives a zero-width caption.
                if (primeiro) {
                    const double largura = std::min(x, 40.0);
                    l.summary.elements.push_back(Element::label(QStringLiteral("lblTotal"),
                                                                {x - largura, 1, largura, 5}, a.rotuloTotal,
                                                                fonte(8, true), HAlign::Right));
                    primeiro = false;
                }
                l.summary.elements.push_back(Element::calc(
                    QStringLiteral("ppDBCalcTotal") + QString::number(t + 1), {x + 0.5, 1, c.largura - 1, 5},
                    {}, c.campo, a.formatoTotal, report::CalcReset::Report, {}, fonte(8, true)));
                // Only the first matching column gets this total.
                break;
            }
            x += c.largura;
        }
    }
    // The rule across the top of the summary is drawn whenever some total field is listed, even
    // when no column matched.
    l.summary.elements.push_back(Element::line(QStringLiteral("ppLineTotal"), {0, 0.5, kLargura, 0}));
    return 8;
}

// The values of the rows wrap inside their column and grow their band, so that a text
// longer than its column is printed whole; sub-reports likewise.
void quebrarTextos(std::vector<Element>& elementos);

// Covers title, detail, summary and the group bands, but not the page header or footer, so the
// column titles and the footer keep their fixed heights.
void quebrarTextos(report::ReportLayout& l)
{
    for (report::Band* b : {&l.title, &l.detail, &l.summary})
        quebrarTextos(b->elements);
    for (report::Group& g : l.groups) {
        quebrarTextos(g.header.elements);
        quebrarTextos(g.footer.elements);
    }
}

// Only fields and memos change. The walk goes down into region children and into sub-report
// layouts.
void quebrarTextos(std::vector<Element>& elementos)
{
    for (Element& e : elementos) {
        if (e.kind == report::ElementKind::Field || e.kind == report::ElementKind::Memo) {
            e.wordWrap = true;
            e.stretch = true;
        }
        quebrarTextos(e.children);
        if (e.subReport)
            quebrarTextos(*e.subReport);
    }
}

} // namespace

// Moves the left margin and refits the top-level elements of the title, page header, page footer
// and summary; the detail is left as it is. An element spanning the whole 284 mm takes the
// printable width, rounded down. Centre and right signature regions are re-placed. A printable
// width of 270.4 gives 270, and a 90 mm centre region then moves to x 90.
void estreitar(report::ReportLayout& l, double margemEsquerda)
{
    l.page.marginLeft = margemEsquerda;
    const double largura = std::floor(l.page.printableWidth());
    for (report::Band* b : {&l.title, &l.pageHeader, &l.pageFooter, &l.summary}) {
        for (Element& e : b->elements) {
            if (e.rect.left() < 0.01 && e.rect.right() > kLargura - 0.01)
                e.rect.setWidth(largura);
            else if (e.name.startsWith(QStringLiteral("ppRegionCEN_")))
                e.rect.moveLeft((largura - e.rect.width()) / 2);
            else if (e.name.startsWith(QStringLiteral("ppRegionDIR_")))
                e.rect.moveLeft(largura - e.rect.width());
        }
    }
}

// The other FontSpec members keep their defaults.
FontSpec fonteAnexo(double pontos, bool negrito)
{
    FontSpec f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// --- SqlAnexo ---

SqlAnexo::SqlAnexo(QString mes, QString entidade, QString colunaEntidade, QString prazo)
    : m_mes(std::move(mes)), m_entidade(std::move(entidade)), m_coluna(std::move(colunaEntidade)),
      m_prazo(std::move(prazo))
{
}

// Appends raw SQL; any value meant as a parameter must go through valor so that placeholders and
// parameters stay in step.
SqlAnexo& SqlAnexo::operator<<(const QString& texto)
{
    m_texto += texto;
    return *this;
}

// Adds "AND col = ? " only when the annex names an entity column and the entity is not "0", which
// means all entities. The SQL must already have a WHERE clause before this is called.
SqlAnexo& SqlAnexo::filtro()
{
    if (!m_coluna.isEmpty() && m_entidade != u"0") {
        m_texto += QStringLiteral("AND ") + m_coluna + QStringLiteral(" = ");
        valor(m_entidade);
        m_texto += u' ';
    }
    return *this;
}

// Each '?' is appended together with its value, so parameter order is placeholder order.
SqlAnexo& SqlAnexo::valor(const db::Value& v)
{
    m_texto += u'?';
    m_parametros.push_back(v);
    return *this;
}

// --- the module ---

struct TdmAnexos::Cadeia {
    // The pipeline is built over cds, which works because cds is declared, and so constructed,
    // before it.
    explicit Cadeia(const DescritorAnexo& a) : pipeline(cds), rel(TdmAnexos::layoutComum(a))
    {
        cds.setName(QStringLiteral("cdsAnexo") + a.romano);
    }
    data::ClientDataSet cds;
    report::DataSetPipeline pipeline;
    report::Report rel;
    struct Tabela {
        data::ClientDataSet cds;
        std::unique_ptr<report::DataSetPipeline> pipeline;
    };
    // Held through unique_ptr so that the addresses registered with the report stay valid as the
    // map grows.
    std::map<QString, std::unique_ptr<Tabela>> tabelas;

    // The first request for a name creates the data set and registers its pipeline under
    // nomePipeline. Later requests for that name return the same data set and ignore nomePipeline.
    data::ClientDataSet& tabela(const QString& nome, const QString& nomePipeline)
    {
        auto& t = tabelas[nome];
        if (!t) {
            t = std::make_unique<Tabela>();
            t->cds.setName(nome);
            t->pipeline = std::make_unique<report::DataSetPipeline>(t->cds);
            rel.setPipeline(nomePipeline, t->pipeline.get());
        }
        return t->cds;
    }
};

// The header, signature and logo pipelines wrap data sets of the shared module, so every annex
// reads the same ones.
TdmAnexos::TdmAnexos(core::TDM& dm, TdmRelatorios& relatorios)
    : m_dm(dm), m_relatorios(relatorios), m_cabecalho(dm.Cabecalho), m_assinatura(dm.CdsAssinatura),
      m_logo(dm.CdsLogo)
{
    // Default output: an unparented preview. Replace m_saida to change this.
    m_saida = [](report::Report& rel, const DescritorAnexo&) { rel.preview(nullptr); };
}

TdmAnexos::~TdmAnexos() = default;

// The file goes into pasta, named after the annex's report name plus ".pdf".
TdmAnexos::Saida TdmAnexos::saidaPdf(const QString& pasta)
{
    return [pasta](report::Report& rel, const DescritorAnexo& a) {
        rel.exportPdf(QDir(pasta).filePath(a.relatorio() + QStringLiteral(".pdf")));
    };
}

// The layout is built from the descriptor only here, on the first print of that roman numeral.
// Later prints reuse the report with whatever layout it then holds.
TdmAnexos::Cadeia& TdmAnexos::cadeia(const DescritorAnexo& anexo)
{
    auto& c = m_cadeias[anexo.romano];
    if (!c) {
        c = std::make_unique<Cadeia>(anexo);
        c->rel.setPipeline(anexo.pipeline(), &c->pipeline);
        c->rel.setPipeline(QStringLiteral("Dados_Cabecalho"), &m_cabecalho);
        c->rel.setPipeline(QStringLiteral("DBPAssinatura"), &m_assinatura);
        c->rel.setPipeline(QStringLiteral("ppLogo"), &m_logo);
    }
    return *c;
}

// Null until that annex has been printed at least once; the same holds for tabela and relatorio.
data::ClientDataSet* TdmAnexos::dados(const QString& romano)
{
    auto it = m_cadeias.find(romano);
    return it == m_cadeias.end() ? nullptr : &it->second->cds;
}

data::ClientDataSet* TdmAnexos::tabela(const QString& romano, const QString& nome)
{
    auto it = m_cadeias.find(romano);
    if (it == m_cadeias.end())
        return nullptr;
    auto t = it->second->tabelas.find(nome);
    return t == it->second->tabelas.end() ? nullptr : &t->second->cds;
}

report::Report* TdmAnexos::relatorio(const QString& romano)
{
    auto it = m_cadeias.find(romano);
    return it == m_cadeias.end() ? nullptr : &it->second->rel;
}

QString TdmAnexos::mensagemErro(const QString& romano, const QString& erro)
{
    return mensagemErroDe(QStringLiteral("Anexo ") + romano, erro);
}

// For example "Ocorreu um erro durante a impressão do Anexo IV.\rErro: …".
QString TdmAnexos::mensagemErroDe(const QString& relatorio, const QString& erro)
{
    return QStringLiteral("Ocorreu um erro durante a impressão do ") + relatorio + u'.' + kCr +
           QStringLiteral("Erro: ") + erro;
}

// The month is trimmed and read as a number, so " 3" gives "Marco". Text that is not a number
// reads as 0, and 0 or anything over 12 gives an empty string.
QString TdmAnexos::MesExtenso(const QString& Mes)
{
    static const char* const kNomes[] = {"Janeiro",  "Fevereiro", "Marco",    "Abril",
                                         "Maio",     "Junho",     "Julho",    "Agosto",
                                         "Setembro", "Outubro",   "Novembro", "Dezembro"};
    const int m = Mes.trimmed().toInt();
    return m >= 1 && m <= 12 ? QString::fromLatin1(kNomes[m - 1]) : QString();
}

// Every data-entry set except CdsXLII starts a new record with CODIGO 0; the name is compared
// ignoring case.
void TdmAnexos::ligarNovoRegistro(data::ClientDataSet& cds)
{
    if (cds.name().compare(QStringLiteral("CdsXLII"), Qt::CaseInsensitive) == 0)
        return;
    cds.setOnNewRecord([](data::ClientDataSet& d) { d.setValue(QStringLiteral("CODIGO"), 0); });
}

// Created on first use, named "Cds" + romano, and kept for the module's lifetime.
data::ClientDataSet& TdmAnexos::digitacao(const QString& romano)
{
    auto& c = m_digitacao[romano];
    if (!c) {
        c = std::make_unique<data::ClientDataSet>();
        c->setName(QStringLiteral("Cds") + romano);
        ligarNovoRegistro(*c);
    }
    return *c;
}

// XLII sorts by MES, ANO, ENTIDADE; all others sort by CODIGO. "IV" gives "SELECT * FROM
// VUVAD_ANX_IV ORDER BY CODIGO ASCENDING".
QString TdmAnexos::sqlDigitacao(const QString& romano)
{
    const QString tabela = QStringLiteral("VUVAD_ANX_") + romano;
    if (romano == u"XLII")
        return QStringLiteral("SELECT * FROM ") + tabela +
               QStringLiteral(" ORDER BY MES,ANO,ENTIDADE ASCENDING");
    static const QStringList kAsc = {QStringLiteral("VII"), QStringLiteral("VIII"), QStringLiteral("XXIII"),
                                     QStringLiteral("XXIV"), QStringLiteral("XXV")};
    return QStringLiteral("SELECT * FROM ") + tabela +
           (kAsc.contains(romano) ? QStringLiteral(" ORDER BY CODIGO ASC")
                                  : QStringLiteral(" ORDER BY CODIGO ASCENDING"));
}

// A command stored through setComandoDigitacao wins; otherwise the default SQL is used with no
// parameters.
TdmAnexos::ComandoDigitacao TdmAnexos::comandoDigitacao(const QString& romano) const
{
    const auto i = m_comandos.find(romano);
    return i != m_comandos.end() ? i->second : ComandoDigitacao{sqlDigitacao(romano), {}};
}

void TdmAnexos::setComandoDigitacao(const QString& romano, ComandoDigitacao comando)
{
    m_comandos[romano] = std::move(comando);
}

// Closing first makes each call re-run the query, so the data reflects the current transaction.
data::ClientDataSet& TdmAnexos::abrirDigitacao(const QString& romano, db::Transaction& t)
{
    data::ClientDataSet& c = digitacao(romano);
    const ComandoDigitacao comando = comandoDigitacao(romano);
    c.close();
    c.openFromQuery(t, comando.sql, comando.parametros);
    return c;
}

void TdmAnexos::imprimir(const DescritorAnexo& anexo, const QString& mes, const QString& entidade)
{
    // All steps run inside this lambda so that the comWrapper branch below can wrap them in one
    // try block.
    auto passos = [&] {
        Cadeia& c = cadeia(anexo);
        // 1. A stored default layout replaces the built-in one.
        if (anexo.layoutGuardado)
            m_relatorios.CarregarLayoutPadrao(QStringLiteral("FrmAnexos"), c.rel);
        // 2. Signature regions, where the layout has them.
        c.rel.setVisible(QStringLiteral("ppRegionESQ_") + anexo.arabico, MostraAssinaturaESQ);
        // These names match the regions built by regiaoAssinatura. Names the layout lacks are
        // passed to setVisible all the same.
        c.rel.setVisible(QStringLiteral("ppRegionCEN_") + anexo.arabico, MostraAssinaturaCEN);
        c.rel.setVisible(QStringLiteral("ppRegionDIR_") + anexo.arabico, MostraAssinaturaDIR);
        // 3. The exercise year.
        m_dm.abrirCliente();
        // The year is read from MEXER once the client data set has been opened; it feeds the
        // period text, the deadline and the context.
        const QString ano = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
        // 4. The period.
        c.rel.setText(QStringLiteral("MesAno") + anexo.arabico,
                      QStringLiteral("Mês/Ano: ") + mes + u'/' + ano);
        // 5 and 6. Entity filter and data.
        const QString prazo = anexo.comPrazo ? core::PegaDia(mes, ano) + u'/' + mes + u'/' + ano : QString();
        // The deadline is built only for annexes with comPrazo, as the day from core::PegaDia,
        // then the month, then the year, joined by '/'. Otherwise it is an empty string.
        SqlAnexo sql(mes, entidade, anexo.colunaEntidade, prazo);
        anexo.sql(sql);
        // Field definitions are added only while the data set has none, so later prints keep the
        // first ones. Annexes with no field list open through abrirAux instead.
        c.cds.close();
        if (anexo.campos.empty()) {
            m_dm.abrirAux(c.cds, sql.texto(), sql.parametros());
        } else {
            if (c.cds.fieldCount() == 0)
                for (const data::FieldDef& f : anexo.campos)
                    c.cds.addField(f);
            m_dm.abrir(c.cds, sql.texto(), sql.parametros());
        }
        // Runs after the data are open and before the layout hook, so montar sees the adjusted
        // rows.
        if (anexo.aposDados)
            anexo.aposDados(c.cds);
        if (anexo.montar) {
            // The table callback creates extra data sets on this chain. They stay registered for
            // later prints.
            ContextoAnexo contexto{
                m_dm,
                c.rel,
                c.cds,
                mes,
                ano,
                entidade,
                [&c](const QString& nome, const QString& pipeline) -> data::ClientDataSet& {
                    return c.tabela(nome, pipeline);
                }};
            anexo.montar(contexto);
        }
        // 7. Header of the entity ("0": the installation's), and the logo read again.
        m_dm.Retorna_Entidade(entidade.toInt());
        // The logo is read again only for annexes that show it.
        if (anexo.comLogo)
            m_dm.abrirLogo();
        // 8. Output, a saved copy proposed under the annex's name.
        c.rel.setFileName(anexo.arquivo());
        // setFileName comes first, so the preview's save proposes the annex's file name.
        m_saida(c.rel, anexo);
    };
    // Without the wrapper, exceptions pass out unchanged. With it, any std::exception becomes
    // core::Erro, labelled with rotuloErro when set or "Anexo " + romano otherwise.
    if (!anexo.comWrapper) {
        passos();
        return;
    }
    try {
        passos();
    } catch (const std::exception& e) {
        throw core::Erro(anexo.rotuloErro.isEmpty() ? mensagemErro(anexo.romano, core::mensagemDe(e))
                                                    : mensagemErroDe(anexo.rotuloErro, core::mensagemDe(e)));
    }
}

report::ReportLayout TdmAnexos::layoutComum(const DescritorAnexo& a)
{
    report::ReportLayout l;
    l.name = a.relatorio();
    l.page.orientation = report::Orientation::Landscape;
    l.pipeline = a.pipeline();

    l.pageHeader.name = QStringLiteral("ppHeaderBand") + a.arabico;
    // 27 + 9 + 1 = 37 mm, leaving room for the titles that start at kTopoTitulos.
    l.pageHeader.height = kTopoTitulos + kAlturaTitulos + 1;
    // The title sits inside the header region at y 11, between the entity name and the "Mês/Ano"
    // line that step 4 of imprimir fills in.
    Element titulo = Element::label(QStringLiteral("lblTitulo") + a.arabico, {0, 11, kLargura, 9}, a.titulo,
                                    fonte(10, true), HAlign::Center);
    titulo.wordWrap = true;
    l.pageHeader.elements.push_back(Element::region(
        QStringLiteral("ppRegionCabecalho") + a.arabico, {0, 0, kLargura, 26},
        {Element::label(QStringLiteral("lblAnexo") + a.arabico, {0, 0, kLargura, 6},
                        QStringLiteral("ANEXO ") + a.romano, fonte(12, true), HAlign::Center),
         Element::dataField(QStringLiteral("ppEntidade") + a.arabico, {0, 6, kLargura, 5},
                            QStringLiteral("Dados_Cabecalho"), QStringLiteral("NOME_ENTIDADE"), {},
                            HAlign::Center, fonte(9, true)),
         titulo,
         Element::label(QStringLiteral("MesAno") + a.arabico, {0, 20.5, kLargura, 5},
                        QStringLiteral("Mês/Ano: "), fonte(9), HAlign::Center)}));

    l.detail.name = QStringLiteral("ppDetailBand") + a.arabico;
    // A custom body gets the y where the titles start, and then neither the tabular titles nor the
    // detail are built.
    if (a.corpo)
        a.corpo(l, kTopoTitulos);
    else
        corpoTabular(a, l);

    l.pageFooter.name = QStringLiteral("ppFooterBand") + a.arabico;
    l.pageFooter.height = 8;
    l.pageFooter.elements = {
        Element::line(QStringLiteral("ppLineRodape") + a.arabico, {0, 1, kLargura, 0}),
        Element::label(QStringLiteral("lblData") + a.arabico, {0, 2.5, 10, 5}, QStringLiteral("Data:")),
        Element::system(QStringLiteral("ppData") + a.arabico, {10, 2.5, 22, 5},
                        report::SystemVarKind::PrintDate),
        Element::label(QStringLiteral("lblHora") + a.arabico, {34, 2.5, 10, 5}, QStringLiteral("Hora:")),
        Element::system(QStringLiteral("ppHora") + a.arabico, {44, 2.5, 22, 5},
                        report::SystemVarKind::PrintTime),
        Element::system(QStringLiteral("ppPagina") + a.arabico, {kLargura - 50, 2.5, 50, 5},
                        report::SystemVarKind::PageNOfM, {}, HAlign::Right),
    };

    l.summary.name = QStringLiteral("ppSummaryBand") + a.arabico;
    // y is 4 without totals and 12 with them. The signatures go 14 mm lower, and the band is 19 mm
    // taller than that: 4/18/37 without totals, 12/26/45 with them.
    const double y = totais(a, l) + 4;
    l.summary.elements.push_back(Element::system(QStringLiteral("ppDataExtenso") + a.arabico,
                                                 {0, y, kLargura, 5}, report::SystemVarKind::LongDate, {},
                                                 HAlign::Center));
    const double ya = y + 14;
    l.summary.elements.push_back(regiaoAssinatura(QStringLiteral("ESQ"), a.arabico, 0, ya));
    // (284 − 90) / 2 = 97 centres the middle block; the right block starts at 194.
    l.summary.elements.push_back(regiaoAssinatura(QStringLiteral("CEN"), a.arabico, (kLargura - 90) / 2, ya));
    l.summary.elements.push_back(regiaoAssinatura(QStringLiteral("DIR"), a.arabico, kLargura - 90, ya));
    l.summary.height = ya + 19;
    // Runs before quebrarTextos, so elements added by this hook also wrap.
    if (a.retoque)
        a.retoque(l);
    quebrarTextos(l);
    return l;
}

void TdmAnexos::ImprimirAnexoI(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoI(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoIV(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoIV(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoV(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoV(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoVI(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoVI(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoIX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoIX(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoX(), MesAtual, Entidade);
}
// Despite its name, this prints the descriptor of annex XXXI.
void TdmAnexos::ImprimirAnexo10(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXXI(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXXVIII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXVIII(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirTermo(const QString& MesAtual, const QString& Entidade)
{
    imprimir(termo(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXVI(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXVI(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXVII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXVII(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXVIII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXVIII(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXIX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXIX(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXX(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXXI(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXI(), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXXII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXII(), MesAtual, Entidade);
}
// The descriptor is built with the filter on every call, but the cached Cadeia keeps the layout
// built on the first call.
void TdmAnexos::ImprimirAnexoXXVI(const QString& MesAtual, const QString& Entidade, const QString& FiltroSQL)
{
    imprimir(anexoXXVI(FiltroSQL), MesAtual, Entidade);
}
void TdmAnexos::ImprimirAnexoXXVII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXVII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoVII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoVII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoVIII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoVIII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXIII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXIII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXIV(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXIV(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXV(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXV(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXIX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXIX(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXX(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXX(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXXII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXXII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXXIII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXXIII(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXXXIV(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXXXIV(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXLI(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXLI(), MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoXLII(const QString& MesAtual, const QString& Entidade)
{
    imprimir(anexoXLII(), MesAtual, Entidade);
}

} // namespace annexes
