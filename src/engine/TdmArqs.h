#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/ClientDataSet.h"
#include "db/Value.h"
#include "engine/OpcoesDaCarga.h"
#include "engine/OpcoesGeracao.h"
#include "engine/ProgressoGeracao.h"
#include "engine/RegistroEscritores.h"
#include "engine/TextosForaDoWin1252.h"
#include "port/IntervaloEventos.h"

namespace db {
class Connection;
class DbError;
class Query;
} // namespace db

namespace engine {

class Saida;
struct CaractereInvalido;
struct TextoDaSaidaSemWin1252;

// One file of a run, as the headless run reports it.
struct ArquivoGerado {
    QString layout;
    QString arquivo; // "EMPENHO.XML"
    int registros = 0;
    double segundos = 0;
    bool gravado = false;   // a file was saved
    bool construido = true; // false: the layout's writer is not built yet and wrote nothing
    QString status;
};

// A piece of a select list with the values its placeholders take, in order. The caller puts
// `texto` into its select list and `parametros` at the place of its placeholders in the
// statement's parameter list (before those of FROM and WHERE, when nothing earlier in the
// select list is bound).
struct TrechoSelect {
    QString texto;
    std::vector<db::Value> parametros;
};

// A bidding lot as the lot layouts write it (BuscaLoteLicitacao).
struct LoteLicitacao {
    QString PLIC_LoteItem;   // "1": by lot, "2": by item
    QString LOTE_NumeroLote; // digits of the lot number, "0" without one
};

// A contract's or agreement's number and the number of its amendment in force, as the
// court cites them.
struct NumeroComAditivo {
    QString numero;
    QString numeroAditivo;
};

// The engine data module: turns one options record into the APLIC files of one load type.
//
// A fresh object serves one run (Gera_arquivos); the screen keeps it afterwards. The log and
// MD5 datasets belong to the main data module and are passed in (TDM.CdsLog, TDM.CdsHash),
// as is the accounting connection (TDM.Conexao). Every writer reads through CdsGeral and
// writes through Fecha_Arq. Runs on the UI thread; progress goes to `progresso`, which may
// let window messages run. Errors of writers and shared checks propagate out of
// Gera_arquivos (db::DbError, data::DataSetError, data::PacketError, port::IoError,
// ErroGeracao): the run stops, and nothing half-written stays behind, since a file is written
// under a temporary name (record by record, in the common frame) and only Fecha_Arq renames it
// over the target. The one exception is a source query that fails on its values
// (a conversion error, an overflowing sum): that is bad source data, logged as FONTE.00001,
// and the layout writes no file while the run goes on. So is a text of the layout's source rows
// (those of the run's entity) that the court's code page, Windows-1252, lacks, which a database
// made in Unicode may hold: told once per layout as FONTE.00002 with the table, the row's key
// (or its number), its entity and the field of each such text, the layout left out. A text
// that a writer looked up itself, outside its source, is told and handled the same way when
// its record is stored, naming the file's field and record.
class TdmArqs {
public:
    TdmArqs(db::Connection& conexao, data::ClientDataSet& cdsLog, data::ClientDataSet& cdsHash,
            ProgressoGeracao& progresso, QString pathAplic);
    ~TdmArqs();
    TdmArqs(const TdmArqs&) = delete;
    TdmArqs& operator=(const TdmArqs&) = delete;

    // --- run driver ---
    void Gera_arquivos(const OpcoesGeracao& dados, const RegistroEscritores& escritores);
    [[nodiscard]] bool CRIAR_ARQ(const QString& nome);
    // Sets ArqXML to nome + ".XML" and asks CRIAR_ARQ: the first two steps of every writer.
    [[nodiscard]] bool iniciarArquivo(const QString& nome);
    // Opens a writer's source whole in CdsGeral (a writer that looks rows up or walks its source
    // twice); with `filter`, only the rows of the run's entity stay visible.
    void SQL(const QString& t, bool filter, const std::vector<db::Value>& parametros = {});
    // Opens a writer's source as a forward stream (the common frame): CdsGeral holds only the
    // current row, Incrementar fetches the next one, and rows of other entities are skipped as
    // they come. The cursor's read-only transaction lives until the source ends or Fecha_Arq.
    void abrirFonte(const QString& t, bool filter, const std::vector<db::Value>& parametros = {});
    void Incrementar();
    // For a writer's own loop over rows it holds (not the source): lets the window paint, at
    // most every few tens of milliseconds, as Incrementar does.
    void atenderEventos();
    // Shows a query in the run's SQL trace, under the current file's header (SQL and
    // abrirFonte do it for the source; a writer that runs other queries of its own does it too).
    void tracarConsulta(const QString& t);
    void Fecha_Arq(int size, data::ClientDataSet& cds);
    // The same for a layout's output in the common frame, whose records may be in its file
    // already (Saida::gravarEmFluxo).
    void Fecha_Arq(Saida& saida);
    // Where Fecha_Arq saves the current file (PathXml + ArqXML).
    [[nodiscard]] QString caminhoDoArquivo() const;
    void ProcedureVazia();
    // Reset of an output dataset before a writer fills it.
    static void prepararSaida(data::ClientDataSet& cds, const std::vector<data::FieldDef>& campos);
    // `DataMovimento` of the initial and planning loads, a quoted SQL date ('31.12.2018');
    // empty for the other loads.
    [[nodiscard]] QString AchaDataMovimento() const;

    // --- log and MD5 list ---
    void Log(const QString& erro, const QString& descricao, const QString& tipo, const QString& arquivo,
             const QString& problema, const QString& solucao, int linha);
    void FazHashArquivos();
    [[nodiscard]] static QString MtdMD5File(const QString& asArquivo);
    // Fields of the log record and of the MD5 list.
    static std::vector<data::FieldDef> camposLog();
    static std::vector<data::FieldDef> camposHash();

    // --- shared checks and lookups ---
    void ArqAplic(const QString& arquivo, data::ClientDataSet& cdsTemp);
    void AbreXML(const QString& arquivo);
    void ValidaChaveEstrangeira(const QString& tabelaXml, const QString& chaveTab, const QString& valores);
    [[nodiscard]] QString VerificaLEI(const QString& tipo, const QString& varLei, const QString& varAno,
                                      const QString& varEmp, const QString& varTipo, bool mostraErro);
    [[nodiscard]] QString ValidarRESP_IdentificResponsavel(const QString& codResponsavel,
                                                           const QString& tipoMensagem);
    [[nodiscard]] bool FazAgrupamentoItens();
    [[nodiscard]] QString AchaSituacaoPublic(const QString& numeroLic, const QString& procLic,
                                             const QString& criterio = {});
    [[nodiscard]] LoteLicitacao BuscaLoteLicitacao(const QString& varNumeroLic, const QString& varProcLic,
                                                   const QString& numeroLote);
    [[nodiscard]] QString AchaCNPJFornecedor(const QString& cnpj);
    [[nodiscard]] QString ProcuraReceitaManual(const QString& codigo);
    void FazAnaliseDeducao();
    // Select-list columns of the amendment in force of the contract joined as CT
    // (CONT_NUMADITIVO, ADITIVO_XML, CONT_NATUREZA) and of the agreement joined as CV
    // (CONV_NUMADITIVO, CONV_NATUREZA); the text ends with ", ".
    [[nodiscard]] TrechoSelect PreparaSQL_CONT_NUMADITIVO() const;
    [[nodiscard]] TrechoSelect PreparaSQL_CONV_NUMADITIVO() const;
    // Read the current source record.
    [[nodiscard]] NumeroComAditivo VerificaCONT_NumAditivo(const QString& natContrato, bool mostraErro);
    [[nodiscard]] NumeroComAditivo VerificaCONV_NumAditivo(const QString& natConvenio, bool mostraErro);
    [[nodiscard]] QString VerificaCOMD_NumTermo(const QString& grupoChapa, bool mostraErro);

    // A lookup that every row of a writer repeats (the law check): the statement is prepared
    // once and kept, in a read-only transaction of its own, until the run ends. The caller
    // binds, executes and reads it before asking for it again.
    [[nodiscard]] db::Query& consultaDaRodada(const QString& sql);
    // Runs a scratch query (the main data module's QrAux/CdsAux) and returns its rows.
    [[nodiscard]] data::ClientDataSet consultar(const QString& sql,
                                                const std::vector<db::Value>& parametros = {});
    // Current record number of the source, for log rows (0 when there is none).
    int linhaAtual() const;

    // --- datasets ---
    data::ClientDataSet CdsGeral;
    data::ClientDataSet CdsVer;
    data::ClientDataSet CdsVer2;
    data::ClientDataSet CdsVer3;

    // --- run state ---
    QString CodRECDeduz1;
    QString CodRECDeduz2;
    QString ArqXML;
    QString Arq;
    QString LicitacaoTIPO; // set by FazAgrupamentoItens, shown in the SQL trace
    int ErrosGeral = 0;
    int AdvertenciasGeral = 0;
    int QtdErros = 0;
    QString TipoERRO;

    const QString& pathAplic() const { return m_pathAplic; }
    const OpcoesGeracao& opcoes() const { return m_opcoes; }
    // The run's options as the writers read them.
    const OpcoesDaCarga& carga() const { return m_carga; }
    // The run driver's first step: the options record becomes the run's options (and its
    // flags the selection). A piece of the run tested alone starts the same way.
    void definirCarga(const OpcoesGeracao& dados, OpcoesDaCarga carga);
    db::Connection& conexao() { return m_conexao; }
    ProgressoGeracao& progresso() { return m_progresso; }
    // The files of the run so far, in the order they were closed.
    const std::vector<ArquivoGerado>& arquivosGerados() const { return m_arquivos; }

private:
    struct FonteEmFluxo;
    struct ConsultasDaRodada;

    void executarEscritorNaoConstruido(const QString& layout);
    void prepararFonte(const QString& t);
    // Whether a source query's error is one of its data (see the class comment).
    [[nodiscard]] static bool erroDosDados(const db::DbError& erro);
    void recusarFonte(const db::DbError& erro, QString sql);
    [[nodiscard]] int colunaDoFiltro(bool filter) const;
    // The source's columns that may hold texts Windows-1252 lacks (none on a WIN1252
    // connection), with the table and the column each comes from (`origem`).
    void prepararConferenciaDeTextos(const QString& sql,
                                     const std::function<std::pair<QString, QString>(int)>& origem);
    // Notes the texts of a source row (its values by column, `linha` its number) that
    // Windows-1252 lacks.
    void conferirTextos(const std::function<const db::Value*(int)>& valor, int linha);
    // The key of the row whose text of `coluna` is `texto`: from the row when it holds the
    // table's primary key, else looked up by the text (at most two rows read).
    [[nodiscard]] QString chaveDoTexto(int coluna, const std::function<const db::Value*(int)>& valor,
                                       const QString& texto);
    void logTextosForaDoWin1252(const QString& descricao);
    void avancarFonte();
    void fecharFonte() noexcept;
    void esvaziarLog();
    // Fecha_Arq's steps once the records are complete: `salvar` writes them at the path given.
    void fecharArquivo(int size, int registros, const std::vector<CaractereInvalido>& invalidos,
                       const std::vector<TextoDaSaidaSemWin1252>& semWin1252NaSaida,
                       const std::function<void(const QString&)>& salvar);
    void avisarCaracteresInvalidos(const std::vector<CaractereInvalido>& invalidos);

    db::Connection& m_conexao;
    data::ClientDataSet& m_cdsLog;
    data::ClientDataSet& m_cdsHash;
    ProgressoGeracao& m_progresso;
    QString m_pathAplic;
    // The parent layouts read for the writer's key checks (ValidaChaveEstrangeira), each with
    // the keys of its records by the fields checked: read once per writer, however its checks
    // alternate between parents.
    struct PaiDasChaves {
        data::ClientDataSet cds;
        std::map<QString, QSet<QString>> chaves; // by the fields and the number of values
    };
    std::map<QString, PaiDasChaves> m_pais;
    OpcoesGeracao m_opcoes;
    OpcoesDaCarga m_carga;
    std::vector<ArquivoGerado> m_arquivos;
    bool m_fonteRecusada = false; // the current layout's source query failed on its data
    // The source's columns of Unicode texts, the origin of every column and the entity's column.
    struct ColunaUnicode {
        int indice;
        bool memo;
    };
    std::vector<ColunaUnicode> m_colunasUnicode;
    std::vector<std::pair<QString, QString>> m_origens; // table and column of each source column
    int m_colunaEntidade = -1;
    // The current layout's texts that Windows-1252 lacks, the first ones, and whether more.
    std::vector<TextoForaDoWin1252> m_textosForaDoWin1252;
    bool m_maisTextosForaDoWin1252 = false;
    // A table's primary key, and whether it has the entity's column EMPRESA: read once per run.
    struct ChaveDaTabela {
        QStringList colunas;
        bool empresa = false;
    };
    std::map<QString, ChaveDaTabela> m_chavesPrimarias;
    [[nodiscard]] const ChaveDaTabela& chaveDaTabela(const QString& tabela);
    std::unique_ptr<FonteEmFluxo> m_fluxo;          // the open stream of abrirFonte, until its end
    std::unique_ptr<ConsultasDaRodada> m_consultas; // consultaDaRodada's statements
    bool m_emFluxo = false;                         // the current source was opened by abrirFonte
    int m_linhasAndadas = 0;                        // Incrementar calls since the source was opened
    port::IntervaloEventos m_intervaloEventos;
    QElapsedTimer m_relogio;
};

// Texts of the end of a run, as the screen shows them.
QString mensagemErroGeracao(const QString& descricao);
// The message of any exception that stops a run.
QString descricaoDoErro(const std::exception& erro);

} // namespace engine
