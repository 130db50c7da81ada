// The contracted parties and the agreements of the synthetic municipality: the contractors'
// certificates, the registration dates of the contract amendments, the publication and
// follow-up documents of the contracts with their vehicles, the annulments of some contracts,
// and the agreements with their participants, amendments, bank accounts, laws, publication,
// rescission and the accountability of the instalments of the commitments linked to them.
#include <algorithm>
#include <random>

#include <QDate>
#include <QString>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// The year of the drawn dates; the contract and instalment queries and the "/19" term suffix write
// the year out separately.
constexpr int kAno = 2019;

// Keys of these rows stand apart from the rest of the municipality's.
constexpr int kModeloBase = 870;
constexpr int kDocumentoBase = 8700000;
constexpr int kCertidaoBase = 870000;
constexpr int kConvenioBase = 8700;
constexpr int kPrestacaoBase = 870000;

// The contract types whose follow-up reports the court lists.
constexpr int kTiposAcompanhados[] = {2, 5, 6, 8, 9};

class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    // ate reduces the draw modulo n and treats n below 1 as 1; entre includes both bounds;
    // chance(p) is true when a draw from 0 to 99 falls below p.
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Days 1 to 28 of month mes in kAno, valid in every month; mes must be 1 to 12.
QDate diaDoMes(Sorteio& s, int mes)
{
    return {kAno, mes, s.entre(1, 28)};
}

// A minimal PDF-framed copy holding only the document number, so each number gives distinct,
// repeatable bytes.
QByteArray copiaPdf(int numero)
{
    QByteArray b("%PDF-1.4\n");
    b += QByteArray::number(numero);
    b += "\n%%EOF\n";
    return b;
}

class Gerador {
public:
    // The agreement count has a floor of 24, e.g. 4000 dotacoes gives 80 agreements. The seed is
    // mixed with a constant before seeding the twister.
    Gerador(const Tamanho& t, std::uint32_t semente)
        : m_convenios(std::max(24, t.dotacoes / 50)), m_entidades(std::max(t.entidades, 1)),
          m_s(semente ^ 0xC0C0Au)
    {
    }

    // contratados must run before convenios: both add to m_certidoes, and only convenios inserts
    // them, in its last statement.
    void gravar(db::Connection& c)
    {
        contratados(c);
        convenios(c);
    }

private:
    void contratados(db::Connection& c);
    void convenios(db::Connection& c);

    const int m_convenios;
    const int m_entidades;
    Sorteio m_s;
    // The certificate key counter is shared by both stages, so keys continue from kCertidaoBase +
    // 1 across contracts and agreements.
    int m_certidao = kCertidaoBase;
    std::vector<Linha> m_certidoes;
};

void Gerador::contratados(db::Connection& c)
{
    // Amendments are registered the day they are launched.
    executar(c, QStringLiteral("UPDATE CONTRATOSADITAMENTO SET DATAINSC = DTLAN"));
    executar(
        c, QStringLiteral("INSERT INTO MODELO_RTF (CODIGO, NOME, CODIGO_TCE) VALUES (?, ?, ?)"),
        {{db::Value(kModeloBase + 3), QStringLiteral("Relatório de Acompanhamento"), QStringLiteral("3")},
         {db::Value(kModeloBase + 4), QStringLiteral("Extrato do Contrato"), QStringLiteral("4")},
         {db::Value(kModeloBase + 5), QStringLiteral("Extrato do Aditivo"), QStringLiteral("5")}});
    // Resets, or creates, the yearly counters of the two document kinds this file adds.
    executar(c,
             QStringLiteral(
                 "UPDATE OR INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, ULTSEQ) VALUES (1, ?, ?, 0) "
                 "MATCHING (IDPESSOA, ANO, TABELA)"),
             {{QString::number(kAno), QStringLiteral("Publicacao_Contrato.xml")},
              {QString::number(kAno), QStringLiteral("Contrato_Acompanhamento.xml")}});

    // The contracts of the year with their contractor and type, and the amendments.
    const std::vector<Linha> contratos =
        ler(c,
            QStringLiteral(
                "SELECT CODIGO, CODIF, DTASSI, TIPOCO FROM CONTRATOS WHERE DTASSI >= DATE '2019-01-01' "
                "ORDER BY CODIGO"),
            4);
    const std::vector<Linha> aditivos = ler(
        c, QStringLiteral("SELECT CONTRATO, TERMO, DTLAN FROM CONTRATOSADITAMENTO ORDER BY CONTRATO, TERMO"),
        3);

    std::vector<Linha> documentos, publicacoes, anulacoes;
    int documento = kDocumentoBase;
    const auto novoDocumento = [&](int modelo, const db::Value& chave, const db::Value& termo,
                                   const QDate& data) {
        ++documento;
        documentos.push_back({db::Value(documento), db::Value(documento), db::Value(documento),
                              db::Value(kModeloBase + modelo), chave, termo, data, QStringLiteral("PDF"),
                              db::Value(copiaPdf(documento))});
    };
    for (const Linha& ct : contratos) {
        const QDate assinatura = ct[2].toDate();
        // The contractor's certificate sent with the contract, valid for six months.
        ++m_certidao;
        // Issued ten days before signing and valid until six months after it, with DATA_TCE set to
        // the signing date; the type is "01" or "02" at even odds.
        m_certidoes.push_back({db::Value(m_certidao), ct[1], QStringLiteral("CND-%1").arg(m_certidao),
                               QString::fromLatin1(m_s.chance(50) ? "01" : "02"), assinatura.addDays(-10),
                               assinatura.addMonths(6), assinatura});
        // The contract's extract, published a few days after signing.
        const QDate publicacao = std::min(assinatura.addDays(m_s.entre(1, 5)), QDate(kAno, 12, 31));
        novoDocumento(4, ct[0], db::Value(), publicacao);
        // A contract's publication has a null TERMO and type "C"; an amendment's publication below
        // carries its term and type "A".
        publicacoes.push_back({ct[0], db::Value(), QStringLiteral("C"), QString::number(m_s.entre(1, 9))});
        // A monthly follow-up report of a third of the contracts of the types followed up.
        const int tipo = ct[3].toString().toInt();
        // Only contracts signed before December qualify, so that a later month exists to draw
        // from.
        if (std::find(std::begin(kTiposAcompanhados), std::end(kTiposAcompanhados), tipo) !=
                std::end(kTiposAcompanhados) &&
            m_s.chance(33) && assinatura.month() < 12)
            novoDocumento(3, ct[0], db::Value(), diaDoMes(m_s, m_s.entre(assinatura.month() + 1, 12)));
        // A few are stopped (with a deadline) or rescinded later in the year.
        if (m_s.chance(5) && assinatura.month() < 12) {
            const QDate anulacao = diaDoMes(m_s, m_s.entre(assinatura.month() + 1, 12));
            const bool paralisacao = m_s.chance(50);
            // A stoppage has TIPOANU "3" and a date two months later in DTPUBANU; a rescission has
            // "1" and a null date. The contract code comes last to match the WHERE placeholder.
            anulacoes.push_back({anulacao, QStringLiteral("Interesse público"),
                                 QString::fromLatin1(paralisacao ? "3" : "1"),
                                 paralisacao ? db::Value(anulacao.addMonths(2)) : db::Value(), ct[0]});
        }
    }
    // Every amendment of any year gets an extract, dated the day it was launched.
    for (const Linha& ad : aditivos) {
        novoDocumento(5, ad[0], ad[1], ad[2].toDate());
        publicacoes.push_back({ad[0], ad[1], QStringLiteral("A"), QString::number(m_s.entre(1, 9))});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, CHAVE, TERMO, DATADOC, "
                       "TPARQDIGITAL, ARQDIGITAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        documentos);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TERMO, TIPO, VEICPUB) VALUES (?, ?, ?, ?)"),
             publicacoes);
    executar(c,
             QStringLiteral("UPDATE CONTRATOS SET DTANULA = ?, MOTIANU = ?, TIPOANU = ?, DTPUBANU = ? "
                            "WHERE CODIGO = ?"),
             anulacoes);
}

void Gerador::convenios(db::Connection& c)
{
    // Participants among the companies of the register, bank accounts of each entity.
    const std::vector<Linha> empresas =
        ler(c, QStringLiteral("SELECT CODIF FROM DESFOR WHERE CHAR_LENGTH(INSMF) = 14 ORDER BY CODIF"), 1);
    std::vector<std::vector<db::Value>> contas(std::size_t(m_entidades) + 1);
    for (const Linha& l : ler(c,
                              QStringLiteral("SELECT CONTA, EMPRESA FROM DESCON WHERE BANCO IS NOT NULL AND "
                                             "EMPRESA IS NOT NULL ORDER BY CONTA"),
                              2)) {
        const int entidade = int(l[1].toInt());
        if (entidade >= 1 && entidade <= m_entidades)
            contas[std::size_t(entidade)].push_back(l[0]);
    }
    // Instalments of the year's commitments, to be accounted for as agreements' transfers.
    const std::vector<Linha> parcelas = ler(
        c,
        QStringLiteral("SELECT FIRST %1 D.PKEMP, S.NUMSUB FROM DESPES D JOIN DESSUB S ON S.PKEMP = D.PKEMP "
                       "WHERE D.DATAE >= DATE '2019-01-01' AND D.CONVENIO IS NULL ORDER BY D.PKEMP, S.NUMSUB")
            .arg(m_convenios),
        2);
    // With fewer than two companies, no rows are written, including the certificates that
    // contratados gathered for the contract signers.
    if (empresas.size() < 2)
        return;

    std::vector<Linha> convenios, aditivos, vinculos, prestacoes, documentos;
    for (int i = 1; i <= m_convenios; ++i) {
        const int convenio = kConvenioBase + i;
        const int entidade = m_s.chance(80) ? 1 : m_s.entre(1, m_entidades);
        const QDate assinatura = diaDoMes(m_s, m_s.entre(1, 12));
        const db::Value favorecido = empresas[std::size_t(m_s.ate(int(empresas.size())))][0];
        db::Value concedente = empresas[std::size_t(m_s.ate(int(empresas.size())))][0];
        // A grantor equal to the beneficiary is drawn again, this time from the second company
        // onward.
        if (concedente.toInt() == favorecido.toInt())
            concedente = empresas[std::size_t((m_s.ate(int(empresas.size()) - 1) + 1))][0];
        // Participation in steps of 10, from 0 to 100; the grantor gets the rest, e.g. 30 and 70.
        const int parteFavorecido = m_s.entre(0, 10) * 10;
        const QString modalidade = QString::number(m_s.entre(1, 3));
        const std::vector<db::Value>& daEntidade = contas[std::size_t(entidade)];
        // CONTA is null when the entity has no account with a bank.
        const db::Value conta =
            daEntidade.empty() ? db::Value() : daEntidade[std::size_t(m_s.ate(int(daEntidade.size())))];
        const bool rescindido = m_s.chance(5) && assinatura.month() < 12;
        const QDate rescisao = rescindido ? diaDoMes(m_s, m_s.entre(assinatura.month() + 1, 12)) : QDate();
        convenios.push_back(
            {db::Value(convenio),
             QStringLiteral("%1/%2").arg(i).arg(kAno),
             db::Value(kAno),
             db::Value(entidade),
             assinatura,
             assinatura.addYears(1),
             port::Decimal::fromUnscaled(std::int64_t(m_s.entre(1000, 2000000)) * 100 + m_s.ate(100), 2),
             QStringLiteral("%1 - Repasse").arg(m_s.entre(1, 4)),
             modalidade + QStringLiteral(" - Modalidade"),
             favorecido,
             QStringLiteral("%1 - Nível").arg(m_s.entre(1, 4)),
             port::Decimal::fromInt(parteFavorecido),
             concedente,
             QStringLiteral("%1 - Nível").arg(m_s.entre(1, 4)),
             port::Decimal::fromInt(100 - parteFavorecido),
             conta,
             QStringLiteral("%1-%2").arg(m_s.entre(1, 2000)).arg(m_s.entre(2010, 2019)),
             db::Value(m_s.entre(1, 12)),
             QStringLiteral("0%1 - Prestação").arg(m_s.entre(1, 3)),
             QStringLiteral("Objeto do convênio nº %1").arg(i),
             std::min(assinatura.addDays(m_s.entre(1, 10)), QDate(kAno, 12, 31)),
             m_s.chance(30) ? db::Value(m_s.entre(1, 500)) : db::Value(),
             QString::number(m_s.entre(1, 28)).rightJustified(2, u'0'),
             rescindido ? db::Value(rescisao) : db::Value(),
             rescindido ? db::Value(QStringLiteral("Desistência")) : db::Value(),
             rescindido ? db::Value(rescisao.addDays(3)) : db::Value()});
        // The participants' certificates of the agreement.
        for (const db::Value& participante : {favorecido, concedente}) {
            ++m_certidao;
            m_certidoes.push_back({db::Value(m_certidao), participante,
                                   QStringLiteral("CRF-%1").arg(m_certidao), QStringLiteral("03"),
                                   assinatura.addDays(-20), assinatura.addMonths(3), db::Value()});
        }
        // A fifth are amended later in the year.
        if (m_s.chance(20) && assinatura.month() < 12) {
            const QDate lancamento = diaDoMes(m_s, m_s.entre(assinatura.month() + 1, 12));
            // The term pads the agreement's index to five digits, e.g. i = 7 gives "00007/19". The
            // value can be negative, from -1,000.00 to 100,000.00.
            aditivos.push_back({db::Value(convenio), QStringLiteral("%1/19").arg(i, 5, 10, QChar(u'0')),
                                QStringLiteral("Termo aditivo"), lancamento, lancamento.addYears(1),
                                port::Decimal::fromUnscaled(std::int64_t(m_s.entre(-1000, 100000)) * 100, 2),
                                QStringLiteral("%1 - Aditivo").arg(m_s.entre(2, 4))});
        }
        // One instalment of a commitment accounted for a month after the agreement's signing.
        if (std::size_t(i - 1) < parcelas.size() && assinatura.month() < 12) {
            const Linha& p = parcelas[std::size_t(i - 1)];
            vinculos.push_back({db::Value(convenio), p[0]});
            const int prestacao = kPrestacaoBase + i;
            prestacoes.push_back({db::Value(prestacao), p[0], p[1], diaDoMes(m_s, assinatura.month() + 1)});
            const int nDocumentos = m_s.entre(1, 3);
            for (int k = 1; k <= nDocumentos; ++k)
                documentos.push_back({db::Value(prestacao), QStringLiteral("NF-%1").arg(m_s.entre(1, 99999)),
                                      port::Decimal::fromUnscaled(std::int64_t(m_s.entre(100, 1000000)), 2),
                                      QString::number(m_s.entre(1, 3))});
        }
    }
    executar(
        c,
        QStringLiteral(
            "INSERT INTO CADCONV (CONVENIO, NUMCONV, ANO, EMPRESA, DATA, DTVENC, VALOR, TIPO, MODALIDADE, "
            "CODIF, TIPOFAVOREC, PARTICFAVOR, CODIF_CONC, TIPOCONC, PARTICCONC, CONTA, LEGISLACAONUM, "
            "NUMPARCELA, TIPOPRES, ESPECIF, DTPUB, NUMOBRA, FUNCAO, DATA_ANU, MOTIVO_ANU, DATA_PUBL_ANU) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        convenios);
    executar(
        c,
        QStringLiteral("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DESCRICAO, DTLAN, DATAENCERRAMENTO, "
                       "VALOR, TIPOHIST) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        aditivos);
    // Links the whole commitment, not just the accounted instalment, to the agreement.
    executar(c, QStringLiteral("UPDATE DESPES SET CONVENIO = ? WHERE PKEMP = ?"), vinculos);
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESPESPRESTACAO (PRESTACAO, PKEMP, NUMSUB, DTPRESTACAO) VALUES (?, ?, ?, ?)"),
             prestacoes);
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESPESPRESTACAODOC (PRESTACAO, DOCUM, TOTAL, ORIGEM) VALUES (?, ?, ?, ?)"),
             documentos);
    executar(
        c,
        QStringLiteral("INSERT INTO DESFORCRC (CODIGO, CODIF, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM, "
                       "DATA_TCE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        m_certidoes);
}

} // namespace

void povoarConvenios(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente)
{
    Gerador g(tamanho, semente);
    g.gravar(conexao);
}

// Lists only the tables this file inserts into and that are not among tabelasContratos;
// MODELO_RTF, DOCUMENTOS_RTF and PR_SEQGERENCIA are among those, and the tables it only updates
// are left out.
QStringList tabelasConvenios()
{
    return {QStringLiteral("DESFORCRC"),       QStringLiteral("CONTRATOS_PUBLICACOES"),
            QStringLiteral("CADCONV"),         QStringLiteral("CADCONVADITAMENTO"),
            QStringLiteral("DESPESPRESTACAO"), QStringLiteral("DESPESPRESTACAODOC")};
}

} // namespace sintetico
