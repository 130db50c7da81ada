#pragma once

#include <utility>

#include "engine/TdmArqs.h"

// Sets one of the run's options the way the run driver sets them all, for tests that drive
// one piece of a run alone.
template <typename T, typename V>
void mudarCarga(engine::TdmArqs& dm, T engine::OpcoesDaCarga::*campo, V&& valor)
{
    engine::OpcoesDaCarga carga = dm.carga();
    carga.*campo = std::forward<V>(valor);
    dm.definirCarga(dm.opcoes(), std::move(carga));
}
