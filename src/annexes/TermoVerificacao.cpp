// The cash verification statement ("Anexo XXXX", RelTermo): the cash balance, the bank balance
// and their total up to the last day of the month, written into a one-page portrait text with
// each amount in figures and in words, signed by the entity's signatories.

#include <QDate>

#include "annexes/UdmAnexos.h"
#include "controls/EExtenso.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace annexes {

using port::Decimal;
using report::Element;
using report::HAlign;

namespace {

// A4 portrait less the margins of 6.35 mm.
constexpr double kLargura = 197.0;
// The paragraphs begin with a tab, printed as blanks that justification keeps.
const QString kTab = QString(8, QChar(0x00A0));

// Every paragraph spans the full printable width in 11-point justified text. wordWrap lets the
// statement and the closing text run onto several lines inside the fixed height passed in: 56 for
// the statement and 16 for the closing text.
Element paragrafo(const QString& nome, double y, double altura, const QString& texto)
{
    Element e = Element::label(nome, {0, y, kLargura, altura}, texto, fonteAnexo(11), HAlign::Justify);
    e.wordWrap = true;
    return e;
}

// Cash accounts begin with '3111'; no entry up to the date counts as 0 (the total then is the
// bank balance).
void sqlTermo(SqlAnexo& s)
{
    // The deadline text is read as day/month/year. The cash query and the bank subquery both use
    // this one date as their inclusive upper bound, so all three columns cover the same period.
    const QDate data = QDate::fromString(s.prazo(), QStringLiteral("dd/MM/yyyy"));
    // The bank subquery is written twice, once as its own column and once added to the cash sum.
    // Each copy gets the same filter and date bound, so SALDOTOTAL is SALDOCAIXA plus
    // SALDOCORRENTE before the cast.
    const auto banco = [&] {
        s << "(SELECT COALESCE(SUM(O.CREDI)-SUM(O.DEBIT),0) FROM ORDCAI O INNER JOIN DESCON ON "
             "DESCON.CONTA=O.CONTA WHERE SUBSTRING(DESCON.BALCO FROM 1 FOR 4) <> '3111' ";
        s.filtro();
        s << "AND O.DTLAN<=";
        s.valor(data);
        s << ")";
    };
    // Each balance is credits minus debits, cast to two decimals. The query aggregates without
    // GROUP BY, so it yields one row even when no cash entry matches.
    s << "SELECT CAST(COALESCE(SUM(ORDCAI.CREDI)-SUM(ORDCAI.DEBIT),0) AS NUMERIC(18,2)) AS SALDOCAIXA, "
         "CAST(";
    banco();
    s << " AS NUMERIC(18,2)) AS SALDOCORRENTE, CAST(COALESCE(SUM(ORDCAI.CREDI)-SUM(ORDCAI.DEBIT),0) + ";
    banco();
    s << " AS NUMERIC(18,2)) AS SALDOTOTAL FROM ORDCAI INNER JOIN DESCON ON DESCON.CONTA=ORDCAI.CONTA "
         "WHERE DESCON.BALCO LIKE '3111%' AND ORDCAI.DTLAN<=";
    // In the outer query the filter comes after the date bound, while inside the subquery it comes
    // before it. In both places the text before the filter ends with a blank, so the pieces stay
    // apart.
    s.valor(data);
    s << " ";
    s.filtro();
}

// "R$ 250,00 (duzentos e cinquenta reais)"; an amount of 0 has no words.
QString valorEscrito(const controls::TEvExtenso& extenso, const Decimal& valor)
{
    // The figure is grouped in thousands with two decimals and trimmed, so no blank sits between
    // "R$ " and the number before the words are added.
    QString t = QStringLiteral("R$ ") + core::Formatar(valor, QStringLiteral("###.###.###.##0,00")).trimmed();
    const QString palavras = extenso.GetExtenso(valor);
    if (!palavras.isEmpty())
        t += QStringLiteral(" (") + palavras + u')';
    return t;
}

void montar(ContextoAnexo& c)
{
    // One converter serves all three amounts. The currency names give the singular and plural of
    // the unit and of the cents, so the words end in reais or centavos as the amount needs.
    controls::TEvExtenso valor_Ext;
    valor_Ext.setCurrency({QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                           QStringLiteral("centavos")});
    // The query returns a single row; moving to it first makes the three reads below come from
    // that row.
    c.cds.first();
    const QString caixa = valorEscrito(valor_Ext, c.cds.value(QStringLiteral("SALDOCAIXA")).toDecimal());
    const QString corrente =
        valorEscrito(valor_Ext, c.cds.value(QStringLiteral("SALDOCORRENTE")).toDecimal());
    const QString total = valorEscrito(valor_Ext, c.cds.value(QStringLiteral("SALDOTOTAL")).toDecimal());
    // The statement is one sentence with the amounts spliced in, in the order cash, bank, total.
    // It fills the ppTextoTermo label that retoque places in the detail band.
    c.rel.setText(
        QStringLiteral("ppTextoTermo"),
        kTab +
            QStringLiteral(
                "Nesta data, em comprimento as exigências contidas na Resolução 02 de 21 de maio de 2002 do "
                "Egrégio Tribunal de Contas do Estado do Mato Grosso, o abaixo assinado, que o presente "
                "sobscreve designado para fim que especifica, procedeu a verificacao do saldo de Caixa da "
                "presente instituição, tendo encontrado em moeda corrente a importância de ") +
            caixa +
            QStringLiteral(
                ", da mesma, conferindo as conciliações bancárias e balancete financeiro encontramos "
                "um saldo bancário na importância de ") +
            corrente + QStringLiteral(", totalizando um saldo financeiro disponível no valor de ") + total +
            u'.');
    // The place-and-date line uses the day of printing, not the deadline. It holds the client's
    // city, the day in two digits (05 for the fifth), the month name from MesExtenso and the
    // four-digit year.
    const QDate hoje = QDate::currentDate();
    c.rel.setText(QStringLiteral("ppCidadeData"),
                  c.dm.CdsCliente.value(QStringLiteral("CID")).toString().trimmed() + QStringLiteral(", ") +
                      hoje.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
                      TdmAnexos::MesExtenso(QString::number(hoje.month())) + QStringLiteral(" de ") +
                      QString::number(hoje.year()) + u'.');
}

// RelTermo: portrait, the header region, the statement, the closing text and the signatures;
// no footer.
void retoque(report::ReportLayout& l)
{
    // The frame's header, detail and footer are replaced outright; only the summary's signature
    // regions are carried over from the frame.
    l.page.orientation = report::Orientation::Portrait;
    l.pageHeader.height = 28;
    l.pageHeader.elements = {Element::region(
        QStringLiteral("ppRegionCabecalhoTermo"), {0, 0, kLargura, 26},
        {Element::dataField(QStringLiteral("ppEntidadeTermo"), {0, 2, kLargura, 6},
                            QStringLiteral("Dados_Cabecalho"), QStringLiteral("NOME_ENTIDADE"), {},
                            HAlign::Center, fonteAnexo(11, true)),
         Element::label(QStringLiteral("lblTituloTermo"), {0, 10, kLargura, 7},
                        QStringLiteral("Termo de Verificação de Saldo"), fonteAnexo(13, true),
                        HAlign::Center),
         Element::label(QStringLiteral("MesAnoTermo"), {0, 18, kLargura, 6}, QStringLiteral("Mês/Ano: "),
                        fonteAnexo(10), HAlign::Center)})};
    l.detail.height = 62;
    l.detail.elements = {paragrafo(QStringLiteral("ppTextoTermo"), 4, 56, {})};
    l.pageFooter.height = 0;
    l.pageFooter.elements.clear();

    // The signature regions of the frame, narrowed to a third of the page each.
    std::vector<Element> regioes;
    // The regions are copied out before the summary is reassigned below; reassigning
    // l.summary.elements first would drop them.
    for (const Element& e : l.summary.elements)
        if (e.name.startsWith(QStringLiteral("ppRegion")))
            regioes.push_back(e);
    // Each region gets a third of 197 mm, about 65.67 mm, placed side by side from the left with a
    // 2 mm gap. They sit at 58 mm, under the closing text, the place-and-date line and the "Por
    // ser verdade" line.
    const double larguraRegiao = kLargura / 3;
    for (size_t i = 0; i < regioes.size(); ++i) {
        Element& r = regioes[i];
        r.rect = {double(i) * larguraRegiao, 58, larguraRegiao - 2, 18};
        for (Element& f : r.children)
            f.rect = f.rect.width() > 85 ? QRectF(0, f.rect.y(), larguraRegiao - 2, f.rect.height())
                                         : QRectF(4, f.rect.y(), larguraRegiao - 10, f.rect.height());
    }
    l.summary.elements = {
        paragrafo(
            QStringLiteral("ppTextoFinalTermo"), 2, 16,
            kTab + QStringLiteral("O Valor constante em Caixa foi contado por mim Tesoureiro, conferido pelo "
                                  "servidor responsável pela apuração dos saldos e visado pelo Chefe deste "
                                  "poder.")),
        Element::label(QStringLiteral("ppCidadeData"), {0, 24, kLargura, 6}, {}, fonteAnexo(11),
                       HAlign::Right),
        Element::label(QStringLiteral("lblVerdadeTermo"), {0, 36, kLargura, 6},
                       QStringLiteral("Por ser verdade, firmamos o presente."), fonteAnexo(11),
                       HAlign::Center),
    };
    // The regions go after the three texts; a summary height of 80 leaves room for their bottom
    // edge at 76 mm.
    l.summary.elements.insert(l.summary.elements.end(), regioes.begin(), regioes.end());
    l.summary.height = 80;
}

DescritorAnexo fazerTermo()
{
    // comPrazo asks for the deadline that sqlTermo reads through s.prazo(). The other fields name
    // the pipeline, the report layout, the error label and the file name, and the last three hook
    // in the steps defined above.
    DescritorAnexo a;
    a.romano = QStringLiteral("XXXX");
    a.arabico = QStringLiteral("Termo");
    a.titulo = QStringLiteral("Termo de Verificação de Saldo");
    a.colunaEntidade = QStringLiteral("DESCON.EMPRESA");
    a.comPrazo = true;
    a.nomePipeline = QStringLiteral("ppDBPipeline31");
    a.nomeRelatorio = QStringLiteral("RelTermo");
    a.rotuloErro = QStringLiteral("Relatório do Termo");
    a.nomeArquivo = a.titulo;
    a.sql = sqlTermo;
    a.montar = montar;
    a.retoque = retoque;
    return a;
}

} // namespace

const DescritorAnexo& termo()
{
    // Built on the first call and kept for the rest of the program; C++ runs the initialisation of
    // a local static once, even when first calls overlap.
    static const DescritorAnexo a = fazerTermo();
    return a;
}

} // namespace annexes
