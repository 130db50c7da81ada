#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

namespace engine {

// The nine load types in the order of the screen's list. The text is what the run state
// `_TipoArq` holds and what the writers compare.
enum class IndiceCarga {
    Planejamento = 0,
    Inicial = 1,
    Mensal = 2,
    DecretoLegislativo = 3,
    ContasDeGoverno = 4,
    EspecialPpa = 5,
    EspecialLdo = 6,
    EspecialLoa = 7,
    EnvioImediato = 8,
};

struct TipoCarga {
    IndiceCarga indice;
    std::u16string_view texto;   // "CARGA MENSAL"
    std::u16string_view prefixo; // flag prefix, "Mes-"
    // `_Dia` and `_Mes` during the run; empty: as in the options record.
    std::u16string_view diaDaCarga;
    std::u16string_view mesDaCarga;
};

// One call of a load type's writer sequence.
struct EscritorCatalogo {
    QString escritor; // the writer's name, as registered
    QString layout;   // the selection name passed to CRIAR_ARQ and the file name without ".XML"
    bool marcador;    // a layout without source: the writer only advances the progress
};

std::span<const TipoCarga> tiposCarga();
const TipoCarga& tipoCarga(IndiceCarga indice);
// nullptr for a text that is no load type.
const TipoCarga* tipoCargaPorTexto(const QString& texto);
// Flag prefix of a load-type text, empty for any other text.
QString prefixoCarga(const QString& texto);

// The fixed writer sequence of a load type, parents before children; empty for an unknown text.
std::vector<EscritorCatalogo> sequenciaEscritores(const QString& texto);
std::vector<EscritorCatalogo> sequenciaEscritores(IndiceCarga indice);
// Selection name of a writer: the writer's name except for the two writers with a suffix.
QString layoutDoEscritor(const QString& escritor);
// Every writer name of all sequences, once, in first-call order.
QStringList todosEscritores();
// Names of the placeholder writers (layouts that have a flag but no source).
QStringList escritoresMarcadores();

// The layouts the screen offers for a load type, in the screen's order (the monthly list is
// the first query's names followed by the second's).
QStringList layoutsDaTela(IndiceCarga indice);
// Every layout flag of the options record, grouped by prefix in the order Pla-, Ini-, Mes-,
// Ime-, Ppa-, Ldo-, Loa-, Dec-, Gov-.
QStringList nomesDasFlags();

// Load-type folder under the chosen output folder: the text and the separator, for the
// monthly load "CARGA MENSAL (" + the two-digit month + ")" and the separator.
QString pastaDaCarga(IndiceCarga indice, int mes, QChar separador = u'/');

} // namespace engine
