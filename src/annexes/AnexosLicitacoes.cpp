// The annexes of bidding, contracts, agreements and assets: Anexo XVI (bidding processes
// opened), XVII (homologated), XVIII (contracts), XIX (contract amendments), XX (agreements),
// XXI (agreement amendments), XXII (agreement transfers), XXVI (assets acquired) and XXVII
// (assets written off). Each is a descriptor run by the print frame of TdmAnexos, inside its
// error wrapper.

#include "annexes/UdmAnexos.h"

namespace annexes {

using report::Element;
using report::HAlign;

namespace {

// Display format given to the columns that print commitment and agreement numbers (NUMCONV in XX,
// NEMPG in XXI, NEMPG_PAT in XXVI).
const QString kEmpenho = QStringLiteral("#000000");

// The court's bidding modalities (CADLIC.ESPECIETCE) and their texts.
struct Modalidade {
    int codigo;
    const char* texto;
};

// The codes are not consecutive: 11, 16 and 18 have no entry. caseModalidade has no WHEN for them,
// so they print an empty modality, and textoModalidade returns an empty string for them. The texts
// go into the SQL unescaped, so none of them may contain a single quote.
constexpr Modalidade kModalidades[] = {
    {1, "Convite para compras e serviços"},
    {2, "Convite para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {3, "Tomada de preço para compras e serviços"},
    {4, "Tomada de preço para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {5, "Concorrência para compras e serviços"},
    {6, "Concorrência para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {7, "Leilão"},
    {8, "Dispensa de licitação para compras e serviços"},
    {9, "Inexigibilidade de Licitação"},
    {10, "Concurso"},
    {12, "Pregão Presencial"},
    {13, "Pregão Eletrônico"},
    {14, "Concorrência para Vendas/Concessão"},
    {15, "Chamamento Público/Credenciamento"},
    {17, "Adesão à ata de registro de preço(carona) ou participação em pregão presencial de Outros Órgãos"},
    {19, "Dispensa para Desincorporação de Bens"},
    {20, "Dispensa de Licitação para Vendas/Concessão"},
    {21, "Pregão para Vendas/Concessão"},
    {22, "Participação(carona) em Leilão de Outros Órgãos"},
    {23, "Adesão à ata de registro de preço(carona) ou participação em pregões eletrônicos de outros órgãos"},
    {24, "RDC - Regime diferenciado de Contratação"},
    {25,
     "Adesão à ata de registro de preço(carona) ou participação em concorrência pública de outros órgãos"},
    {26, "Pregão presencial para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {27, "Pregão eletrônico para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {28, "Chamamento público para parceria com organização da sociedade civil"},
    {29, "Concurso de projetos para parceria com OSCIP"},
    {30, "Procedimento de manifestação e interesse - PMI ou manifestação e interesse privado - MIP"},
    {31, "Concorrência para celebração de PPP - concessão patrocinada ou administrativa"},
    {32, "Dispensa de licitação para obras, serviços de engenharia ou materiais para obras/manutenção"},
    {33, "Licitação pública internacional para serviços e bens(BID/BIRD)"},
    {34, "Licitação pública internacional para obras(BID/BIRD)"},
    {35, "Licitação pública nacional para serviços e bens(BID/BIRD)"},
    {36, "Licitação pública nacional para obras(BID/BIRD)"},
    {37, "Comparação de preços para serviços e bens(BID/BIRD)"},
    {38, "Comparação de preços para obras(BID/BIRD)"},
    {39, "Contratação direta(BID/BIRD)"},
    {40, "Seleção e contratação de consultoria(BID/BIRD)"},
};

// The asset origins (PT_CADPAT.ORIG_PAT in upper case) and the form of acquisition printed;
// any other origin is a purchase.
struct Origem {
    char codigo;
    const char* forma;
};

// One letter per origin. caseOrigem compares these letters with the upper-cased column, so a
// stored 'd' also prints "DOAÇÃO".
constexpr Origem kOrigens[] = {
    {'D', "DOAÇÃO"},         {'F', "FAB. PRÓPRIA"},        {'P', "PERMUTA"}, {'O', "COMODATO"},
    {'S', "DESAPROPRIAÇÃO"}, {'U', "USUCAPIÃO"},           {'L', "LOCAÇÃO"}, {'E', "EMPRÉSTIMO"},
    {'M', "DESMEMBRAMENTO"}, {'I', "OUTRAS INCORPORAÇÕES"}};

// "CASE A.ESPECIETCE WHEN '1' THEN '...' ... ELSE '' END": the texts are fixed, so they are
// written into the statement.
QString caseModalidade(const QString& coluna)
{
    // The column is compared with each code written as quoted text. For example, code 12 adds "
    // WHEN '12' THEN 'Pregão Presencial'", so the column has to hold the code as text without
    // leading zeros.
    QString t = QStringLiteral("CASE ") + coluna;
    for (const Modalidade& m : kModalidades)
        t += QStringLiteral(" WHEN '") + QString::number(m.codigo) + QStringLiteral("' THEN '") +
             QString::fromUtf8(m.texto) + u'\'';
    // A code that is not in the table, or a NULL column, falls to the ELSE and gives an empty
    // string rather than NULL.
    return t + QStringLiteral(" ELSE '' END");
}

QString caseOrigem()
{
    // UPPER makes the match case-insensitive. A NULL ORIG_PAT matches no WHEN and so reaches the
    // ELSE branch.
    QString t = QStringLiteral("CASE UPPER(B.ORIG_PAT)");
    for (const Origem& o : kOrigens)
        t += QStringLiteral(" WHEN '") + QChar::fromLatin1(o.codigo) + QStringLiteral("' THEN '") +
             QString::fromUtf8(o.forma) + u'\'';
    // The alias FORMA is the field read by the first column of Anexo XXVI, so these two names must
    // stay equal.
    return t + QStringLiteral(" ELSE 'COMPRA' END AS FORMA");
}

// Takes the column by value and returns the changed copy, so it can wrap a coluna(...) call in
// place. The second field it sets is the one named after the slash in titles such as "Data Publ.
// Edital / Data Realização".
ColunaAnexo comAbaixo(ColunaAnexo c, const char* abaixo)
{
    c.campoAbaixo = QString::fromLatin1(abaixo);
    return c;
}

// The romano and arabico codes are plain ASCII and read as Latin-1, while the titles have accents
// and are read as UTF-8. XVI, XIX and XXVI pass an empty entity column.
DescritorAnexo base(const char* romano, const char* arabico, const char* titulo, const char* colunaEntidade)
{
    DescritorAnexo a;
    a.romano = QString::fromLatin1(romano);
    a.arabico = QString::fromLatin1(arabico);
    a.titulo = QString::fromUtf8(titulo);
    a.colunaEntidade = QString::fromLatin1(colunaEntidade);
    return a;
}

DescritorAnexo fazerAnexoXVI()
{
    DescritorAnexo a = base("XVI", "16",
                            "Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos "
                            "Licitatórios Abertos",
                            "");
    a.sql = [](SqlAnexo& s) {
        // MODALIDADE joins LICIT and PROCLIC. When CADCLI.VUVAD_NUMLIC is 'M', it also appends "
        // NRO:" and ESPECIETCE_NRO, falling back to NUMPRO when that is null. DTPUB and TIPOPUBL
        // come from two subqueries with the same date-and-time ordering, so both take the earliest
        // publication. The year comes from CADCLI.MEXER, not from a parameter.
        s << "SELECT CAST(A.LICIT||' - '||A.PROCLIC||CASE WHEN (SELECT CADCLI.VUVAD_NUMLIC FROM CADCLI) = "
             "'M' THEN ' NRO:'||COALESCE(A.ESPECIETCE_NRO, A.NUMPRO) ELSE '' END AS VARCHAR(120)) AS "
             "MODALIDADE, CAST("
          << caseModalidade(QStringLiteral("A.ESPECIETCE"))
          << " AS VARCHAR(120)) AS MODALIDADETCE, (SELECT FIRST 1 P.DTPUB FROM PUBLICLIC P WHERE P.NUMLIC = "
             "A.NUMLIC ORDER BY P.DTPUB||P.horpub) AS DTPUB, (SELECT FIRST 1 P.TIPOPUBL FROM PUBLICLIC P "
             "WHERE P.NUMLIC = A.NUMLIC ORDER BY P.DTPUB||P.horpub) AS TIPOPUBL, A.DISCR, A.DTREAL FROM "
             "CADLIC A WHERE   EXTRACT(MONTH FROM A.DATAE) = ";
        s.mes();
        s << "  and EXTRACT(Year FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ORDER BY A.NUMLIC";
    };
    // Four columns, each with a second field under the first: the court modality text above the
    // local modality and number, and the publication date above the date the procedure was held.
    a.colunas = {
        comAbaixo(coluna("Modalidade e Nº Procedimento", "MODALIDADETCE", 100), "MODALIDADE"),
        comAbaixo(coluna("Data Publ. Edital / Data Realização", "DTPUB", 30, {}, HAlign::Center), "DTREAL"),
        coluna("Veículo Comunicação", "TIPOPUBL", 44),
        coluna("Objeto", "DISCR", 110, {}, HAlign::Left, true)};
    return a;
}

DescritorAnexo fazerAnexoXVII()
{
    DescritorAnexo a = base("XVII", "17",
                            "Demonstrativo Analítico das Ocorrências Mensais Relativas aos Procedimentos "
                            "Licitatórios Homologados",
                            "DESDIS.EMPRESA");
    a.sql = [](SqlAnexo& s) {
        // The quantity is COTA_QTD when present, otherwise quan1, and a missing product counts as
        // 0. SUBEM is compared as text, so '>= 1' also accepts values such as '2'. The WHERE keeps
        // exactly the two cases that the CASE marks with 'X', so every row returned has VENCEDOR
        // set to 'X'.
        s << "SELECT DISTINCT   CAST(CADLIC.LICIT||'-'||CADLIC.PROCLIC||' NRO:'||CADLIC.NUMPRO AS "
             "VARCHAR(100)) "
             "AS MODALIDADE,   CADLIC.DTHOM,  CADLIC.DISCR AS OBJETO,  DESFOR.INSMF,  DESFOR.NOME,   CASE    "
             " "
             "WHEN CADLIC.CHAMADAPUB = 'S' AND CADPRO.SUBEM >= '1' THEN 'X'     WHEN CADLIC.CHAMADAPUB IS "
             "NULL AND CADPRO.SUBEM = '1'  THEN 'X'     ELSE NULL   END AS VENCEDOR,   SUM(COALESCE( "
             "COALESCE(CADPRO.COTA_QTD,CADPRO.quan1) * CADPRO.VAUN1 , 0)) AS VALOR_VENCEDOR FROM   CADPRO   "
             "INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO   INNER JOIN DESFOR ON DESFOR.CODIF = "
             "CADPRO.CODIF   INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC   LEFT JOIN DESDIS ON "
             "DESDIS.FICHA = CADPRO.FICHA WHERE   (CADLIC.DTADJ IS NOT NULL)   AND (EXTRACT(MONTH FROM "
             "CADLIC.DTHOM) = ";
        s.mes();
        s << ")   and (EXTRACT(YEAR FROM CADLIC.DTHOM) = (SELECT CADCLI.MEXER FROM CADCLI))   AND "
             "((CADLIC.CHAMADAPUB IS NULL AND CADPRO.SUBEM = '1') OR ( CADLIC.CHAMADAPUB = 'S' AND "
             "CADPRO.SUBEM >= '1' ) ) ";
        // An item without allocation counts for every entity.
        if (s.entidade() != u"0") {
            // DESDIS is LEFT JOINed, so an item with no allocation row has a NULL EMPRESA. The IS
            // NULL branch keeps such items for any chosen entity. With "0" (the consolidated view)
            // no condition is added at all.
            s << "AND (DESDIS.EMPRESA = ";
            s.valor(s.entidade());
            s << " OR DESDIS.EMPRESA IS NULL) ";
        }
        // Groups by the six non-summed columns by position, so VALOR_VENCEDOR adds up the items of
        // one procedure and supplier. The result is sorted by procedure and then by CNPJ.
        s << "GROUP BY 1,2,3,4,5,6 ORDER BY 1, 4";
    };
    a.colunas = {coluna("Modalidade e N.º Procedimento", "MODALIDADE", 55),
                 coluna("Data Homologação", "DTHOM", 22, {}, HAlign::Center),
                 coluna("Objeto", "OBJETO", 80, {}, HAlign::Left, true),
                 comAbaixo(coluna("CNPJ/Identificação Participantes", "INSMF", 70), "NOME"),
                 coluna("Vencedor", "VENCEDOR", 17, {}, HAlign::Center),
                 coluna("Valor Proposta Vencedora (R$)", "VALOR_VENCEDOR", 40, kValor, HAlign::Right)};
    return a;
}

DescritorAnexo fazerAnexoXVIII()
{
    DescritorAnexo a = base("XVIII", "18",
                            "Demonstrativo Analítico das Ocorrências Mensais Relativas a Contratos e "
                            "Instrumentos Congêneres",
                            "A.EMPRESA");
    a.sql = [](SqlAnexo& s) {
        // DESPES is LEFT JOINed, so a contract with no commitment still prints once with empty NE
        // columns. A contract with several commitments repeats its own data on each line. EMPENHO
        // is built as text "number/year".
        s << "SELECT DISTINCT   A.CODIGO AS CONTRATO, A.DTASSI AS DATA_CONTRATO,   C.NOME AS CREDOR, "
             "A.OBJETO, "
             "A.VALCON AS VALOR, A.VIGENF AS VIGENCIA,   B.NEMPG||'/'||EXTRACT(YEAR FROM B.DATAE) AS "
             "EMPENHO,  B.VADEM AS VALOR_EMPENHO, D.PROCLIC AS NUMERO_LICITACAO,  B.CONVENIO AS CONVENIO "
             "FROM   CONTRATOS A   LEFT JOIN DESPES B ON B.CONTRATO = A.CODIGO   LEFT JOIN DESFOR C ON "
             "C.CODIF = A.CODIF   LEFT JOIN CADLICITACAO D ON D.NLICITACAO = A.NUMLIC WHERE   EXTRACT(MONTH "
             "FROM A.DTASSI) = ";
        s.mes();
        s << "   AND EXTRACT(YEAR FROM A.DTASSI) = (SELECT CADCLI.MEXER FROM CADCLI) ";
        s.filtro();
        // The commitments of one contract in their number's order.
        s << "ORDER BY A.CODIGO ASCENDING , 7";
    };
    // The nine widths add up to 284, the full printable width, as in the other landscape annexes.
    a.colunas = {coluna("Nº Contrato", "CONTRATO", 22),
                 coluna("Data", "DATA_CONTRATO", 20, {}, HAlign::Center),
                 comAbaixo(coluna("Credor / Objeto", "CREDOR", 80), "OBJETO"),
                 coluna("Valor Contrato R$", "VALOR", 30, kValor, HAlign::Right),
                 coluna("Data Vig.", "VIGENCIA", 20, {}, HAlign::Center),
                 coluna("N.º NE/ANO", "EMPENHO", 24, {}, HAlign::Center),
                 coluna("Valor NE (R$)", "VALOR_EMPENHO", 30, kValor, HAlign::Right),
                 coluna("Proc. Licit.", "NUMERO_LICITACAO", 30),
                 coluna("Nº Convênio", "CONVENIO", 28)};
    return a;
}

// Anexo XIX: one group per amendment (CHAVE), its commitments as detail lines.
void corpoAnexoXIX(report::ReportLayout& l, double topoTitulos)
{
    report::FontSpec negrito;
    negrito.bold = true;
    struct Titulo {
        const char* texto;
        double x, largura;
    };
    // The five widths (90 + 90 + 44 + 30 + 30) add up to 284. Each x is the sum of the widths
    // before it, and the group header fields below start 0.5 to the right of their title's x.
    static const Titulo kTitulos[] = {{"Tipo Alteração/N.º N.º Contrato Original", 0, 90},
                                      {"Motivo Alteração", 90, 90},
                                      {"Vigência", 180, 44},
                                      {"Valor R$", 224, 30},
                                      {"N.º NE", 254, 30}};
    // Numbers the labels lblColuna1 to lblColuna5 in table order.
    int n = 1;
    for (const Titulo& t : kTitulos) {
        Element e = Element::label(QStringLiteral("lblColuna") + QString::number(n++),
                                   {t.x, topoTitulos, t.largura, 9}, QString::fromUtf8(t.texto), negrito,
                                   HAlign::Center);
        e.wordWrap = true;
        e.border = true;
        l.pageHeader.elements.push_back(e);
    }
    // Groups on CHAVE. This only forms one group per amendment because the query sorts by CHAVE
    // first.
    report::Group g;
    g.name = QStringLiteral("ppGroupChave");
    g.field = QStringLiteral("CHAVE");
    g.header.name = QStringLiteral("ppGroupHeaderChave");
    // Holds two rows at y 0.5 and 5.5, each 4.5 tall, which end at 10. The stretching motive memo
    // can make the band taller.
    g.header.height = 11;
    Element motivo =
        Element::memo(QStringLiteral("ppDBMemoMotivo"), {90.5, 0.5, 89, 4.5}, {}, QStringLiteral("MOTIVO"));
    // Lets a long motive (the query keeps up to 5000 characters) grow the group header instead of
    // being cut off.
    motivo.stretch = true;
    g.header.elements = {
        Element::dataField(QStringLiteral("ppDBTextChave"), {0.5, 0.5, 89, 4.5}, {}, QStringLiteral("CHAVE")),
        Element::label(QStringLiteral("lblFornecedor"), {0.5, 5.5, 20, 4.5}, QStringLiteral("Fornecedor"),
                       negrito),
        Element::dataField(QStringLiteral("ppDBTextInsmf"), {20.5, 5.5, 31, 4.5}, {},
                           QStringLiteral("INSMF")),
        Element::dataField(QStringLiteral("ppDBTextNome"), {52, 5.5, 38, 4.5}, {}, QStringLiteral("NOME")),
        motivo,
        Element::label(QStringLiteral("lblDe"), {180.5, 0.5, 8, 4.5}, QStringLiteral("De:")),
        Element::dataField(QStringLiteral("ppDBTextDe"), {188.5, 0.5, 35, 4.5}, {},
                           QStringLiteral("VIGENCIADE")),
        Element::label(QStringLiteral("lblAte"), {180.5, 5.5, 8, 4.5}, QStringLiteral("Até:")),
        Element::dataField(QStringLiteral("ppDBTextAte"), {188.5, 5.5, 35, 4.5}, {},
                           QStringLiteral("VIGENCIAATE")),
        Element::dataField(QStringLiteral("ppDBTextValor"), {224.5, 0.5, 29, 4.5}, {},
                           QStringLiteral("VALOR"), kValor, HAlign::Right)};
    l.groups.push_back(g);
    // The only detail field, one line per commitment, placed under the "N.º NE" title at x 254.
    l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBTextEmpenho"), {254.5, 0.5, 29, 4.5},
                                                   {}, QStringLiteral("EMPENHO"), {}, HAlign::Center));
    l.detail.height = 5;
}

DescritorAnexo fazerAnexoXIX()
{
    // No entity filter, though the form offers one.
    DescritorAnexo a =
        base("XIX", "19",
             "Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações Contratuais", "");
    a.sql = [](SqlAnexo& s) {
        // CHAVE joins the amendment term, a run of spaces and the original contract. This gives
        // the group field one value per amendment of each contract and keeps the contract number
        // apart on the same printed line. The commitments are joined on the original contract, not
        // on the amendment.
        s << "SELECT DISTINCT   F.INSMF, F.NOME,   'ADITAMENTO Nº'||A.TERMO||'                               "
             "'||A.CONTRATO AS CHAVE,   CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 5000) AS VARCHAR(5000)) AS "
             "MOTIVO,   A.DTLAN AS VIGENCIADE,   A.DATAENCERRAMENTO AS VIGENCIAATE,   A.VALOR,   "
             "B.NEMPG||'/'||EXTRACT(YEAR FROM B.DATAE) AS EMPENHO FROM   CONTRATOSADITAMENTO A   INNER JOIN "
             "CONTRATOS CON ON CON.CODIGO = A.CONTRATO   LEFT JOIN DESPES B ON B.CONTRATO = A.CONTRATO   "
             "LEFT "
             "JOIN DESFOR F ON F.CODIF = CON.CODIF WHERE   EXTRACT(MONTH FROM A.DTLAN) = ";
        s.mes();
        // Sorting by CHAVE (3) keeps each amendment's rows together for the group. Sorting by
        // EMPENHO (8) orders the commitment lines within it.
        s << "  AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) ORDER BY 3, 8";
    };
    // Uses its own grouped layout in place of a column list, so a.colunas stays empty.
    a.corpo = corpoAnexoXIX;
    return a;
}

DescritorAnexo fazerAnexoXX()
{
    DescritorAnexo a = base(
        "XX", "20", "Demonstrativo Analítico das Ocorrências Mensais Relativas a Convênios", "A.EMPRESA");
    a.sql = [](SqlAnexo& s) {
        // The convenente comes from a.codif and the concedente from a.codif_conc. Both are INNER
        // JOINs, so an agreement missing either supplier does not print. VIGENCIA repeats a.data,
        // and PRAZO is 20 characters of tipopres starting at the fifth.
        s << "select a.numconv, a.data,c.nome as convenente, b.nome as concedente, a.especif as objeto, "
             "a.nome "
             "as area, a.valor, a.data as vigencia,substring(a.tipopres from 5 for 20) as prazo from cadconv "
             "a "
             "inner join desfor b on b.codif = a.codif_conc inner join desfor c on c.codif = a.codif where "
             "extract(month from a.data) = ";
        s.mes();
        s << " and extract(year from a.data) = (select cadcli.mexer from cadcli) ";
        s.filtro();
        s << "order by a.numconv, a.data";
    };
    // kEmpenho formats the agreement number. The nine widths add up to 284.
    a.colunas = {coluna("Nº Convênio", "NUMCONV", 20, kEmpenho, HAlign::Center),
                 coluna("Data", "DATA", 20, {}, HAlign::Center),
                 coluna("Convenente", "CONVENENTE", 40),
                 coluna("Concedente", "CONCEDENTE", 40),
                 coluna("Objeto", "OBJETO", 50, {}, HAlign::Left, true),
                 coluna("Área de Aplicação", "AREA", 36),
                 coluna("Valor Total R$", "VALOR", 28, kValor, HAlign::Right),
                 coluna("Dt. Vigência", "VIGENCIA", 20, {}, HAlign::Center),
                 coluna("Prazo Prestação Contas", "PRAZO", 30)};
    return a;
}

DescritorAnexo fazerAnexoXXI()
{
    DescritorAnexo a = base(
        "XXI", "21", "Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações de Convênios",
        "B.EMPRESA");
    // The motive is cut to 255 characters. The commitment number comes from a correlated subquery,
    // so an agreement with no commitment prints an empty NE.
    a.sql = [](SqlAnexo& s) {
        // The first commitment of the agreement is the one of lowest number.
        s << "select 'Aditamento n.º '||a.termo as tipo,b.numconv,b.nome as ident,cast(substring(a.descricao "
             "from 1 for 255) as varchar(255)) as motivo,a.dtlan as vigencia,a.valor,(select first 1 "
             "des.nempg "
             "from despes des where des.convenio = a.convenio order by des.nempg) as nempg from "
             "cadconvaditamento a inner join cadconv b on b.convenio = a.convenio where extract(month from "
             "a.dtlan) = ";
        s.mes();
        s << " and extract(year from a.dtlan) = (select cadcli.mexer from cadcli) ";
        s.filtro();
        s << "order by b.numconv, a.termo";
    };
    a.colunas = {coluna("Tipo Alteração/N.º", "TIPO", 40),
                 coluna("Nº Convênio", "NUMCONV", 22, {}, HAlign::Center),
                 coluna("Identificação do Convênio", "IDENT", 60),
                 coluna("Motivo", "MOTIVO", 70, {}, HAlign::Left, true),
                 coluna("Vigência", "VIGENCIA", 22, {}, HAlign::Center),
                 coluna("Valor R$", "VALOR", 40, kValor, HAlign::Right),
                 coluna("N.º NE", "NEMPG", 30, kEmpenho, HAlign::Center)};
    return a;
}

DescritorAnexo fazerAnexoXXII()
{
    DescritorAnexo a = base("XXII", "22",
                            "Demonstrativo Analítico das Ocorrências Mensais Relativas a Transfêrencias de "
                            "Convênios - Recebidas e Concedidas",
                            "A.EMPRESA");
    a.sql = [](SqlAnexo& s) {
        // The first branch gives the transfers granted: commitments summed per agreement, name and
        // date, with a 0 in the received column so both branches have the same five columns.
        s << "select a.numconv, a.nome, b.datae, cast(0 as numeric(18,2)) as valor_recebido, "
             "cast(sum(b.vadem) "
             "as numeric(18,2)) as valor_concedido from cadconv a inner join despes b on b.convenio = "
             "a.convenio where extract(month from b.datae) = ";
        s.mes();
        s << " and extract(year from b.datae) = (select cadcli.mexer from cadcli) ";
        s.filtro();
        // The second branch gives the transfers received from revenue, with 0 granted. It needs
        // its own month, year and filter conditions, so the month, year and filter calls appear
        // again. UNION without ALL removes rows that are identical in both branches. The date
        // column keeps the name DATAE from the first branch.
        s << "group by a.numconv, a.nome, b.datae union select a.numconv, a.nome, c.dtlan, "
             "cast(sum(c.varec) as numeric(18,2)) as valor_recebido, cast(0 as numeric(18,2)) as "
             "valor_concedido from cadconv a inner join receit c on c.convenio = a.convenio and c.convenio "
             "is "
             "not null where extract(month from c.dtlan) = ";
        s.mes();
        s << " and extract(year from c.dtlan) = (select cadcli.mexer from cadcli) ";
        s.filtro();
        // Sorts by agreement and date. On the same day it puts granted lines (column 5) before
        // received lines (column 4), smallest first.
        s << "group by a.numconv, a.nome, c.dtlan order by 1, 3, 5, 4";
    };
    // The columns read DATAE for both branches, because a UNION takes its column names from the
    // first SELECT.
    a.colunas = {coluna("N.º Convênio", "NUMCONV", 30, {}, HAlign::Center),
                 coluna("Identificação do Convênio", "NOME", 120),
                 coluna("Valor Transfência Concedida R$", "VALOR_CONCEDIDO", 45, kValor, HAlign::Right),
                 coluna("Valor Transfêrencia Recebito R$", "VALOR_RECEBIDO", 45, kValor, HAlign::Right),
                 coluna("Data", "DATAE", 44, {}, HAlign::Center)};
    return a;
}

DescritorAnexo fazerAnexoXXVI()
{
    DescritorAnexo a =
        base("XXVI", "26",
             "Demonstrativo Analítico das Ocorrências Mensais Relativas a Bens Móveis e Imóveis "
             "Adquiridos",
             "");
    // This descriptor has no query of its own: anexoXXVI adds one for each call. The seven widths
    // add up to 284.
    a.colunas = {coluna("Forma de Arquisição", "FORMA", 40),
                 coluna("Registro Patrimonial", "REG", 30),
                 coluna("Identificação", "DISCR_PAT", 90, {}, HAlign::Left, true),
                 coluna("Dt.Aquis.", "DATA_MOV", 22, {}, HAlign::Center),
                 coluna("Valor R$", "VALOR_MOV", 32, kValor, HAlign::Right),
                 coluna("Nº NE", "NEMPG_PAT", 22, kEmpenho, HAlign::Center),
                 coluna("Procedimento Licitatório", "PROCLIC_PAT", 48)};
    // A report total of VALOR_MOV, with a format that uses a comma for thousands and a point for
    // decimals.
    a.rotuloTotal = QStringLiteral("TOTAL:");
    a.camposTotal = {QStringLiteral("VALOR_MOV")};
    a.formatoTotal = QStringLiteral("###,###,###,##0.00");
    return a;
}

DescritorAnexo fazerAnexoXXVII()
{
    DescritorAnexo a =
        base("XXVII", "27",
             "Demonstrativo Analítico das Ocorrências Mensais Relativas a Bens Móveis e Imóveis "
             "Baixados",
             "D.EMPRESA_DES");
    // Kept in one variable so that the value column and its total print with the same format.
    const QString formato = QStringLiteral("$#,0.00;-$#,0.00");
    a.sql = [](SqlAnexo& s) {
        // Only movements of type 'B' count here, while XXVI reads type 'A' from the same table.
        // The reason for the write-off comes from pt_cadbai through the movement's write-off code.
        s << "select e.descricao_bai as motivo_baixa,b.codigo_gru_pat||'/'||b.chapa_pat as reg, "
             "b.discr_pat,a.valor_mov from pt_movbem a inner join pt_cadpat  b on b.codigo_pat = "
             "a.codigo_pat_mov inner join pt_cadpats c on c.codigo_set = b.codigo_set_atu_pat inner join "
             "pt_cadpatd d on d.codigo_des = c.codigo_des_set inner join pt_cadbai e on e.codigo_bai = "
             "a.codigo_bai_mov where a.tipo_mov = 'B' and extract(month from a.data_mov) = ";
        s.mes();
        s << " and extract(year from a.data_mov) = (select cadcli.mexer from cadcli) ";
        s.filtro();
        s << "order by a.data_mov, a.codigo_mov";
    };
    // "Lotação" and "Procedimento Licitatório" have no field: their columns print empty.
    a.colunas = {coluna("Motivo Baixa", "MOTIVO_BAIXA", 50),
                 coluna("Registro Patrimonial", "REG", 30),
                 coluna("Identificação", "DISCR_PAT", 86, {}, HAlign::Left, true),
                 coluna("Lotação", "", 40),
                 coluna("Valor", "VALOR_MOV", 34, formato, HAlign::Right),
                 coluna("Procedimento Licitatório", "", 44)};
    a.rotuloTotal = QStringLiteral("Total:");
    a.camposTotal = {QStringLiteral("VALOR_MOV")};
    a.formatoTotal = formato;
    return a;
}

} // namespace

// A linear search of kModalidades. Any code that is not listed gives an empty string, for example
// 11.
QString textoModalidade(int codigo)
{
    for (const Modalidade& m : kModalidades)
        if (m.codigo == codigo)
            return QString::fromUtf8(m.texto);
    return {};
}

const DescritorAnexo& anexoXVI()
{
    return descritorUnico<fazerAnexoXVI>();
}
const DescritorAnexo& anexoXVII()
{
    return descritorUnico<fazerAnexoXVII>();
}
const DescritorAnexo& anexoXVIII()
{
    return descritorUnico<fazerAnexoXVIII>();
}
const DescritorAnexo& anexoXIX()
{
    return descritorUnico<fazerAnexoXIX>();
}
const DescritorAnexo& anexoXX()
{
    return descritorUnico<fazerAnexoXX>();
}
const DescritorAnexo& anexoXXI()
{
    return descritorUnico<fazerAnexoXXI>();
}
const DescritorAnexo& anexoXXII()
{
    return descritorUnico<fazerAnexoXXII>();
}

// Unlike the other getters, it returns a copy, because the query depends on the caller's filter.
DescritorAnexo anexoXXVI(const QString& filtroSql)
{
    // Declaring a value, not a reference, copies the shared descriptor, so setting sql below does
    // not change it for other callers.
    DescritorAnexo a = descritorUnico<fazerAnexoXXVI>();
    // Captures the filter by value, so the lambda still has it when the print frame runs the query
    // after this function has returned.
    a.sql = [filtroSql](SqlAnexo& s) {
        // DISTINCT removes repeated movement lines. A movement still prints once for each row of
        // pt_cadpat_empen for its asset, and the commitment number falls back to the asset's own
        // NEMPG_PAT.
        s << "select DISTINCT " << caseOrigem()
          << ", b.codigo_gru_pat||'/'||b.chapa_pat as reg, b.discr_pat, e.vadem_pte as valor_mov, "
             "COALESCE(E.nempg_pte, B.NEMPG_PAT ) AS NEMPG_PAT, b.proclic_pat, a.data_mov from pt_movbem a "
             "inner join pt_cadpat  b on b.codigo_pat = a.codigo_pat_mov inner join pt_cadpats c on "
             "c.codigo_set = b.codigo_set_atu_pat inner join pt_cadpatd d on d.codigo_des = c.codigo_des_set "
             "INNER JOIN pt_cadpat_empen E ON E.codigo_pat_pte = B.CODIGO_PAT where a.tipo_mov = 'A' and "
             "extract(month from a.data_mov) = ";
        s.mes();
        // filtroSql is spliced in as raw text between the year condition and ORDER BY, so it has
        // to be empty or a full condition starting with AND. The sort is by position: acquisition
        // date (7), then registration (2), then procedure (6).
        s << " and extract(year from a.data_mov) = (select cadcli.mexer from cadcli) " << filtroSql
          << " order by 7, 2, 6";
    };
    return a;
}

const DescritorAnexo& anexoXXVII()
{
    return descritorUnico<fazerAnexoXXVII>();
}

} // namespace annexes
