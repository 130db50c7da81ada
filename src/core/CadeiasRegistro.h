#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "data/FieldDef.h"

namespace core {

class TDM;

// What a chain does with a failed operation beyond failing as usual.
enum class ErroCadeia {
    Nenhum,
    Aplicar, // a failed apply goes to TrataErros.Tratar_Erro
    Gravar,  // a failed post, edit or delete goes to TrataErros.Tratar_Erro
};

// One persistent field of a register chain, with the edit mask of the register forms and, for
// a lookup, the chain of TDM it reads.
struct CampoCadeia {
    data::FieldDef def;
    QString mascaraEdicao;         // edit mask of the register forms ("" = none)
    bool literaisGravados = false; // the mask's literal characters are stored with the text
    data::ClientDataSet TDM::*fonte = nullptr;

    CampoCadeia& obr();
    CampoCadeia& chave();
    CampoCadeia& semGravar();
    CampoCadeia mascara(const char* texto, bool literais = false) const;
    CampoCadeia lookup(data::ClientDataSet TDM::*origem, const char* chaves, const char* chavesOrigem,
                       const char* resultado) const;
};

// One dataset chain of TDM on a register table: the client dataset, its select, its persistent
// fields in order and the rules it adds.
struct DescritorCadeia {
    data::ClientDataSet TDM::*cds = nullptr;
    const char* nome = "";
    const char* sql = "";
    std::vector<CampoCadeia> campos; // empty: the fields of the select, whatever they are
    bool codigoZero = false;         // a new row starts with CODIGO 0; the database assigns it
    data::UpdateMode modo = data::UpdateMode::WhereAll;
    ErroCadeia erros = ErroCadeia::Nenhum;
    bool somenteLeitura = false; // lookups only: no rows are inserted
};

// The register chains of TDM, in the order of their subsystems.
std::vector<DescritorCadeia> cadeiasRegistro();

} // namespace core
