#pragma once

#include <span>
#include <vector>

#include <QHash>
#include <QString>

#include "db/Value.h"
#include "engine/Escrita.h"

namespace engine {
class TdmArqs;
}

namespace layouts {

// The revenue layouts report a revenue at each level of its code. These builders make the
// level members of their queries once, for every writer that reads them.
//
// Two forms of a revenue code meet here: the level columns RECTAB.N1 to N11 in the court's
// grouping ("1.1.1.2.50.0.1.00.00.00"), where Nk is the code's ancestor at level k, and the
// accounting product's own code ("1112.50.0.1.00.00.00"), which the cash layouts cut into
// its levels themselves. Pure functions of their arguments: no state, never throw.

// The members of a query over the level columns: `membro` once per level k from 1 to
// `niveis`, its "%1" replaced by k and its "%2" by the level's extra condition (condicoes[k-1],
// empty when the span is shorter or the entry is null), joined by `juncao`.
QString membrosPorNivel(const char* membro, int niveis, std::span<const char* const> condicoes = {},
                        const char* juncao = "UNION");

// Extra conditions of levels 8 to 11 of the revenue-collected queries (bank revenue and
// bank deductions).
extern const std::span<const char* const> kCondicoesArrecadacao;
// Conditions of levels 4 to 11 of the revenue forecast query; the deduction forecast uses
// those of levels 5 to 8 (kCondicoesPrevisaoDeducao).
extern const std::span<const char* const> kCondicoesPrevisao;
extern const std::span<const char* const> kCondicoesPrevisaoDeducao;

// A level of the cash layouts, cut from the product's code X: the first `manter` characters
// of X (0: all of it) followed by `anexo`, kept only when SUBSTRING(X FROM de FOR tamanho)
// differs from `zeros`.
struct NivelPrefixo {
    int manter;
    const char* anexo;
    int de;
    int tamanho;
    const char* zeros;
};
// Ten levels of the revenue collected in cash, seven of its annulments.
extern const std::span<const NivelPrefixo> kNiveisCaixa;
extern const std::span<const NivelPrefixo> kNiveisAnulacaoCaixa;
// The level's code and its condition over the SQL expression `x`.
QString sqlCodigoDoNivel(const NivelPrefixo& nivel, const QString& x);
QString sqlCondicaoDoNivel(const NivelPrefixo& nivel, const QString& x);

// The members of a cash query: `membro` once per level, its "%1" replaced by the level's
// number, "%2" by its code (cast wide, sqlCodigoLargo) and "%3" by its condition, joined by
// "UNION ALL".
QString membrosDeCaixa(const char* membro, std::span<const NivelPrefixo> niveis, const QString& x);

// A revenue code cast in SQL to the width a layout reads it at. The text is cast to a wide
// column instead (a longer code would stop the query with a truncation error); the writer
// tests the width itself with cabeNaLargura and logs a longer code.
QString sqlCodigoLargo(const QString& expressao);
bool cabeNaLargura(const QString& codigo, int largura);

// Deduction type TOPR_CODIGO as an SQL expression over the deduction code `coluna`: the same
// codes as tipoOperacaoReceita, so that deductions of one type group together in the query.
QString sqlTipoOperacao(const QString& coluna);

// The values of one member's placeholders, repeated for each of `membros` members.
std::vector<db::Value> repetir(const std::vector<db::Value>& parametros, int membros);

// A bank account as the revenue bank layouts write it. With the switch
// ZeroAEsquerdaNaContaBancaria the agency is zero-filled to 10 and the account to 16, written
// as its characters 2 to 15, "-" and its 16th. Otherwise an agency with a court code
// (AGENCIA_XML) is replaced by it, and when `reescreverComAgenciaXml` the account is then
// rewritten zero-filled as above; without a court code both stay as they are. Agency and
// account arrive already cut to 10 and 16 characters.
struct ContaBancaria {
    QString agencia;
    QString conta;
};
ContaBancaria contaBancariaReceita(const QString& agencia, const QString& conta, const QString& agenciaXml,
                                   bool zeroAEsquerda, bool reescreverComAgenciaXml);

// Loads the court's revenue table (ESPECIFICACAO_RECEITA_2019) into CdsVer, where
// ProcuraReceitaManual looks the codes up.
void carregarEspecificacaoReceita(engine::TdmArqs& e);

// Records merged by key (the forecast and the budget changes): the first row of a key
// appends a record, each later row adds its amount to that record's amount field. Every
// record of the writer is made through it, so the n-th key is the n-th record.
class SomaPorChave {
public:
    explicit SomaPorChave(const char16_t* campoValor) : m_campoValor(campoValor) {}
    // When `chave` has a record, adds `valor` to its amount (written again through Ret_MT "V")
    // and returns true; otherwise returns false and the caller appends the record.
    bool somar(engine::Saida& s, const QString& chave, const port::Decimal& valor);
    // The record just appended for `chave`, with `valor` as its amount.
    void registrar(const QString& chave, const port::Decimal& valor);

private:
    struct Registro {
        int posicao;
        port::Decimal soma;
    };
    const char16_t* m_campoValor;
    int m_campo = -1; // its position in the output, found at the first sum
    QHash<QString, Registro> m_registros;
};

// Walks the rows of the query opened last through `passo`, storing each record it filled,
// without closing the file: for the writers that read several queries into one file.
void percorrerFonte(engine::TdmArqs& e, engine::Escrita& w, const engine::Escrita::Passo& passo);

} // namespace layouts
