/*
 * Builds the descriptors that FrmEditorColunas uses for its single-grid editors of court columns,
 * each a DescritorEditor filled field by field with a base SELECT, filters, ordering, column
 * captions, editable columns and, for some, a drop-down list. The material descriptor also
 * installs a montar callback that writes its own WHERE clause and bound values from the chosen
 * filter column and text. Every query montar builds keeps only materials whose court code or
 * supplier unit is null or empty. The units offered in the material drop-down come from a text
 * file: lerUnidadesTribunal reads it, and unidadesTribunal adds a fallback path and a warning.
 */
#include "registers/EditoresTribunal.h"

#include <iterator>

#include <QFile>
#include <QTextStream>

#include "core/TabelaTribunal.h"

namespace registers {

namespace {

// Keeps only the trimmed text before the first tab, so the item "12\tNAME" stores "12". An item
// with no tab yields the whole trimmed item.
QString unidadeDoItem(const QString& item)
{
    return item.section(QLatin1Char('\t'), 0, 0).trimmed();
}

} // namespace

// Bank-branch editor over AGENCIA. Only the insertion date and AGENCIA_XML are editable,
// AGENCIA_XML has an empty caption, and this is the only descriptor here that sets
// corSomenteLeitura (to kCorCreme).
DescritorEditor descritorCadAgencia()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Especificação da Agência");
    e.sqlBase =
        QStringLiteral("SELECT AGENCIA, DVAGENCIA, NOMEAGENCIA, BANCO, DT_INSERIR, AGENCIA_XML FROM AGENCIA");
    e.colunas = {{QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
                 {QStringLiteral("DVAGENCIA"), QStringLiteral("DV")},
                 {QStringLiteral("NOMEAGENCIA"), QStringLiteral("Nome da Agência")},
                 {QStringLiteral("BANCO"), QStringLiteral("Banco")},
                 {QStringLiteral("DT_INSERIR"), QStringLiteral("Data de Cadastro")},
                 {QStringLiteral("AGENCIA_XML"), {}}};
    e.editaveis = {QStringLiteral("DT_INSERIR"), QStringLiteral("AGENCIA_XML")};
    e.tabela = QStringLiteral("AGENCIA");
    e.corSomenteLeitura = kCorCreme;
    return e;
}

// Price-registration biddings over CADLIC, ordered by EMPRESA then NUMLIC. The first two filters
// set their third member to true, and the other two leave it at its default.
DescritorEditor descritorCadastroLicitacao()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Cadastro de Licitações de Registro de Preço");
    e.sqlBase = QStringLiteral("SELECT EMPRESA, NUMLIC, PROCLIC, LICIT, DATAE, QTDEMAXADESOES FROM CADLIC "
                               "WHERE REGISTROPRECO = 'S'");
    // Marks that sqlBase already ends in a WHERE condition (REGISTROPRECO = 'S').
    e.baseComCondicao = true;
    e.filtros = {{QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), true},
                 {QStringLiteral("NumLic"), QStringLiteral("NUMLIC"), true},
                 {QStringLiteral("ProcLic"), QStringLiteral("PROCLIC")},
                 {QStringLiteral("Licit"), QStringLiteral("LICIT")}};
    e.ordem = QStringLiteral(" ORDER BY EMPRESA,NUMLIC ");
    e.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                 {QStringLiteral("NUMLIC"), QStringLiteral("NumLic")},
                 {QStringLiteral("PROCLIC"), QStringLiteral("ProcLic")},
                 {QStringLiteral("LICIT"), QStringLiteral("Licit")},
                 {QStringLiteral("DATAE"), QStringLiteral("Data Emissão")},
                 {QStringLiteral("QTDEMAXADESOES"), QStringLiteral("Qtde Max Adesões")}};
    // Only the maximum number of adhesions is editable, and tabela names CADLIC as the table of
    // the rows shown.
    e.editaveis = {QStringLiteral("QTDEMAXADESOES")};
    e.tabela = QStringLiteral("CADLIC");
    return e;
}

// Asset editor over PT_CADPAT, ordered by description, with SEQ_TCE the only editable column.
DescritorEditor descritorCadastroPatrimonio()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Cadastro do Patrimônio");
    e.sqlBase =
        QStringLiteral("SELECT CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, CODIGO_CPL_PAT, SEQ_TCE FROM PT_CADPAT");
    e.filtros = {{QStringLiteral("Grupo"), QStringLiteral("CODIGO_GRU_PAT"), true},
                 {QStringLiteral("Chapa"), QStringLiteral("CHAPA_PAT")},
                 {QStringLiteral("Descrição"), QStringLiteral("DISCR_PAT")},
                 {QStringLiteral("Contábil"), QStringLiteral("CODIGO_CPL_PAT")},
                 {QStringLiteral("Cód.Tribunal"), QStringLiteral("SEQ_TCE")}};
    e.ordem = QStringLiteral(" ORDER BY DISCR_PAT ");
    e.colunas = {{QStringLiteral("CODIGO_GRU_PAT"), QStringLiteral("Grupo")},
                 {QStringLiteral("CHAPA_PAT"), QStringLiteral("Chapa")},
                 {QStringLiteral("DISCR_PAT"), QStringLiteral("Descrição")},
                 {QStringLiteral("CODIGO_CPL_PAT"), QStringLiteral("Contábil")},
                 {QStringLiteral("SEQ_TCE"), QStringLiteral("Código Tribunal")}};
    e.editaveis = {QStringLiteral("SEQ_TCE")};
    e.tabela = QStringLiteral("PT_CADPAT");
    return e;
}

// Supplier register over DESFOR, ordered by the first selected column (NOME). Unlike the other
// descriptors here, tabela is left at its default.
DescritorEditor descritorCadastroGeral()
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Cadastro Geral");
    e.sqlBase = QStringLiteral("SELECT NOME, CODIF, INSMF, DTCAD, ENVIADO_TCE FROM DESFOR");
    e.filtros = {{QStringLiteral("Nome"), QStringLiteral("Nome")},
                 {QStringLiteral("Codigo"), QStringLiteral("Codif"), true},
                 {QStringLiteral("Identificacao"), QStringLiteral("InsMF")},
                 {QStringLiteral("Situacao"), QStringLiteral("ENVIADO_TCE")}};
    e.ordem = QStringLiteral(" ORDER BY 1 ");
    e.colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("CODIF"), QStringLiteral("Código")},
                 {QStringLiteral("INSMF"), QStringLiteral("Identificação")},
                 {QStringLiteral("DTCAD"), QStringLiteral("Dt.Cadastro")},
                 {QStringLiteral("ENVIADO_TCE"), QStringLiteral("Já Enviado")}};
    e.editaveis = {QStringLiteral("ENVIADO_TCE")};
    // ENVIADO_TCE is picked from the fixed values S and N. The second member is empty, unlike the
    // material list, where unidadeDoItem reduces each item to its code.
    e.listas[QStringLiteral("ENVIADO_TCE")] = {{QStringLiteral("S"), QStringLiteral("N")}, {}};
    return e;
}

// Material work list: CADEST rows joined to cadunimedida on the unit sigla. CADPROTCE and
// UNIDTCEFORNEC are editable, the latter from the court's unit list.
DescritorEditor descritorCadastroMaterial(const QStringList& unidades)
{
    DescritorEditor e;
    e.titulo = QStringLiteral("Cadastro de Materiais ");
    e.sqlBase = QStringLiteral(
        "SELECT CADEST.CADPRO, CADEST.DISC1, CADEST.UNID1, CADEST.CADPROTCE, cadunimedida.vuvad_cod, "
        "CADEST.UNIDTCEFORNEC FROM CADEST INNER JOIN cadunimedida ON cadunimedida.sigla = CADEST.unid1");
    // The Licitação filter names CADLIC.PROCLIC, which is not in sqlBase's FROM. montar handles it
    // with its own EXISTS subquery and reaches it through filtros.back(), so it must stay the last
    // filter.
    e.filtros = {{QStringLiteral("Cód.Material"), QStringLiteral("CADEST.CADPRO")},
                 {QStringLiteral("Descrição"), QStringLiteral("CADEST.DISC1")},
                 {QStringLiteral("UN"), QStringLiteral("CADEST.UNID1")},
                 {QStringLiteral("Cód.Tribunal"), QStringLiteral("CADEST.CADPROTCE")},
                 {QStringLiteral("Licitação"), QStringLiteral("CADLIC.PROCLIC")}};
    e.ordem = QStringLiteral(" ORDER BY CADEST.DISC1 ");
    e.colunas = {{QStringLiteral("CADPRO"), QStringLiteral("Cód.Material")},
                 {QStringLiteral("DISC1"), QStringLiteral("Descrição")},
                 {QStringLiteral("UNID1"), QStringLiteral("UN")},
                 {QStringLiteral("CADPROTCE"), QStringLiteral("Cód.Tribunal")},
                 {QStringLiteral("UNIDTCEFORNEC"), QStringLiteral("Un.Cód.Tribunal")}};
    e.editaveis = {QStringLiteral("CADPROTCE"), QStringLiteral("UNIDTCEFORNEC")};
    e.tabela = QStringLiteral("CADEST");
    // The supplier-unit drop-down shows each "code<tab>NAME" line whole. unidadeDoItem reduces the
    // chosen one to its code.
    e.listas[QStringLiteral("UNIDTCEFORNEC")] = {unidades, unidadeDoItem};
    // The copy is taken once the filters, order and base SQL are final, so montar captures them by
    // value and never refers to e, which is returned by value.
    const DescritorEditor base = e;
    // Returns the SQL and its bound values for a filter column and text. For example, column
    // "CADEST.DISC1" and text "PAPEL" give the base + " WHERE EXISTS (... CADPROLIC ...) AND " +
    // the DISC1 condition + the missing-code clause + " ORDER BY CADEST.DISC1 ".
    e.montar = [base](const QString& coluna, const QString& texto) {
        QString sql = base.sqlBase;
        std::vector<db::Value> parametros;
        // The bidding filter needs the CADLIC join, so it gets a WHERE of its own. With that
        // column and empty text, the last branch lists every material lacking a code, with no
        // CADPROLIC restriction.
        const bool licitacao = coluna == QStringLiteral("CADLIC.PROCLIC");
        if (!licitacao) {
            // For every other column, including an empty one, only materials that appear in at
            // least one CADPROLIC row are listed.
            sql += QStringLiteral(
                " WHERE EXISTS (SELECT 1 FROM CADPROLIC WHERE CADPROLIC.CADPRO = CADEST.CADPRO)");
            // An empty column or text adds no filter, and so does a column that matches none of
            // the filters. A column listed twice would add its condition twice.
            if (!coluna.isEmpty() && !texto.isEmpty()) {
                for (const FiltroColuna& f : base.filtros)
                    if (f.coluna == coluna) {
                        db::Condition condicao = condicaoFiltro(f, texto);
                        sql += QStringLiteral(" AND ") + condicao.sql;
                        // The condition's values are appended in the same order as its
                        // placeholders were appended to sql, keeping the two aligned.
                        std::move(condicao.values.begin(), condicao.values.end(),
                                  std::back_inserter(parametros));
                    }
            }
        } else if (!texto.isEmpty()) {
            // The last filter is Licitação, so its condition on CADLIC.PROCLIC goes inside a
            // subquery that joins CADPROLIC to CADLIC by NUMLIC for the current material.
            db::Condition condicao = condicaoFiltro(base.filtros.back(), texto);
            sql +=
                QStringLiteral(" WHERE EXISTS (SELECT 1 FROM CADPROLIC INNER JOIN CADLIC ON CADLIC.NUMLIC = "
                               "CADPROLIC.NUMLIC WHERE CADPROLIC.CADPRO = CADEST.CADPRO AND ") +
                condicao.sql + QStringLiteral(")");
            std::move(condicao.values.begin(), condicao.values.end(), std::back_inserter(parametros));
        } else {
            // Every material of the catalogue that lacks a code.
            sql += QStringLiteral(" WHERE 1 = 1");
        }
        // Each branch has already opened a WHERE, so this AND always attaches. It keeps rows whose
        // CADPROTCE or UNIDTCEFORNEC is null or empty, then appends the order.
        sql += QStringLiteral(" AND (( CADEST.CADPROTCE IS NULL) or (CADEST.UNIDTCEFORNEC IS NULL ) or ( "
                              "CADEST.CADPROTCE = '') or (CADEST.UNIDTCEFORNEC = '' )) ") +
               base.ordem;
        return std::pair{sql, std::move(parametros)};
    };
    return e;
}

// Decodes the file as UTF-8 and keeps each non-blank line whole, untrimmed and with its tabs. A
// file that cannot be opened gives nullopt, while an empty or all-blank file gives an empty list.
std::optional<QStringList> lerUnidadesTribunal(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList itens;
    QTextStream entrada(&f);
    entrada.setEncoding(QStringConverter::Utf8);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        if (!linha.trimmed().isEmpty())
            itens << linha;
    }
    return itens;
}

// Looks the file up through core::caminhoTabelaTribunal. If that returns empty, pastaTabelas is
// joined straight to the file name, so the fallback needs pastaTabelas to end with a separator
// ("tabelas/" gives "tabelas/UNIDADE_MEDIDA_TCE.TXT").
QStringList unidadesTribunal(const QString& pastaTabelas)
{
    const QString achado = core::caminhoTabelaTribunal(pastaTabelas, kArquivoUnidades.toString());
    const QString arquivo = achado.isEmpty() ? pastaTabelas + kArquivoUnidades.toString() : achado;
    std::optional<QStringList> itens = lerUnidadesTribunal(arquivo);
    if (itens)
        return *itens;
    // Only a file that cannot be opened shows this warning. An existing file with no usable lines
    // returns an empty list silently.
    mostrar(TipoMensagem::AvisoDialogo,
            QStringLiteral("Arquivo das Unidades de Medida do Tribunal não encontrado:\n%1\n\nA lista de "
                           "unidades ficará vazia.")
                .arg(arquivo));
    return {};
}

} // namespace registers
