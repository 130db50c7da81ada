/*
 * Builds the SQL text of the revenue layouts' per-level query members and holds small helpers that
 * their writers share. Tables of per-level conditions and of cash prefixes are exposed as spans.
 * membrosPorNivel and membrosDeCaixa expand one member template per level and join the copies.
 * repetir then repeats the bound parameters so each copy gets its own values. SomaPorChave folds
 * later rows of a key into a record already appended, and percorrerFonte drives the store loop
 * over the open query.
 */
#include "layouts/NiveisReceita.h"

#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

namespace {

// Levels 1 to 7 have no condition: their codes repeat the code itself or a shorter
// ancestor, and the UNION keeps each row once.
constexpr const char* kArrecadacao[] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "\n   and substring( rt.n8 from 13 for 11 ) <> '00.00.00.00'",
    "\n   and substring( rt.n9 from 16 for 8 ) <> '00.00.00'",
    "\n   and substring( rt.n10 from 19 for 5 ) <> '00.00'",
    "\n   and substring( rt.n11 from 22 for 2 ) <> '00'",
};

// Each entry keeps a level only when that level's own segment of its code is not zeros; for
// example, level 5 tests characters 6 and 7 of RT.N5.
constexpr const char* kPrevisao[] = {
    nullptr,
    nullptr,
    nullptr,
    "\n   AND SUBSTRING( RT.N4 FROM 4 FOR 1) <> '0'",
    "\n   AND SUBSTRING( RT.N5 FROM 6 FOR 2) <> '00'",
    "\n   AND SUBSTRING( RT.N6 FROM 9 FOR 1) <> '0'",
    "\n   AND SUBSTRING( RT.N7 FROM 11 FOR 1) <> '0'",
    "\n   AND SUBSTRING( RT.N8 FROM 13 FOR 2) <> '00'",
    "\n   AND SUBSTRING( RT.N9 FROM 16 FOR 2) <> '00'",
    "\n   AND SUBSTRING( RT.N10 FROM 19 FOR 2) <> '00'",
    "\n   AND SUBSTRING( RT.N11 FROM 22 FOR 2) <> '00'",
};

// The deduction forecast has no condition on level 4.
constexpr const char* kPrevisaoDeducao[] = {
    nullptr, nullptr, nullptr, nullptr, kPrevisao[4], kPrevisao[5], kPrevisao[6], kPrevisao[7],
};

// Traced on the code "1112.50.0.1.00.00.00": level 1 is the whole code, tested on characters 19–20
// ("00"), so it is dropped. Level 2 is its first 18 characters plus "00", tested on characters
// 16–17. From level 4 on, the test covers the whole tail from the level's segment.
constexpr NivelPrefixo kCaixa[] = {
    {.manter = 0, .anexo = "", .de = 19, .tamanho = 2, .zeros = "00"},
    {.manter = 18, .anexo = "00", .de = 16, .tamanho = 2, .zeros = "00"},
    {.manter = 15, .anexo = "00.00", .de = 13, .tamanho = 2, .zeros = "00"},
    {.manter = 12, .anexo = "00.00.00", .de = 11, .tamanho = 10, .zeros = "0.00.00.00"},
    {.manter = 10, .anexo = "0.00.00.00", .de = 9, .tamanho = 12, .zeros = "0.0.00.00.00"},
    {.manter = 8, .anexo = "0.0.00.00.00", .de = 6, .tamanho = 15, .zeros = "00.0.0.00.00.00"},
    {.manter = 5, .anexo = "00.0.0.00.00.00", .de = 4, .tamanho = 17, .zeros = "0.00.0.0.00.00.00"},
    {.manter = 3, .anexo = "0.00.0.0.00.00.00", .de = 3, .tamanho = 18, .zeros = "00.00.0.0.00.00.00"},
    {.manter = 2, .anexo = "00.00.0.0.00.00.00", .de = 2, .tamanho = 19, .zeros = "000.00.0.0.00.00.00"},
    {.manter = 1, .anexo = "000.00.0.0.00.00.00", .de = 1, .tamanho = 20, .zeros = "0000.00.0.0.00.00.00"},
};

// The same scheme applies to a shorter code, whose last segment is characters 12–13.
constexpr NivelPrefixo kAnulacaoCaixa[] = {
    {.manter = 0, .anexo = "", .de = 12, .tamanho = 2, .zeros = "00"},
    {.manter = 11, .anexo = "00", .de = 9, .tamanho = 2, .zeros = "00"},
    {.manter = 8, .anexo = "00.00", .de = 6, .tamanho = 2, .zeros = "00"},
    {.manter = 5, .anexo = "00.00.00", .de = 4, .tamanho = 10, .zeros = "0.00.00.00"},
    {.manter = 3, .anexo = "0.00.00.00", .de = 3, .tamanho = 11, .zeros = "00.00.00.00"},
    {.manter = 2, .anexo = "00.00.00.00", .de = 2, .tamanho = 12, .zeros = "000.00.00.00"},
    {.manter = 1, .anexo = "000.00.00.00", .de = 1, .tamanho = 13, .zeros = "0000.00.00.00"},
};

// The deduction codes' prefixes that have a type of their own; any other gives "99".
constexpr const char16_t* kPrefixosDeducao[] = {u"951", u"921", u"961", u"931",
                                                u"981", u"911", u"912", u"919"};

// Wide enough for any code of the product's code columns.
constexpr int kLarguraLarga = 60;

} // namespace

// These spans view arrays of static storage in this file, so they stay valid for the whole run.
const std::span<const char* const> kCondicoesArrecadacao = kArrecadacao;
const std::span<const char* const> kCondicoesPrevisao = kPrevisao;
const std::span<const char* const> kCondicoesPrevisaoDeducao = kPrevisaoDeducao;
const std::span<const NivelPrefixo> kNiveisCaixa = kCaixa;
const std::span<const NivelPrefixo> kNiveisAnulacaoCaixa = kAnulacaoCaixa;

QString membrosPorNivel(const char* membro, int niveis, std::span<const char* const> condicoes,
                        const char* juncao)
{
    // The placeholders are replaced as plain text, "%1" before "%2", so a "%1" inside an inserted
    // condition stays as it is.
    const QString texto = QString::fromUtf8(membro);
    QStringList membros;
    for (int k = 1; k <= niveis; ++k) {
        // A level past the end of the span gets no condition; for example, k = 9 with the eight
        // entries of kCondicoesPrevisaoDeducao.
        const char* condicao = std::size_t(k) <= condicoes.size() ? condicoes[std::size_t(k - 1)] : nullptr;
        membros.append(QString(texto)
                           .replace(QStringLiteral("%1"), QString::number(k))
                           .replace(QStringLiteral("%2"), QString::fromUtf8(condicao ? condicao : "")));
    }
    // With the default juncao, members come out as "...\nUNION\n...".
    return membros.join(u'\n' + QString::fromUtf8(juncao) + u'\n');
}

QString sqlCodigoDoNivel(const NivelPrefixo& nivel, const QString& x)
{
    // manter 0 makes the level the full expression, with nothing cut or appended.
    if (nivel.manter == 0)
        return x;
    // For example, manter 18 and anexo "00" over X give SUBSTRING(X FROM 1 FOR 18) || '00'.
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'")
        .arg(x, QString::number(nivel.manter), QString::fromLatin1(nivel.anexo));
}

QString sqlCondicaoDoNivel(const NivelPrefixo& nivel, const QString& x)
{
    return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3) <> '%4'")
        .arg(x, QString::number(nivel.de), QString::number(nivel.tamanho), QString::fromLatin1(nivel.zeros));
}

QString membrosDeCaixa(const char* membro, std::span<const NivelPrefixo> niveis, const QString& x)
{
    const QString texto = QString::fromUtf8(membro);
    QStringList membros;
    // Level numbers count from 1, as in membrosPorNivel.
    for (std::size_t i = 0; i < niveis.size(); ++i)
        membros.append(QString(texto)
                           .replace(QStringLiteral("%1"), QString::number(i + 1))
                           .replace(QStringLiteral("%2"), sqlCodigoLargo(sqlCodigoDoNivel(niveis[i], x)))
                           .replace(QStringLiteral("%3"), sqlCondicaoDoNivel(niveis[i], x)));
    return membros.join(QStringLiteral("\nUNION ALL "));
}

QString sqlCodigoLargo(const QString& expressao)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(expressao, QString::number(kLarguraLarga));
}

bool cabeNaLargura(const QString& codigo, int largura)
{
    return codigo.size() <= largura;
}

QString sqlTipoOperacao(const QString& coluna)
{
    // The THEN labels come from tipoOperacaoReceita itself, so the query's types cannot drift from
    // the writer's.
    QString texto = QStringLiteral("CASE SUBSTRING(%1 FROM 1 FOR 3)").arg(coluna);
    for (const char16_t* prefixo : kPrefixosDeducao) {
        const QString p = QString::fromUtf16(prefixo);
        texto += QStringLiteral(" WHEN '%1' THEN '%2'").arg(p, tipoOperacaoReceita(true, p));
    }
    // The ELSE label is the type that tipoOperacaoReceita gives an empty prefix.
    return texto + QStringLiteral(" ELSE '%1' END").arg(tipoOperacaoReceita(true, QString()));
}

std::vector<db::Value> repetir(const std::vector<db::Value>& parametros, int membros)
{
    std::vector<db::Value> todos;
    todos.reserve(parametros.size() * std::size_t(membros));
    // The whole list is repeated in member order, matching the placeholders of the joined text;
    // for example, parameters a and b over 3 members give a, b, a, b, a, b.
    for (int i = 0; i < membros; ++i)
        todos.insert(todos.end(), parametros.begin(), parametros.end());
    return todos;
}

ContaBancaria contaBancariaReceita(const QString& agencia, const QString& conta, const QString& agenciaXml,
                                   bool zeroAEsquerda, bool reescreverComAgenciaXml)
{
    // For example, "12345" zero-fills to "0000000000012345"; characters 2 to 15 give
    // "00000000001234", and the result is "00000000001234-5". The first character is dropped.
    const auto contaComDigito = [](const QString& c) {
        const QString n = engine::StrZeroA(c, 16);
        return n.mid(1, 14) + u'-' + n.mid(15, 1);
    };
    // The zero-fill switch wins over any court agency code.
    if (zeroAEsquerda)
        return {engine::StrZeroA(agencia, 10), contaComDigito(conta)};
    // An agency code of only spaces counts as none.
    if (agenciaXml.trimmed().isEmpty())
        return {agencia, conta};
    return {agenciaXml, reescreverComAgenciaXml ? contaComDigito(conta) : conta};
}

bool SomaPorChave::somar(engine::Saida& s, const QString& chave, const port::Decimal& valor)
{
    const auto it = m_registros.find(chave);
    if (it == m_registros.end())
        return false;
    it->soma += valor;
    data::ClientDataSet& cds = s.cds();
    // The field's index is looked up once, at the first sum, and reused for later sums.
    if (m_campo < 0)
        m_campo = cds.fieldIndex(QString::fromUtf16(m_campoValor));
    // setRecNo counts from 1 while posicao counts from 0, so this relies on the n-th key being the
    // n-th appended record.
    cds.setRecNo(it->posicao + 1);
    cds.edit();
    // The running total is written, not the added amount, formatted with 2 decimals.
    cds.setValue(m_campo, engine::Ret_MT(engine::Formato::V, it->soma, 2));
    cds.post();
    return true;
}

void SomaPorChave::registrar(const QString& chave, const port::Decimal& valor)
{
    // The position is the count before insertion: the first key gets 0, the second gets 1.
    m_registros.insert(chave, {.posicao = int(m_registros.size()), .soma = valor});
}

void carregarEspecificacaoReceita(engine::TdmArqs& e)
{
    e.ArqAplic(QStringLiteral("ESPECIFICACAO_RECEITA_2019"), e.CdsVer);
}

void percorrerFonte(engine::TdmArqs& e, engine::Escrita& w, const engine::Escrita::Passo& passo)
{
    // gravar follows every call of passo, so passo only fills the fields; the loop ends only
    // through Incrementar reaching the end of CdsGeral.
    while (!e.CdsGeral.eof()) {
        passo(w.fonte(), w.saida());
        w.saida().gravar();
        e.Incrementar();
    }
}

} // namespace layouts
