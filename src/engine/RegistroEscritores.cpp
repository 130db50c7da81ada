/*
 * Copies a writer table into the name-keyed registry; a repeated name keeps the last entry.
 */
#include "engine/RegistroEscritores.h"

namespace engine {

void registrar(RegistroEscritores& registro, TabelaEscritores tabela)
{
    for (const EntradaEscritor& e : tabela)
        registro[QString::fromUtf16(e.nome)] = e.escritor;
}

} // namespace engine
