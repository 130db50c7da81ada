#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "db/Value.h"
#include "engine/RegistroSaida.h"

namespace engine {

class TdmArqs;

// A writer's source query: the text, the values of its placeholders, and whether the rows
// are filtered in memory on the run's entity (column EMPRESA).
struct Consulta {
    QString sql{};
    bool porEntidade = false;
    std::vector<db::Value> parametros = {};
};

// The usual source of a layout by load type: in the monthly load `mensal`, whose one
// placeholder takes the run's month, in the other loads `anual`; both filtered on the entity.
Consulta consultaPorCarga(const TdmArqs& e, const QString& anual, const QString& mensal);

// SQL text joined from raw-string constants (UTF-8) and composed pieces.
inline QString sql(const char* texto)
{
    return QString::fromUtf8(texto);
}
inline QString sql(const QString& texto)
{
    return texto;
}
template <typename... Partes>
QString sql(const auto& primeira, const Partes&... resto) requires(sizeof...(Partes) > 0)
{
    return (sql(primeira) + ... + sql(resto));
}

// A log row's constants: code, title, severity and where the user fixes it.
struct Checagem {
    const char* erro{};
    const char16_t* descricao{};
    const char16_t* solucao{};
    const char16_t* tipo = u"E";
};
// A log row of the current layout for the current source record (linha 0 for a check that
// is about no record).
void logar(TdmArqs& e, const Checagem& c, const QString& problema);
void logarSemLinha(TdmArqs& e, const Checagem& c, const QString& problema);

// One writer's pass over the engine: the selection test, the output dataset, the source
// query, the loop over its rows and the file. `escrever` below runs them in that order; a
// writer whose layout needs more between them (a check of an empty source, several passes,
// merges) uses these pieces itself.
class Escrita {
public:
    using Passo = std::function<void(const Fonte&, Saida&)>;

    // Sets ArqXML and asks CRIAR_ARQ; when the layout is selected, resets its output dataset.
    Escrita(TdmArqs& e, const Layout& layout);
    Escrita(const Escrita&) = delete;
    Escrita& operator=(const Escrita&) = delete;

    [[nodiscard]] bool selecionada() const { return m_saida.has_value(); }
    // Opens the source query as a forward stream (TdmArqs::abrirFonte): rows are fetched as
    // the loop moves on, so a large source is never held whole.
    void SQL(const Consulta& consulta);
    [[nodiscard]] bool fonteVazia() const;
    // Runs `passo` (the row's checks and mapping) on every source row, storing what it filled
    // (straight into the file, see Saida) and moving on, then saves the file (Fecha_Arq) with
    // the records written.
    void escreverLinhas(const Passo& passo);
    // The same loop without saving: for a layout that checks something after its last row
    // (a total) before the file is saved with fechar().
    void percorrerLinhas(const Passo& passo);
    // Saves the file with the records written so far.
    void fechar();

    Saida& saida() { return *m_saida; }
    // The current row of the query opened last.
    const Fonte& fonte() const { return *m_fonte; }

private:
    TdmArqs& m_e;
    std::optional<Saida> m_saida;
    std::optional<Fonte> m_fonte;
};

// The plain writer: when the layout is selected, opens `consulta` and writes one pass of
// `passo` over its rows.
void escrever(TdmArqs& e, const Layout& layout, const Consulta& consulta, const Escrita::Passo& passo);
// The same for a query that needs a lookup of its own: `consulta` runs only when the layout
// is selected, after its output dataset is reset.
void escrever(TdmArqs& e, const Layout& layout, const std::function<Consulta()>& consulta,
              const Escrita::Passo& passo);

} // namespace engine
