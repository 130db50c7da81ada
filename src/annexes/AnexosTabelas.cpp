// The annexes over the annex tables: the pension contributions of Anexos VII and VIII (one row
// of coalesced sums in a fixed grid) and the ten annexes typed in the data-entry forms. Each is
// a descriptor run by the print frame of TdmAnexos. The rows come by entity and key.

#include "annexes/UdmAnexos.h"

namespace annexes {

using report::Element;
using report::HAlign;

namespace {

// Builds the descriptors of the annex-table reports from a few shared pieces. base sets the
// numerals, the UTF-8 title and the ENTIDADE column; porMes and porData return query writers that
// select every column of a table for the month; somas sums the 32 pension values into one row.
// grade draws the fixed VII/VIII grid, whose field names match the ones somas produces, and blocos
// prints one captioned block per row, while the other annexes use plain column lists. The grid and
// the block layouts span x from 0 to 284, and the public accessors return each descriptor through
// descritorUnico.
report::FontSpec negrito()
{
    report::FontSpec f;
    f.bold = true;
    return f;
}

// The numerals are ASCII and read as Latin-1, while titles carry accents and are read as UTF-8.
// ENTIDADE matches the ORDER BY ENTIDADE of the table queries.
DescritorAnexo base(const char* romano, const char* arabico, const char* titulo)
{
    DescritorAnexo a;
    a.romano = QString::fromLatin1(romano);
    a.arabico = QString::fromLatin1(arabico);
    a.titulo = QString::fromUtf8(titulo);
    a.colunaEntidade = QStringLiteral("ENTIDADE");
    return a;
}

// The rows of the month by MES and ANO.
std::function<void(SqlAnexo&)> porMes(const QString& tabela, const QString& ordem = QStringLiteral("CODIGO"))
{
    // The lambda captures table and order by value, so it stays valid after the call returns. Both
    // names are concatenated straight into the SQL, and rows sort by ENTIDADE first and then by
    // ordem, which is CODIGO unless given (XLII passes N_ITEM).
    return [tabela, ordem](SqlAnexo& s) {
        s << "SELECT * FROM " + tabela + " WHERE MES = ";
        s.mes();
        s << " AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ";
        s.filtro();
        s << "ORDER BY ENTIDADE, " + ordem;
    };
}

// The rows whose DATA falls in the month of the exercise.
std::function<void(SqlAnexo&)> porData(const QString& tabela)
{
    // Same shape as porMes, but the month and year are taken from the table's DATA column, and the
    // order is always ENTIDADE, CODIGO.
    return [tabela](SqlAnexo& s) {
        s << "SELECT * FROM " + tabela + " WHERE EXTRACT(MONTH FROM DATA) = ";
        s.mes();
        s << " AND EXTRACT(YEAR FROM DATA) = (SELECT CADCLI.MEXER FROM CADCLI) ";
        s.filtro();
        s << "ORDER BY ENTIDADE, CODIGO";
    };
}

// --- Anexos VII and VIII: four groups of insured people, eight values each ---

const char* const kGrupos[] = {"ED", "SA", "FU", "DE"};

// Produces 4 groups × 8 = 32 columns, ED_VALOR1 through DE_VALOR8. An aggregate without GROUP BY
// always returns exactly one row, and Coalesce turns the NULL that SUM gives over no rows into 0,
// so the grid always prints numbers.
std::function<void(SqlAnexo&)> somas(const QString& tabela)
{
    return [tabela](SqlAnexo& s) {
        QStringList colunas;
        for (const char* g : kGrupos)
            for (int i = 1; i <= 8; ++i) {
                // These names must equal the campo built in grade, or the grid fields find no
                // data.
                const QString c = QString::fromLatin1(g) + QStringLiteral("_VALOR") + QString::number(i);
                colunas << QStringLiteral("Coalesce(Sum(") + c + QStringLiteral("), 0) AS ") + c;
            }
        s << "SELECT   " + colunas.join(QStringLiteral(", ")) + " FROM   " + tabela + " WHERE   MES = ";
        s.mes();
        s << "   AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ";
        s.filtro();
    };
}

// terceiraLinha is the caption of the third row, the FU group; VII and VIII pass different texts.
std::function<void(report::ReportLayout&, double)> grade(const char* terceiraLinha)
{
    const QString terceira = QString::fromUtf8(terceiraLinha);
    return [terceira](report::ReportLayout& l, double topo) {
        // The caption column is 44 wide and each of the eight value columns is 30, so the grid
        // ends at 44 + 8×30 = 284.
        const double rotulo = 44;
        const double largura = 30;
        const double alturaTitulo = 14;
        // SEGURADOS spans both header rows: 5 for the part row plus 14 for the value titles gives
        // 19.
        Element segurados =
            Element::label(QStringLiteral("lblSegurados"), {0, topo, rotulo, alturaTitulo + 5},
                           QStringLiteral("SEGURADOS"), negrito(), HAlign::Center);
        segurados.border = true;
        l.pageHeader.elements.push_back(segurados);
        const char* const kPartes[] = {"PATRONAL", "SERVIDORES"};
        for (int p = 0; p < 2; ++p) {
            // Each part covers four columns of 120: PATRONAL from 44 to 164 and SERVIDORES from
            // 164 to 284.
            Element parte = Element::label(QStringLiteral("lblParte") + QString::number(p + 1),
                                           {rotulo + p * 4 * largura, topo, 4 * largura, 5},
                                           QString::fromLatin1(kPartes[p]), negrito(), HAlign::Center);
            parte.border = true;
            l.pageHeader.elements.push_back(parte);
        }
        const char* const kTitulos[] = {"Saldo Anterior\nnão Transferido",
                                        "Liquidado no\nMês R$",
                                        "Transferido no\nMês R$",
                                        "Saldo Devedor\npara o Mês\nSeguinte",
                                        "Saldo Anterior\nnão recolhido",
                                        "Retido no Mês R$",
                                        "Recolhido\nno Mês R$",
                                        "Saldo Devedor\npara o Mês\nSeguinte"};
        for (int i = 0; i < 8; ++i) {
            // Title i sits at x = 44 + 30i, under the 5-unit part row. Line breaks in the titles,
            // with word wrap, fit up to three lines in the 14-unit height.
            Element t = Element::label(QStringLiteral("lblValor") + QString::number(i + 1),
                                       {rotulo + i * largura, topo + 5, largura, alturaTitulo},
                                       QString::fromUtf8(kTitulos[i]), negrito(), HAlign::Center);
            t.wordWrap = true;
            t.border = true;
            l.pageHeader.elements.push_back(t);
        }
        const QString kLinhas[] = {QStringLiteral("Educação"), QStringLiteral("Saúde"), terceira,
                                   QStringLiteral("Demais Segurados")};
        double y = 1;
        // The group rows sit at y = 1, 7, 13 and 19; y ends at 25, so the detail height is 26.
        for (int g = 0; g < 4; ++g) {
            const QString grupo = QString::fromLatin1(kGrupos[g]);
            l.detail.elements.push_back(Element::label(QStringLiteral("lblGrupo") + grupo,
                                                       {1, y, rotulo - 2, 5}, kLinhas[g], negrito()));
            for (int i = 1; i <= 8; ++i) {
                const QString campo = grupo + QStringLiteral("_VALOR") + QString::number(i);
                // Each field is inset 0.5 and is 29 wide, so it stays inside its 30-wide column.
                l.detail.elements.push_back(Element::dataField(
                    QStringLiteral("ppDB") + campo, {rotulo + (i - 1) * largura + 0.5, y, largura - 1, 5}, {},
                    campo, kValor, HAlign::Right));
            }
            y += 6;
        }
        l.detail.height = y + 1;
        // topo + 20 covers the 19-unit header block plus 1.
        l.pageHeader.height = topo + alturaTitulo + 6;
    };
}

// --- block layouts: one block per row, captions on the left ---

struct LinhaBloco {
    const char* rotulo;
    const char* campo;
    const char* campo2 = nullptr; // a second value beside the first (the legal ground of a rate)
    bool valor = false;           // an amount, in the annexes' format
};

// The columns of a block layout: where the values start (and the second values, when the rows
// have them). Without column titles the captions are bold.
struct ColunasBloco {
    // These defaults apply when a caller passes no ColunasBloco, as Anexo XXX does.
    double xValor = 110;
    double xSegundo = 200;
};

// titulos holds zero, two or three captions for the caption, value and second-value columns. With
// none, the row captions are bold.
std::function<void(report::ReportLayout&, double)> blocos(std::vector<LinhaBloco> linhas,
                                                          std::vector<const char*> titulos = {},
                                                          QString formato = {}, ColunasBloco colunas = {})
{
    return [linhas = std::move(linhas), titulos = std::move(titulos), formato,
            colunas](report::ReportLayout& l, double topo) {
        const double xValor = colunas.xValor;
        const double xSegundo = colunas.xSegundo;
        double alturaTitulos = 0;
        if (!titulos.empty()) {
            const double xs[] = {0, xValor, xSegundo};
            // With three titles the widths are xValor, xSegundo−xValor and 284−xSegundo: 70, 30
            // and 184 for Anexo XXXIV. With two, the second title runs to 284: 170 and 114 for
            // Anexo XXXII.
            const double ls[] = {xValor, titulos.size() > 2 ? xSegundo - xValor : 284 - xValor,
                                 284 - xSegundo};
            for (size_t i = 0; i < titulos.size(); ++i) {
                Element t = Element::label(QStringLiteral("lblColuna") + QString::number(i + 1),
                                           {xs[i], topo, ls[i], 6}, QString::fromUtf8(titulos[i]), negrito(),
                                           HAlign::Center);
                t.border = true;
                l.pageHeader.elements.push_back(t);
            }
            alturaTitulos = 6;
        }
        double y = 1;
        int n = 1;
        for (const LinhaBloco& b : linhas) {
            const QString i = QString::number(n++);
            const QString rotulo = QString::fromUtf8(b.rotulo);
            // A caption containing a line break gets a 9-unit row instead of 4.5; the value field
            // stays 4.5 high.
            const double altura = rotulo.contains(u'\n') ? 9 : 4.5;
            Element r = Element::label(QStringLiteral("lblCampo") + i, {2, y, xValor - 4, altura}, rotulo,
                                       titulos.empty() ? negrito() : report::FontSpec{});
            r.wordWrap = true;
            l.detail.elements.push_back(r);
            // When formato is given, every value uses it and is right-aligned. Otherwise each
            // row's valor flag picks kValor and the value is left-aligned, as for the VALOR row of
            // Anexo XXX.
            const bool coluna = !formato.isEmpty();
            l.detail.elements.push_back(
                Element::dataField(QStringLiteral("ppDBText") + i,
                                   {xValor + 2, y, b.campo2 ? xSegundo - xValor - 4 : 284 - xValor - 4, 4.5},
                                   {}, QString::fromLatin1(b.campo),
                                   coluna    ? formato
                                   : b.valor ? kValor
                                             : QString(),
                                   coluna ? HAlign::Right : HAlign::Left));
            // The second value runs from xSegundo + 2 to 282. For Anexo XXXIV the first field sits
            // at 72 and is 26 wide, and the second sits at 102 and is 180 wide.
            if (b.campo2)
                l.detail.elements.push_back(Element::dataField(QStringLiteral("ppDBTextFu") + i,
                                                               {xSegundo + 2, y, 284 - xSegundo - 4, 4.5}, {},
                                                               QString::fromLatin1(b.campo2)));
            // For Anexo XXXII, y runs 1, 6, 11, 20.5 and ends at 30 after the two two-line
            // captions. The rule goes at 31 and the block height is 33.
            y += altura + 0.5;
        }
        l.detail.elements.push_back(Element::line(QStringLiteral("ppLineBloco"), {0, y + 1, 284, 0}));
        l.detail.height = y + 3;
        // The header ends 1 unit below the titles, or below topo when there are no titles.
        l.pageHeader.height = topo + alturaTitulos + 1;
    };
}

// Anexos VII and VIII share this title and differ only in the second line each one appends.
const char* const kTituloVII =
    "Demonstrativo Analítico das Ocorrências Mensais Relativas às Contribuições Previdenciárias";

DescritorAnexo fazerAnexoVII()
{
    DescritorAnexo a = base("VII", "7", kTituloVII);
    a.titulo += QStringLiteral("\nao Regime Próprio de Previdência Social (RPPS)");
    // VII turns comWrapper off, while VIII keeps the descriptor's default.
    a.comWrapper = false;
    a.sql = somas(QStringLiteral("VUVAD_ANX_VII"));
    // The grid's third row is captioned with this text, and its fields come from the FU columns.
    a.corpo = grade("Fundeb 60%");
    return a;
}

DescritorAnexo fazerAnexoVIII()
{
    DescritorAnexo a = base("VIII", "8", kTituloVII);
    a.titulo += QStringLiteral("\nao Regime Geral de Previdência Social (RGPS - INSS)");
    a.sql = somas(QStringLiteral("VUVAD_ANX_VIII"));
    a.corpo = grade("Fundef 60%");
    return a;
}

DescritorAnexo fazerAnexoXXIII()
{
    DescritorAnexo a =
        base("XXIII", "23", "Demonstrativo Analítico das Execuções Fiscais Iniciadas no Exercício");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XXIII"));
    // The widths add up to 40+110+34+100 = 284.
    a.colunas = {coluna("Número Processo", "PROCESSO", 40),
                 coluna("Nome do Executado", "EXCECUTADO", 110, {}, HAlign::Left, true),
                 coluna("Valor R$", "VALOR", 34, kValor, HAlign::Right),
                 coluna("Situação (Judicial ou ExtraJudicial)", "SITUACAO", 100)};
    return a;
}

DescritorAnexo fazerAnexoXXIV()
{
    DescritorAnexo a =
        base("XXIV", "24",
             "Demonstrativo Analítico das Ocorrências Mensais Relativas a Benefícios Fiscais Concedidos");
    a.sql = porData(QStringLiteral("VUVAD_ANX_XXIV"));
    // LEI is the column's main field, with DATA joined to it by "/" as campoFim and ligacao.
    ColunaAnexo lei = coluna("Nº Lei/Data", "LEI", 44);
    lei.campoFim = QStringLiteral("DATA");
    lei.ligacao = QStringLiteral("/");
    a.colunas = {lei,
                 coluna("Segmento", "SEGMENTO", 50),
                 coluna("Vigência", "VIGENCIA", 24, {}, HAlign::Center),
                 coluna("Valor", "VALOR", 32, kValor, HAlign::Right),
                 coluna("Tipo Benefício", "TIPOBENEFICIO", 44),
                 coluna("Finalidade", "FINALIDADE", 90)};
    return a;
}

DescritorAnexo fazerAnexoXXV()
{
    DescritorAnexo a =
        base("XXV", "25", "Demonstrativo Analítico do Cadastro de Beneficiários de Benefícios Fiscais");
    a.sql = porData(QStringLiteral("VUVAD_ANX_XXV"));
    ColunaAnexo lei = coluna("N.º Lei/Data", "LEI", 50);
    lei.campoFim = QStringLiteral("DATA");
    lei.ligacao = QStringLiteral("/");
    // The validity date prints under "Motivo da Ausência", as the court's model has it.
    a.colunas = {lei, coluna("Empresa Cadastrada", "EMPRESA", 150),
                 coluna("Motivo da Ausência", "VIGENCIA", 84)};
    return a;
}

DescritorAnexo fazerAnexoXXIX()
{
    DescritorAnexo a =
        base("XXIX", "29", "Demonstrativo dos Processos de Tomadas de Contas Especiais Iniciados no Mês");
    // porData selects rows by the month of DATA, which is also the first column shown.
    a.sql = porData(QStringLiteral("VUVAD_ANX_XXIX"));
    a.colunas = {coluna("Data de Abertura do Processo", "DATA", 34, {}, HAlign::Center),
                 coluna("N.º Processo na UG", "PROCESSO", 40),
                 coluna("Motivo", "MOTIVO", 110, {}, HAlign::Left, true),
                 coluna("Responsável pelas contas Tomadas", "RESPONSAVEL", 100, {}, HAlign::Left, true)};
    return a;
}

DescritorAnexo fazerAnexoXXX()
{
    DescritorAnexo a =
        base("XXX", "30", "Demonstrativo dos Processos de Tomadas de Contas Especiais Concluídos no Mês");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XXX"));
    // No titles are given, so the captions are bold, the values start at the default x of 110, and
    // only the VALOR row uses kValor.
    a.corpo = blocos({{"N.º PROCESSO NA UNIDADE GESTORA", "PROCESSO"},
                      {"PERÍODO DAS CONTAS TOMADAS", "PERIODO"},
                      {"MOTIVO DA TOMADA DE CONTAS", "MOTIVO"},
                      {"RESPONSÁVEL PELAS CONTAS TOMADAS", "RESPONSAVEL"},
                      {"CPF DO RESPONSÁVEL PELAS CONTAS TOMADAS", "CPF"},
                      {"ENDEREÇO DO RESPONSÁVEL PELAS CONTAS TOMADAS", "ENDRESP"},
                      {"CONCLUSÃO", "CONCLUSAO"},
                      {.rotulo = "VALOR R$ DO DANO AO ERÁRIO", .campo = "VALOR", .valor = true},
                      {"N.º PROCESSO DO TCE", "PROCESSO_TCE"}});
    return a;
}

DescritorAnexo fazerAnexoXXXII()
{
    DescritorAnexo a = base("XXXII", "32", "Demonstrativo Analítico da Utilização dos Recursos");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XXXII"));
    // Both rows and values use kValor, right-aligned, from x = 170. The line breaks in the two
    // long captions double their row heights.
    a.corpo = blocos({{"PROVENTOS E PENSÕES", "VL_PROV"},
                      {"OUTROS BENEFÍCIOS PREVIDENCIÁRIOS", "VL_OUTR"},
                      {"DESPESAS ADMINISTRATIVAS (art.17, § 3º, Portaria n.º 4.992/99 MAPS e\nAcórdão n.º "
                       "21/2005 - VUV/AD);",
                       "VL_DADM"},
                      {"DESPESAS COM APLICAÇÕES FINANCEIRAS (art. 17, § 4º, Portaria n.º\n4.992/99 MAPS e "
                       "Acórdão n.º 21/2005 - VUV/AD)",
                       "VL_DAPL"}},
                     {"REMUNERAÇÃO", "VALOR R$"}, kValor, {.xValor = 170});
    return a;
}

DescritorAnexo fazerAnexoXXXIII()
{
    DescritorAnexo a = base("XXXIII", "33",
                            "Demonstrativo do Valor Total da Remuneração Utilizada como Base de Cálculo da "
                            "Contribuição Previdenciária");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XXXIII"));
    a.corpo =
        blocos({{"SERVIDORES DA PREFEITURA", "VL_PREF"},
                {"SERVIDORES DA CÂMARA", "VL_CAMA"},
                {"SERVIDORES DA ADMINISTRAÇÃO INDIRETA", "VL_ADMI"},
                {"INATIVOS E PENSIONISTAS ACIMA DO LIMENTE DO RGPS (arts. 22 e 25\nda ON n.º 03/2004 do "
                 "MAPS)",
                 "VL_INAT"}},
               {"REMUNERAÇÃO", "VALOR R$"}, kValor, {.xValor = 170});
    return a;
}

DescritorAnexo fazerAnexoXXXIV()
{
    DescritorAnexo a = base("XXXIV", "34", "Demonstratívo das Alíquotas de Contribuição ao RPPS");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XXXIV"));
    // The three titles use the xSegundo given here, so each rate and its legal ground print side
    // by side.
    a.corpo =
        blocos({{"Contribuição  Patronal", "AL_PATRONAL", "FU_PATRONAL"},
                {"Contribuição Servidores", "AL_SERVIDOR", "FU_SERVIDOR"},
                {"Contribuição Inativos", "AL_INATIVOS", "FU_INATIVOS"},
                {"Contribuição Pensionistas", "AL_PENSIONI", "FU_PENSIONI"}},
               {"IDENTIFICAÇÃO", "ALÍQUOTA", "FUNDAMENTO LEGAL"}, kValor, {.xValor = 70, .xSegundo = 100});
    return a;
}

DescritorAnexo fazerAnexoXLI()
{
    DescritorAnexo a = base("XLI", "41", "Demonstrativo das Despesas com Manutenção do RPPS no Exercício");
    // The title gets a second line appended under the base title.
    a.titulo += QStringLiteral("\n(nos termos do art. 17, caput e parágrafos, da Portaria n.º 4.992/99");
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XLI"));
    a.colunas = {coluna("Identificação da Despesas", "DESCRICAO", 200),
                 coluna("Valor R$", "VALOR", 40, kValor, HAlign::Right)};
    return a;
}

DescritorAnexo fazerAnexoXLII()
{
    DescritorAnexo a = base("XLII", "42", "Justificativas para o não-envio dos Documentos/Informações");
    // Rows sort by N_ITEM within each entity, and the item number uses the same format string as
    // the commitment numbers.
    a.sql = porMes(QStringLiteral("VUVAD_ANX_XLII"), QStringLiteral("N_ITEM"));
    a.colunas = {coluna("N.º do Item", "N_ITEM", 24, QStringLiteral("#000000"), HAlign::Center),
                 coluna("Documento/Informação Ausente", "DOCUMENTO", 100),
                 coluna("Motivo da Ausência", "MOTIVO", 160, {}, HAlign::Left, true)};
    return a;
}

} // namespace

// As in the movement annexes, each accessor returns the descriptor descritorUnico yields for its
// factory.
const DescritorAnexo& anexoVII()
{
    return descritorUnico<fazerAnexoVII>();
}
const DescritorAnexo& anexoVIII()
{
    return descritorUnico<fazerAnexoVIII>();
}
const DescritorAnexo& anexoXXIII()
{
    return descritorUnico<fazerAnexoXXIII>();
}
const DescritorAnexo& anexoXXIV()
{
    return descritorUnico<fazerAnexoXXIV>();
}
const DescritorAnexo& anexoXXV()
{
    return descritorUnico<fazerAnexoXXV>();
}
const DescritorAnexo& anexoXXIX()
{
    return descritorUnico<fazerAnexoXXIX>();
}
const DescritorAnexo& anexoXXX()
{
    return descritorUnico<fazerAnexoXXX>();
}
const DescritorAnexo& anexoXXXII()
{
    return descritorUnico<fazerAnexoXXXII>();
}
const DescritorAnexo& anexoXXXIII()
{
    return descritorUnico<fazerAnexoXXXIII>();
}
const DescritorAnexo& anexoXXXIV()
{
    return descritorUnico<fazerAnexoXXXIV>();
}
const DescritorAnexo& anexoXLI()
{
    return descritorUnico<fazerAnexoXLI>();
}
const DescritorAnexo& anexoXLII()
{
    return descritorUnico<fazerAnexoXLII>();
}

} // namespace annexes
