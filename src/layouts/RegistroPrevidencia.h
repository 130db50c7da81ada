#pragma once

#include <initializer_list>

#include <QStringView>

#include "engine/Escrita.h"
#include "engine/RegistroSaida.h"
#include "engine/TdmArqs.h"

namespace layouts {

// The pension-regime layouts fed by the registers: each is its record format, its query and
// the run values its "?" take, and an optional rule for the fields that depend on others.
// Every query names its columns after the fields (upper case) and its entity column EMPRESA.

// The run value a "?" of a register query takes.
enum class ParametroRegistro {
    Entidade,  // the run's entity (0: none matches)
    Ano,       // the exercise, as text
    Mes,       // the run month, two digits ("00" in the initial load)
    MesLeitura // the reference month: "01" in the initial load, the run month otherwise
};

// A field the rule shapes itself: returns true when it set the field or leaves it null on
// purpose; false lets the plain mapping fill it.
using RegraDoCampo = bool (*)(engine::TdmArqs& e, const engine::Fonte& f, engine::Saida& s,
                              QStringView campo);

struct RegistroPrevidencia {
    const engine::Layout& layout;
    const char* sql;
    std::initializer_list<ParametroRegistro> parametros;
    RegraDoCampo regra = nullptr;
};

// An integer field filled from the first n characters of its column (kind "S n"); with n 0
// from the whole column, a column without value giving 0 (kind "I").
constexpr engine::Campo InteiroS(const char16_t* nome, int n)
{
    return {
        .nome = nome, .formato = engine::Formato::Livre, .tamanho = n, .tipo = engine::TipoCampo::Inteiro};
}

// The register-fed writer: when the layout is selected, one record per row of the query (the
// rows of other entities left out in memory), each field from its column through its kind;
// an integer field that gets a text that is not a whole number is logged and left null.
void escreverRegistro(engine::TdmArqs& e, const RegistroPrevidencia& r);
// The same, from rows already opened as the current source (a second file of one writer).
void escreverLinhasDoRegistro(engine::TdmArqs& e, const RegistroPrevidencia& r, engine::Saida& s);
// The run values of the query's placeholders.
std::vector<db::Value> parametrosDoRegistro(const engine::TdmArqs& e, const RegistroPrevidencia& r);
// The file of a layout without source: its fields and no rows (kept only when files without
// records are asked for).
void escreverSemFonte(engine::TdmArqs& e, const engine::Layout& layout);

// The writer of a register layout, for the writers' tables.
template <const RegistroPrevidencia& R> void escritorDeRegistro(engine::TdmArqs& e)
{
    escreverRegistro(e, R);
}
template <const engine::Layout& L> void escritorSemFonte(engine::TdmArqs& e)
{
    escreverSemFonte(e, L);
}

} // namespace layouts
