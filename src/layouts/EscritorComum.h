#pragma once

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include <QDate>
#include <QString>

#include "data/ClientDataSet.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// Small pieces every writer of this folder uses, so that a writer holds only its SQL, its
// checks and its mapping: the record format as data, the source record read by column
// name, the output record written by field name, and a log row from a check's constants.

// One field of an output record: a text of `largura` characters, or a 32-bit integer when
// `largura` is 0.
struct Campo {
    const char16_t* nome;
    int largura;
};
std::vector<data::FieldDef> camposDe(std::initializer_list<Campo> campos);

// The current source record of a writer (TdmArqs::CdsGeral), read by column name. A column
// without value reads as empty text, zero or the empty date.
class Fonte {
public:
    explicit Fonte(const data::ClientDataSet& geral) : m_geral(geral) {}
    db::Value valor(const char* coluna) const;
    QString operator()(const char* coluna) const { return valor(coluna).toString(); }
    port::Decimal decimal(const char* coluna) const { return valor(coluna).toDecimal(); }
    QDate data(const char* coluna) const { return valor(coluna).toDate(); }
    // No value, or a text of blanks only (Empty: a tab or any other character is a value).
    bool vazio(const char* coluna) const;
    bool nulo(const char* coluna) const { return valor(coluna).isNull(); }

private:
    int indice(const char* coluna) const;

    const data::ClientDataSet& m_geral;
    // Column positions by the address of the name: the writers pass literals, and the
    // source's columns stay the same for the whole loop.
    mutable std::unordered_map<const void*, int> m_indices;
};

// The output dataset of a layout (`Cds` + the layout name), reset when made.
class Saida {
public:
    Saida(const QString& nome, std::vector<data::FieldDef> campos);
    // Appends a record; its fields hold no value until set.
    void novo() { m_cds.append(); }
    void operator()(const char16_t* campo, const QString& valor) { m_cds.setValue(indice(campo), valor); }
    void gravar() { m_cds.post(); }
    int registros() const { return m_cds.recordCount(); }
    data::ClientDataSet& cds() { return m_cds; }

private:
    int indice(const char16_t* campo);

    data::ClientDataSet m_cds;
    std::unordered_map<const void*, int> m_indices; // as in Fonte
};

// A log row's constants: code, title, severity and where the user fixes it.
struct Checagem {
    const char* erro;
    const char16_t* descricao;
    const char16_t* solucao;
    const char16_t* tipo = u"E";
};
// A log row of the current layout for the current source record (linha 0 for a check that
// is about no record).
void logar(engine::TdmArqs& e, const Checagem& c, const QString& problema);
void logarSemLinha(engine::TdmArqs& e, const Checagem& c, const QString& problema);

// The exercise year, four digits, of the run's options; the SQL of several layouts takes it
// from there instead of from CADCLI.
int anoDaCarga(const engine::TdmArqs& e);
bool cargaMensal(const engine::TdmArqs& e);

} // namespace layouts
