// The trial balances of the court chart of accounts: Anexo II (financial system) and Anexo III
// (budget system). Both read the month's balances per account with the balances up to the
// month as lookups (CdsSaldoAte); II sums the eight account classes in code, as its lines
// print, III sums every printed line.

#include "annexes/UdmAnexos.h"

#include <functional>

#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace annexes {

using report::Element;
using report::HAlign;

namespace {

const QString kMascaraTotal = QStringLiteral("###.###.###.##0,00");
constexpr double kLargura = 284.0;
constexpr double kLarguraConta = 76.0;
constexpr double kLarguraValor = 26.0;

// The eight amount columns in their order, with the names of Anexo II's report-total and
// page-total labels.
struct ColunaValor {
    const char* campo;
    const char* rotuloTotal;
    const char* rotuloPagina;
};

constexpr ColunaValor kValores[] = {
    {"SALDOINICIALDEBITO", "ppLabTAntDev", "ppLabSAntDev"},
    {"SALDOINICIALCREDITO", "ppLabTAntCre", "ppLabSAntCre"},
    {"DEBITOMES", "ppLabMovDebMes", "ppLabSMovDebMes"},
    {"DEBITOATE", "ppLabMovDebAte", "ppLabSMovDebAte"},
    {"CREDITOMES", "ppLabMovCreMes", "ppLabSMovCreMes"},
    {"CREDITOATE", "ppLabMovCreAte", "ppLabSMovCreAte"},
    {"SALDOFINALDEBITO", "ppLabSalDeb", "ppLabSSalDeb"},
    {"SALDOFINALCREDITO", "ppLabSalCre", "ppLabSSalCre"},
};

double xValor(int i)
{
    return kLarguraConta + i * kLarguraValor;
}

report::FontSpec negrito(double pontos = 7)
{
    report::FontSpec f;
    f.pointSize = pontos;
    f.bold = true;
    return f;
}

Element titulo(const QString& nome, QRectF r, const QString& texto)
{
    Element e = Element::label(nome, r, texto, negrito(), HAlign::Center);
    e.wordWrap = true;
    e.border = true;
    return e;
}

// The two rows of column titles: tall enough for the three lines of the accounts' title.
constexpr double kLinhaTitulos = 5.5;

// Column titles and the detail line of both trial balances.
void corpoBalancete(report::ReportLayout& l, double topo, const QString& sistema)
{
    auto& h = l.pageHeader.elements;
    h.push_back(titulo(QStringLiteral("lblColuna1"), {0, topo, kLarguraConta, 2 * kLinhaTitulos},
                       QStringLiteral("Contas Analíticas e \nSintéticas do Sistema\n") + sistema));
    static const char* const kGrupos[] = {"Saldo do Mês Anterior (R$)", "Movimento a Débito (R$)",
                                          "Movimento a Crédito (R$)", "Saldo para o Mês Seguinte (R$)"};
    static const char* const kSub[] = {"Devedor", "Credor",    "No Mês",  "Até o Mês",
                                       "No Mês",  "Até o Mês", "Devedor", "Credor"};
    for (int g = 0; g < 4; ++g)
        h.push_back(titulo(QStringLiteral("lblGrupo") + QString::number(g + 1),
                           {xValor(2 * g), topo, 2 * kLarguraValor, kLinhaTitulos},
                           QString::fromUtf8(kGrupos[g])));
    for (int i = 0; i < 8; ++i)
        h.push_back(titulo(QStringLiteral("lblColuna") + QString::number(i + 2),
                           {xValor(i), topo + kLinhaTitulos, kLarguraValor, kLinhaTitulos},
                           QString::fromUtf8(kSub[i])));
    l.detail.elements.push_back(Element::dataField(
        QStringLiteral("ppDBTextConta"), {0.5, 0.3, kLarguraConta - 1, 4}, {}, QStringLiteral("CONTA")));
    for (int i = 0; i < 8; ++i)
        l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBText") + QString::number(i + 2),
                                                       {xValor(i) + 0.3, 0.3, kLarguraValor - 0.6, 4}, {},
                                                       QString::fromLatin1(kValores[i].campo), kValor,
                                                       HAlign::Right, negrito(7)));
    for (Element& e : l.detail.elements)
        e.font.bold = false;
    l.detail.height = 4.5;
}

// Moves the frame's summary down by `dy` to make room for a total line at its top.
void descerResumo(report::ReportLayout& l, double dy)
{
    for (Element& e : l.summary.elements)
        e.rect.translate(0, dy);
    l.summary.height += dy;
}

// The page footer's line of "SOMA:" above the frame's date and page line.
void descerRodape(report::ReportLayout& l, double dy)
{
    for (Element& e : l.pageFooter.elements)
        e.rect.translate(0, dy);
    l.pageFooter.height += dy;
}

// The "SOMA:" line of the page footer and the "TOTAL GERAL:" line at the top of the summary,
// each with one element per amount column made by `elemento(column, line, rectangle)`.
void linhasDeTotais(report::ReportLayout& l,
                    const std::function<Element(int, bool pagina, const QRectF&)>& elemento)
{
    descerRodape(l, 6);
    descerResumo(l, 7);
    l.pageFooter.elements.push_back(Element::label(QStringLiteral("lblSoma"),
                                                   {0, 0.5, kLarguraConta - 2, 4.5}, QStringLiteral("SOMA:"),
                                                   negrito(), HAlign::Right));
    l.summary.elements.push_back(Element::label(QStringLiteral("lblTotalGeral"),
                                                {0, 1, kLarguraConta - 2, 4.5},
                                                QStringLiteral("TOTAL GERAL:"), negrito(), HAlign::Right));
    for (int i = 0; i < 8; ++i) {
        l.pageFooter.elements.push_back(elemento(i, true, {xValor(i) + 0.3, 0.5, kLarguraValor - 0.6, 4.5}));
        l.summary.elements.push_back(elemento(i, false, {xValor(i) + 0.3, 1, kLarguraValor - 0.6, 4.5}));
    }
}

// Anexo II: labels that the code fills as the class accounts print.
void totaisAnexoII(report::ReportLayout& l)
{
    linhasDeTotais(l, [](int i, bool pagina, const QRectF& r) {
        return Element::label(
            QString::fromLatin1(pagina ? kValores[i].rotuloPagina : kValores[i].rotuloTotal), r,
            QStringLiteral("0,00"), negrito(), HAlign::Right);
    });
}

// Anexo III: sums of every line printed so far, on each page and at the end.
void totaisAnexoIII(report::ReportLayout& l)
{
    linhasDeTotais(l, [](int i, bool pagina, const QRectF& r) {
        return Element::calc((pagina ? QStringLiteral("ppDBCalcSoma") : QStringLiteral("ppDBCalcTotal")) +
                                 QString::number(i + 1),
                             r, {}, QString::fromLatin1(kValores[i].campo), kValor, report::CalcReset::Report,
                             {}, negrito());
    });
}

// " AND A.UG = ? " with the entity as text; nothing for the consolidated view.
void unidade(SqlAnexo& s)
{
    if (s.entidade() != u"0") {
        s << " AND A.UG = ";
        s.valor(s.entidade());
        s << " ";
    }
}

// The month as an integer's text, without leading zero ("03" gives "3").
QString mesSemZero(const QString& mes)
{
    return QString::number(mes.toInt());
}

} // namespace

void TdmAnexos::abrirSaldoAte(const QString& mes, const QString& entidade)
{
    // Month 0 (the opening) is left out of the movement up to the month.
    SqlAnexo s(mes, entidade, {});
    s << "SELECT A.BALCO, CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) as DEBITOATE, CAST(SUM(A.credi) AS "
         "NUMERIC(18,2)) AS CREDITOATE FROM CONPLA_TCE_MES A WHERE A.MES<=";
    s.valor(mesSemZero(mes));
    s << " AND A.MES <> 0 ";
    unidade(s);
    s << "group by A.BALCO";
    CdsSaldoAte.setName(QStringLiteral("CdsSaldoAte"));
    m_dm.abrirAux(CdsSaldoAte, s.texto(), s.parametros());
}

DescritorAnexo TdmAnexos::anexoBalancete(bool financeiro, bool analiticas)
{
    DescritorAnexo a;
    a.romano = financeiro ? QStringLiteral("II") : QStringLiteral("III");
    a.arabico = financeiro ? QStringLiteral("2") : QStringLiteral("3");
    a.titulo = financeiro ? QStringLiteral("Balancete de Verificação do Sistema Financeiro")
                          : QStringLiteral("Balancete de Verificação do Sistema Orçamentário");
    a.comWrapper = false;
    a.sql = [financeiro, analiticas](SqlAnexo& s) {
        auto lado = [&](const char* coluna, const char* sinal, const char* nome) {
            const QString soma = QStringLiteral("SUM(A.") + QString::fromLatin1(coluna) + u')';
            s << "CAST(CASE WHEN " + soma + QString::fromLatin1(sinal) + " 0 THEN " +
                     (QString::fromLatin1(sinal) == u"<" ? QStringLiteral("-") : QString()) + soma +
                     " ELSE 0 END AS NUMERIC(18,2)) AS " + QString::fromLatin1(nome) + ", ";
        };
        s << "SELECT A.BALCO, A.BALCO||' - '||B.TITCO AS CONTA, ";
        lado("SALDO_INICIAL", "<", "SALDOINICIALCREDITO");
        lado("SALDO_INICIAL", ">", "SALDOINICIALDEBITO");
        s << "CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS DEBITOMES, CAST(SUM(A.CREDI) AS NUMERIC(18,2)) AS "
             "CREDITOMES, ";
        lado("SALDO_FINAL", "<", "SALDOFINALCREDITO");
        lado("SALDO_FINAL", ">", "SALDOFINALDEBITO");
        s << "B.D_C FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON A.BALCO = B.BALCO WHERE A.MES = ";
        s.valor(mesSemZero(s.mesTexto()));
        if (financeiro) {
            s << " ";
            unidade(s);
            if (analiticas)
                s << "  AND B.GRUPO = 'P' AND COALESCE( A.ISF, B.IDENTIFICADOR_SUP_FINAN ) = 'F' ";
        } else {
            s << "  AND B.GRUPO = 'O' ";
            unidade(s);
        }
        s << " GROUP BY A.BALCO, B.TITCO, B.D_C ORDER BY A.BALCO ASCENDING";
    };
    const QString sistema = financeiro ? QStringLiteral("Financeiro") : QStringLiteral("Orçamentário");
    a.corpo = [sistema](report::ReportLayout& l, double topo) {
        corpoBalancete(l, topo, sistema);
        l.pageHeader.height = topo + 2 * kLinhaTitulos + 1;
    };
    a.retoque = financeiro ? totaisAnexoII : totaisAnexoIII;

    // BALCO keeps the whole court account in both: a shorter width would cut the key of the
    // lookups below and lose the balances up to the month.
    a.campos = {data::stringField(QStringLiteral("BALCO"), 18),
                data::stringField(QStringLiteral("CONTA"), financeiro ? 90 : 59)};
    for (const char* c : {"SALDOINICIALCREDITO", "SALDOINICIALDEBITO", "DEBITOMES", "CREDITOMES",
                          "SALDOFINALCREDITO", "SALDOFINALDEBITO"})
        a.campos.push_back(data::fixedField(QString::fromLatin1(c), 15, 2));
    a.campos.push_back(data::stringField(QStringLiteral("D_C"), 1));
    // The balances up to the month by account; exact, as every amount here.
    for (const char* c : {"CREDITOATE", "DEBITOATE"}) {
        data::FieldDef f = data::fixedField(QString::fromLatin1(c), 15, 2);
        f.lookup = true;
        f.lookupSpec.dataSet = &CdsSaldoAte;
        f.lookupSpec.keyFields = {QStringLiteral("BALCO")};
        f.lookupSpec.lookupKeyFields = {QStringLiteral("BALCO")};
        f.lookupSpec.resultField = QString::fromLatin1(c);
        a.campos.push_back(f);
    }
    return a;
}

void TdmAnexos::ImprimirAnexoII(const QString& MesAtual, const QString& Entidade, bool Analiticas)
{
    const DescritorAnexo a = anexoBalancete(true, Analiticas);
    cadeia(a);
    report::Report& rel = *relatorio(a.romano);
    rel.setBeforePrint([this] { RelAnexoIIBeforePrint(); });
    rel.setBandBeforePrint(QStringLiteral("ppDetailBand2"), [this] { ppDetailBand2BeforePrint(); });
    TotAntDeb = TotAntCre = TotMovDebMes = TotMovDebAte = TotMovCreAte = TotMovCreMes = TotSalCre =
        TotSalDeb = port::Decimal();
    abrirSaldoAte(MesAtual, Entidade);
    imprimir(a, MesAtual, Entidade);
}

void TdmAnexos::ImprimirAnexoIII(const QString& MesAtual, const QString& Entidade)
{
    abrirSaldoAte(MesAtual, Entidade);
    imprimir(anexoBalancete(false, false), MesAtual, Entidade);
}

void TdmAnexos::RelAnexoIIBeforePrint()
{
    TotAntDeb = TotAntCre = TotMovDebMes = TotMovDebAte = TotMovCreAte = TotMovCreMes = TotSalCre =
        TotSalDeb = port::Decimal();
    std::fill(std::begin(vbControleBalco), std::end(vbControleBalco), false);
    // The labels start from zero at each print, not from the last print's totals.
    report::Report* rel = relatorio(QStringLiteral("II"));
    for (const ColunaValor& v : kValores) {
        rel->setText(QString::fromLatin1(v.rotuloTotal), core::Formatar(port::Decimal(), kMascaraTotal));
        rel->setText(QString::fromLatin1(v.rotuloPagina), core::Formatar(port::Decimal(), kMascaraTotal));
    }
}

void TdmAnexos::ppDetailBand2BeforePrint()
{
    data::ClientDataSet* cds = dados(QStringLiteral("II"));
    Balco = cds->value(QStringLiteral("CONTA")).toString().left(5);
    // Only the class accounts 10000 to 80000 count, each once.
    if (Balco.size() != 5 || !Balco.endsWith(QStringLiteral("0000")) || Balco[0] < u'1' || Balco[0] > u'8')
        return;
    const int classe = Balco[0].digitValue() - 1;
    if (vbControleBalco[classe])
        return;
    auto valor = [&](const char* campo) { return cds->value(QString::fromLatin1(campo)).toDecimal(); };
    TotAntDeb += valor("SALDOINICIALDEBITO");
    TotAntCre += valor("SALDOINICIALCREDITO");
    TotMovDebMes += valor("DEBITOMES");
    TotMovDebAte += valor("DEBITOATE");
    TotMovCreAte += valor("CREDITOATE");
    TotMovCreMes += valor("CREDITOMES");
    TotSalCre += valor("SALDOFINALCREDITO");
    TotSalDeb += valor("SALDOFINALDEBITO");
    const port::Decimal* totais[] = {&TotAntDeb,    &TotAntCre,    &TotMovDebMes, &TotMovDebAte,
                                     &TotMovCreMes, &TotMovCreAte, &TotSalDeb,    &TotSalCre};
    report::Report* rel = relatorio(QStringLiteral("II"));
    for (int i = 0; i < 8; ++i) {
        const QString texto = core::Formatar(*totais[i], kMascaraTotal);
        rel->setText(QString::fromLatin1(kValores[i].rotuloTotal), texto);
        rel->setText(QString::fromLatin1(kValores[i].rotuloPagina), texto);
    }
    vbControleBalco[classe] = true;
}

} // namespace annexes
