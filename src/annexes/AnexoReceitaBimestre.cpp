// Anexo XXXI: every revenue title with its budgeted and collected amounts in the bimester of
// the month and from 1 January to the end of that bimester, and the differences above and
// below the budget. The titles come from RECTAB; the figures from the accounting database's
// procedure RECEITA_NIVEL, summed at each of its six code levels, merged in memory (CdsTemp,
// exact amounts) by revenue code.

#include <map>

#include "annexes/UdmAnexos.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace annexes {

using port::Decimal;
using report::Element;
using report::HAlign;

namespace {

const QString kMascaraTotal = QStringLiteral("###.###.###.##0,00");
constexpr int kNiveis = 6;
// A4 landscape less the left margin of 11.35 mm and the right one of 6.35 mm; the eight
// amount columns take the right of it.
constexpr double kMargemEsquerda = 11.35;
constexpr double kLarguraAnx10 = 279;
constexpr double kLarguraValor = 22.5;
constexpr double kXValores = kLarguraAnx10 - 8 * kLarguraValor;

// The amounts of one title, in the order of the table's fields.
struct Valores {
    QString nome;
    Decimal orc1, arr1, difMais1, difMenos1, orc2, arr2, difMais2, difMenos2;
};

// The bimester of a month: its number, first and last month ("05", "06"); 0 outside 01..12.
struct Bimestre {
    int numero = 0;
    QString mesInicial;
    QString mesFinal;
};

Bimestre bimestreDe(const QString& mes)
{
    bool ok = false;
    const int m = mes.left(2).toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return {};
    const int n = (m + 1) / 2;
    return {n, QStringLiteral("%1").arg(2 * n - 1, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(2 * n, 2, 10, QLatin1Char('0'))};
}

// The six-level union over RECEITA_NIVEL for the dates given as text 'dd.mm.yyyy'.
void lerNiveis(core::TDM& dm, const QString& inicio, const QString& fim, std::map<QString, Valores>& linhas,
               bool bimestre)
{
    QString sql;
    std::vector<db::Value> parametros;
    for (int k = 1; k <= kNiveis; ++k) {
        const QString n = QStringLiteral("n") + QString::number(k);
        if (k > 1)
            sql += QStringLiteral(" union ");
        sql += QStringLiteral("select ") + n +
               QStringLiteral(" as CodRe,sum(orcada_atual) as Orcada_Atual,sum(mes) as Mes from "
                              "RECEITA_NIVEL(?,?) where ") +
               n + QStringLiteral(" is not null group by 1");
        parametros.emplace_back(inicio);
        parametros.emplace_back(fim);
    }
    sql += QStringLiteral(" order by 1 ");
    data::ClientDataSet q;
    dm.abrirAux(q, sql, parametros);
    for (q.first(); !q.eof(); q.next()) {
        auto it = linhas.find(q.value(QStringLiteral("CODRE")).toString().trimmed());
        if (it == linhas.end())
            continue; // a code that is no title adds nothing
        const Decimal orcada = q.value(QStringLiteral("ORCADA_ATUAL")).toDecimal();
        const Decimal arrecadada = q.value(QStringLiteral("MES")).toDecimal();
        (bimestre ? it->second.orc1 : it->second.orc2) += orcada;
        (bimestre ? it->second.arr1 : it->second.arr2) += arrecadada;
    }
}

// Above or below the budget: one of the two differences, the other 0.
void diferenca(const Decimal& orcada, const Decimal& arrecadada, Decimal& mais, Decimal& menos)
{
    mais = Decimal();
    menos = Decimal();
    if (orcada >= arrecadada)
        menos = orcada - arrecadada;
    else
        mais = arrecadada - orcada;
}

void definirTabela(data::ClientDataSet& t)
{
    t.close();
    t.clearFields();
    auto texto = [](const char* nome, int tamanho) {
        data::FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.size = tamanho;
        return f;
    };
    t.addField(texto("CODRE", 23));
    t.addField(texto("NOME", 100));
    for (const char* nome :
         {"ORC1", "ARR1", "DIFMAIS1", "DIFMENOS1", "ORC2", "ARR2", "DIFMAIS2", "DIFMENOS2"}) {
        data::FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = data::FieldType::Fixed;
        f.size = 18;
        f.decimals = 2;
        t.addField(f);
    }
    t.clearIndexDefs();
    t.addIndex(QStringLiteral("CODRE"), {QStringLiteral("CODRE")});
    t.createDataSet();
    t.setIndexName(QStringLiteral("CODRE"));
}

void rotulosTotais(report::Report& rel, const QString& sufixo, const Decimal& orcada,
                   const Decimal& arrecadada)
{
    rel.setText(QStringLiteral("ppLabOrc") + sufixo, core::Formatar(orcada, kMascaraTotal));
    rel.setText(QStringLiteral("ppLabArr") + sufixo, core::Formatar(arrecadada, kMascaraTotal));
    const bool abaixo = orcada > arrecadada;
    rel.setText(QStringLiteral("ppLabDifMenos") + sufixo,
                core::Formatar(abaixo ? orcada - arrecadada : Decimal(), kMascaraTotal));
    rel.setText(QStringLiteral("ppLabDifMais") + sufixo,
                core::Formatar(abaixo ? Decimal() : arrecadada - orcada, kMascaraTotal));
}

// The titles (the frame's query) become CdsTemp with the figures of both periods.
void montar(ContextoAnexo& c)
{
    const Bimestre b = bimestreDe(c.mes);
    c.rel.setText(QStringLiteral("PPTIP1"),
                  (b.numero ? QString::number(b.numero) : QString()) + QStringLiteral("º. Bimestre - "));
    c.rel.setText(QStringLiteral("ppEXER"), c.ano);

    std::map<QString, Valores> linhas;
    for (c.cds.first(); !c.cds.eof(); c.cds.next())
        linhas[c.cds.value(QStringLiteral("CODRE")).toString().trimmed()].nome =
            c.cds.value(QStringLiteral("NOMRE")).toString();
    definirTabela(c.cds);

    // Outside 01..12 the dates stay empty and the database rejects them.
    const QString fim =
        b.numero ? core::PegaDia(b.mesFinal, c.ano) + u'.' + b.mesFinal + u'.' + c.ano : QString();
    const QString inicioAno = b.numero ? QStringLiteral("01.01.") + c.ano : QString();
    const QString inicioBimestre = b.numero ? QStringLiteral("01.") + b.mesInicial + u'.' + c.ano : QString();
    lerNiveis(c.dm, inicioAno, fim, linhas, false);
    lerNiveis(c.dm, inicioBimestre, fim, linhas, true);

    Decimal orc1, arr1, orc2, arr2;
    for (auto& [codigo, v] : linhas) {
        diferenca(v.orc1, v.arr1, v.difMais1, v.difMenos1);
        diferenca(v.orc2, v.arr2, v.difMais2, v.difMenos2);
        if (codigo.mid(1, 2) == u"00") {
            orc1 += v.orc1;
            arr1 += v.arr1;
            orc2 += v.orc2;
            arr2 += v.arr2;
        }
        if (v.orc1.isZero() && v.arr1.isZero() && v.orc2.isZero() && v.arr2.isZero())
            continue; // an empty title is not printed
        const auto d = [](const Decimal& x) { return x.rescaled(2); };
        c.cds.appendRecord({codigo, v.nome, d(v.orc1), d(v.arr1), d(v.difMais1), d(v.difMenos1), d(v.orc2),
                            d(v.arr2), d(v.difMais2), d(v.difMenos2)});
    }
    c.cds.first();
    rotulosTotais(c.rel, QStringLiteral("1"), orc1, arr1);
    rotulosTotais(c.rel, QStringLiteral("2"), orc2, arr2);
}

// relatorio10: the left margin of 11.35 mm, its own header (logo, entity, exercise, page
// number, titles) instead of the frame's region and footer, and the eight total labels of its
// summary.
void retoque(report::ReportLayout& l)
{
    estreitar(l, kMargemEsquerda);
    const QString p = QStringLiteral("Dados_Cabecalho");
    const double entidade = 200 - kTextoAoLadoDoLogo;
    std::vector<Element> cabecalho = {
        Element::image(QStringLiteral("ppLogoAnx10"), kLogo, QStringLiteral("ppLogo"),
                       QStringLiteral("LOGO")),
        Element::dataField(QStringLiteral("ppNomeEntidade"), {kTextoAoLadoDoLogo, 0, entidade, 5}, p,
                           QStringLiteral("NOME_ENTIDADE"), {}, HAlign::Left, fonteAnexo(9, true)),
        Element::dataField(QStringLiteral("ppEndereco"), {kTextoAoLadoDoLogo, 5, entidade, 4}, p,
                           QStringLiteral("ENDERECO_ENTIDADE")),
        Element::dataField(QStringLiteral("ppCnpj"), {kTextoAoLadoDoLogo, 9, entidade, 4}, p,
                           QStringLiteral("CNPJ_ENTIDADE")),
        Element::label(QStringLiteral("lblExercicio"), {200, 0, 22, 5}, QStringLiteral("Exercício:")),
        Element::label(QStringLiteral("ppEXER"), {222, 0, 20, 5}, {}),
        Element::system(QStringLiteral("ppPaginaAnx10"), {kLarguraAnx10 - 40, 0, 40, 5},
                        report::SystemVarKind::PageNumber, {}, HAlign::Right),
        Element::label(QStringLiteral("lblAnexoAnx10"), {0, 13, kLarguraAnx10, 5},
                       QStringLiteral("A N E X O   XXXI"), fonteAnexo(11, true), HAlign::Center),
        Element::label(QStringLiteral("lblTituloAnx10"), {0, 18, kLarguraAnx10, 4},
                       QStringLiteral("COMPARATIVO DA RECEITA ORCADA COM A ARRECADADA"), fonteAnexo(9, true),
                       HAlign::Center),
        Element::label(QStringLiteral("PPTIP1"), {0, 22.5, kLarguraAnx10, 4},
                       QStringLiteral("RESUMO GERAL DA RECEITA"), fonteAnexo(9, true), HAlign::Center),
    };
    // The frame's region (annex number, entity, title, period) gives way to this header.
    auto& e = l.pageHeader.elements;
    e.erase(e.begin());
    e.insert(e.begin(), cabecalho.begin(), cabecalho.end());
    // The page number is in the header: no footer.
    l.pageFooter.elements.clear();
    l.pageFooter.height = 0;

    // The summary: caption and the eight labels under their columns, the rest moved down.
    for (Element& s : l.summary.elements)
        s.rect.translate(0, 7);
    l.summary.height += 7;
    l.summary.elements.push_back(Element::label(QStringLiteral("lblTotalGeral"), {0, 1, kXValores, 5},
                                                QStringLiteral("T O T A L  G E R A L"), fonteAnexo(8, true)));
    const char* nomes[] = {"ppLabOrc1", "ppLabArr1", "ppLabDifMais1", "ppLabDifMenos1",
                           "ppLabOrc2", "ppLabArr2", "ppLabDifMais2", "ppLabDifMenos2"};
    double x = kXValores;
    for (const char* nome : nomes) {
        l.summary.elements.push_back(Element::label(QString::fromLatin1(nome), {x, 1, kLarguraValor, 5}, {},
                                                    fonteAnexo(7, true), HAlign::Right));
        x += kLarguraValor;
    }
}

DescritorAnexo fazerAnexoXXXI()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("XXXI");
    a.arabico = QStringLiteral("Anx10");
    a.titulo = QStringLiteral("COMPARATIVO DA RECEITA ORCADA COM A ARRECADADA");
    a.comWrapper = false;
    a.layoutGuardado = false;
    a.nomePipeline = QStringLiteral("ppDBPipeline32");
    a.nomeRelatorio = QStringLiteral("relatorio10");
    a.sql = [](SqlAnexo& s) {
        s << "select CodRe, cast(substring(NomRe from 1 for 100) as varchar(100)) as NomRe from recTab "
             "where (CodRe not like '9999%') order by CodRe desc";
    };
    a.colunas = {coluna("T I T U L O S", "CODRE", 30),
                 [] {
                     ColunaAnexo c = coluna("", "NOME", kXValores - 30);
                     c.memo = true;
                     return c;
                 }(),
                 coluna("Orçada no Bim", "ORC1", kLarguraValor, kValor, HAlign::Right),
                 coluna("Arrecadada no Bim", "ARR1", kLarguraValor, kValor, HAlign::Right),
                 coluna("Diferença para Mais", "DIFMAIS1", kLarguraValor, kValor, HAlign::Right),
                 coluna("Diferença para Menos", "DIFMENOS1", kLarguraValor, kValor, HAlign::Right),
                 coluna("Orçada no Exerc", "ORC2", kLarguraValor, kValor, HAlign::Right),
                 coluna("Arrecadada no Exerc", "ARR2", kLarguraValor, kValor, HAlign::Right),
                 coluna("Diferença para Mais", "DIFMAIS2", kLarguraValor, kValor, HAlign::Right),
                 coluna("Diferença para Menos", "DIFMENOS2", kLarguraValor, kValor, HAlign::Right)};
    a.montar = montar;
    a.retoque = retoque;
    a.comLogo = true;
    return a;
}

} // namespace

const DescritorAnexo& anexoXXXI()
{
    static const DescritorAnexo a = fazerAnexoXXXI();
    return a;
}

} // namespace annexes
