/*
 * Helpers that read the run's exercise year and whether the run is the monthly load.
 */
#include "layouts/EscritorComum.h"

#include "engine/TdmArqs.h"

namespace layouts {

// QString::toInt gives 0 when the trimmed text is empty or not a number.
int anoDaCarga(const engine::TdmArqs& e)
{
    return e.Ano.trimmed().toInt();
}

bool cargaMensal(const engine::TdmArqs& e)
{
    return e.TipoArq == u"CARGA MENSAL";
}

} // namespace layouts
