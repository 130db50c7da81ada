#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QDate>
#include <QSet>
#include <QString>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Value.h"
#include "engine/Formatacao.h"
#include "port/Decimal.h"

namespace engine {

// The type of the output dataset's field.
enum class TipoCampo { Texto, Inteiro };

// One field of a layout's record: its name in the file, how its value is shaped (Formato: the
// kinds of Ret_MT, or Livre for a value the writer shaped itself, which only the field's
// width cuts), the width of
// the text field and the size Ret_MT is given (S: the width; V and VNA: the decimals).
struct Campo {
    const char16_t* nome;
    Formato formato;
    int largura = 0;
    int tamanho = 0;
    TipoCampo tipo = TipoCampo::Texto;
};

// The fields as the record formats write them: S2 is S(u"X", 2), an amount of width 17 with
// two decimals is V(u"X", 17), an integer field is I(u"X").
constexpr Campo S(const char16_t* nome, int largura)
{
    return {.nome = nome, .formato = Formato::S, .largura = largura, .tamanho = largura};
}
constexpr Campo V(const char16_t* nome, int largura, int casas = 2)
{
    return {.nome = nome, .formato = Formato::V, .largura = largura, .tamanho = casas};
}
constexpr Campo VNA(const char16_t* nome, int largura, int casas = 2)
{
    return {.nome = nome, .formato = Formato::VNA, .largura = largura, .tamanho = casas};
}
constexpr Campo I(const char16_t* nome)
{
    return {.nome = nome, .formato = Formato::I, .tipo = TipoCampo::Inteiro};
}
constexpr Campo D(const char16_t* nome, int largura = 10)
{
    return {.nome = nome, .formato = Formato::D, .largura = largura, .tamanho = largura};
}
constexpr Campo Livre(const char16_t* nome, int largura)
{
    return {.nome = nome, .formato = Formato::Livre, .largura = largura, .tamanho = largura};
}

// A layout's record format: the file (`nome` + ".XML", also the name of its selection flag),
// the output dataset (`Cds` + the layout name, as the program always called it) and the
// fields in file order.
struct Layout {
    const char16_t* nome;
    const char16_t* saida;
    std::initializer_list<Campo> campos;
};

// The output dataset's field definitions of a record format.
std::vector<data::FieldDef> camposDe(const Layout& layout);

// The current source record of a writer (TdmArqs::CdsGeral), read by column name. A column
// without value reads as empty text, zero or the empty date. Column names are literals: their
// positions are kept by the address of the name.
class Fonte {
public:
    explicit Fonte(const data::ClientDataSet& geral) : m_geral(geral) {}
    db::Value valor(const char* coluna) const
    {
        return ler(coluna, [](const db::Value& v) { return v; });
    }
    QString operator()(const char* coluna) const
    {
        return ler(coluna, [](const db::Value& v) { return v.toString(); });
    }
    port::Decimal decimal(const char* coluna) const
    {
        return ler(coluna, [](const db::Value& v) { return v.toDecimal(); });
    }
    QDate data(const char* coluna) const
    {
        return ler(coluna, [](const db::Value& v) { return v.toDate(); });
    }
    // No value, or a text of blanks only (Empty: a tab or any other character is a value).
    bool vazio(const char* coluna) const;
    bool nulo(const char* coluna) const
    {
        return ler(coluna, [](const db::Value& v) { return v.isNull(); });
    }

private:
    int indice(const char* coluna) const;
    // `le` applied to the column's value, read in place when the record stores it.
    template <typename Leitura>
    std::invoke_result_t<Leitura&, const db::Value&> ler(const char* coluna, Leitura&& le) const
    {
        const int i = indice(coluna);
        if (const db::Value* v = m_geral.storedValue(i))
            return le(*v);
        return le(m_geral.value(i));
    }

    const data::ClientDataSet& m_geral;
    // The positions found, by the address of the name, in the order first asked; a writer
    // asks for the columns in the same order on every row, so the next one asked is mostly
    // the one after the last.
    mutable std::vector<std::pair<const void*, int>> m_indices;
    mutable std::size_t m_proximo = 0;
};

// A text value that the packet writes with a blank where XML has no character: the field's
// position and name, and the record's number (from 1). In order of field, then record.
struct CaractereInvalido {
    int campo;
    int registro;
    QString nomeDoCampo;
    bool operator<(const CaractereInvalido& o) const
    {
        return campo != o.campo ? campo < o.campo : registro < o.registro;
    }
    bool operator==(const CaractereInvalido&) const = default;
};
// Those of a dataset's records, numbered from `primeiro`, field by field.
std::vector<CaractereInvalido> caracteresInvalidos(const data::ClientDataSet& cds, int primeiro = 1);

// A text that a record's field holds with '?' for what Windows-1252 lacks: one that a writer
// read outside its source (a look-up of its own in a database made in Unicode), which the
// source's check never saw. The field's name, the record's number in the file (from 1; 0 when
// not known) and the text as the writer gave it.
struct TextoDaSaidaSemWin1252 {
    QString nomeDoCampo;
    int registro = 0;
    QString texto;
};
// The first such texts a dataset stored since it was last asked (kTextosDaSaidaGuardados at
// most: one more than a message names, so that it can tell there are others), records unknown.
inline constexpr std::size_t kTextosDaSaidaGuardados = 6;
std::vector<TextoDaSaidaSemWin1252> textosSemWin1252(data::ClientDataSet& cds);

// The output dataset of a layout, reset when made. A writer sets each field by name with its
// raw value; the field's format shapes it (Ret_MT with the field's kind and size), so a value
// can never disagree with its field. The first field set after gravar() starts a new record;
// a source row whose step sets no field writes none.
//
// In the engine's frame (gravarEmFluxo) a stored record goes straight into the layout's file
// (a temporary one until salvar()), so a large layout is never held whole. A writer that
// reads or edits the records written through cds() makes its output keep them all from then
// on: those already in the file are read back, and the file is written whole by salvar().
class Saida {
public:
    explicit Saida(const Layout& layout);
    ~Saida();
    Saida(const Saida&) = delete;
    Saida& operator=(const Saida&) = delete;

    void operator()(const char16_t* campo, const QString& valor);
    void operator()(const char16_t* campo, const port::Decimal& valor);
    void operator()(const char16_t* campo, const QDate& valor);
    // The field as an empty text ("" in the file) whatever its kind: an amount or a date that
    // the court wants empty, which its kind would shape as "0.00" or "00/00/0000".
    void vazio(const char16_t* campo);
    // Stores the record being filled, if any.
    void gravar();
    int registros() const { return m_noArquivo + m_cds.recordCount(); }
    // Every record written so far (see above).
    data::ClientDataSet& cds();
    const data::ClientDataSet& cds() const;

    // The records stored from now on go to the file at `caminho` as they are stored (opened
    // with the first one).
    void gravarEmFluxo(const QString& caminho);
    // The records with characters the file cannot carry, by field and record.
    std::vector<CaractereInvalido> caracteresInvalidos() const;
    // The texts stored with '?' for what Windows-1252 lacks, with their records, since last
    // asked (see TextoDaSaidaSemWin1252).
    std::vector<TextoDaSaidaSemWin1252> textosSemWin1252();
    // Saves the records written at `caminho` (the temporary file renamed over it, or the
    // dataset written whole). Throws port::IoError.
    void salvar(const QString& caminho);

private:
    // The field named `campo`, starting the record when none is being filled. Fields are
    // mostly set in file order, so the search starts after the last one set.
    int campoParaGravar(const char16_t* campo);
    // The text to store for field i: the copy already stored when the field had the same text
    // before, so the many repeated codes of a large file share one string.
    QString compartilhado(int i, QString texto);
    // Back to keeping every record in the dataset, those in the file read back first.
    void reterRegistros() const;

    std::vector<Campo> m_campos;
    mutable data::ClientDataSet m_cds;
    std::vector<QSet<QString>> m_textos; // per field, the distinct texts seen (a bounded number)
    int m_proximo = 0;
    bool m_preenchendo = false;
    // The frame's file: its target, the file being written (from the first record on), and
    // the records in it; once saved, the records are read back from the target itself.
    mutable QString m_caminho;
    mutable std::unique_ptr<data::PacketFileWriter> m_arquivo;
    mutable int m_noArquivo = 0;
    mutable bool m_salvo = false;
    mutable std::vector<CaractereInvalido> m_invalidos; // found in the records sent to the file
    std::vector<TextoDaSaidaSemWin1252> m_semWin1252;
    // Notes the texts of the record just stored, number `registro`, that the field held with '?'.
    void anotarTextosSemWin1252(int registro);
    // The records sent to the file with such characters, as they were: the file has blanks
    // in their place, which reading back would not give again.
    mutable std::unordered_map<int, std::vector<db::Value>> m_originais;
};

} // namespace engine
