#pragma once

// How the text of a field of the register frame becomes the value of its column, and back. The
// column decides what the text may be: a field over a whole-number column holds a whole number
// whatever its declared kind, one over an exact-decimal or floating column an amount typed the
// Brazilian way, one over a date column a date. A text that the column cannot hold as typed (a
// letter in a number, an impossible date, a number out of the column's range, more characters
// than its width, a digit mask left incomplete, a character the database's code page lacks, a
// line end, a tab or another control character in a field of one line) is refused with the
// message the clerk sees, never stored as something else. A text is composed (Unicode NFC)
// before it is judged and stored. Pure functions; no widget, no database.

#include <optional>

#include <QString>

#include "controls/EntradaCampo.h"
#include "db/Value.h"
#include "port/MessageService.h"
#include "registers/FrmRegistro.h"

namespace data {
struct FieldDef;
}

namespace registers {

// The field's name in the clerk's messages: its label, else its column.
QString nomeDoCampo(const CampoRegistro& campo);

// The kind a field's text is read as (its own kind, or the one its column imposes).
TipoCampo tipoEfetivo(const CampoRegistro& campo, const data::FieldDef* coluna);

// What the field's edit accepts at typing; nothing for combos, memos and dates.
std::optional<controls::LimiteEntrada> limiteDoCampo(const CampoRegistro& campo, const data::FieldDef* coluna);

struct ValorCampo {
    db::Value valor;
    // Why the text cannot be stored as typed: the box the clerk sees (empty: it can).
    std::optional<port::Message> recusa;
};

// The value of the text of a field that is not a combo. `coluna` may be null (a field the
// dataset lacks): the text is then read by the field's own kind.
ValorCampo valorDoTexto(const CampoRegistro& campo, const data::FieldDef* coluna, const QString& texto);

// The text that shows a column's value in a field that is not a combo.
QString textoDoValor(const CampoRegistro& campo, const data::FieldDef* coluna, const db::Value& valor);

// A text in the form of a mask of the register form ("999.999.999-99;1;_"): an already masked
// text stays, digits typed alone take the mask's literals; a position left empty is a blank,
// never the mask's blank character.
QString aplicarMascara(const QString& mascara, const QString& digitado);
// The text typed (`digitado`) fits the mask whole: every required position ("0") of its masked
// form is filled, and it has no more letters and digits than the mask has positions.
bool mascaraCompleta(const QString& mascara, const QString& digitado, const QString& mascarado);

} // namespace registers
