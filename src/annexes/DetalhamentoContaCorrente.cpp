// The current-account detail (RelDetalha): for every court account of a range with a detail
// tag, the opening balance, the debits, the credits and the final balance of each
// current-account key of the journal CONDIA_TCE. The key is a CASE over CONPLA_TCE.TAG made
// from the table of key parts and tag rules below.

#include <QDate>

#include "annexes/UdmAnexos.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace annexes {

using report::Element;
using report::HAlign;

namespace {

// A journal column as text, its default when missing.
QString texto(const QString& coluna, const QString& padrao)
{
    // Builds SQL text, not a value. The default is spliced between quotes. The cast to varchar(60)
    // lets any column type be concatenated with "|".
    return QStringLiteral("coalesce(cast(condia_tce.") + coluna + QStringLiteral(" as varchar(60)),'") +
           padrao + QStringLiteral("')");
}
// A journal column left-padded with zeros to `largura` (zeros when missing).
QString zeros(const QString& coluna, int largura)
{
    // A null becomes '' and then all zeros; e.g. NDOC 42 at width 6 gives 000042.
    return QStringLiteral("lpad(coalesce(cast(") + coluna + QStringLiteral(" as varchar(60)),''),") +
           QString::number(largura) + QStringLiteral(",'0')");
}
QString z(const char* coluna, int largura)
{
    return zeros(QStringLiteral("condia_tce.") + QString::fromLatin1(coluna), largura);
}
QString t(const char* coluna, const char* padrao)
{
    return texto(QString::fromLatin1(coluna), QString::fromLatin1(padrao));
}
QString juntar(const QStringList& partes)
{
    // The parts are joined by a "|" inside the resulting text; e.g. "bank" gives
    // BANCO|AGENCIA|CONTA_XML-DV.
    return partes.join(QStringLiteral("||'|'||"));
}

// The parts of a key, by name.
QString parte(const QString& nome)
{
    // Each name maps to an SQL expression over condia_tce. Names not listed fall through to the
    // COLUMN:width and COLUMN=default forms at the end.
    if (nome == u"bank")
        return juntar({t("BANCO", "0"), t("AGENCIA", "0"),
                       t("CONTA_XML", "") + QStringLiteral("||coalesce('-'||condia_tce.DVCONTA_XML,'')")});
    if (nome == u"source")
        return juntar({t("FONINDUSO", "0"), t("FONGRUPO", "0"), z("FONCODIGO", 2), z("FONRO", 6),
                       t("VINGRUPO", "0") + QStringLiteral("||'.'||") + t("VINCODIGO", "0")});
    if (nome == u"supplier")
        return t("FORN_IDENT", "0");
    if (nome == u"monthyear")
        return juntar({zeros(QStringLiteral("extract(month from condia_tce.DATAE)"), 2),
                       zeros(QStringLiteral("extract(year from condia_tce.DATAE)"), 4)});
    if (nome == u"organunit")
        return juntar({QStringLiteral("coalesce(substring(condia_tce.CODLO from 3 for 2),'00')"),
                       zeros(QStringLiteral("substring(condia_tce.CODLO from 5 for 2)"), 3)});
    if (nome == u"document")
        return z("NDOC", 6) + QStringLiteral("||'/'||") + t("ANO_DOC", "00000");
    if (nome == u"function")
        return z("CDFUNCAO", 2);
    if (nome == u"subfunction")
        return z("CDSUBFUNCAO", 3);
    if (nome == u"programme")
        return z("CDPROGRAMA", 4);
    if (nome == u"action")
        return z("CDPROJATIV", 4);
    if (nome == u"element")
        return z("CDCATEC", 12);
    if (nome == u"exercise")
        return z("EXERC_COMPET", 4);
    if (nome == u"unit7")
        return z("UG", 7);
    if (nome == u"revenue14")
        return QStringLiteral("coalesce(substring(condia_tce.CODRE from 1 for 14),'0')");
    if (nome == u"tipomov")
        return t("TIPO_MOV", "000");
    if (nome == u"codre")
        return t("CODRE", "0");
    if (nome == u"aditamento")
        return juntar({z("CONTRATO_ADIT", 11) + QStringLiteral("||'/'||") + z("CONTRATO_ADIT_ANO", 4),
                       z("CONTRATO_TIPO", 2)});
    // Any other name is a column padded as "COLUMN:width" or with its default "COLUMN=default".
    const int dois = nome.indexOf(u':');
    // dois > 0 means a name starting with ':' is not split. "UG:6", for example, becomes
    // condia_tce.UG padded to 6 with zeros.
    if (dois > 0)
        return zeros(QStringLiteral("condia_tce.") + nome.left(dois), nome.mid(dois + 1).toInt());
    const int igual = nome.indexOf(u'=');
    // "NDOC_TIPO=00" becomes NDOC_TIPO as text, or '00' when it is missing.
    return texto(nome.left(igual), nome.mid(igual + 1));
}

struct RegraChave {
    std::vector<int> tags;
    const char* condicao; // further condition of the WHEN, or nullptr
    const char* partes;   // names of parts, blank-separated
};

// The key by tag; the first matching rule wins, an unlisted tag gives "--".
const std::vector<RegraChave>& regras()
{
    // Order matters because the CASE takes the first match. The conditioned rules for tag 6
    // precede its unconditional rule: balco starting with 35 uses ORGAORECEBEDOR, 45 uses
    // ORGAOCONCESSOR, anything else uses UG.
    static const std::vector<RegraChave> r = {
        {{1}, nullptr, "bank"},
        {{2, 45}, nullptr, "bank source tipomov"},
        {{3}, nullptr, "supplier"},
        {{4}, nullptr, "supplier source"},
        {{5}, nullptr, "supplier monthyear"},
        {{6}, "conpla_tce.balco starting with '35'", "ORGAORECEBEDOR:6 source"},
        {{6}, "conpla_tce.balco starting with '45'", "ORGAOCONCESSOR:6 source"},
        {{6}, nullptr, "UG:6 source"},
        {{7}, nullptr, "ORGAORECEBEDOR:6 source"},
        {{8}, nullptr, "source"},
        {{9, 42}, nullptr, "revenue14 source"},
        {{10, 11}, nullptr, "organunit function subfunction programme action element source"},
        {{12, 19}, nullptr, "organunit document"},
        {{13}, nullptr, "codre"},
        {{14}, nullptr, "codre source"},
        {{15, 21}, nullptr, "patrimonio"},
        {{16}, "K", "contratoD aditamento"},
        {{16}, nullptr, "contrato aditamento"},
        {{17}, nullptr, "convenio"},
        {{18}, nullptr, "docfin"},
        {{20}, nullptr, "organunit document monthyear"},
        {{22}, nullptr, "function subfunction programme exercise"},
        {{23}, nullptr, "OBRA_NUMERO:7 OBRA_ANO:4"},
        {{24, 25},
         nullptr,
         "organunit document function subfunction programme action element source supplier"},
        {{26}, nullptr, "supplier monthyear function subfunction element source"},
        {{27}, nullptr, "supplier source"},
        {{29}, nullptr, "CODDIVIDA_FUNDADA=0"},
        {{30, 40}, nullptr, "organunit function subfunction programme action element source"},
        {{32}, nullptr, "document organunit function subfunction programme action element source supplier"},
        {{33}, nullptr, "organunit document"},
        {{35}, nullptr, "function subfunction element exercise"},
        {{36}, nullptr, "exercise"},
        {{37}, nullptr, "unit7"},
        {{38}, nullptr, "unit7 revenue14"},
        {{39}, nullptr, "unit7 organunit document"},
        {{41}, nullptr, "revenue14 NDOC_TIPO=00"},
        {{43}, nullptr, "revenue14"},
        {{44}, nullptr, "unit7 revenue14"},
        {{47}, nullptr, "unit7 source"},
        {{48, 49}, nullptr, "organunit document source"},
        {{50}, nullptr, "unit7 orgao programme exercise NUMEROATO:5"},
        {{51, 52, 53, 54}, nullptr, "revenue14 ANO_DOC:4"},
        {{55}, "condia_tce.IE < 4", "bank CONTA_TIPO=0 source '102' '0'"},
        {{55}, nullptr, "bank CONTA_TIPO=0 source tipomov supplier"},
        {{56}, nullptr, "source tipomov supplier"},
    };
    return r;
}

// Resolves the names built from several columns or from literals, then defers everything else to
// parte.
QString parteEspecial(const QString& nome)
{
    if (nome == u"patrimonio")
        return zeros(QStringLiteral("coalesce(condia_tce.GRUPO_PAT,'')||coalesce(condia_tce.CHAPA_PAT,'')"),
                     20);
    if (nome == u"contrato")
        return zeros(QStringLiteral("substring(condia_tce.CONTRATO from 1 for 4)"), 11) +
               QStringLiteral("||'/'||") + z("ANO_CONTRATO", 4);
    if (nome == u"contratoD")
        return QStringLiteral("coalesce(lpad(condia_tce.CONTRATO_XML,16,'0'),'00000000000/0000')");
    if (nome == u"convenio")
        return juntar({z("NUMCONV", 11) + QStringLiteral("||'/'||") + z("ANO_CONV", 4),
                       z("CONVENIO_ADIT", 11) + QStringLiteral("||'/'||") + z("CONVENIO_ADIT_ANO", 4)});
    if (nome == u"docfin") {
        const QString doc = z("DOC_FIN", 15) + QStringLiteral("||") + z("DOC_FIN_TIPO", 1);
        return juntar({doc, doc, z("ORDPGSEQ", 11)});
    }
    if (nome == u"orgao")
        return QStringLiteral("coalesce(substring(condia_tce.CODLO from 3 for 2),'00')");
    // A quoted name such as '102' goes into the key as an SQL literal, unchanged.
    if (nome.startsWith(u'\''))
        return nome;
    return parte(nome);
}

// The CASE of the key; K is the contract mode ("D" or "P").
QString casoChave(const QString& k)
{
    // One WHEN per rule in table order, so the database applies the first matching rule, as the
    // table does.
    QString sql = QStringLiteral("(case ");
    for (const RegraChave& r : regras()) {
        QStringList tags;
        for (int tag : r.tags)
            tags << QString::number(tag);
        QString quando = QStringLiteral("conpla_tce.tag in (") + tags.join(u',') + u')';
        if (r.condicao) {
            const QString c = QString::fromLatin1(r.condicao);
            // "K" is not SQL. It keeps the rule only in contract mode D. In mode P the rule is
            // dropped and tag 16 falls to the next rule, which uses "contrato".
            if (c == u"K") {
                if (k != u"D")
                    continue; // the contract mode 'D' only
            } else {
                quando += QStringLiteral(" and ") + c;
            }
        }
        QStringList partes;
        // Split on single blanks, so a partes string must hold names separated by exactly one
        // blank.
        for (const QString& p : QString::fromLatin1(r.partes).split(u' '))
            partes << parteEspecial(p);
        sql += QStringLiteral("when ") + quando + QStringLiteral(" then ") + juntar(partes) + u' ';
    }
    return sql + QStringLiteral("else '--' end)");
}

struct Filtros {
    QString abertura;
    QString movimento;
    QDate primeiro;
    QDate ultimo;
};

// Picks the journal filters by load type. Any type other than the two named ones is treated as the
// regular monthly run.
Filtros filtros(const QString& tipo, const QString& mm, int ano)
{
    Filtros f;
    const int mes = mm.toInt();
    // The movement covers primeiro to ultimo of month mm. The opening covers entries dated before
    // primeiro.
    f.primeiro = QDate(ano, mes, 1);
    f.ultimo = QDate(ano, mes, f.primeiro.daysInMonth());
    if (tipo == u"CARGA INICIAL") {
        f.abertura = f.movimento =
            QStringLiteral("  ( (CONDIA_TCE.IE IN ('0','1')) OR ((CONDIA_TCE.IE = '2') AND "
                           "(CONDIA_TCE.EVENTO = '0.I.0001')) ) ");
    } else if (tipo == u"PEÇAS DE PLANEJAMENTO") {
        f.abertura = f.movimento = QStringLiteral("  ( CONDIA_TCE.IE IN ('2') ) ");
    } else {
        f.abertura = QStringLiteral("  ( CONDIA_TCE.IE < 30 ) ");
        // mm is two-digit text, so the text comparison orders months as numbers. Before December,
        // movement leaves out IE 30 and above; December includes them.
        f.movimento = mm < u"12" ? QStringLiteral("  ( CONDIA_TCE.IE > 2 AND CONDIA_TCE.IE < 30 ) ")
                                 : QStringLiteral("  ( CONDIA_TCE.IE > 2 ) ");
        // In January the movement starts on day 2, so entries dated 1 January fall into the
        // opening; e.g. 2024 gives an opening before 02.01.2024 and movement from 02.01 to 31.01.
        if (mm == u"01")
            f.primeiro = QDate(ano, 1, 2);
    }
    return f;
}

struct Pedido {
    QString tipo;
    QString entidade;
    QString contaDe;
    QString contaAte;
    // "D" or "P", taken from the client's VUVAD_CONTRATO in ImprimirDetalhamento.
    QString k;
};

// Unions the opening rows and the month's rows, each grouped by account and key, and then sums
// them again. Each account and key gets one line; e.g. Inicial 100, Debito 40 and Credito 15 give
// Final 125.
void sqlDetalha(SqlAnexo& s, const Pedido& p, const QString& mm, int ano)
{
    const Filtros f = filtros(p.tipo, mm, ano);
    const QString chave = casoChave(p.k);
    // Both halves share the six grouping columns and the column order, as the union all requires.
    // Only the amount columns and the filters differ.
    const auto select = [&](bool abertura) {
        s << "select conpla_tce.balco, conpla_tce.tag, conpla_tce.titco, conpla_tce.d_c, "
             "conpla_tce.identificador_sup_finan, cast(" +
                 chave + " as varchar(107)) as contaCorrente, ";
        s << (abertura ? "sum(condia_tce.debit)-sum(condia_tce.credi) as INICIAL, 0 as DEBIT, 0 as CREDI "
                       : "0 as INICIAL, sum(condia_tce.debit) as DEBIT, sum(condia_tce.credi) as CREDI ");
        s << "from condia_tce inner join conpla_tce on conpla_tce.balco = condia_tce.balco where " +
                 (abertura ? f.abertura : f.movimento);
        if (abertura) {
            s << " AND (CONDIA_TCE.DATAE < ";
            s.valor(f.primeiro);
            s << " ) ";
        } else {
            s << " AND (CONDIA_TCE.DATAE BETWEEN ";
            s.valor(f.primeiro);
            s << " AND ";
            s.valor(f.ultimo);
            s << " ) ";
        }
        s << " AND (CONDIA_TCE.UG = ";
        s.valor(p.entidade);
        // Accounts without a tag match no key rule and are left out.
        s << ")  AND (conpla_tce.tag is not null)  AND (conpla_tce.balco between ";
        s.valor(p.contaDe);
        s << " and ";
        s.valor(p.contaAte);
        s << ") group by 1,2,3,4,5,6 ";
    };
    s << "with recursive tabAux AS (";
    select(true);
    s << "union all ";
    select(false);
    // Ordering by account and then key keeps each account's lines together for the BALCO group of
    // the layout.
    s << ") select balco, tag, titco, d_c, identificador_sup_finan, contaCorrente, sum(inicial) as Inicial, "
         "sum(debit) as Debito, sum(credi) as Credito, sum(inicial)+sum(debit)-sum(credi) as Final from "
         "tabAux "
         "group by 1,2,3,4,5,6 order by 1,6";
}

// Reshapes the shared annex layout into this report: a new page header, six columns, one group per
// account with subtotals, signature regions only in the summary, and no page footer.
void retoque(report::ReportLayout& l)
{
    estreitar(l, 11.35);
    const QString p = QStringLiteral("Dados_Cabecalho");
    l.pageHeader.elements = {
        Element::image(QStringLiteral("ppLogoDet"), kLogo, QStringLiteral("ppLogo"), QStringLiteral("LOGO")),
        Element::dataField(QStringLiteral("ppNomeEntidadeDet"),
                           {kTextoAoLadoDoLogo, 0, 200 - kTextoAoLadoDoLogo, 5}, p,
                           QStringLiteral("NOME_ENTIDADE"), {}, HAlign::Left, fonteAnexo(9, true)),
        Element::dataField(QStringLiteral("ppEnderecoDet"),
                           {kTextoAoLadoDoLogo, 5, 200 - kTextoAoLadoDoLogo, 4}, p,
                           QStringLiteral("ENDERECO_ENTIDADE")),
        Element::dataField(QStringLiteral("ppCnpjDet"), {kTextoAoLadoDoLogo, 9, 200 - kTextoAoLadoDoLogo, 4},
                           p, QStringLiteral("CNPJ_ENTIDADE")),
        Element::label(QStringLiteral("lblExercicioDet"), {200, 0, 22, 5}, QStringLiteral("Exercício:")),
        Element::label(QStringLiteral("ppExercicio"), {222, 0, 20, 5}, {}),
        Element::system(QStringLiteral("ppPaginaDet"), {240, 0, 38, 5}, report::SystemVarKind::PageNumber, {},
                        HAlign::Right),
        Element::label(QStringLiteral("lblTituloDet"), {0, 14, 278, 5},
                       QStringLiteral("DETALHAMENTO DA CONTA CONTABIL "), fonteAnexo(11, true),
                       HAlign::Center),
        Element::label(QStringLiteral("ppPeriodo"), {0, 19.5, 278, 5}, {}, fonteAnexo(9, true),
                       HAlign::Center),
    };
    // Parallel arrays indexed by column. xs is the left edge and ls the width; e.g. Inicial sits
    // at 118 with width 40.
    const char* titulos[] = {"Conta Contábil", "Conta Corrente", "Inicial", "Débito", "Crédito", "Final"};
    const char* campos[] = {"BALCO", "CONTACORRENTE", "INICIAL", "DEBITO", "CREDITO", "FINAL"};
    const double xs[] = {0, 30, 118, 158, 198, 238};
    const double ls[] = {30, 88, 40, 40, 40, 40};
    l.detail.elements.clear();
    for (int i = 0; i < 6; ++i) {
        // Columns from index 2 on are amounts: right-aligned and formatted with kValor.
        const bool valor = i >= 2;
        l.pageHeader.elements.push_back(Element::label(
            QStringLiteral("lblColunaDet") + QString::number(i + 1), {xs[i], 27, ls[i], 5},
            QString::fromUtf8(titulos[i]), fonteAnexo(8, true), valor ? HAlign::Right : HAlign::Left));
        l.detail.elements.push_back(
            Element::dataField(QStringLiteral("ppDBTextDet") + QString::number(i + 1), {xs[i], 0, ls[i], 4.5},
                               {}, QString::fromLatin1(campos[i]), valor ? kValor : QString(),
                               valor ? HAlign::Right : HAlign::Left, fonteAnexo(7)));
    }
    l.pageHeader.height = 33;
    l.detail.height = 5;

    report::Group g;
    g.name = QStringLiteral("ppGroupBalco");
    g.field = QStringLiteral("BALCO");
    g.header.height = 6;
    g.header.elements = {
        Element::dataField(QStringLiteral("ppBalcoGrupo"), {0, 1, 30, 4.5}, {}, QStringLiteral("BALCO"), {},
                           HAlign::Left, fonteAnexo(8, true)),
        Element::dataField(QStringLiteral("ppTitcoGrupo"), {30, 1, 160, 4.5}, {}, QStringLiteral("TITCO"), {},
                           HAlign::Left, fonteAnexo(8, true)),
        Element::label(QStringLiteral("lblDC"), {195, 1, 10, 4.5}, QStringLiteral("D/C: "), fonteAnexo(8)),
        Element::dataField(QStringLiteral("ppDC"), {205, 1, 8, 4.5}, {}, QStringLiteral("D_C")),
        Element::label(QStringLiteral("lblFP"), {215, 1, 10, 4.5}, QStringLiteral("F/P: "), fonteAnexo(8)),
        Element::dataField(QStringLiteral("ppFP"), {225, 1, 8, 4.5}, {},
                           QStringLiteral("IDENTIFICADOR_SUP_FINAN")),
    };
    g.footer.height = 6;
    // The group footer sums the four amount columns per account, reset at each group, each under
    // its detail column.
    for (int i = 2; i < 6; ++i)
        g.footer.elements.push_back(Element::calc(
            QStringLiteral("ppSomaGrupo") + QString::number(i - 1), {xs[i], 0.5, ls[i], 4.5}, {},
            QString::fromLatin1(campos[i]), kValor, report::CalcReset::Group, g.name, fonteAnexo(7, true)));
    l.groups = {g};

    // The summary keeps only the signature regions, named as this report names them.
    std::vector<Element> regioes;
    for (Element e : l.summary.elements) {
        if (!e.name.startsWith(QStringLiteral("ppRegion")))
            continue;
        // ESQ becomes ppRegion4, CEN becomes ppRegion5 and any other region ppRegion8. These are
        // the names montar shows or hides by the left, centre and right signature flags.
        e.name = e.name.startsWith(QStringLiteral("ppRegionESQ"))   ? QStringLiteral("ppRegion4")
                 : e.name.startsWith(QStringLiteral("ppRegionCEN")) ? QStringLiteral("ppRegion5")
                                                                    : QStringLiteral("ppRegion8");
        e.rect.moveTop(6);
        regioes.push_back(e);
    }
    l.summary.elements = regioes;
    l.summary.height = 26;
    l.pageFooter.elements.clear();
    l.pageFooter.height = 0;
}

DescritorAnexo fazerDetalha()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("Detalha");
    a.arabico = QStringLiteral("Detalha");
    a.titulo = QStringLiteral("DETALHAMENTO DA CONTA CONTABIL ");
    a.comWrapper = false;
    a.layoutGuardado = false;
    a.nomePipeline = QStringLiteral("ppDBDetalha");
    a.nomeRelatorio = QStringLiteral("RelDetalha");
    a.retoque = retoque;
    a.comLogo = true;
    return a;
}

} // namespace

const DescritorAnexo& detalhamento()
{
    // Built on the first call and shared afterwards. ImprimirDetalhamento copies it before setting
    // its per-call parts.
    static const DescritorAnexo a = fazerDetalha();
    return a;
}

void TdmAnexos::ImprimirDetalhamento(const QString& TipoCarga, const QString& MesAtual,
                                     const QString& Entidade, const QString& ContaDe, const QString& ContaAte)
{
    m_dm.abrirCliente();
    // The year comes from the client record's MEXER field.
    const int ano = m_dm.CdsCliente.value(QStringLiteral("MEXER")).toInt();
    // The mode is "D" only when VUVAD_CONTRATO is exactly "D". Anything else, empty included,
    // gives "P".
    Pedido p{TipoCarga, Entidade, ContaDe, ContaAte,
             m_dm.CdsCliente.value(QStringLiteral("VUVAD_CONTRATO")).toString() == u"D"
                 ? QStringLiteral("D")
                 : QStringLiteral("P")};
    // Only the first two characters are the month; e.g. "03/2024" gives "03". An empty MesAtual
    // means January.
    const QString mm = MesAtual.left(2).isEmpty() ? QStringLiteral("01") : MesAtual.left(2);
    DescritorAnexo a = detalhamento();
    // The request, month and year are captured by value, so the closure does not depend on this
    // call's arguments.
    a.sql = [p, mm, ano](SqlAnexo& s) { sqlDetalha(s, p, mm, ano); };
    // The signature flags are read once, when printing starts, and montar uses those captured
    // values.
    const bool esq = MostraAssinaturaESQ, cen = MostraAssinaturaCEN, dir = MostraAssinaturaDIR;
    a.montar = [TipoCarga, mm, esq, cen, dir](ContextoAnexo& c) {
        c.rel.setText(QStringLiteral("ppExercicio"), c.ano);
        c.rel.setText(QStringLiteral("ppPeriodo"),
                      MesExtenso(mm) + QStringLiteral(" - ( ") + TipoCarga + QStringLiteral(" )"));
        c.rel.setVisible(QStringLiteral("ppRegion4"), esq);
        c.rel.setVisible(QStringLiteral("ppRegion5"), cen);
        c.rel.setVisible(QStringLiteral("ppRegion8"), dir);
    };
    imprimir(a, mm, Entidade);
}

} // namespace annexes
