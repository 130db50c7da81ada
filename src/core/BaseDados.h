#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "core/CadeiasRegistro.h"
#include "core/Configuracao.h"
#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "port/MessageService.h"

namespace core {

// The transaction descriptor every save starts its transaction with: identifier 1, read
// committed (db::Transaction always is; the descriptor names the rule in one place).
struct DescritorTransacao {
    int transactionID = 1;
    bool readCommitted = true;
};

// The main data module: the one connection to the accounting database, the transaction
// descriptor of every save, the scratch chains any code may borrow, the installation and
// entity records, the report header and signatories, the generation log and MD5 list.
//
// The program keeps one instance for its whole run (the fixed global of the data module);
// tests build their own against the fixture database. Constructing it does not connect:
// Conexao() connects on first use. UI thread only. Database errors throw db::DbError, dataset
// errors data::DataSetError, settings and path problems core::Erro.
class TDM : public QObject {
public:
    explicit TDM(Ambiente ambiente, QObject* parent = nullptr);
    ~TDM() override;

    const Ambiente& ambiente() const { return m_ambiente; }

    // --- connection ---
    // The connection, connected first when it is not (running the before-connect steps).
    db::Connection& Conexao();
    bool conectado() const;
    // Runs the before-connect steps and connects; throws core::Erro with a message for the
    // user when the settings are missing or the database does not open.
    void conectar();
    void desconectar();
    // Close and open again, after a lost connection.
    void reconectar();
    // Connects, or shows "Erro ao Conectar com a Base de Dados!" with the reason and answers false.
    [[nodiscard]] bool conectarOuAvisar();
    // The connection parameters the before-connect steps arrive at (throws core::Erro when the
    // product INI is missing or cannot be read). Shows the library message when fbclient is
    // missing and asks the application to quit; the connect then goes on and fails.
    db::ConnectionParams ConexaoBeforeConnect();
    // How the Firebird client library is found (replaceable in tests).
    void setVerificaCliente(std::function<bool()> verifica) { m_verificaCliente = std::move(verifica); }

    // --- transactions and saving ---
    DescritorTransacao TD;
    // Error count of the last apply of the saving rule.
    int Erros = 0;
    // Developer mode of the generation screen (second command-line parameter "design").
    bool AbreDesenv = false;

    // A new transaction on Conexao with TD.
    std::unique_ptr<db::Transaction> iniciarTransacao();
    // The saving rule of every form: post, start a transaction with TD when none is open,
    // apply the pending changes with no error limit into Erros, commit when Erros is 0 and
    // roll back otherwise. Answers Erros; the caller reports a failure in its own words.
    int salvar(data::ClientDataSet& cds, const data::ApplyOptions& opcoes = {});
    // A transaction of the caller's that salvar joins instead of starting one (not owned;
    // nullptr to clear).
    void setTransacaoAberta(db::Transaction* transacao) { m_transacaoAberta = transacao; }

    // --- chains ---
    // Scratch chains: no persistent fields; each open takes the fields of its query.
    data::ClientDataSet CdsAux;
    data::ClientDataSet CdsAux2;
    data::ClientDataSet CdsAux3;
    data::ClientDataSet CdsCliente;    // CADCLI, the installation record
    data::ClientDataSet CdsEntidade;   // TABEMPRESA, the entities
    data::ClientDataSet CdsLogo;       // LOGO, the client's logo
    data::ClientDataSet Cabecalho;     // in-memory report header
    data::ClientDataSet CdsAssinatura; // report signatories, file "ASSINATURA_RELATORIO.XML"
    data::ClientDataSet CdsLog;        // the generation log
    data::ClientDataSet CdsHash;       // the MD5 list; its structure is made by the engine
    data::ClientDataSet CDSXML;        // a court reference table loaded for lookups
    data::ClientDataSet CdsVer;        // settings and court-table packets of the revenue-level fix
    data::ClientDataSet CdsRecTAB;     // RECTAB, the revenue codes
    data::ClientDataSet cdsbalancete;  // CONPLA_TCE_MES joined to CONPLA_TCE

    // Register chains on the program's VUVAD_ tables and on a few of the product's tables,
    // described in cadeiasRegistro().
    data::ClientDataSet CdsLei;
    data::ClientDataSet CdsEstimativa;
    data::ClientDataSet CdsBco;
    data::ClientDataSet CdsConsorcio;
    data::ClientDataSet CdsConselho;
    data::ClientDataSet CdsMembro;
    data::ClientDataSet CdsReuniao;
    data::ClientDataSet CdsSci;
    data::ClientDataSet CdsCiNormas;
    data::ClientDataSet CdsCiPlano;
    data::ClientDataSet CdsCadResp;
    data::ClientDataSet CdsRem;
    data::ClientDataSet CdsRespAtiv;
    data::ClientDataSet CdsRespDiv;
    data::ClientDataSet CdsDividaPublica;
    data::ClientDataSet CdsSaldoDivida;
    data::ClientDataSet CdsRec; // RECTAB, the revenue names of the active-debt inscriptions
    data::ClientDataSet CdsInscDivTrib;
    data::ClientDataSet CdsExecDivTrib;
    data::ClientDataSet CdsBxDivTrib;
    data::ClientDataSet CdsInscDivNTrib;
    data::ClientDataSet CdsExecDivNTrib;
    data::ClientDataSet CdsBxDivNTrib;
    data::ClientDataSet CdsRisco;
    data::ClientDataSet CdsDocDiv;
    data::ClientDataSet CdsDecLeg;
    data::ClientDataSet CdsPBeneficio;
    data::ClientDataSet CdsPContribuicao;
    data::ClientDataSet CdsPDespesa;
    data::ClientDataSet CdsPFolha;
    data::ClientDataSet CdsPRecurso;
    data::ClientDataSet CDSInvest;
    data::ClientDataSet CDSInvestDoc;
    data::ClientDataSet CDSInvestMov;
    data::ClientDataSet CdsInvestRentab;
    data::ClientDataSet CDSRPPSPol;
    data::ClientDataSet CDSRPPSAval;
    data::ClientDataSet CDSRPPSResp;
    data::ClientDataSet cdsrppsReserva;
    data::ClientDataSet cdsRPPSTitulo;
    data::ClientDataSet CdsRPPSTitulo_Custodiante;
    data::ClientDataSet cdsRPPSTitulo_Doc;
    data::ClientDataSet cdsRPPSTitulo_Mov;
    data::ClientDataSet CDSRPPSAdm;
    data::ClientDataSet CDSRPPSRentab;
    data::ClientDataSet CDSRPPSDevido;
    data::ClientDataSet CDSRPPSPago;
    data::ClientDataSet CDSRPPSAtuarial;
    data::ClientDataSet CDSRPPSAmort;
    data::ClientDataSet CDSRPPSAmortDet;
    data::ClientDataSet cds_responsavel;
    data::ClientDataSet cdsDesfor;
    data::ClientDataSet CdsUnidOrc;
    data::ClientDataSet CdsTipoOrgao;
    data::ClientDataSet CdsOrgao;
    data::ClientDataSet CdsModelo;

    static constexpr QStringView kSqlCliente = u"SELECT * FROM CADCLI";
    static constexpr QStringView kSqlEntidade = u"SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC";
    static constexpr QStringView kSqlLogo = u"SELECT * FROM LOGO";
    static constexpr QStringView kSqlRecTAB = u"SELECT A.*  FROM RECTAB A ORDER BY A.CODRE";
    static constexpr QStringView kSqlBalancete =
        u"SELECT A.* FROM CONPLA_TCE_MES A \r\nINNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO";

    // Opens a chain on its query in a read transaction of its own (closing it first).
    void abrir(data::ClientDataSet& cds, const QString& sql, const std::vector<db::Value>& parametros = {});
    // Opens a scratch chain on any query: its fields are those of the query.
    void abrirAux(data::ClientDataSet& cds, const QString& sql,
                  const std::vector<db::Value>& parametros = {});
    void abrirCliente() { abrir(CdsCliente, kSqlCliente.toString()); }
    void abrirEntidade() { abrir(CdsEntidade, kSqlEntidade.toString()); }
    void abrirLogo() { abrir(CdsLogo, kSqlLogo.toString()); }
    void abrirRecTAB() { abrirAux(CdsRecTAB, kSqlRecTAB.toString()); }
    void abrirBalancete() { abrir(cdsbalancete, kSqlBalancete.toString()); }

    // --- register chains ---
    // The descriptor of a register chain; nullptr for the other datasets.
    const DescritorCadeia* descritor(const data::ClientDataSet& cds) const;
    // Opens a register chain on its own select (or on `sql`, which a register uses to filter);
    // its lookup sources are opened first when they are closed.
    void abrirCadeia(data::ClientDataSet& cds, const QString& sql = {},
                     const std::vector<db::Value>& parametros = {});
    // The write-back of a chain: how rows are found, the key an insert reads back, and the
    // apply-error handler.
    data::ApplyOptions opcoesGravacao(const data::ClientDataSet& cds) const;
    // Runs a post, edit or delete on a chain. A chain whose errors go to the translator passes
    // the message on and answers false; on the other chains the error is thrown as usual.
    bool operarCadeia(data::ClientDataSet& cds, const std::function<void()>& operacao);

    // --- operations ---
    // Fills the report header for an entity (MNOME "T": the entity's own data; otherwise the
    // client's, with the court code of the client's own entity).
    void Retorna_Entidade(int entidade);
    // Makes sure the signatories file exists, filters CdsAssinatura to the entity and, when
    // it has none, asks whether to define them now: false means "define now".
    bool VerificaAssinatura(const QString& codEmp);
    // The file of the signatories: the data folder of the exercise + "ASSINATURA_RELATORIO.XML".
    QString arquivoAssinaturas() const;

    // The printed generation log. The report engine installs the printer; until then RelLog
    // throws core::Erro. Before printing, CdsLogo and CdsCliente are reopened.
    void setImpressaoLog(std::function<void(TDM&)> impressao) { m_impressaoLog = std::move(impressao); }
    void RelLog();

    // The message a failed post or reconcile of the trial balance shows.
    static port::Message mensagemErroBalancete(const QString& erro);
    // The translator of database errors, with this module's installation for its lookups.
    bool Tratar_Erro(const QString& mensagem) const;

private:
    void definirCampos();
    void definirCadeias();

    Ambiente m_ambiente;
    db::Connection m_conexao;
    // The module attached once: a later failure to attach is no longer the start-up's.
    bool m_conectou = false;
    db::Transaction* m_transacaoAberta = nullptr;
    std::function<bool()> m_verificaCliente;
    std::function<void(TDM&)> m_impressaoLog;
    std::vector<DescritorCadeia> m_cadeias;
};

} // namespace core
