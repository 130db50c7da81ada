#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

#include "core/Configuracao.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "port/Decimal.h"

namespace Ui {
class TFrmVisualiza;
}

namespace data {
class DataSetModel;
}

namespace core {

class TDMAplic2019;

// The one file of a folder of generated files that the user may edit.
inline constexpr QStringView kArquivoEditavel = u"MOVIMENTO_MATERIAL.XML";
// The digest list of the file signed by hand, beside it.
inline constexpr QStringView kListaAssinaturaManual = u"HASH_ARQUIVOS_XMLS_MANUAL.TXT";

// The status bar texts: files of the folder (at least three digits), records of the open
// file (at least six) and the current line (at least six).
QString textoArquivosEncontrados(int quantidade);
QString textoRegistrosEncontrados(int quantidade);
QString textoLinhaAtual(int linha);

// The sum of a column as "Somar Coluna" makes it: each record's text with its points turned
// into commas, read as a Brazilian number. A text that is no number stops the sum; it is
// given back with its line (from 1) instead of a sum.
struct SomaColuna {
    port::Decimal soma;
    std::optional<QString> invalido;
    int linhaInvalida = 0;
};
SomaColuna somarColuna(data::ClientDataSet& dataSet, const QString& campo);
// The message that shows a column's sum.
QString mensagemSoma(const port::Decimal& soma);

// Replaces the manual digest list of `pasta` (ending in the separator) with the one line of
// the file `nome` of that folder: the name, ";" and its MD5 digest, ended by CR LF, in
// Windows-1252. Returns the list's path. Throws port::IoError.
QString gravarAssinaturaManual(const QString& pasta, const QString& nome);

// "Arquivos Padrão APLIC": opens, filters, sums and edits the data packets of the court
// tables' folder or of a folder of generated files. A folder without "VERSAO.XML" (generated
// files, whose digests may have been sent) is read-only except for MOVIMENTO_MATERIAL.XML,
// which is signed again after editing. Errors of loading go to the application's handler; a
// packet beyond `limites`, which the program could not read again, is not saved.
// Modal, shown maximised; UI thread only.
class TFrmVisualiza : public QDialog {
public:
    TFrmVisualiza(const Ambiente& ambiente, TDMAplic2019& dmAplic, QWidget* parent = nullptr,
                  const data::PacketBounds& limites = data::kPacketBounds);
    ~TFrmVisualiza() override;

    // The court tables' folder of the settings packet into edtLocal. Throws data::PacketError
    // when the settings packet is missing or unreadable.
    void AbreXMLPCASP();
    // Lists the packets of edtLocal and notes whether the folder may be edited.
    void ListaDiretorio();
    void escolherTipo(int indice); // ComboTIPO
    void sairDoLocal();            // leaving edtLocal
    void escolherPasta();          // sb
    void abrirArquivo(int linha);  // a click on the list; throws data::PacketError
    void filtrar();                // "Filtrar"; throws data::DataSetError on a bad filter
    void inserir();                // "Inserir"
    void excluir();                // "Excluir"
    void salvar();                 // "Salvar"
    void assinar();                // "Gerar Assinatura"
    void somar();                  // "Somar Coluna"
    void clicarTitulo(int coluna); // a click on a column title
    bool pastaEditavel() const { return m_pastaEditavel; }
    data::ClientDataSet& dados() { return Cds; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString arquivoSelecionado() const;
    void desabilitarEdicao();
    void mostrarLinhaAtual();
    // Runs an action of the screen; what escapes goes to the application's handler.
    template <typename F> void executar(F&& acao);

    Ambiente m_ambiente;
    TDMAplic2019& m_dmAplic;
    data::PacketBounds m_limites;
    std::unique_ptr<Ui::TFrmVisualiza> m_ui;
    data::ClientDataSet Cds;
    data::DataSetModel* m_modelo = nullptr;
    bool m_pastaEditavel = false;
    bool m_ctrl = false;
    bool m_mostrado = false;
};

} // namespace core
