#pragma once

// The register form frame: one modal window over one table, with an edit area for the current
// row, the record toolbar, the grid of all rows and the bottom bar (Confirmar / Fechar, or Gravar
// / Fechar in the grid-edited family). Every register is a descriptor; only what a register
// adds to the frame is code of its own.
//
// How to add a register
//  1. Chain: family A and B registers use their chain of TDM (core::cadeiasRegistro(), put the
//     member pointer into DescritorRegistro::cadeia); family C leaves `cadeia` empty and gives
//     its filtered query in `sqlPropria`, which the frame opens in a dataset of its own (the
//     filter values go to `parametros`, never into the text).
//  2. Write one function returning a DescritorRegistro (see FrmLeiManual.cpp for a complete
//     one): family, title, fields in tab order (CampoRegistro: column, kind, caption, mask that
//     keeps its literals, capitals, Tag 99, combo items and whether the combo stores the item
//     text or its position), the required checks in the register's order (Checagem::vazio /
//     semDigito / data / condicao, each with its message, kind and focus), the Incluir presets, the
//     extra toolbar buttons, the grid columns with their titles, double click and title sort,
//     the message variants (Mensagens), the focus fields of Incluir and Alterar, the entity
//     column when the register has one, its other lookups (Consulta: a court table's code with
//     its "T.I. ..." picker, or a query with one bound "?" and its picker) and the dependency
//     check of Excluir (podeExcluir).
//     Family A and B messages, looks, save and delete protocols, focus keys, grid painting and
//     title sort come from the frame; do not repeat them.
//  3. When the register has more than fields (a combo filled on show, field exits, an import),
//     derive from FrmRegistro, override preparar() and wire the exits in the constructor; keep
//     the behaviour in free functions where it can be tested without a window. Court tables
//     are read through core::lerTabelaTribunal: the frame checks the tables of the lookups when
//     the window opens and tells a missing table once (the one message naming file and folder);
//     a preparation step that reads a table runs in comTabelaTribunal, so that without the
//     table only that step is skipped.
//  4. Run the descriptor through the harness (tests/registers/HarnessRegistro.h, suites on
//     tests/registers/Base.h; test rows in a .sql beside the test) with one good
//     value per column: Incluir, Alterar, Excluir with its question, the required checks in
//     order, the lookups fed a quote and every field round-tripping to its column (a register
//     that only alters rows of another program runs rodarHarnessAlterar on an existing row).
//  5. Give the register its factory under its tree code in registrosDoPrograma (ListaManual.cpp);
//     codes without one answer "Opção não disponível nesta versão.".
//  Shared services for the registers: the law picker and existence check (FrmLeiManual.h,
//  escolherLei in Consultas.h), the attachments (Anexos.h: court name, attach, view).
//
// What a field's edit accepts and how its text is stored follow its column (ValorCampo.h): digits
// in whole numbers, Brazilian amounts, the column's width, a digit mask's characters; a paste drops
// a copied cell's line end and refuses several cells (controls/ColagemCampo.h). Confirmar refuses a
// text the column still cannot hold as typed (set by a picker, an impossible date, a number out of
// range, a character the database's code page lacks) with its message and the focus on it;
// nothing is ever stored as something else. A field the clerk left as it was read (another
// program's line end or lower case, a code its list shows by its caption, a value its list or
// check box lacks, a field locked for the row) is stored as it was read and never refuses the
// save: a save changes only what was changed. A save the database refuses keeps
// its row in the change log, so a correction confirmed again saves it once; Cancelar drops it and
// reads the rows again, so the window shows what the database holds and no later save writes
// what the clerk cancelled. No key closes the window: only its buttons do.
// Values typed by the user reach the database only as bound parameters. Messages go through
// port::MessageService; pickers through replaceable functions, so tests run without dialogs.
// UI thread only.

#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "db/Value.h"
#include "registers/Consultas.h"

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableView;
class QWidget;

namespace data {
class DataSetModel;
}

namespace core {
class TDM;
}

namespace registers {

enum class Familia { A, B, C };

// The message kinds of the registers.
enum class TipoMensagem {
    AvisoDialogo,
    ErroDialogo,
    InformacaoDialogo,
    Simples,
    AvisoCaixa,
    ErroCaixa,
    InformacaoCaixa,
};

// Shows one message of a kind through the installed message service.
void mostrar(TipoMensagem tipo, const QString& texto);
// The deletion question (by default "Deseja realmente Excluir o Registro?"), Yes/No, No by default.
bool perguntarExclusao(const QString& pergunta = {});

// Valor: an amount typed and shown in the Brazilian form ("1234,56"). Marca: a check box whose
// caption is the field's, storing the first of its codes when ticked and the second when clear
// (by default "S" and "N"); a stored value that is neither shows clear.
enum class TipoCampo { Texto, Inteiro, Data, Combo, Memo, Valor, Marca };

// One field of the edit area, in tab order.
struct CampoRegistro {
    QString coluna{};
    TipoCampo tipo = TipoCampo::Texto;
    QString rotulo{};
    QString mascara{};            // an edit mask whose literals are stored with the text ("" = none)
    bool maiusculas = false;      // the text is kept in capitals
    bool somenteLeitura = false;  // Tag 99: read-only in the edit look too
    QStringList itens{};          // combo items
    bool comboPorPosicao = false; // the combo stores its position (item n is code n; a stored number
                                  // it lacks shows as stored), else the text
    QStringList codigos{}; // when given: the combo stores the code of its item ("Sim" 'S'), kept as item
                           // data; a register filling its list on show sets the codes as item data too;
                           // a check box's ticked and clear codes
};

class FrmRegistro;

// A failed check whose message, kind and focus depend on what was typed.
struct FalhaChecagem {
    QString mensagem;
    TipoMensagem tipo = TipoMensagem::AvisoDialogo;
    QString foco;
};

// One required check of Confirmar.
struct Checagem {
    enum class Regra { Vazio, SemDigito, Data, Funcao, Verificacao };
    Regra regra = Regra::Vazio;
    QString campo{}; // the column checked (Vazio, SemDigito, Data)
    QString mensagem{};
    TipoMensagem tipo = TipoMensagem::AvisoDialogo;
    QString foco{}; // the field that receives the focus ("" = `campo`)
    // Regra::Funcao: true when the check fails.
    std::function<bool(FrmRegistro&)> falha{};
    // A message built from the fields when it shows them (empty: `mensagem`).
    std::function<QString(FrmRegistro&)> mensagemDe{};
    // Regra::Verificacao: a run of checks answering its first failure (nothing = passed).
    std::function<std::optional<FalhaChecagem>(FrmRegistro&)> verificar{};

    static Checagem vazio(const QString& campo, const QString& mensagem,
                          TipoMensagem tipo = TipoMensagem::AvisoDialogo);
    static Checagem semDigito(const QString& campo, const QString& mensagem,
                              TipoMensagem tipo = TipoMensagem::AvisoDialogo);
    static Checagem data(const QString& campo, const QString& mensagem, const QString& foco = {},
                         TipoMensagem tipo = TipoMensagem::AvisoDialogo);
    static Checagem condicao(std::function<bool(FrmRegistro&)> falha, const QString& mensagem,
                             const QString& foco, TipoMensagem tipo = TipoMensagem::AvisoDialogo);
    static Checagem verificacao(std::function<std::optional<FalhaChecagem>(FrmRegistro&)> verificar);
};

struct ColunaGrade {
    QString coluna{};
    QString titulo{};                     // "" = the column's name in words (core::tituloColuna)
    Qt::Alignment alinhamento = {};       // of the cells ({} = the grid's)
    Qt::Alignment alinhamentoTitulo = {}; // of the title ({} = the grid's)
    bool tituloNegrito = false;
    QColor cor{}; // the cells' background (invalid = the grid's painting)
};

// The texts a register may change; the defaults are those of its family.
struct Mensagens {
    QString semRegistrosAlterar{};
    QString semRegistrosExcluir{};
    QString erroGravar{};
    QString gravado{}; // family A only
    QString erroExcluir{};
    QString excluido{};        // family A only
    QString perguntaExcluir{}; // "" = the frame's question
    static Mensagens daFamilia(Familia familia);
};

// A chain hosted outside TDM (the annex data module): its dataset, its select and how its rows
// are written back.
struct CadeiaExterna {
    data::ClientDataSet* cds = nullptr;
    QString sql;
    data::ApplyOptions gravacao;
};

struct DescritorRegistro {
    Familia familia = Familia::A;
    QString titulo;
    data::ClientDataSet core::TDM::*cadeia = nullptr; // families A and B
    QString sqlPropria;                               // family C: the filtered query
    std::vector<db::Value> parametros;                // its bound values
    std::vector<CampoRegistro> campos;
    std::vector<Checagem> checagens;
    std::function<void(FrmRegistro&)> presets{}; // Incluir, after the append
    QStringList botoesExtras;
    std::vector<ColunaGrade> colunas;
    bool duploCliqueAltera = true;
    bool ordenaTitulo = true;
    std::optional<Mensagens> mensagens; // empty: the family's
    QString focoIncluir;                // "" = first field
    QString focoAlterar;                // "" = first editable field
    QString campoEntidade;              // the entity column ("" = none)
    std::vector<Consulta> consultas;    // court-table and query lookups of other fields
    QStringList pesquisaSeVazio;        // lookup fields whose picker opens also when left empty
    bool entidadeFixaAoAlterar = false; // Alterar disables the entity field
    // A dependency check after Yes to the deletion question: false (after its own message)
    // keeps the row. A delete removes that row only, never rows of other tables.
    std::function<bool(FrmRegistro&)> podeExcluir{};
    // Family B over a chain of another module (instead of `cadeia`).
    std::optional<CadeiaExterna> externa;
    // Family B: the entity lookup is the entity picker of family A.
    bool entidadePorLocEmpresa = false;
    // Family B: a good save reopens the chain (else the grid keeps the rows as posted).
    bool reabrirAposGravar = true;
    // Family B: a good delete reopens the chain (else the grid keeps the rows as applied).
    bool reabrirAposExcluir = false;
    // Leaving the entity field checks the entity (false: only its lookup button looks it up).
    bool checaEntidadeNaSaida = true;
    // Alterar, after the row went into edit state and its fields were shown (fields the row's
    // values enable or lock).
    std::function<void(FrmRegistro&)> depoisDeAlterar{};
    // Confirmar, after the fields went into the row and before it is posted (a stamp column).
    std::function<void(FrmRegistro&)> antesDePostar{};
    // Notes of the bottom bar, left of its buttons ("\n" breaks a note's lines).
    QStringList notasRodape;
    // Cancelar reads the chain again from the database (it always does after a refused save).
    bool releAoCancelar = false;
    // The error limit of the save's apply (empty: the family's).
    std::optional<int> maximoErros;
    // Family A: after a good save the chain is read again from the database before the window
    // goes back to the browse look; the saved row (found by its CODIGO) stays current.
    bool releAposGravar = false;
    // Family A: the kind of the save and delete outcomes (empty: error and information dialogs).
    std::optional<TipoMensagem> tipoResultado;
    // Family C: how its own query's rows are written back (empty: the dataset's defaults) and
    // the only columns the grid edits (empty: every column).
    std::optional<data::ApplyOptions> gravacao;
    QStringList colunasEditaveis;
    // A status bar below the grid.
    bool barraStatus = false;
    // The fields whose Enter, Down and Up move the focus (empty: every field of the window; an
    // empty list: none).
    std::optional<QStringList> camposTeclas;
};

// The frame. Families A and B: browse look on show, edit look from Incluir or Alterar until a
// good save or Cancelar. Family C: grid edits, "Gravar" posts the open cell and applies.
class FrmRegistro : public QDialog {
public:
    FrmRegistro(core::TDM& dm, DescritorRegistro descritor, QWidget* parent = nullptr);
    ~FrmRegistro() override;

    const DescritorRegistro& descritor() const { return m_d; }
    core::TDM& dm() { return m_dm; }
    data::ClientDataSet& cds();

    // --- operations (the handlers of the buttons) ---
    // Show: browse look, the register's preparation, the chain closed and opened.
    void FormShow();
    void incluir();
    void alterar();
    void excluir();
    // Checks and saves; true after a good save.
    bool confirmar();
    // Fechar / Cancela&r: closes in the browse look, cancels the edit in the edit look.
    void fechar();
    // Family C: "Gravar".
    bool gravar();
    // The focus left the entity field.
    void saidaEntidade();
    // The entity lookup button.
    void localizarEntidade();

    bool emEdicao() const;
    // The widget of a column, its text (a check box's: the code of its state) and a way to set it.
    QWidget* campo(const QString& coluna) const;
    QString texto(const QString& coluna) const;
    // What the column stores for the field as it stands: the code of a list's item where the
    // list carries codes, the text otherwise.
    QString codigo(const QString& coluna) const;
    // A list's item is set by its text or by its code; a check box by its code.
    void setTexto(const QString& coluna, const QString& texto);
    // The field shows other than it did when its row was read: the clerk, or the register on the
    // clerk's behalf, changed it (a column that follows it follows only then).
    bool campoAlterado(const QString& coluna) const;
    QPushButton* botao(const QString& legenda) const;
    // A flat (speed) button beside a field, such as a register's own lookup or attach button.
    QToolButton* adicionarBotaoCampo(const QString& coluna, const QString& nome, const QString& legenda,
                                     std::function<void()> acao);
    // The caption of a field in the edit area.
    QLabel* legenda(const QString& coluna) const;
    // An information label under a field (a looked-up name or description), filled later.
    QLabel* adicionarRotuloCampo(const QString& coluna, const QString& nome);
    QPushButton* BtnConfirma() const { return m_confirma; }
    QPushButton* BtnFechar() const { return m_fechar; }
    QTableView* grade() const { return m_grade; }
    QLabel* LTitulo() const { return m_titulo; }
    // The status bar below the grid (nullptr when the register has none).
    QStatusBar* barraStatus() const { return m_barraStatus; }
    // The field that took the focus last (the focus moves even when the window is hidden).
    QString campoFocado() const { return m_focado; }
    // Focus to a field, or to a widget of the window by its name (a button of another section),
    // as the program gives it: the field's text selected, so what is typed replaces it.
    void focar(const QString& coluna);
    // Fitting the screen. A register window fits itself when first shown; a window holding
    // registers as sections asks them: the height each takes without its edit area (its grid
    // keeping a few rows), its edit area spread over side-by-side columns where taller than
    // `alturaMaxima` (no more columns than `larguraMaxima` holds side by side), and its grid's
    // columns sized to their contents (at most `maximo` wide each; answers their width
    // together).
    int alturaSemCampos();
    void distribuirCampos(int alturaMaxima, int larguraMaxima);
    int ajustarColunasGrade(int maximo);
    // The drop-down lists of the edit area as wide as their longest item (at most `maximo`).
    void fixarListas(int maximo);
    // The save button moves from the bottom bar to the end of the edit area's last row (a
    // section whose window has the bottom bar of its own).
    void confirmaNosCampos();

    // The rows the dataset shows changed under the frame (its master row moved, or it was read
    // again): the grid reloaded, the current row selected and shown.
    void recarregar();

    // The focus left a field with a lookup: a code not found opens its picker.
    void saidaConsulta(const QString& coluna);
    // The lookup button of a field.
    void localizarConsulta(const QString& coluna);
    // The description label beside a lookup field (nullptr when its lookup has none); it follows
    // the field's code.
    QLabel* rotuloConsulta(const QString& coluna) const;
    void atualizarRotulos();

    // The entity picker: answers the chosen code, or nothing when cancelled.
    std::function<std::optional<QString>()> escolherEntidade{};
    // The picker of a lookup (by default the court-table or query picker).
    std::function<std::optional<QString>(const Consulta&)> escolherConsulta{};
    // The court reference folder, for the court-table lookups.
    QString pastaTribunal;

    // Puts the current row's values into the fields; what each field shows once the register has
    // shown the row (camposCarregados) is what was read.
    void carregarCampos();
    // Puts the fields' texts into the current row (edit or insert state). A field whose text is
    // the one it showed when the row was read puts back the value read, whatever it holds (a
    // line end, lower case, a code the list lacks, written by another program): a save changes
    // only what the clerk, or the register on the clerk's behalf, changed.
    void gravarCampos();

protected:
    // Family C: a new statement for the list (a filter), used by every later open.
    void setConsulta(const QString& sql, std::vector<db::Value> parametros);
    // Opens the list again and shows its first row.
    void abrirLista();
    // Family C: the cell still open in the grid goes into its row (as leaving the row does);
    // false while a cell the clerk typed was refused (core::confirmarGrade): nothing is saved.
    bool confirmarCelula();
    // The register's own preparation on show (reference tables, combo items).
    virtual void preparar() {}
    // Runs a step of the preparation that reads court tables (core::lerTabelaTribunal). A table
    // missing from the court folder ends the step and is told, once per window, and the window
    // stays usable; answers false then. Other errors pass.
    bool comTabelaTribunal(const std::function<void()>& passo);
    // After the fields show a row (or none): information labels that follow the row.
    virtual void camposCarregados() {}
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void montar();
    // On the first showing of a register window: the edit area spread over columns where the
    // screen is too short for it, the grid's columns sized to their contents, the window sized
    // and centred.
    void ajustarAoEcra();
    // The edit area into a scroll area `altura` high, at most `largura` wide.
    void rolarCampos(int altura, int largura);
    // The edits take at typing only what their columns hold (once the dataset is open).
    void limitarCampos();
    // Every changed field's text can be stored as typed; else its refusal is shown and it takes
    // the focus. A field left as it was read is never the reason a save is refused.
    bool checarValores();
    // The field (by its place in the descriptor) shows other than what was read into it.
    bool alterado(std::size_t campo) const;
    const data::FieldDef* colunaDe(const QString& coluna);
    QToolButton* novoBotaoLupa(const QString& nome, std::function<void()> acao);
    // A label beside a field that is filled later (a code's description): it wraps within the
    // room its row gives it and has two lines of room from the start, so filling it never
    // widens the window nor moves the fields below.
    QLabel* novoRotuloDeCampo(const QString& nome);
    void lookNavegacao();
    void lookEdicao();
    void abrirCadeia();
    // Rows the window could not read when it opened (the database out of reach) are read at the
    // clerk's next action (Incluir, Alterar, Excluir): a failure goes to the caller.
    void lerSeNaoLidas();
    // The title of a grid column the register gives none: its field's caption in the edit
    // area where it has one of a title's length, else its name in words (core::tituloColuna).
    QString tituloPadrao(const QString& coluna) const;
    int aplicar(int maximoErros);
    // Cancelar: the changes the change log still holds are dropped and the rows read again, back
    // on the current row; where the database does not answer, the rows as read stay and the
    // clerk is told.
    void relerCancelando();
    // A save's error message, with the cause of the failed apply when it has one.
    QString comCausa(const QString& mensagem) const;
    bool checar();
    void conferirTabelasTribunal();
    void linhaAtualMudou();
    const CampoRegistro* definicao(const QString& coluna) const;
    const Consulta* consultaDe(const QString& coluna) const;
    Mensagens mensagens() const;

    core::TDM& m_dm;
    DescritorRegistro m_d;
    data::ClientDataSet m_propria;
    data::DataSetModel* m_modelo = nullptr;
    QLabel* m_titulo = nullptr;
    QTableView* m_grade = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_fechar = nullptr;
    QStatusBar* m_barraStatus = nullptr;
    QFormLayout* m_area = nullptr;
    QHBoxLayout* m_areaColunas = nullptr;
    QScrollArea* m_rolagem = nullptr; // the edit area's, on a screen too small for it
    QHBoxLayout* m_rodape = nullptr;
    bool m_ajustado = false;
    std::vector<int> m_largurasColunas;
    int m_larguraMaximaColuna = 0; // set when the grid's columns are first sized
    std::vector<std::pair<QString, QWidget*>> m_campos;
    // What each field showed when the row was read (its text, a list's item) and the value read.
    struct Lido {
        QString texto;
        int item = -1;
        db::Value valor;
    };
    std::vector<Lido> m_lidos;
    std::vector<std::pair<QString, QHBoxLayout*>> m_linhas;
    std::vector<QPushButton*> m_botoes;
    QString m_focado;
    bool m_podeFechar = false;
    bool m_tabelaAvisada = false; // a missing court table was told in this window
    bool m_abrindo = false;       // in the show event: messages wait for the window on screen
    QString m_causaErro;          // of the last apply, in the translator's words (empty: none told)
};

// The keys of a grid that would add or delete rows (Ctrl+Del, Insert, Down on the last row) do
// nothing in it: no grid-edited register adds or deletes rows.
void recusarLinhasNovas(QTableView* grade);

// Text helpers of the checks: a text without a digit, a date showing only its mask.
bool semDigito(const QString& texto);
bool dataVazia(const QString& texto);

} // namespace registers
