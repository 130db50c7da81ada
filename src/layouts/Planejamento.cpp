/*
 * Holds one table pairing each planning layout name with its writer function;
 * registrarPlanejamento copies the pairs into a registry keyed by name, and layoutsPlanejamento
 * lists the names in table order.
 */
#include "layouts/Planejamento.h"

namespace layouts {

namespace {

struct EscritorPlanejamento {
    const char16_t* nome;
    void (*escritor)(engine::TdmArqs&);
};

// The order of entries here is the order layoutsPlanejamento returns, and each name is converted
// from UTF-16 on every call.
const EscritorPlanejamento kEscritores[] = {
    {u"ORGAO", &ORGAO},
    {u"ORGAO_TIPO", &ORGAO_TIPO},
    {u"UNIDADE_ORCAMENTARIA", &UNIDADE_ORCAMENTARIA},
    {u"LOA", &LOA},
    {u"LOA_UG_DETALHE", &LOA_UG_DETALHE},
    {u"PROGRAMA", &PROGRAMA},
    {u"PROJETO_ATIVIDADE", &PROJETO_ATIVIDADE},
    {u"PRODUTO_UNIDADE_MEDIDA", &PRODUTO_UNIDADE_MEDIDA},
    {u"DOTACAO", &DOTACAO},
    {u"TRANSFERENCIA_FINANCEIRA_PRVST", &TRANSFERENCIA_FINANCEIRA_PRVST},
    {u"LEI", &LEI},
    {u"LEI_ALTERADA", &LEI_ALTERADA},
};

} // namespace

void registrarPlanejamento(engine::RegistroEscritores& registro)
{
    for (const EscritorPlanejamento& e : kEscritores)
        registro[QString::fromUtf16(e.nome)] = e.escritor;
}

QStringList layoutsPlanejamento()
{
    QStringList nomes;
    for (const EscritorPlanejamento& e : kEscritores)
        nomes.append(QString::fromUtf16(e.nome));
    return nomes;
}

} // namespace layouts
