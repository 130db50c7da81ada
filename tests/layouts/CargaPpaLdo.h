#pragma once

#include "CargaDeLayouts.h"

namespace ppaldo {

using namespace cargas;

// The plan and LDO data of dados_ppa_ldo.sql; the run's folder is made before the run so that
// input files can be put in it, and actions are numbered with the zero on the right (then the
// run's own switches apply).
class CargaPpaLdo : public CargaDeLayouts<CargaPpaLdo> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_ppa_ldo.sql";

protected:
    QString pastaDaCarga() const { return saida.path() + QStringLiteral("/carga/"); }

    QString executar(Rodada r)
    {
        r.ajustar = [this, proprio = std::move(r.ajustar)](engine::OpcoesGeracao& opcoes) {
            opcoes.ZeroADireitaNoProjetoAtividade = simNao(true);
            opcoes.PATHXML = pastaDaCarga();
            if (proprio)
                proprio(opcoes);
        };
        return CargaDeLayouts::executar(r);
    }
};

} // namespace ppaldo
