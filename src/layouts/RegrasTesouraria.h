#pragma once

#include <QString>

#include "engine/Escrita.h"

namespace data {
class ClientDataSet;
}
namespace engine {
class TdmArqs;
}

namespace layouts {

// Rules that the treasury writers share (and the later daily-entry, payment and agreement
// writers that cite a bank account): how a branch and an account number are written, how a
// bank code is checked against the court's bank table, and the one-character account type.

// Branch code by the switch ZeroAEsquerdaNaContaBancaria. On: the branch's digits, letters
// and blanks padded with "0" on the left to ten ("3310-2" gives "0000033102"). Off: the
// court-form code AGENCIA_XML when the branch has one (not only blanks), else the branch code
// as stored. Written as is, never through Ret_MT.
QString agenciaBancaria(const QString& agencia, const QString& agenciaXml, bool zeroAEsquerda);

// Account number by the same switch. On: padded as the branch to sixteen, then the first
// padded character dropped and a "-" put before the last one ("98765-4" gives
// "00000000098765-4"). Off: the number as stored.
QString contaBancaria(const QString& conta, bool zeroAEsquerda);

// The account-type source column of an account of DESCON joined as `alias`: its class
// (null taken as 0), "-" and the first four characters of its ledger code. A fixed
// expression over the alias given (never any outside text).
QString sqlTipoContaBancaria(const QString& alias);
// The account type CCBCO_Tipo from that text: the class when it is not 0, otherwise by the
// ledger: "1" for 3114, "4" for 3121, "3" for any other. Empty text gives empty.
QString tipoContaBancaria(const QString& classeEContabil);

// The court's bank table `banco`, loaded into the engine's CdsVer. A missing table stops the
// run with the engine's message naming the file.
void carregarBancos(engine::TdmArqs& e);
// Only the non-official banks (BCO_OFICIAL = 'N') stay visible in CdsVer; Fecha_Arq clears
// the filter.
void filtrarBancosNaoOficiais(engine::TdmArqs& e);
// Whether the code is among the visible rows of the bank table (as read, compared exactly).
[[nodiscard]] bool bancoNoTribunal(const data::ClientDataSet& bancos, const QString& codigo);

// One log row a writer gives to the bank check: its check, its problem text and, when the
// row's fix location carries the record's account, that text in place of the check's own.
struct LogBanco {
    const engine::Checagem& checagem;
    QString problema;
    QString solucao = {};
};
// The bank-code check: `vazio` for a code that is empty (or blanks only), `naoEncontrado`
// for one missing from the bank table in CdsVer; an empty code is not looked up. Logged on
// the current source record, which is still written.
void checarBanco(engine::TdmArqs& e, const QString& codigo, const LogBanco& vazio,
                 const LogBanco& naoEncontrado);

} // namespace layouts
