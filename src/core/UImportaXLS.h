#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QDialog>
#include <QString>

#include "core/Configuracao.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"

namespace Ui {
class TfrmImportaXLS;
}

namespace port {
class Spreadsheet;
}

namespace core {

class TDMAplic2019;

// A field of a packet made from a spreadsheet: its name, width, the column it comes from
// (0: left without value) and the width it is zero-padded to (0: as read).
struct CampoPlanilha {
    const char16_t* nome;
    int largura;
    int coluna = 0;
    int zeros = 0;
};

// A court spreadsheet the converter knows: the kind's text in the kind box, the packet
// "Gerar Arquivos XML" writes from it and its fields, the column that ends the data, and the
// packets "Criar XML Unificado" merges (the 2017 one, the year's one, the merged one) with
// the merged fields. A kind without a merge has no merged name.
struct TipoPlanilha {
    const char16_t* tipo;
    const char16_t* pacote;
    std::initializer_list<CampoPlanilha> campos;
    int colunaFim;
    const char16_t* pacote2017 = nullptr;
    const char16_t* unificado = nullptr;
    std::initializer_list<CampoPlanilha> camposUnificados = {};
    bool receita = false;
};

// The kind of the kind box's text, compared exactly; nullptr for any other text. The kinds of
// the box's list come first; the ESPECIFICACAO_RECURSO kind is only typed.
const TipoPlanilha* tipoPlanilha(const QString& texto);
// The texts of the kind box's list.
QStringList tiposDaLista();

// The packet of a spreadsheet: a record per row from row 2 until the first row whose end
// column is blank (at most the used rows). `aoLer` is told of each record (row read, rows
// in all, the record's code and description).
using AoLerLinha = std::function<void(int linha, int total, const QString& codigo, const QString& descricao)>;
data::ClientDataSet converterPlanilha(const TipoPlanilha& tipo, const port::Spreadsheet& planilha,
                                      const AoLerLinha& aoLer = {});

// What a conversion leaves out: the row where it stopped, its end column blank (0 when it read
// every used row), and the rows below it whose end column holds a value, never converted.
struct LinhasNaoConvertidas {
    int parada = 0;
    std::vector<int> linhas;
};
LinhasNaoConvertidas linhasNaoConvertidas(const TipoPlanilha& tipo, const port::Spreadsheet& planilha);
// The cells of the packet's records (converted from `planilha`) whose text the packet keeps
// with characters changed, by name ("C3"), row by row: a character that Windows-1252 lacks
// (stored as "?") or that XML cannot carry (a control character other than tab, line feed and
// carriage return, written as a blank). The trailing blanks and the letters past a field's width,
// which the field drops as it always does, are no change.
QStringList celulasAlteradas(const TipoPlanilha& tipo, const port::Spreadsheet& planilha,
                             const data::ClientDataSet& pacote);
// The message that ends "Gerar Arquivos XML" for `registros` records converted from the sheet
// `arquivo` into the packet `pacote`: "Arquivos Gerados Com Sucesso!" when nothing was left
// out or changed; with the rows left out and the cells whose text was changed (`alteradas`)
// named, when there were such; the reason nothing was written, when no record was read (the
// packet on disk is then kept as it was).
QString mensagemDaConversao(const TipoPlanilha& tipo, const LinhasNaoConvertidas& naoConvertidas,
                            int registros, const QString& arquivo, const QString& pacote,
                            const QStringList& alteradas = {});

// The merged packet of `pasta` (ending in the separator): the 2017 packet's records, then the
// year's, field by field by name; the revenue codes of the year rewritten in seven groups.
// Throws core::TabelaTribunalAusente (a data::PacketError naming the file and the folder) for a
// missing packet, data::PacketError for an unreadable one and data::DataSetError for a missing
// field.
data::ClientDataSet unificarPacotes(const TipoPlanilha& tipo, const QString& pasta);
// A revenue code in the seven groups of the merged table: characters 1, 2, 3, 4, 5-6, 7-8 and
// 9-10 joined by "." ("1112500100" gives "1.1.1.2.50.01.00").
QString codigoReceitaEmGrupos(const QString& codigo);

// "Importar XLS": turns a court spreadsheet into a packet of the court tables' folder, and
// merges a year's packet with the 2017 one. Packets are built whole in memory and written
// once, in the plain XML form, so a failed conversion never replaces a table with an empty
// one, nor does a sheet that gives no record, nor a packet beyond `limites` (which the
// program could not read again). Modal; UI thread only.
class TfrmImportaXLS : public QDialog {
public:
    TfrmImportaXLS(const Ambiente& ambiente, TDMAplic2019& dmAplic, QWidget* parent = nullptr,
                   const data::PacketBounds& limites = data::kPacketBounds);
    ~TfrmImportaXLS() override;

    void mostrar();           // the folders shown on opening
    void sairDoTipo();        // leaving the kind box
    void escolherArquivo();   // the file button
    void gerarArquivosXml();  // "Gerar Arquivos XML"
    void criarXmlUnificado(); // "Criar XML Unificado"

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <typename F> void executar(F&& acao);

    Ambiente m_ambiente;
    TDMAplic2019& m_dmAplic;
    data::PacketBounds m_limites;
    std::unique_ptr<Ui::TfrmImportaXLS> m_ui;
    bool m_mostrado = false;
};

} // namespace core
