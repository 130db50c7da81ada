// The annexes of responsibles and financial movements: Anexo I (responsible persons), IV
// (transfers granted), V (transfers received), VI (extra-budgetary accounts), IX (advances)
// and X (per diem). Each is a descriptor run by the print frame of TdmAnexos.

#include "annexes/UdmAnexos.h"

namespace annexes {

using report::Element;
using report::HAlign;

namespace {

const QString kEmpenho = QStringLiteral("#000000");

// One responsible role of TABEMPRESA: its column suffix and the expression of its position.
struct Papel {
    // Appended to nome_, rg_, cpf_, end_, fone_, filiacao_, inimandato_, fimmandato_ and email_ to
    // name this role's columns; for example "tesou" gives A.nome_tesou.
    const char* sufixo;
    // Placed verbatim as the CARGO expression, either a column of alias A or a quoted literal, and
    // then cast to varchar(45) so every union branch has the same type.
    const char* cargo;
};

// The five roles in their order; the accountant has a fixed position text.
constexpr Papel kPapeis[] = {{"autorid", "A.cargo_autorid"},
                             {"cont", "'CONTADOR'"},
                             {"tesou", "A.cargo_tesou"},
                             {"ordena", "A.cargo_ordena"},
                             {"finan", "A.cargo_finan"}};

// Writes one select per role joined by union, so a TABEMPRESA row with all five names filled
// yields five result rows. Because plain UNION removes duplicate rows, two branches that produce
// identical values collapse into one.
void sqlAnexoI(SqlAnexo& s)
{
    // Keeps " union " off the first branch, so the text starts with select.
    bool primeiro = true;
    for (const Papel& p : kPapeis) {
        const QString x = QString::fromLatin1(p.sufixo);
        if (!primeiro)
            s << " union ";
        primeiro = false;
        // A blank name counts as no name: the role is left out.
        s << "select A.EMPRESA AS ENTIDADE, A.nome_" + x + " AS NOME, cast(" + QString::fromLatin1(p.cargo) +
                 " as varchar(45)) AS CARGO, A.rg_" + x + " AS RG, A.cpf_" + x + " AS cpf, A.end_" + x +
                 " AS endereco, A.fone_" + x + " AS TELEFONE, A.filiacao_" + x +
                 " AS FILIACAO, cast('Mandato ' || A.inimandato_" + x + " || '/' || A.fimmandato_" + x +
                 " as varchar(20)) AS periodo, A.email_" + x + " AS email from TABEMPRESA A where A.nome_" +
                 x + " is not null and trim(A.nome_" + x + ") <> '' ";
        // Called inside the loop, after each branch's where clause, so every branch gets its own
        // filter before the next union is appended.
        s.filtro();
    }
    // "order by 1" refers to the first output column, ENTIDADE, so only the entity order is fixed;
    // the order of the roles within an entity is not set here.
    s << "order by 1 asc";
}

// Anexo I prints one block per person: captions on the left, values on the right.
void corpoAnexoI(report::ReportLayout& l, double topoTitulos)
{
    // Pairs of printed caption (UTF-8, with accents) and bound field. The field names are the
    // column aliases of sqlAnexoI written in upper case.
    static const char* const kLinhas[][2] = {{"NOME", "NOME"},
                                             {"CARGO", "CARGO"},
                                             {"RG", "RG"},
                                             {"CPF", "CPF"},
                                             {"ENDERECO", "ENDERECO"},
                                             {"TELEFONE", "TELEFONE"},
                                             {"FILIAÇÃO", "FILIACAO"},
                                             {"PERÍODO CARGO/MANDATO", "PERIODO"},
                                             {"E-MAIL", "EMAIL"}};
    report::FontSpec negrito;
    negrito.bold = true;
    // y starts at 1 and steps by 5, so the nine rows sit at 1, 6, … 41. The loop leaves y at 46,
    // the rule goes at 47 and the block height is 49.
    double y = 1;
    int n = 1;
    for (const auto& linha : kLinhas) {
        // The running number makes each element name distinct: lblCampo1 to lblCampo9 and
        // ppDBText1 to ppDBText9.
        const QString i = QString::number(n++);
        l.detail.elements.push_back(Element::label(QStringLiteral("lblCampo") + i, {2, y, 55, 4.5},
                                                   QString::fromUtf8(linha[0]), negrito));
        l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBText") + i, {60, y, 220, 4.5}, {},
                                                       QString::fromLatin1(linha[1])));
        y += 5;
    }
    l.detail.elements.push_back(Element::line(QStringLiteral("ppLineBloco"), {0, y + 1, 284, 0}));
    l.detail.height = y + 3;
    // No column titles are printed, so the header only needs to reach 1 unit past the title area.
    l.pageHeader.height = topoTitulos + 1;
}

DescritorAnexo fazerAnexoI()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("I");
    a.arabico = QStringLiteral("1");
    a.titulo = QStringLiteral("Cadastro dos Responsáveis");
    // Uses alias A, the same alias as TABEMPRESA in sqlAnexoI.
    a.colunaEntidade = QStringLiteral("A.EMPRESA");
    a.sql = sqlAnexoI;
    a.corpo = corpoAnexoI;
    return a;
}

DescritorAnexo fazerAnexoIV()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("IV");
    a.arabico = QStringLiteral("4");
    a.titulo =
        QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas aos Repasses Concedidos");
    // B is the desdis alias in the query below.
    a.colunaEntidade = QStringLiteral("B.EMPRESA");
    a.comWrapper = false;
    // Groups on date, payee, account title and a.pkemp, so amounts merge only within one
    // commitment. FUNDAMENTO is the first 255 characters of that commitment's produ.
    a.sql = [](SqlAnexo& s) {
        s << "select a.datae, e.nome as entidade, d.titco as finalidade, (select cast(substring(z.produ from "
             "1 "
             "for 255) as varchar(255)) from despes z where z.pkemp = a.pkemp) as fundamento, sum(a.vadem) "
             "as "
             "valor from despes a inner join desdis b on b.ficha = a.ficha inner join tabempresa c on "
             "c.empresa "
             "= b.empresa inner join conpla d on d.balco = b.balco inner join desfor e on e.codif = a.codif "
             "where substring(b.balco from 1 for 4) = '3237' and extract(month from a.datae) = ";
        s.mes();
        // The year comes from cadcli.mexer, and only rows whose desdis has extra = 'S' are
        // counted.
        s << " and extract(year from a.datae) = (select cadcli.mexer from cadcli) and b.extra = 'S' ";
        // The filter sits after the last where condition and before group by.
        s.filtro();
        s << "group by a.datae, e.nome, d.titco,a.pkemp order by a.datae, e.nome, d.titco, a.pkemp";
    };
    // The widths add up to 22+80+30+60+92 = 284.
    a.colunas = {coluna("Data", "DATAE", 22, {}, HAlign::Center),
                 coluna("Entidade Beneficiária", "ENTIDADE", 80),
                 coluna("Valor", "VALOR", 30, kValor, HAlign::Right), coluna("Finalidade", "FINALIDADE", 60),
                 coluna("Fundamento Legal", "FUNDAMENTO", 92, {}, HAlign::Left, true)};
    a.rotuloTotal = QStringLiteral("Total: ");
    // The total line sums only VALOR, shown in kValor.
    a.camposTotal = {QStringLiteral("VALOR")};
    a.formatoTotal = kValor;
    return a;
}

DescritorAnexo fazerAnexoV()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("V");
    a.arabico = QStringLiteral("5");
    a.titulo = QStringLiteral("Demonstrativo Analítico dos Repasses Recebidos");
    a.colunaEntidade = QStringLiteral("B.EMPRESA");
    a.comWrapper = false;
    // The entity is the transfer's destination, reached through transfentidade. Grouping also by
    // a.histo keeps same-day amounts with different histories on separate rows.
    a.sql = [](SqlAnexo& s) {
        s << "select a.dtlan, c.nome as entidade, sum(a.varec) as valor, d.titco as finalidade, a.histo as "
             "fundamento from receit a inner join recdis b on b.ficha = a.ficha inner join transfentidade tr "
             "on "
             "tr.transfentidade = a.transfentidade inner join tabempresa c on c.empresa = tr.entidadedestino "
             "inner join conpla d on d.balco = b.balco where substring(b.balco from 1 for 4) = '3237' and "
             "extract(month from a.dtlan) = ";
        s.mes();
        s << " and extract(year from a.dtlan) = (SELECT CADCLI.MEXER FROM CADCLI) and b.extra = 'S' ";
        s.filtro();
        s << "group by a.dtlan, c.nome, d.titco, a.histo order by a.dtlan, c.nome, d.titco, a.histo";
    };
    a.colunas = {coluna("Data", "DTLAN", 22, {}, HAlign::Center),
                 coluna("Entidade Beneficiária", "ENTIDADE", 80),
                 coluna("Valor", "VALOR", 30, kValor, HAlign::Right), coluna("Finalidade", "FINALIDADE", 60),
                 coluna("Fundamento Legal", "FUNDAMENTO", 92, {}, HAlign::Left, true)};
    // Unlike Anexo IV, no total fields are set.
    return a;
}

DescritorAnexo fazerAnexoVI()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("VI");
    a.arabico = QStringLiteral("6");
    a.titulo = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Receitas e "
                              "Despesas Extra-Orçamentárias");
    // a is the conpla_tce_mes alias in the query below.
    a.colunaEntidade = QStringLiteral("a.ug");
    a.comWrapper = false;
    // There is no year condition. Only accounts that appear in extra.balco_tce are listed, and
    // rows are ordered by account and then ug.
    a.sql = [](SqlAnexo& s) {
        s << "select a.balco||' - '||b.titco as identificacao, a.saldo_inicial, a.credi as retencoes,  "
             "a.debit "
             "as recolhimentos, a.saldo_final from conpla_tce_mes a inner join conpla_tce b on b.balco = "
             "a.balco "
             "where A.mes = ";
        s.mes();
        // A space separates the month value from the filter text.
        s << " ";
        s.filtro();
        s << "and (exists(select extra.balco_tce from extra where extra.balco_tce = a.balco)) "
             "order by a.balco, a.ug";
    };
    // The widths add up to 124 + 4×40 = 284.
    a.colunas = {coluna("Identificação Individualizada", "IDENTIFICACAO", 124, {}, HAlign::Left, true),
                 coluna("Saldo Mês Anterior (R$)", "SALDO_INICIAL", 40, kValor, HAlign::Right),
                 coluna("Retenções no Mês (R$)", "RETENCOES", 40, kValor, HAlign::Right),
                 coluna("Recolhimento no Mês (R$)", "RECOLHIMENTOS", 40, kValor, HAlign::Right),
                 coluna("Saldo até o Mês (R$)", "SALDO_FINAL", 40, kValor, HAlign::Right)};
    a.rotuloTotal = QStringLiteral("TOTAIS: ");
    a.camposTotal = {QStringLiteral("SALDO_INICIAL"), QStringLiteral("RETENCOES"),
                     QStringLiteral("RECOLHIMENTOS"), QStringLiteral("SALDO_FINAL")};
    // This format is given literally rather than through kValor.
    a.formatoTotal = QStringLiteral("###,###,##0.00");
    return a;
}

DescritorAnexo fazerAnexoIX()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("IX");
    a.arabico = QStringLiteral("9");
    a.titulo = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Adiantamentos Concedidos");
    // C is the DESDIS alias in the query below.
    a.colunaEntidade = QStringLiteral("C.EMPRESA");
    // This is the only annex in this file that sets comPrazo, and its query is the only one here
    // that calls s.prazo().
    a.comPrazo = true;
    // No year condition: the database holds one exercise.
    a.sql = [](SqlAnexo& s) {
        s << "select   A.NEMPG,   A.DATAE AS DATA_EMPENHO,   B.NOME AS BENEFICIARIO,   A.CATEC AS "
             "ELEMENTO_DESPESA,   A.VADEM AS VALOR,   A.DATAE AS DATA_RECEBIMENTO,   CAST(";
        // The result of s.prazo() goes through s.valor and is cast to varchar(10) as PRAZO.
        s.valor(s.prazo());
        // MOTIVO takes the first tcmce_diaria row by numsub and item, so one text is shown even
        // when there are several. The inner join with DESPESAD drops commitments that have no
        // DESPESAD row and repeats a commitment once per DESPESAD row. DATA_RECEBIMENTO is the
        // same A.DATAE as DATA_EMPENHO.
        s << " AS VARCHAR(10)) AS PRAZO,   (SELECT FIRST 1 tcmce_diaria.motivo FROM tcmce_diaria WHERE "
             "tcmce_diaria.pkemp = d.pkemp ORDER BY tcmce_diaria.numsub, tcmce_diaria.item) AS motivo from   "
             "despes A   INNER JOIN DESFOR B ON B.CODIF = A.CODIF   INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
             "  "
             "INNER JOIN DESPESAD D ON D.PKEMP = A.PKEMP WHERE   A.TPEM = 'AD' ";
        // Here the filter comes before the month condition, unlike the other queries in this file.
        s.filtro();
        s << "  AND EXTRACT(MONTH FROM A.DATAE) = ";
        s.mes();
        s << " ORDER BY A.NEMPG, A.DATAE, D.NUMSUB";
    };
    // The widths add up to 20+20+55+25+74+28+22+40 = 284.
    a.colunas = {coluna("Nº Empenho", "NEMPG", 20, kEmpenho, HAlign::Center),
                 coluna("Data", "DATA_EMPENHO", 20, {}, HAlign::Center),
                 coluna("Beneficiário", "BENEFICIARIO", 55),
                 coluna("Elemento Despesa", "ELEMENTO_DESPESA", 25, {}, HAlign::Center),
                 coluna("Motivo", "MOTIVO", 74, {}, HAlign::Left, true),
                 coluna("Valor R$", "VALOR", 28, kValor, HAlign::Right),
                 coluna("Dt. Receb.", "DATA_RECEBIMENTO", 22, {}, HAlign::Center),
                 coluna("Prazo Prest. Contas", "PRAZO", 40, {}, HAlign::Center)};
    return a;
}

DescritorAnexo fazerAnexoX()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("X");
    a.arabico = QStringLiteral("10");
    a.titulo =
        QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Diárias Concedidas");
    a.colunaEntidade = QStringLiteral("B.EMPRESA");
    // Gives one row per TCMCE_DIARIA row of each commitment. Each part of DESTINO is coalesced
    // because a NULL in a || chain makes the whole expression NULL.
    a.sql = [](SqlAnexo& s) {
        s << "select     B.EMPRESA,     A.nempg AS NEMPG,     A.datae AS DATA_EMPENHO,     T.nome as "
             "BENEFICIARIO,     T.vlr_total AS VALOR,     coalesce(T.cidade,'') || ' - ' || "
             "coalesce(T.uf,'') AS "
             "DESTINO,     T.motivo AS MOTIVO,     T.qtd AS DIARIAS,     T.dt_saida AS DATASAIDA,     "
             "T.dt_chegada AS DATARETORNO from     DESPES A     INNER JOIN TCMCE_DIARIA T ON T.pkemp = "
             "A.pkemp    "
             " INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE     EXTRACT(MONTH FROM A.datae) = ";
        s.mes();
        s << "     AND EXTRACT(YEAR FROM A.datae) = (SELECT CADCLI.MEXER FROM CADCLI)     AND A.CATEC LIKE "
             "'%3.3.90.14%' ";
        s.filtro();
        s << "ORDER BY A.nempg, T.numsub, T.item";
    };
    // DATARETORNO is set as campoFim with "à" as ligacao, so this one column is fed by both
    // DATASAIDA and DATARETORNO.
    ColunaAnexo periodo = coluna("Período Viagem", "DATASAIDA", 38);
    periodo.campoFim = QStringLiteral("DATARETORNO");
    periodo.ligacao = QStringLiteral("à");
    // The widths add up to 20+20+28+55+45+60+38+18 = 284.
    a.colunas = {coluna("Nº Empenho", "NEMPG", 20, kEmpenho, HAlign::Center),
                 coluna("Data", "DATA_EMPENHO", 20, {}, HAlign::Center),
                 coluna("Valor R$", "VALOR", 28, kValor, HAlign::Right),
                 coluna("Beneficiário", "BENEFICIARIO", 55),
                 coluna("Localidade/Destino", "DESTINO", 45),
                 coluna("Motivo Viagem", "MOTIVO", 60, {}, HAlign::Left, true),
                 periodo,
                 coluna("Qtde. Diárias", "DIARIAS", 18, QStringLiteral("#,0.00"), HAlign::Right)};
    return a;
}

} // namespace

// Each accessor passes its factory as a template argument, so every annex has its own
// descritorUnico instantiation.
const DescritorAnexo& anexoI()
{
    return descritorUnico<fazerAnexoI>();
}
const DescritorAnexo& anexoIV()
{
    return descritorUnico<fazerAnexoIV>();
}
const DescritorAnexo& anexoV()
{
    return descritorUnico<fazerAnexoV>();
}
const DescritorAnexo& anexoVI()
{
    return descritorUnico<fazerAnexoVI>();
}
const DescritorAnexo& anexoIX()
{
    return descritorUnico<fazerAnexoIX>();
}
const DescritorAnexo& anexoX()
{
    return descritorUnico<fazerAnexoX>();
}

} // namespace annexes
