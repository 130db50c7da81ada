/*
 * TDM keeps the program's data sets, gives each its fields as soon as it is built, and reads them
 * from the database and writes them back through one connection that is opened only when first
 * needed. Register chains (cadeiasRegistro) add their own rules: an SQL text, lookup fields fed by
 * other data sets, a zero key for new rows, a read-only flag and a way of reporting write errors.
 * abrirCadeia opens a chain's lookup sources before the chain itself. salvar posts any pending
 * edit and applies the changes in a single transaction, filling in the chain's write rules where
 * the caller left the defaults. Before connecting, ConexaoBeforeConnect checks for the Firebird
 * client library and the product INI, and turns a failure into a message or an Erro.
 */
#include "core/BaseDados.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "db/DbError.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"

namespace core {

namespace {

using data::FieldType;

// A text field of `largura` characters, with its name taken as Latin-1.
data::FieldDef texto(const char* nome, int largura, bool obrigatorio = false)
{
    return data::stringField(QString::fromLatin1(nome), largura, obrigatorio);
}

// typedField is given only the name and the type here, so the required flag is set on the result
// afterwards.
data::FieldDef tipado(const char* nome, FieldType tipo, bool obrigatorio = false)
{
    data::FieldDef f = data::typedField(QString::fromLatin1(nome), tipo);
    f.required = obrigatorio;
    return f;
}

std::vector<data::FieldDef> camposCliente()
{
    std::vector<data::FieldDef> f{texto("CGC", 18, true), texto("CLNT1", 35), texto("CLNT2", 70),
                                  texto("CLNT3", 30),     texto("CID", 30),   texto("ENDERE", 30),
                                  texto("MEXER", 4),      texto("CADAUT", 1), texto("EMPREQ", 1)};
    // These names come in pairs, each of them a 30-character text.
    for (const char* nome : {"PRE", "PREN", "DFI", "DFIN", "TES", "TESN", "CON", "CONN", "ODE", "ODEN", "ALM",
                             "ALMN", "SEC", "SECN", "PES", "PESN", "LAN", "LANN"})
        f.push_back(texto(nome, 30));
    f.push_back(texto("TIMB", 1));
    f.push_back(tipado("VIEM", FieldType::SmallInt));
    f.push_back(texto("TIPIMP", 2));
    f.push_back(tipado("TAFO", FieldType::SmallInt));
    f.push_back(tipado("MFIO", FieldType::SmallInt));
    f.push_back(tipado("MVM", FieldType::Float));
    f.push_back(texto("SEN", 3));
    f.push_back(tipado("DTMOE", FieldType::SqlDateTime));
    f.push_back(texto("CORZER", 1));
    f.push_back(tipado("NOVVEL", FieldType::SmallInt));
    for (const char* nome : {"AUTORIZN", "AUTORIZC", "CONTABN", "CONTABC"})
        f.push_back(texto(nome, 30));
    f.push_back(tipado("DEPEDU", FieldType::Float));
    f.push_back(texto("VALIDO", 10));
    for (const char* nome : {"PRINTEMP", "RECMAT", "FORNEC", "PROC", "ALTANTER"})
        f.push_back(texto(nome, 1));
    f.push_back(texto("EST", 2));
    f.push_back(texto("ESTADO", 15));
    f.push_back(texto("CHAVE", 30));
    f.push_back(texto("ALMOXARIFE", 1));
    f.push_back(texto("ORCAMENTO", 10));
    f.push_back(texto("EMPPADRAO", 30));
    f.push_back(texto("SUBPADRAO", 30));
    for (const char* nome : {"SEN0", "ALMOLIC", "ALMOEMP", "SEN2", "RESTO"})
        f.push_back(texto(nome, 1));
    f.push_back(texto("RODAPE", 160));
    f.push_back(tipado("ULTEMPGERLICIT", FieldType::Integer));
    f.push_back(texto("CPFPRE", 25));
    f.push_back(texto("CPFCON", 25));
    f.push_back(tipado("BLOQUEIO", FieldType::Date));
    for (const char* nome : {"ANULAREPNUM", "RESERVA", "CONTROLE_RESERVA", "DOTACAO_RESERVA", "ALMOLICBLOQ",
                             "ALMOFICEMP", "ALMODESDOBRO"})
        f.push_back(texto(nome, 1));
    f.push_back(tipado("EMPRESA", FieldType::Integer));
    for (const char* nome : {"BAIXA", "ESTOQUE_SETOR", "LIQUIDACAO"})
        f.push_back(texto(nome, 1));
    f.push_back(tipado("BLOQUEIOC", FieldType::Date));
    f.push_back(tipado("BLOQUEIOP", FieldType::Date));
    for (const char* nome : {"ORDIMP", "ORDCRE", "ATU_CHAVE", "VUVAD_NIVELDETALHA", "VUVAD_CONTA",
                             "VUVAD_NUMLIC", "VUVAD_CONTRATO"})
        f.push_back(texto(nome, 1));
    f.push_back(tipado("VUVAD_REMANEJAMENTO", FieldType::Integer));
    // f.front() is CGC, the only key field, so inserting a field ahead of it would move the key.
    f.front().inKey = true;
    return f;
}

std::vector<data::FieldDef> camposEntidade()
{
    std::vector<data::FieldDef> f{tipado("EMPRESA", FieldType::Integer, true),
                                  texto("NOME", 80, true),
                                  texto("ENDERECO", 60),
                                  texto("FONE", 15),
                                  texto("FAX", 15),
                                  texto("BANCO", 3),
                                  texto("AGENCIA", 6),
                                  texto("CONTA", 15),
                                  texto("CONTATO", 30),
                                  texto("BAIRRO", 60),
                                  tipado("TIPO", FieldType::Integer),
                                  texto("MNOME", 1),
                                  tipado("CODIF", FieldType::Integer),
                                  tipado("CODAUDESP", FieldType::Integer),
                                  texto("CGC", 18),
                                  tipado("NEMPG", FieldType::Integer),
                                  texto("NEMP", 1),
                                  texto("PODER", 2),
                                  tipado("NEMPGEX", FieldType::Integer),
                                  tipado("NEMPGRE", FieldType::Integer),
                                  tipado("ORDPGSEQ", FieldType::Integer),
                                  texto("CEP", 9),
                                  texto("NOME_CONT", 40),
                                  texto("CPF_CONT", 14),
                                  texto("CRC_CONT", 20),
                                  texto("UF_CRC_CONT", 2),
                                  texto("NOME_TESOU", 40),
                                  texto("CPF_TESOU", 14),
                                  texto("NOME_ORDENA", 40),
                                  texto("CPF_ORDENA", 14),
                                  texto("CARGO_ORDENA", 45),
                                  texto("NOME_FINAN", 40),
                                  texto("CPF_FINAN", 14),
                                  texto("CARGO_FINAN", 45),
                                  texto("NOME_AUTORID", 40),
                                  texto("CPF_AUTORID", 14),
                                  texto("CARGO_AUTORID", 45),
                                  texto("ADM", 1),
                                  texto("CARGO_TESOU", 45),
                                  texto("COD_TCE", 10),
                                  texto("GERA_AUDESP", 1)};
    // Each of the five role suffixes adds seven fields in the same order (for "_CONT": RG_CONT,
    // END_CONT, FONE_CONT, FILIACAO_CONT, INIMANDATO_CONT, FIMMANDATO_CONT, EMAIL_CONT), so 35
    // fields are grouped by role.
    for (const char* sufixo : {"_CONT", "_TESOU", "_ORDENA", "_FINAN", "_AUTORID"}) {
        const QString s = QString::fromLatin1(sufixo);
        f.push_back(data::stringField(QStringLiteral("RG") + s, 15));
        f.push_back(data::stringField(QStringLiteral("END") + s, 80));
        f.push_back(data::stringField(QStringLiteral("FONE") + s, 13));
        f.push_back(data::stringField(QStringLiteral("FILIACAO") + s, 255));
        f.push_back(data::stringField(QStringLiteral("INIMANDATO") + s, 4));
        f.push_back(data::stringField(QStringLiteral("FIMMANDATO") + s, 4));
        f.push_back(data::stringField(QStringLiteral("EMAIL") + s, 30));
    }
    f.push_back(texto("RESP_LIQUIDA", 20));
    f.push_back(texto("MATR_ORDENA", 10));
    f.front().inKey = true;
    return f;
}

// 16 fields: COD_EMPRESA, then four for each side (FAZ_, NOME_, CARGO_, CPF_) in the order
// ESQUERDA, CENTRO, DIREITA, and last the three TIPO_ fields; no field is marked as a key.
std::vector<data::FieldDef> camposAssinatura()
{
    std::vector<data::FieldDef> f{texto("COD_EMPRESA", 6)};
    for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
        const QString s = QString::fromLatin1(lado);
        f.push_back(data::typedField(QStringLiteral("FAZ_") + s, FieldType::Boolean));
        f.push_back(data::stringField(QStringLiteral("NOME_") + s, 200));
        f.push_back(data::stringField(QStringLiteral("CARGO_") + s, 200));
        f.push_back(data::stringField(QStringLiteral("CPF_") + s, 20));
    }
    // The TIPO_ fields come after all twelve side fields rather than inside each side's group.
    for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"})
        f.push_back(
            data::typedField(QStringLiteral("TIPO_") + QString::fromLatin1(lado), FieldType::Integer));
    return f;
}

// These names are in mixed case, unlike the other data sets' names.
std::vector<data::FieldDef> camposLog()
{
    return {texto("erro", 40),
            texto("descricao", 200),
            texto("tipo", 1),
            texto("Arquivo", 30),
            tipado("linha", FieldType::Integer),
            tipado("problema", FieldType::Memo),
            tipado("solucao", FieldType::Memo)};
}

std::vector<data::FieldDef> camposBalancete()
{
    return {tipado("MES", FieldType::Integer),
            tipado("UG", FieldType::Integer),
            texto("BALCO", 18),
            tipado("SALDO_INICIAL", FieldType::Float),
            tipado("CREDI", FieldType::Float),
            tipado("DEBIT", FieldType::Float),
            tipado("SALDO_FINAL", FieldType::Float)};
}

// Tries the library with major version 2 first and then the bare name, so a system that has only
// an unversioned fbclient still loads; true when either load succeeds.
bool clienteFirebirdCarrega()
{
    QLibrary biblioteca(QStringLiteral("fbclient"), 2);
    if (biblioteca.load())
        return true;
    biblioteca.setFileName(QStringLiteral("fbclient"));
    return biblioteca.load();
}

// Carriage return used to join the lines of the messages shown.
const QString kCr = QStringLiteral("\r");

} // namespace

// The client-library check defaults to clienteFirebirdCarrega, and the fields are defined here, so
// every data set has its fields before any open.
TDM::TDM(Ambiente ambiente, QObject* parent)
    : QObject(parent), m_ambiente(std::move(ambiente)), m_verificaCliente(&clienteFirebirdCarrega)
{
    setObjectName(QStringLiteral("dm"));
    definirCampos();
}

TDM::~TDM() = default;

// CdsAux, CdsAux2, CdsAux3, CdsHash, CDSXML and CdsVer receive only a name: their fields come from
// each query (abrirAux clears them first).
void TDM::definirCampos()
{
    auto definir = [](data::ClientDataSet& cds, const char* nome, std::vector<data::FieldDef> campos) {
        cds.setName(QString::fromLatin1(nome));
        for (const data::FieldDef& f : campos)
            cds.addField(f);
    };
    CdsAux.setName(QStringLiteral("CdsAux"));
    CdsAux2.setName(QStringLiteral("CdsAux2"));
    CdsAux3.setName(QStringLiteral("CdsAux3"));
    CdsHash.setName(QStringLiteral("CdsHash"));
    CDSXML.setName(QStringLiteral("CDSXML"));
    CdsVer.setName(QStringLiteral("CdsVer"));
    definir(CdsCliente, "CdsCliente", camposCliente());
    definir(CdsEntidade, "CdsEntidade", camposEntidade());
    definir(CdsLogo, "CdsLogo", {tipado("LOGO", FieldType::Blob)});
    // The reports' header prints the entity's texts as the database holds them, whatever its
    // character set: Unicode fields, which never turn a character into '?'.
    auto unicode = [](const char* nome) {
        return data::typedField(QString::fromLatin1(nome), FieldType::WideString, 255);
    };
    definir(Cabecalho, "Cabecalho",
            {unicode("NOME_ENTIDADE"), unicode("ENDERECO_ENTIDADE"), unicode("CNPJ_ENTIDADE")});
    definir(CdsAssinatura, "CdsAssinatura", camposAssinatura());
    definir(CdsLog, "CdsLog", camposLog());
    // CdsRecTAB is named with no fields at all.
    definir(CdsRecTAB, "CdsRecTAB", {});
    definir(cdsbalancete, "cdsbalancete", camposBalancete());
    // Cabecalho and CdsLog keep no change log, so what is written to them is never counted as
    // pending changes by salvar.
    Cabecalho.setLogChanges(false);
    CdsLog.setLogChanges(false);
    definirCadeias();
}

// Each descriptor names its member data set through a pointer to member; m_cadeias keeps the list,
// and descritor and abrirCadeia search it later.
void TDM::definirCadeias()
{
    m_cadeias = cadeiasRegistro();
    for (const DescritorCadeia& d : m_cadeias) {
        data::ClientDataSet& cds = this->*d.cds;
        cds.setName(QString::fromLatin1(d.nome));
        for (const CampoCadeia& c : d.campos) {
            data::FieldDef f = c.def;
            // A lookup field reads from another member data set, which is resolved here to this
            // object's instance.
            if (c.fonte)
                f.lookupSpec.dataSet = &(this->*c.fonte);
            cds.addField(f);
        }
        // For chains whose key comes from the database generator, each new row starts with CODIGO
        // 0; opcoesGravacao then asks for CODIGO to be returned.
        if (d.codigoZero)
            cds.setOnNewRecord([](data::ClientDataSet& novo) { novo.setValue(QStringLiteral("CODIGO"), 0); });
    }
}

// Matches by address, not by name; answers nullptr for any data set that is not a chain, and
// callers treat that case as "no chain rules".
const DescritorCadeia* TDM::descritor(const data::ClientDataSet& cds) const
{
    for (const DescritorCadeia& d : m_cadeias)
        if (&(this->*d.cds) == &cds)
            return &d;
    return nullptr;
}

// The lookup sources that are not open yet are opened first, depth first and with their own SQL,
// so the lookup fields find rows when the chain opens.
void TDM::abrirCadeia(data::ClientDataSet& cds, const QString& sql, const std::vector<db::Value>& parametros)
{
    const DescritorCadeia* d = descritor(cds);
    if (!d)
        throw Erro(QStringLiteral("O conjunto de dados ") + cds.name() +
                   QStringLiteral(" não é um cadastro."));
    for (const CampoCadeia& c : d->campos) {
        if (c.fonte && !(this->*c.fonte).isActive())
            abrirCadeia(this->*c.fonte);
    }
    // An empty `sql` falls back to the descriptor's own SQL text.
    const QString texto = sql.isEmpty() ? QString::fromLatin1(d->sql) : sql;
    // A chain that declares no fields takes them from the query (abrirAux); one that declares
    // fields keeps them, along with its lookups.
    if (d->campos.empty())
        abrirAux(cds, texto, parametros);
    else
        abrir(cds, texto, parametros);
    // Runs after the open, so every field the query produced, lookups included, becomes read-only.
    if (d->somenteLeitura) {
        for (int i = 0; i < cds.fieldCount(); ++i)
            cds.fieldDef(cds.field(i).name).readOnly = true;
    }
}

// A data set that is not a chain gets default options; a chain gets its update mode, plus CODIGO
// returned and an error handler when its rules call for them.
data::ApplyOptions TDM::opcoesGravacao(const data::ClientDataSet& cds) const
{
    data::ApplyOptions opcoes;
    const DescritorCadeia* d = descritor(cds);
    if (!d)
        return opcoes;
    opcoes.mode = d->modo;
    // The database's generator gives the key; reading it back lets the row be found again
    // without reopening the chain.
    if (d->codigoZero)
        opcoes.returningFields = QStringList{QStringLiteral("CODIGO")};
    // With Aplicar, each row that fails during the apply is reported through Tratar_Erro as it
    // comes.
    if (d->erros == ErroCadeia::Aplicar)
        opcoes.onError = [this](const data::ApplyError& e) { Tratar_Erro(e.message); };
    return opcoes;
}

// Only chains whose rule is Gravar have DataSetError and DbError caught, reported and answered
// with false; for any other data set the operation's exceptions reach the caller, and any other
// exception type always does.
bool TDM::operarCadeia(data::ClientDataSet& cds, const std::function<void()>& operacao)
{
    const DescritorCadeia* d = descritor(cds);
    if (!d || d->erros != ErroCadeia::Gravar) {
        operacao();
        return true;
    }
    try {
        operacao();
        return true;
    } catch (const data::DataSetError& e) {
        Tratar_Erro(e.message());
    } catch (const db::DbError& e) {
        Tratar_Erro(e.message());
    }
    return false;
}

// QCoreApplication::quit returns to the caller and only ends the event loop, so after the message
// the INI checks below still run and may throw.
db::ConnectionParams TDM::ConexaoBeforeConnect()
{
    if (m_verificaCliente && !m_verificaCliente()) {
        port::MessageService::current().show(port::Message::of(
            QStringLiteral("Erro na Base de Dados"),
            QStringList{QStringLiteral("Uma biblioteca necessária para o correto funcionamento do sistema "
                                       "não pôde ser carregada (fbclient) !!! "),
                        QString(), QStringLiteral("SOLUÇÃO:"),
                        QStringLiteral("Faça atualização do sistema utilizando o atualizador automático e "
                                       "marque a opção \"Biblioteca para Conexão Nova\" ."),
                        QString(), QStringLiteral("O Sistema será finalizado.")}
                .join(kCr),
            port::MsgIcon::Error));
        QCoreApplication::quit();
    }

    // Without the product INI every path would be relative to the current folder and the
    // connect would fail with a driver message that names no cause; say what is missing.
    const QString ini = caminhoKorvIni(m_ambiente);
    // A path that is not there as given is looked up with port::findFile; an empty answer means it
    // was not found anywhere.
    const QString achado = QFileInfo::exists(ini) ? ini : port::findFile(ini);
    if (achado.isEmpty())
        throw Erro(QStringLiteral("O arquivo de configuração \"KORV.INI\" não foi encontrado: ") + ini);
    if (!QFileInfo(achado).isFile() || !QFileInfo(achado).isReadable())
        throw Erro(QStringLiteral("O arquivo de configuração \"KORV.INI\" não pode ser lido: ") + achado);
    return parametrosBanco(m_ambiente);
}

// Does nothing while the connection is open. m_conectou is set only after a successful open and is
// never cleared, so a failure after any earlier success is worded as a reconnection.
void TDM::conectar()
{
    if (m_conexao.isOpen())
        return;
    const db::ConnectionParams parametros = ConexaoBeforeConnect();
    try {
        m_conexao.open(parametros);
    } catch (const db::DbError& e) {
        throw Erro(causaFalhaConexao(e.message(), parametros.database,
                                     m_conectou ? AberturaBanco::ModuloReconexao : AberturaBanco::Modulo));
    }
    m_conectou = true;
}

// Any std::exception is caught; an Erro supplies its own mensagem in place of what(). The error is
// shown and false returned, so the caller decides whether to stop.
bool TDM::conectarOuAvisar()
{
    try {
        conectar();
        return true;
    } catch (const std::exception& e) {
        QString motivo = QString::fromUtf8(e.what());
        if (const auto* erro = dynamic_cast<const Erro*>(&e))
            motivo = erro->mensagem();
        port::MessageService::current().error(QStringLiteral("Erro ao Conectar com a Base de Dados!") + kCr +
                                              QStringLiteral("O Módulo será Finalizado!!") + kCr + kCr +
                                              motivo);
        return false;
    }
}

// Connects on demand, so every caller can receive the Erro that conectar throws.
db::Connection& TDM::Conexao()
{
    conectar();
    return m_conexao;
}

bool TDM::conectado() const
{
    return m_conexao.isOpen();
}

void TDM::desconectar()
{
    m_conexao.close();
}

// Closes first, so a failure here leaves the connection closed and is reported as a failed
// reconnection.
void TDM::reconectar()
{
    desconectar();
    conectar();
}

std::unique_ptr<db::Transaction> TDM::iniciarTransacao()
{
    return std::make_unique<db::Transaction>(Conexao());
}

// A row still being edited or inserted is posted first, so it is counted among the changes and
// written.
int TDM::salvar(data::ClientDataSet& cds, const data::ApplyOptions& opcoes)
{
    if (cds.state() == data::ClientDataSet::State::Edit || cds.state() == data::ClientDataSet::State::Insert)
        cds.post();
    // Uses the transaction already held in m_transacaoAberta when there is one, otherwise one of
    // its own; either way it is committed or rolled back below.
    std::unique_ptr<db::Transaction> propria;
    db::Transaction* transacao = m_transacaoAberta;
    if (!transacao) {
        propria = iniciarTransacao();
        transacao = propria.get();
    }
    // With no changes, Erros stays 0 and the transaction is committed empty.
    Erros = 0;
    if (cds.changeCount() > 0) {
        // A register chain's own write-back rules fill in what the caller left at its default.
        data::ApplyOptions semLimite = opcoes;
        if (descritor(cds)) {
            const data::ApplyOptions daCadeia = opcoesGravacao(cds);
            // WhereAll is treated as the caller's default, so a chain's mode replaces it; any
            // other mode the caller chose is kept.
            if (semLimite.mode == data::UpdateMode::WhereAll)
                semLimite.mode = daCadeia.mode;
            if (semLimite.returningFields.isEmpty())
                semLimite.returningFields = daCadeia.returningFields;
            if (!semLimite.onError)
                semLimite.onError = daCadeia.onError;
        }
        // -1 lets the apply go through every changed row whatever the number of errors. Example:
        // three rows changed and one rejected gives Erros 1, and the rollback undoes all three.
        semLimite.maxErrors = -1;
        Erros = cds.applyUpdates(*transacao, semLimite).errorCount;
    }
    if (Erros == 0)
        transacao->commit();
    else
        transacao->rollback();
    return Erros;
}

// Each read runs in its own read-only transaction, committed once the rows are loaded.
void TDM::abrir(data::ClientDataSet& cds, const QString& sql, const std::vector<db::Value>& parametros)
{
    // Closed first: when the database cannot be reached, the window finds no rows rather than
    // the rows an earlier read left.
    cds.close();
    db::Transaction transacao(Conexao(), db::Transaction::Mode::ReadOnly);
    cds.openFromQuery(transacao, sql, parametros);
    transacao.commit();
}

// The fields are dropped so that they follow the query's columns, which lets one auxiliary set
// serve different selects.
void TDM::abrirAux(data::ClientDataSet& cds, const QString& sql, const std::vector<db::Value>& parametros)
{
    cds.clearFields();
    abrir(cds, sql, parametros);
}

// Fills Cabecalho's single row with the name, address and CNPJ printed in report headers.
// abrirCliente is called before the branch, since the else branch reads CdsCliente.
void TDM::Retorna_Entidade(int entidade)
{
    const QString sql = QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?");
    // Bound as text, as the select always compared a quoted literal.
    abrirAux(CdsAux, sql, {QString::number(entidade)});
    abrirCliente();

    QString nome;
    QString endereco;
    QString cnpj;
    const QString inicioCodigo = QStringLiteral("  (Cód. TCE - ");
    // MNOME "T" uses the entity's own row. Example: NOME "X" with COD_TCE "12" gives "X  (Cód. TCE
    // - 12)".
    if (!CdsAux.isEmpty() && CdsAux.value(QStringLiteral("MNOME")).toString() == u"T") {
        nome = CdsAux.value(QStringLiteral("NOME")).toString() + inicioCodigo +
               CdsAux.value(QStringLiteral("COD_TCE")).toString() + u')';
        endereco = CdsAux.value(QStringLiteral("ENDERECO")).toString();
        cnpj = CdsAux.value(QStringLiteral("CGC")).toString();
    } else {
        // Otherwise the TCE code comes from the entity named in the client's EMPRESA, while the
        // name, address and CNPJ come from the client row; with no such entity the code is empty,
        // giving "(Cód. TCE - )". CdsAux is left holding that entity's row.
        abrirAux(CdsAux, sql, {CdsCliente.value(QStringLiteral("EMPRESA")).toString()});
        const QString codigo =
            CdsAux.isEmpty() ? QString() : CdsAux.value(QStringLiteral("COD_TCE")).toString();
        nome = CdsCliente.value(QStringLiteral("CLNT1")).toString() + inicioCodigo + codigo + u')';
        endereco = CdsCliente.value(QStringLiteral("ENDERE")).toString();
        cnpj = CdsCliente.value(QStringLiteral("CGC")).toString();
    }

    // The data set is rebuilt on every call, so it always holds exactly one row.
    Cabecalho.close();
    Cabecalho.createDataSet();
    Cabecalho.emptyDataSet();
    Cabecalho.append();
    Cabecalho.setValue(QStringLiteral("NOME_ENTIDADE"), nome);
    Cabecalho.setValue(QStringLiteral("ENDERECO_ENTIDADE"), endereco);
    Cabecalho.setValue(QStringLiteral("CNPJ_ENTIDADE"), cnpj);
    Cabecalho.post();
}

QString TDM::arquivoAssinaturas() const
{
    return CaminhoDB(QStringLiteral("D"), m_ambiente) + QStringLiteral("ASSINATURA_RELATORIO.XML");
}

// Answers false only when the user chooses to define the signatures now; true when the entity
// already has signatures or the user declines, in which case the report goes out without them.
bool TDM::VerificaAssinatura(const QString& codEmp)
{
    const QString arquivo = arquivoAssinaturas();
    const QString existente = port::findFile(arquivo);
    // A file that is found replaces CdsAssinatura as a whole, keeping the data set's name; when
    // none is found, an empty set is created and saved in binary form at that path.
    if (!existente.isEmpty()) {
        data::ClientDataSet lido = data::loadPacket(existente);
        lido.setName(CdsAssinatura.name());
        CdsAssinatura = std::move(lido);
    } else {
        CdsAssinatura.close();
        CdsAssinatura.createDataSet();
        CdsAssinatura.emptyDataSet();
        data::savePacket(CdsAssinatura, arquivo, data::PacketFormat::Binary);
    }

    // Leading zeros are dropped by the round trip through an integer, so "0007" filters on
    // COD_EMPRESA '7'; the filter stays on after the return.
    const QString codigo = QString::number(StrZero1(codEmp, 4).toInt());
    CdsAssinatura.setFilterText(QStringLiteral(" COD_EMPRESA = '") + codigo + u'\'');
    CdsAssinatura.setFiltered(true);
    if (CdsAssinatura.recordCount() > 0)
        return true;

    const port::MsgButton resposta = port::MessageService::current().show(port::Message::of(
        QStringLiteral("Definir Assinaturas?"),
        QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
            QStringLiteral("\" ") + kCr + QStringLiteral("Deseja definir as assinaturas agora?") + kCr + kCr +
            QStringLiteral("Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas."),
        port::MsgIcon::Question, port::MsgButton::Yes | port::MsgButton::No, port::MsgButton::No));
    return resposta != port::MsgButton::Yes;
}

// The logo and the client row are opened before the check, and an Erro is thrown when no log
// printer has been set in m_impressaoLog.
void TDM::RelLog()
{
    abrirLogo();
    abrirCliente();
    if (!m_impressaoLog)
        throw Erro(QStringLiteral("A impressão do log da geração não está disponível nesta versão."));
    m_impressaoLog(*this);
}

// Only builds the message, titled with the application name and with no icon; the caller shows it.
port::Message TDM::mensagemErroBalancete(const QString& erro)
{
    return port::Message::of(QCoreApplication::applicationName(),
                             QStringLiteral("Atenção: O seguinte erro ocorreu: ") + kCr + kCr + erro + kCr +
                                 kCr + QStringLiteral("Operação Cancelada !!!"),
                             port::MsgIcon::None);
}

// Passes the message on to core::Tratar_Erro together with this object's environment.
bool TDM::Tratar_Erro(const QString& mensagem) const
{
    return core::Tratar_Erro(mensagem, m_ambiente);
}

} // namespace core
