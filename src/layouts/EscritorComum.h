#pragma once

namespace engine {
class TdmArqs;
}

namespace layouts {

// The exercise year, four digits, of the run's options; the SQL of several layouts takes it
// from there instead of from CADCLI.
int anoDaCarga(const engine::TdmArqs& e);
bool cargaMensal(const engine::TdmArqs& e);

} // namespace layouts
