#pragma once

#include <QString>

#include "engine/RegistroSaida.h"
#include "engine/TdmArqs.h"

namespace layouts {

// Rules that the writers of the budget-execution layouts (commitments, liquidations,
// payments and what hangs on them) share. Each is the one place where the rule lives. The
// text rules are pure functions that never throw; the SQL pieces return fixed text over the
// columns given (never any outside value) with their values as bound parameters.

// Commitment and liquidation numbers as the court cites them: the number padded with "0" on
// the left to six (never cut), "/" and the four-digit year ("15", "2019" gives
// "000015/2019"). A payment number pads the payment sequence to eleven.
QString numeroEmpenho(const QString& numero, const QString& ano);
QString numeroLiquidacao(const QString& numero, const QString& ano);
QString numeroPagamento(const QString& sequencia, const QString& ano);
// The form of the annulment and works files: the padded number cut to its first six
// characters ("S 6"), "/" and the year ("1234567" gives "123456/2019").
QString numeroSeisDigitos(const QString& numero, const QString& ano);

// The bidding modality (MLIC_Codigo) of the accounting product's bidding text, when the
// bidding register gives none: the whole texts are compared as they are (case included),
// "LEIL", "DISPENSA" and "INEX" as beginnings; any other text, or none, is "08".
QString modalidadePeloTexto(const QString& licit);

// The two parts of a bidding-process number, read from a commitment (PLIC_NUMERO1 and
// PLIC_NUMERO2). The numbering setting CADCLI.VUVAD_NUMLIC "M" takes the court's process
// number of the bidding register and the year of the modality number, otherwise the process
// number PROCLIC ("000012/18": "000012" and "2018").
struct NumeroProcesso {
    QString numero1; // empty: no value
    QString numero2;
};
// The commitment's form: no process when PROCLIC is null or blank; with "M" the year part
// falls back on PROCLIC when the modality number has none (or is too short for a year).
// Each text comes with whether the database gave no value.
NumeroProcesso numeroProcessoEmpenho(const QString& vuvadNumLic, const QString& procLic,
                                     const QString& numLicMod, const QString& especieTceNro, bool procLicNulo,
                                     bool numLicModNulo, bool especieTceNroNula);
// The liquidated items' form: no process only when PROCLIC is null; with "M" the year comes
// from the modality number alone.
NumeroProcesso numeroProcessoItem(const QString& vuvadNumLic, const QString& procLic,
                                  const QString& numLicMod, const QString& especieTceNro, bool procLicNulo,
                                  bool numLicModNulo, bool especieTceNroNula);
// The installation's numbering setting (CADCLI.VUVAD_NUMLIC), empty without one.
QString numeracaoDasLicitacoes(engine::TdmArqs& e);
// PLIC_Numero: the first part padded with "0" to eleven, "/", the second padded to four.
QString numeroProcessoLicitatorio(const NumeroProcesso& n);
// The candidate of a commitment without process.
inline constexpr auto kSemProcesso = u"00000000000/0000";

// The direct-purchase bases (EMP_FundamentoCompraDireta, blanks removed) that carry a bidding
// process: "3" to "23", "30", "31" and "40" to "50".
bool fundamentoComProcesso(const QString& fundamento);

// Engineering services: element 51 whatever the sub-element, and the element and sub-element
// pairs 36.06, 36.22, 39.05, 39.16 and 39.21 (as "3606" ...). Both codes as the writer has them.
bool elementoDeEngenharia(const QString& elemento, const QString& codigoElementoSubelemento);

// Per diems: element 14, or element 36 with sub-element 46; in SQL over `alias`'s ELEMENTO and
// DESDOBRO.
bool elementoDeDiaria(const QString& elemento, const QString& desdobro);
QString sqlElementoDeDiaria(const QString& alias);

// The process of an advance or a per diem as the court cites it (SOLIC_NumProcesso): the
// commitment number padded with "0" on the left to eleven (never cut), "/" and the year.
QString numeroProcesso(const QString& numero, const QString& ano);
// A servant's registration (PESS_Matricula): padded with "0" on the left to ten; an empty
// registration stays empty.
QString matriculaServidor(const QString& matricula);
// The advance type ADTO_TIPO over the commitment joined as `alias`: '1' for material
// (classification text beginning with 3.3.90.30), '2' for any other.
QString sqlTipoAdiantamento(const QString& alias);

// The elements whose liquidations carry a document type (invoice, receipt, other) and whose
// receipts are reported, as an SQL list of texts.
inline constexpr auto kSqlElementosComDocumento =
    "('30', '32', '35', '36', '37', '38', '39', '40', '51', '52', '62')";

// The parts of a payment (RATEIO_PAGAMENTO as A) that were paid, not withheld: a withheld
// part carries the cheque text "DESCONTO"; a part without cheque text is paid all the same.
inline constexpr auto kSqlParteNaoRetida = "(A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)";

// Dates in the run's month of the exercise year (CADCLI.MEXER; the run's year when the
// installation record has none): "<coluna> BETWEEN ? AND ?" with the month's first and last
// day, so an index on the date serves it.
engine::TrechoSelect condicaoMesDaCarga(engine::TdmArqs& e, const QString& coluna);

// The join condition of a bidding's text number CADLICITACAO.NLICITACAO (as `texto`, the
// column with its alias) to an INTEGER column or expression `numero` (DESPES.NUMLIC), found by
// the rule the engine applies to a text against a number: the text read as a number ('0012',
// ' 12' and '12.0' all equal 12). That rule alone is tested against every bidding for every
// row; beside it stand the texts it can be, each found through the index on NLICITACAO: the
// number's own digits, those digits padded with zeros to each width of the zero-padded texts
// the table holds, and every other text written otherwise (blanks, signs, decimals, letters),
// read here once and bound. With more such texts than a list may hold, the rule stands alone.
engine::TrechoSelect juncaoNumeroLicitacao(engine::TdmArqs& e, const QString& texto, const QString& numero);

// The person identification of the registers of responsibles and of commission members, as
// select-list text over the columns given: when the first character of the person-type column
// is '1' (a servant) 'MAT' followed by the registration number, otherwise 'CPF' followed by
// the stored CPF or CNPJ text, a missing number becoming '0'. The identification type beside
// it is that first character ('1' servant, '2' not a servant). The writer turns the text into
// the court's value with TdmArqs::ValidarRESP_IdentificResponsavel.
QString sqlIdentificacaoPessoa(const QString& tipo, const QString& matricula, const QString& cpf);
QString sqlTipoIdentificacao(const QString& tipo);

// An integer field of the court file filled from a source text that the writer shaped (its
// Ret_MT call on the mapping line). An empty text leaves the field null (its attribute
// absent). A text that the field cannot take (a letter in a code of types, a number beyond
// the integer range) logs "CONVERSAO.00001" naming the layout, the field and the value and
// leaves the field null: the record and the run go on.
void campoInteiro(engine::TdmArqs& e, engine::Saida& s, const char16_t* campo, const QString& valor);
// A date field (kind D) filled from a register's text column: an empty text is the empty date
// ("00/00/0000"), as Ret_MT writes it; a text that is no date (dd/mm/yyyy) logs
// "CONVERSAO.00001" naming the layout, the field and the value and leaves the field null.
void campoData(engine::TdmArqs& e, engine::Saida& s, const char16_t* campo, const QString& valor);

// The record-format entry of such a field: an integer the writer shapes itself.
constexpr engine::Campo Inteiro(const char16_t* nome)
{
    return {.nome = nome, .formato = engine::Formato::Livre, .tipo = engine::TipoCampo::Inteiro};
}

} // namespace layouts
