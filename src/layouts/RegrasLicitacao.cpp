/*
 * Implements the bidding-process rules: select-list SQL pieces over a CADLIC alias, and formatting
 * of the process number, modality and ordinance number. It also finds the item-number column in
 * kNumerosItem, caches lots per writer and checks parent keys. The SQL pieces are built to be
 * combined: colunasProcessoSql joins numeroProcessoSql and modalidadeSql over alias A.
 * numeroProcesso and modalidade then read the columns those pieces name (PLIC_NUMERO,
 * ANOLICITACAO, MLIC_CODIGO) from a Fonte row.
 */
#include "layouts/RegrasLicitacao.h"

#include <stdexcept>

#include "core/Funcoes.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"

namespace layouts {

using namespace engine;

db::Value dataEnvio(const TdmArqs& e)
{
    // Bound as the text the picker stored ("20.05.2019"): Firebird reads it as the date.
    return e.carga().DTemp;
}

QString numeroProcessoSql(const char* a)
{
    // The setting is read by a subquery for each row. With "M" the number prefers ESPECIETCE_NRO,
    // then NUMPRO. The year always comes from PROCLIC characters 8 and 9.
    return QStringLiteral("CASE WHEN (SELECT FIRST 1 CADCLI.VUVAD_NUMLIC FROM CADCLI) = 'M' "
                          "THEN COALESCE(%1.ESPECIETCE_NRO, %1.NUMPRO) "
                          "ELSE SUBSTRING(%1.PROCLIC FROM 1 FOR 6) END AS PLIC_NUMERO,\n"
                          "       '20' || SUBSTRING(%1.PROCLIC FROM 8 FOR 2) AS ANOLICITACAO")
        .arg(QString::fromLatin1(a));
}

QString modalidadeSql(const char* a)
{
    // A non-null ESPECIETCE takes precedence over the text rules. A LIKE with no wildcard acts as
    // equality.
    return QString::fromUtf8(R"(CASE WHEN %1.ESPECIETCE IS NOT NULL THEN %1.ESPECIETCE
            WHEN %1.LICIT LIKE 'MAT / SERV - CONVITE' THEN '01'
            WHEN %1.LICIT LIKE 'OBRA CONVITE' THEN '02'
            WHEN %1.LICIT LIKE 'MAT / SERV - TOMADA' THEN '03'
            WHEN %1.LICIT LIKE 'OBRA TOMADA' THEN '04'
            WHEN %1.LICIT LIKE 'MAT / SERV - CONCORRENCIA' THEN '05'
            WHEN %1.LICIT LIKE 'OBRA CONCORRENCIA' THEN '06'
            WHEN %1.LICIT LIKE 'LEIL%' THEN '07'
            WHEN %1.LICIT LIKE 'DISPENSA%' THEN '08'
            WHEN %1.LICIT LIKE 'INEX%' THEN '09'
            WHEN %1.LICIT LIKE 'PREGÃO PRESENCIAL' THEN '12'
            WHEN %1.LICIT LIKE 'PREGÃO ELETRÔNICO' THEN '13'
            ELSE '08' END AS MLIC_CODIGO)")
        .arg(QString::fromLatin1(a));
}

QString colunasProcessoSql()
{
    return QStringLiteral(
               "A.NUMLIC, A.PROCLIC,\n"
               "       COALESCE(D.EMPRESA, (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA,\n"
               "       ") +
           numeroProcessoSql() + QStringLiteral(",\n       ") + modalidadeSql() +
           QStringLiteral(",\n       A.DATAE AS PLIC_DATA");
}

QString situacaoAberturaSql(const char* coluna)
{
    // Only situations '1' and '2' count. The newest is found by DATADOC, with ties broken by
    // ID_DOC.
    return QString::fromUtf8(R"((SELECT FIRST 1 SC.SITUACAOTCE
          FROM DOCUMENTOS_RTF SB JOIN MODELO_RTF SC ON SC.CODIGO = SB.TIPO
         WHERE SB.NUMLIC = A.NUMLIC AND SC.SITUACAOTCE IN ('1', '2')
         ORDER BY SB.DATADOC DESC, SB.ID_DOC DESC) AS %1)")
        .arg(QString::fromLatin1(coluna));
}

// The date comes from the lowest-CODIGO publication link of the chosen document. The LEFT JOIN
// makes the date null when that document has no publication.
QString situacaoAtualSql(const char* numlic)
{
    // One document decides both columns: the same order in both subqueries.
    return QString::fromUtf8(R"((SELECT FIRST 1 SC.SITUACAOTCE
          FROM DOCUMENTOS_RTF SB JOIN MODELO_RTF SC ON SC.CODIGO = SB.TIPO
         WHERE SB.NUMLIC = %1 AND SC.SITUACAOTCE IS NOT NULL
         ORDER BY SB.DATADOC DESC, SB.ID_DOC DESC) AS PLIC_SITUACAO,
       (SELECT FIRST 1 SP.DTPUB
          FROM DOCUMENTOS_RTF SB JOIN MODELO_RTF SC ON SC.CODIGO = SB.TIPO
          LEFT JOIN PUBLICLIC SP ON SP.NUMLIC = SB.NUMLIC
               AND SP.CODPUBL = (SELECT FIRST 1 SE.CODPUBL FROM DOCUMENTOS_RTF_PUBLICLIC SE
                                  WHERE SE.ID_DOC = SB.ID_DOC ORDER BY SE.CODIGO)
         WHERE SB.NUMLIC = %1 AND SC.SITUACAOTCE IS NOT NULL
         ORDER BY SB.DATADOC DESC, SB.ID_DOC DESC) AS PLIC_DATASITUACAO)")
        .arg(QString::fromLatin1(numlic));
}

QString numeroProcesso(const Fonte& f, const QString& ano)
{
    // An empty ano falls back to the row's ANOLICITACAO.
    return core::STRZERO(f("PLIC_NUMERO"), 11) + u'/' + (ano.isEmpty() ? f("ANOLICITACAO") : ano);
}

QString modalidade(const Fonte& f)
{
    // left(2) keeps exactly two characters even if the code is longer.
    return core::STRZERO(f("MLIC_CODIGO"), 2).left(2);
}

QString numeroItemSql(const TdmArqs& e, QStringView escritor, bool porLote)
{
    // This is a linear search over the table. A writer missing from the table reaches the throw
    // below.
    for (const NumeroItem& n : kNumerosItem) {
        if (escritor != QStringView(n.escritor))
            continue;
        if (!porLote)
            return QString::fromLatin1(n.porItem);
        // Within the lot case, the CkNovaClassificacaoItem switch of the run picks between the two
        // lot columns.
        return QString::fromLatin1(e.carga().CkNovaClassificacaoItem ? n.porLoteNova : n.porLote);
    }
    throw std::out_of_range("writer without item number: " + escritor.toString().toStdString());
}

LoteLicitacao LotesDaLicitacao::operator()(const QString& numlic, const QString& proclic, const QString& lote)
{
    // The key is numlic and lote only, so the first proclic seen for a pair decides the cached
    // lot.
    const auto chave = std::make_pair(numlic, lote);
    if (const auto it = m_lotes.find(chave); it != m_lotes.end())
        return it->second;
    return m_lotes.emplace(chave, m_e.BuscaLoteLicitacao(numlic, proclic, lote)).first->second;
}

void checarPai(TdmArqs& e, const ChavePai& pai, std::initializer_list<QString> valores)
{
    // The values are joined with '|' in the order given, which must follow the field order in
    // campos.
    e.ValidaChaveEstrangeira(QString::fromUtf16(pai.layout), QString::fromUtf16(pai.campos),
                             QStringList(valores).join(u'|'));
}

QString numeroPortaria(TdmArqs& e, const Checagem& erro, const QString& portaria, const QString& ano)
{
    const QString digitos = core::OnlyDigit(portaria);
    bool numero = false;
    // toInt fails on empty digits or on digits beyond the int range, and either failure takes the
    // logged fallback.
    const int valor = digitos.toInt(&numero);
    if (numero)
        return IntZero(11, valor) + u'/' + ano;
    logar(e, erro,
          QStringLiteral("Número da Portaria da Comissão de Licitação inválido: \"") + portaria +
              QStringLiteral("\" (Ano: ") + ano + u')');
    return core::STRZERO(digitos, 11) + u'/' + ano;
}

} // namespace layouts
