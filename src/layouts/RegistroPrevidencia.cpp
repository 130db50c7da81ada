/*
 * Writes the pension-regime register layouts. escreverRegistro opens the layout's Escrita and
 * stops at once if the layout is not selected. Otherwise it opens the query with the values from
 * parametrosDoRegistro and passes each row to escreverLinhasDoRegistro before closing the file. In
 * escreverLinhasDoRegistro, each field first goes to the register's optional rule, and only then
 * to a mapping chosen by the field's format. escreverSemFonte only opens and closes the file, with
 * no source.
 */
#include "layouts/RegistroPrevidencia.h"

#include <vector>

#include <QByteArray>

#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

// Gives one value per entry of r.parametros, in the same order as the "?" they fill. A repeated
// entry therefore gives a repeated value. The entity is widened to int64.
std::vector<db::Value> parametrosDoRegistro(const TdmArqs& e, const RegistroPrevidencia& r)
{
    const OpcoesDaCarga& c = e.carga();
    std::vector<db::Value> valores;
    for (const ParametroRegistro p : r.parametros) {
        switch (p) {
        case ParametroRegistro::Entidade:
            valores.emplace_back(std::int64_t(c.Entidade));
            break;
        case ParametroRegistro::Ano:
            valores.emplace_back(c.Ano);
            break;
        case ParametroRegistro::Mes:
            valores.emplace_back(c.Mes);
            break;
        case ParametroRegistro::MesLeitura:
            // For example, the initial load reads "01", while a run for month "05" reads "05".
            valores.emplace_back(c.cargaInicial() ? QStringLiteral("01") : c.Mes);
            break;
        }
    }
    return valores;
}

void escreverLinhasDoRegistro(TdmArqs& e, const RegistroPrevidencia& r, Saida& s)
{
    // The columns by field name; the source keeps their positions by these addresses.
    std::vector<QByteArray> colunas;
    // The column names are built once per call rather than once per row. For example,
    // u"ORG_Codigo" becomes "ORG_CODIGO", the upper-case name the query must give its column.
    colunas.reserve(r.layout.campos.size());
    for (const Campo& c : r.layout.campos)
        colunas.push_back(QString::fromUtf16(c.nome).toUpper().toLatin1());
    const Fonte f(e.CdsGeral);
    while (!e.CdsGeral.eof()) {
        std::size_t i = 0;
        for (const Campo& c : r.layout.campos) {
            const char* coluna = colunas[i++].constData();
            // The rule goes first. When it returns true, the plain mapping is skipped, so the rule
            // can set the field itself or leave it null.
            if (r.regra && r.regra(e, f, s, QStringView(c.nome)))
                continue;
            switch (c.formato) {
            case Formato::S:
                s(c.nome, f(coluna));
                break;
            case Formato::V:
            case Formato::VNA:
                s(c.nome, f.decimal(coluna));
                break;
            case Formato::D:
                s(c.nome, f.data(coluna));
                break;
            case Formato::I:
            case Formato::Livre:
                if (c.tipo == TipoCampo::Inteiro)
                    campoInteiro(e, s, c.nome,
                                 c.tamanho > 0 ? Ret_MT(Formato::S, f(coluna), c.tamanho)
                                               : Ret_MT(Formato::I, f(coluna), 0));
                else
                    s(c.nome, f(coluna));
                break;
            }
        }
        // The record is written only after every field has been filled. Incrementar must run on
        // each row, because the loop ends only when CdsGeral reaches eof.
        s.gravar();
        e.Incrementar();
    }
}

void escreverRegistro(TdmArqs& e, const RegistroPrevidencia& r)
{
    Escrita w(e, r.layout);
    if (!w.selecionada())
        return;
    e.abrirFonte(sql(r.sql), true, parametrosDoRegistro(e, r));
    escreverLinhasDoRegistro(e, r, w.saida());
    w.fechar();
}

// When the layout is selected, its file is still opened and closed, so its fields are written even
// though no rows come from a query.
void escreverSemFonte(TdmArqs& e, const Layout& layout)
{
    Escrita w(e, layout);
    if (w.selecionada())
        w.fechar();
}

} // namespace layouts
