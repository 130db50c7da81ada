#include "engine/TdmArqs.h"

#include <algorithm>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "core/TrataErros.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/Catalogo.h"
#include "engine/ErroGeracao.h"
#include "engine/Formatacao.h"
#include "engine/RegistroSaida.h"
#include "engine/TextosForaDoWin1252.h"
#include "port/AtomicFile.h"
#include "port/IntervaloEventos.h"
#include "port/Decimal.h"
#include "port/PtBr.h"
#include "port/Win1252.h"

namespace engine {

namespace {

const QString kArquivoHash = QStringLiteral("HASH_ARQUIVOS_XMLS.TXT");
const QString kNaoGerado =
    QStringLiteral("Os dados de origem do arquivo %1 não puderam ser lidos e o arquivo não foi gerado: ");
// The places of texts Windows-1252 lacks that a layout's log row names at most.
constexpr std::size_t kTextosNomeados = 5;

// A writer that held its file's records frees them at its end; the allocator keeps freed memory
// for the process unless told to give it back, and the run's later layouts would start above it.
void devolverMemoriaLivre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Removes a file of the run's folder that would no longer tell the truth about it.
void removerArquivo(const QString& caminho)
{
    if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
        throw port::IoError(caminho, QStringLiteral("Não foi possível excluir o arquivo."));
}
} // namespace

// The prepared lookups of a run and their read-only transaction.
struct TdmArqs::ConsultasDaRodada {
    explicit ConsultasDaRodada(db::Connection& conexao) : transacao(conexao, db::Transaction::Mode::ReadOnly)
    {
    }
    db::Transaction transacao;
    std::map<QString, std::unique_ptr<db::Query>> consultas;
};

TdmArqs::TdmArqs(db::Connection& conexao, data::ClientDataSet& cdsLog, data::ClientDataSet& cdsHash,
                 ProgressoGeracao& progresso, QString pathAplic)
    : m_conexao(conexao), m_cdsLog(cdsLog), m_cdsHash(cdsHash), m_progresso(progresso),
      m_pathAplic(std::move(pathAplic))
{
    CdsGeral.setName(QStringLiteral("CdsGeral"));
    CdsVer.setName(QStringLiteral("CdsVer"));
    CdsVer2.setName(QStringLiteral("CdsVer2"));
    CdsVer3.setName(QStringLiteral("CdsVer3"));
}

std::vector<data::FieldDef> TdmArqs::camposLog()
{
    return {
        data::stringField(QStringLiteral("erro"), 40),
        data::stringField(QStringLiteral("descricao"), 200),
        data::stringField(QStringLiteral("tipo"), 1),
        data::stringField(QStringLiteral("Arquivo"), 30),
        data::integerField(QStringLiteral("linha")),
        data::typedField(QStringLiteral("problema"), data::FieldType::Memo),
        data::typedField(QStringLiteral("solucao"), data::FieldType::Memo),
    };
}

std::vector<data::FieldDef> TdmArqs::camposHash()
{
    return {data::stringField(QStringLiteral("HASH"), 5000)};
}

void TdmArqs::esvaziarLog()
{
    m_cdsLog.close();
    if (m_cdsLog.fieldCount() == 0) {
        for (const data::FieldDef& campo : camposLog())
            m_cdsLog.addField(campo);
    }
    m_cdsLog.createDataSet();
    m_cdsLog.setLogChanges(false);
    m_cdsLog.emptyDataSet();
}

void TdmArqs::definirCarga(const OpcoesGeracao& dados, OpcoesDaCarga carga)
{
    m_opcoes = dados;
    m_carga = std::move(carga);
}

void TdmArqs::Gera_arquivos(const OpcoesGeracao& dados, const RegistroEscritores& escritores)
{
    m_arquivos.clear();
    OpcoesDaCarga carga = OpcoesDaCarga::de(dados);
    CodRECDeduz1 = QStringLiteral("9");
    CodRECDeduz2.clear();

    esvaziarLog();

    {
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cliente;
        cliente.openFromQuery(transacao, QStringLiteral("SELECT VUVAD_CONTRATO FROM CADCLI"));
        cliente.first();
        carga.vsVUVAD_Contrato =
            cliente.isEmpty() ? QString() : cliente.value(QStringLiteral("VUVAD_CONTRATO")).toString();
        transacao.commit();
    }
    definirCarga(dados, std::move(carga));

    if (m_carga.CheckAssinatura) {
        m_cdsHash.close();
        m_cdsHash.clearFields();
        for (const data::FieldDef& campo : camposHash())
            m_cdsHash.addField(campo);
        m_cdsHash.createDataSet();
        m_cdsHash.setLogChanges(false);
    }

    QtdErros = 0;
    ErrosGeral = 0;
    AdvertenciasGeral = 0;
    m_progresso.limparLista();
    // The digest list of an earlier run no longer describes the folder once this run starts
    // writing; a list is only ever written whole, at the end.
    removerArquivo(m_carga.PathXml + kArquivoHash);

    if (const TipoCarga* tipo = tipoCargaPorTexto(m_carga.TipoArq)) {
        for (const EscritorCatalogo& e : sequenciaEscritores(tipo->indice)) {
            if (e.marcador) {
                ArqXML = e.layout + QStringLiteral(".XML");
                ProcedureVazia();
                continue;
            }
            const auto it = escritores.find(e.escritor);
            if (it == escritores.end() || !it->second) {
                executarEscritorNaoConstruido(e.layout);
                continue;
            }
            try {
                it->second(*this);
                devolverMemoriaLivre();
            } catch (...) {
                fecharFonte();
                m_consultas.reset();
                throw;
            }
        }
    }
    if (m_consultas) {
        m_consultas->consultas.clear();
        m_consultas->transacao.commit();
        m_consultas.reset();
    }

    FazHashArquivos();
}

void TdmArqs::executarEscritorNaoConstruido(const QString& layout)
{
    // Reads its flag like every writer (so a missing flag stops the run here too), writes
    // nothing, and keeps the progress of the whole sequence right.
    ArqXML = layout + QStringLiteral(".XML");
    const bool selecionado = m_opcoes.flag(m_carga.TipoPrefixo + layout);
    Arq = layout;
    if (selecionado)
        m_arquivos.push_back({.layout = layout, .arquivo = ArqXML, .construido = false, .status = {}});
    ProcedureVazia();
}

bool TdmArqs::CRIAR_ARQ(const QString& nome)
{
    const bool selecionado = m_opcoes.flag(m_carga.TipoPrefixo + nome);
    Arq = nome;
    if (!selecionado)
        return false;
    m_relogio.start();
    m_progresso.adicionarLinha(ArqXML, m_carga.TipoArq, ImagemEstado::Preenchendo);
    m_progresso.labTotal(m_carga.TipoArq);
    m_progresso.labParcial(QStringLiteral("Preparando o Arquivo => ") + ArqXML);
    m_progresso.processEvents();
    return true;
}

bool TdmArqs::iniciarArquivo(const QString& nome)
{
    ArqXML = nome + QStringLiteral(".XML");
    return CRIAR_ARQ(nome);
}

void TdmArqs::prepararSaida(data::ClientDataSet& cds, const std::vector<data::FieldDef>& campos)
{
    cds.close();
    cds.clearFields();
    for (const data::FieldDef& campo : campos)
        cds.addField(campo);
    cds.createDataSet();
    cds.emptyDataSet();
}

// A source opened as a forward stream: its read-only transaction and its open cursor.
struct TdmArqs::FonteEmFluxo {
    FonteEmFluxo(db::Connection& conexao, const QString& sql, const std::vector<db::Value>& parametros)
        : transacao(conexao, db::Transaction::Mode::ReadOnly), consulta(transacao, sql)
    {
        for (int i = 0; i < int(parametros.size()); ++i)
            consulta.bind(i, parametros[std::size_t(i)]);
        consulta.execute();
    }
    db::Transaction transacao;
    db::Query consulta;
    int colunaEmpresa = -1; // the entity filter's column, -1 without filter
    QString entidade;
};

TdmArqs::~TdmArqs() = default;

db::Query& TdmArqs::consultaDaRodada(const QString& sql)
{
    if (!m_consultas)
        m_consultas = std::make_unique<ConsultasDaRodada>(m_conexao);
    std::unique_ptr<db::Query>& consulta = m_consultas->consultas[sql];
    if (!consulta)
        consulta = std::make_unique<db::Query>(m_consultas->transacao, sql);
    return *consulta;
}

void TdmArqs::tracarConsulta(const QString& t)
{
    m_progresso.trace(QStringLiteral(" "));
    m_progresso.trace(QStringLiteral("--############ ") + Upper(ArqXML) + LicitacaoTIPO +
                      QStringLiteral(" ############"));
    m_progresso.trace(QStringLiteral(" "));
    m_progresso.trace(t);
}

void TdmArqs::prepararFonte(const QString& t)
{
    tracarConsulta(t);
    m_fluxo.reset();
    m_emFluxo = false;
    m_linhasAndadas = 0;
    CdsGeral.setFiltered(false);
    CdsGeral.setFilter(nullptr);
    CdsGeral.close();
    CdsGeral.clearFields();
}

bool TdmArqs::erroDosDados(const db::DbError& erro)
{
    return erro.isDataError() || textoSemWin1252(erro);
}

void TdmArqs::recusarFonte(const db::DbError& erro, QString sql)
{
    // Values the query cannot compute (a sum past the numeric range, a text where a number is
    // wanted), or a text the connection's code page cannot carry, are bad source data: a log
    // row, no file for this layout, and the run goes on with the next writer.
    m_fluxo.reset();
    CdsGeral.close();
    CdsGeral.clearFields();
    CdsGeral.createDataSet();
    m_fonteRecusada = true;
    if (textoSemWin1252(erro)) {
        logTextosForaDoWin1252(descricaoDosTextosForaDoWin1252(m_conexao, sql));
        return;
    }
    Log(QStringLiteral("FONTE.00001"), QStringLiteral("Dados de Origem"), QStringLiteral("E"), Arq,
        kNaoGerado.arg(ArqXML) + erro.message(),
        QStringLiteral("Verifique nos lançamentos de origem os valores fora do limite (somas muito "
                       "grandes) ou os textos onde se esperam números."),
        0);
}

void TdmArqs::logTextosForaDoWin1252(const QString& descricao)
{
    Log(QStringLiteral("FONTE.00002"), QStringLiteral("Texto de Origem"), QStringLiteral("E"), Arq,
        kNaoGerado.arg(ArqXML) + descricao,
        QStringLiteral("Corrija no cadastro de origem os textos indicados, trocando os caracteres que o "
                       "Windows-1252 não tem (símbolos, emojis, letras de outros alfabetos) por letras e "
                       "sinais que ele tenha, e gere o arquivo de novo."),
        0);
}

void TdmArqs::prepararConferenciaDeTextos(const QString& sql,
                                          const std::function<std::pair<QString, QString>(int)>& origem)
{
    m_colunasUnicode.clear();
    m_origens.clear();
    m_colunaEntidade = -1;
    // A WIN1252 connection gives no text that Windows-1252 lacks: nothing is looked at.
    if (!m_conexao.unicodeTexts())
        return;
    for (int c = 0; c < CdsGeral.fieldCount(); ++c) {
        const data::FieldType tipo = CdsGeral.field(c).type;
        if (tipo == data::FieldType::WideString || tipo == data::FieldType::WideMemo)
            m_colunasUnicode.push_back({.indice = c, .memo = tipo == data::FieldType::WideMemo});
        // An expression over one column ("SUBSTRING(TP.OBJETIVO FROM 1 FOR 255)") is told as
        // that column.
        std::pair<QString, QString> deOnde = origem(c);
        if (deOnde.first.isEmpty())
            deOnde = origemDaExpressao(sql, CdsGeral.field(c).name);
        m_origens.push_back(std::move(deOnde));
    }
    m_colunaEntidade = CdsGeral.fieldIndex(QStringLiteral("EMPRESA"));
}

void TdmArqs::conferirTextos(const std::function<const db::Value*(int)>& valor, int linha)
{
    for (const ColunaUnicode& coluna : m_colunasUnicode) {
        const db::Value* v = valor(coluna.indice);
        const QString* texto = v ? std::get_if<QString>(&v->storage()) : nullptr;
        if (!texto)
            continue;
        std::vector<char32_t> faltam = caracteresQueFaltam(*texto);
        if (faltam.empty())
            continue;
        if (m_textosForaDoWin1252.size() >= kTextosNomeados) {
            m_maisTextosForaDoWin1252 = true;
            continue;
        }
        const auto& [tabela, campo] = m_origens[std::size_t(coluna.indice)];
        TextoForaDoWin1252 achado{.tabela = tabela.isEmpty() ? CdsGeral.field(coluna.indice).name : tabela,
                                  .campo = campo.isEmpty() ? CdsGeral.field(coluna.indice).name : campo,
                                  // A memo is never looked up by its text.
                                  .chave =
                                      chaveDoTexto(coluna.indice, valor, coluna.memo ? QString() : *texto),
                                  .texto = trechoDoTexto(*texto),
                                  .caracteres = std::move(faltam)};
        if (achado.chave.isEmpty())
            achado.linha = linha;
        // The entity, which the run's filter reads from the row, when the table's rows are
        // an entity's (its column EMPRESA, or the one the source reads as EMPRESA) and the key
        // does not name it.
        const bool daEntidade =
            m_colunaEntidade >= 0 && !tabela.isEmpty() &&
            (m_origens[std::size_t(m_colunaEntidade)].first == tabela || chaveDaTabela(tabela).empresa) &&
            !chaveDaTabela(tabela).colunas.contains(QStringLiteral("EMPRESA"));
        if (const db::Value* e = daEntidade ? valor(m_colunaEntidade) : nullptr; e && !e->isNull())
            achado.entidade = e->toString().trimmed();
        m_textosForaDoWin1252.push_back(std::move(achado));
    }
}

QString TdmArqs::chaveDoTexto(int coluna, const std::function<const db::Value*(int)>& valor,
                              const QString& texto)
{
    const auto& [tabela, campo] = m_origens[std::size_t(coluna)];
    if (tabela.isEmpty() || campo.isEmpty())
        return {};
    const QStringList& chave = chaveDaTabela(tabela).colunas;
    if (chave.isEmpty())
        return {};
    QStringList valores;
    for (const QString& k : chave) {
        const auto no = std::find(m_origens.begin(), m_origens.end(), std::pair(tabela, k));
        const db::Value* v = no == m_origens.end() ? nullptr : valor(int(no - m_origens.begin()));
        if (!v)
            break;
        valores.append(k + QStringLiteral(" = ") + v->toString().trimmed());
    }
    if (valores.size() == chave.size())
        return valores.join(QStringLiteral(", "));
    if (texto.isEmpty())
        return {};
    // The source does not read the key: the row is looked up by its text (its start, when the
    // source reads a part of it), and named only when no other row of the table has it.
    auto nome = [](const QString& n) {
        return u'"' + QString(n).replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    QStringList colunas;
    for (const QString& k : chave)
        colunas.append(nome(k));
    QStringList achada;
    try {
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        db::Query consulta(transacao,
                           QStringLiteral("SELECT FIRST 2 %1 FROM %2 WHERE %3 STARTING WITH ?")
                               .arg(colunas.join(QStringLiteral(", ")), nome(tabela), nome(campo)));
        consulta.bind(0, db::Value(texto));
        consulta.execute();
        int linhas = 0;
        while (consulta.next()) {
            if (++linhas > 1)
                return {};
            for (int i = 0; i < int(chave.size()); ++i)
                achada.append(chave[i] + QStringLiteral(" = ") + consulta.value(i).toString().trimmed());
        }
    } catch (const db::DbError&) {
        // A column this look-up cannot compare (a view's, say): the row is told by its number.
        return {};
    }
    return achada.join(QStringLiteral(", "));
}

const TdmArqs::ChaveDaTabela& TdmArqs::chaveDaTabela(const QString& tabela)
{
    auto lida = m_chavesPrimarias.find(tabela);
    if (lida == m_chavesPrimarias.end()) {
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        ChaveDaTabela chave{.colunas = chavePrimaria(transacao, tabela),
                            .empresa = temColuna(transacao, tabela, QStringLiteral("EMPRESA"))};
        transacao.commit();
        lida = m_chavesPrimarias.emplace(tabela, std::move(chave)).first;
    }
    return lida->second;
}

int TdmArqs::colunaDoFiltro(bool filter) const
{
    if (!filter || m_carga.Entidade == 0)
        return -1;
    // The entity filter works on the fetched rows, on the text of the column EMPRESA.
    const int coluna = CdsGeral.fieldIndex(QStringLiteral("EMPRESA"));
    if (coluna < 0)
        throw data::DataSetError::fieldNotFound(CdsGeral.name(), QStringLiteral("EMPRESA"));
    return coluna;
}

void TdmArqs::SQL(const QString& t, bool filter, const std::vector<db::Value>& parametros)
{
    prepararFonte(t);
    try {
        db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
        CdsGeral.openFromQuery(transacao, t, parametros);
        transacao.commit();
    } catch (const db::DbError& erro) {
        if (!erroDosDados(erro))
            throw;
        recusarFonte(erro, t);
    }

    if (!m_fonteRecusada) {
        if (const int coluna = colunaDoFiltro(filter); coluna >= 0) {
            const QString alvo = QString::number(m_carga.Entidade);
            CdsGeral.setFilter([alvo, coluna](const data::RecordView& r) {
                return r.value(coluna).toString().trimmed() == alvo;
            });
            CdsGeral.setFiltered(true);
        }
        // The rows the layout reads, those of the run's entity alone.
        prepararConferenciaDeTextos(t, [this](int c) {
            const data::FieldDef& f = CdsGeral.field(c);
            return std::pair(f.originTable, f.originColumn.isEmpty() ? f.name : f.originColumn);
        });
        if (!m_colunasUnicode.empty()) {
            for (int i = 0; i < CdsGeral.recordCount(); ++i) {
                const data::RecordView linha = CdsGeral.recordAt(i);
                std::vector<db::Value> valores(std::size_t(CdsGeral.fieldCount()));
                conferirTextos(
                    [&](int c) {
                        valores[std::size_t(c)] = linha.value(c);
                        return &valores[std::size_t(c)];
                    },
                    i + 1);
            }
        }
    }
    CdsGeral.first();

    m_progresso.parcialTotal(CdsGeral.recordCount() + 1);
    m_progresso.parcialPosicao(0);
    m_progresso.labParcial(QStringLiteral("Gravando o Arquivo => ") + ArqXML);
}

void TdmArqs::abrirFonte(const QString& t, bool filter, const std::vector<db::Value>& parametros)
{
    prepararFonte(t);
    m_emFluxo = true;
    try {
        m_fluxo = std::make_unique<FonteEmFluxo>(m_conexao, t, parametros);
        CdsGeral.openForStreaming(m_fluxo->consulta);
    } catch (const db::DbError& erro) {
        if (!erroDosDados(erro))
            throw;
        recusarFonte(erro, t);
    }
    if (m_fluxo) {
        m_fluxo->colunaEmpresa = colunaDoFiltro(filter);
        m_fluxo->entidade = QString::number(m_carga.Entidade);
        const std::vector<db::ColumnInfo>& colunas = m_fluxo->consulta.columns();
        prepararConferenciaDeTextos(t, [&colunas](int c) {
            const db::ColumnInfo& coluna = colunas[std::size_t(c)];
            return std::pair(coluna.relation, coluna.field.isEmpty() ? coluna.name : coluna.field);
        });
        avancarFonte();
    }

    // The number of rows is known only at the end: the bar has no total until then.
    m_progresso.parcialTotal(0);
    m_progresso.parcialPosicao(0);
    m_progresso.labParcial(QStringLiteral("Gravando o Arquivo => ") + ArqXML);
}

void TdmArqs::avancarFonte()
{
    try {
        while (CdsGeral.streamNextRow(m_fluxo->consulta)) {
            const int coluna = m_fluxo->colunaEmpresa;
            if (coluna < 0 || CdsGeral.value(coluna).toString().trimmed() == m_fluxo->entidade) {
                if (!m_colunasUnicode.empty())
                    conferirTextos([this](int c) { return CdsGeral.storedValue(c); }, m_linhasAndadas + 1);
                return;
            }
        }
    } catch (const db::DbError& erro) {
        // A value that fails while rows are fetched: what was written of this layout goes.
        if (!erroDosDados(erro))
            throw;
        recusarFonte(erro, m_fluxo->consulta.sql());
        return;
    }
    // The end: the read-only transaction is finished at once.
    m_fluxo->transacao.commit();
    m_fluxo.reset();
}

void TdmArqs::fecharFonte() noexcept
{
    // Rolled back by its destructor: a read-only transaction loses nothing.
    m_fluxo.reset();
}

void TdmArqs::Incrementar()
{
    if (m_fluxo)
        avancarFonte();
    else if (!m_emFluxo)
        CdsGeral.next();
    ++m_linhasAndadas;
    // The window stays painted and the bar moves, without paying for it on every row.
    if (m_intervaloEventos.vencido()) {
        m_progresso.parcialPosicao(m_linhasAndadas);
        m_progresso.processEvents();
    }
}

void TdmArqs::atenderEventos()
{
    if (m_intervaloEventos.vencido())
        m_progresso.processEvents();
}

int TdmArqs::linhaAtual() const
{
    if (m_emFluxo)
        return CdsGeral.isActive() && !CdsGeral.isEmpty() ? m_linhasAndadas + 1 : 0;
    return CdsGeral.isActive() ? CdsGeral.recNo() : 0;
}

QString TdmArqs::caminhoDoArquivo() const
{
    return m_carga.PathXml + ArqXML;
}

void TdmArqs::Fecha_Arq(int size, data::ClientDataSet& cds)
{
    cds.mergeChangeLog();
    fecharArquivo(size, cds.recordCount(), caracteresInvalidos(cds), textosSemWin1252(cds),
                  [&cds](const QString& caminho) { data::savePacket(cds, caminho); });
}

void TdmArqs::Fecha_Arq(Saida& saida)
{
    const int size = saida.registros();
    // A record still being filled is stored too.
    saida.gravar();
    fecharArquivo(size, saida.registros(), saida.caracteresInvalidos(), saida.textosSemWin1252(),
                  [&saida](const QString& caminho) { saida.salvar(caminho); });
}

void TdmArqs::fecharArquivo(int size, int registros, const std::vector<CaractereInvalido>& invalidos,
                            const std::vector<TextoDaSaidaSemWin1252>& semWin1252NaSaida,
                            const std::function<void(const QString&)>& salvar)
{
    fecharFonte();
    m_pais.clear();
    for (data::ClientDataSet* ver : {&CdsVer, &CdsVer2, &CdsVer3}) {
        if (!ver->filterText().isEmpty())
            ver->setFilterText(QString());
    }

    const QString caminho = caminhoDoArquivo();
    avisarCaracteresInvalidos(invalidos);
    // A text the writer read outside its source (a look-up of its own in a database made in
    // Unicode) reached a record with '?' for what the code page lacks, past the source's check:
    // told and handled as a source's text, unless the source's own texts already leave the
    // layout out. A WIN1252 database gives no such text, and its files stay as they were.
    if (!m_fonteRecusada && m_textosForaDoWin1252.empty() && m_conexao.unicodeTexts()) {
        for (const TextoDaSaidaSemWin1252& t : semWin1252NaSaida) {
            if (m_textosForaDoWin1252.size() >= kTextosNomeados) {
                m_maisTextosForaDoWin1252 = true;
                break;
            }
            m_textosForaDoWin1252.push_back({.campo = t.nomeDoCampo,
                                             .linha = t.registro,
                                             .texto = trechoDoTexto(t.texto),
                                             .caracteres = caracteresQueFaltam(t.texto)});
        }
    }
    // A source text that the court's code page lacks leaves its layout out, as a source that
    // could not be read does: the places of such texts are told.
    const bool semWin1252 = !m_fonteRecusada && !m_textosForaDoWin1252.empty();
    if (semWin1252)
        logTextosForaDoWin1252(descricaoDosTextos(m_textosForaDoWin1252, m_maisTextosForaDoWin1252));
    m_textosForaDoWin1252.clear();
    m_maisTextosForaDoWin1252 = false;
    m_colunasUnicode.clear();
    // A layout whose source could not be read has no file, not even an empty one.
    const bool gravar = !m_fonteRecusada && !semWin1252 && (size > 0 || m_carga.CkReg);
    m_fonteRecusada = false;
    if (gravar) {
        // Written under a temporary name and renamed over any older file.
        salvar(caminho);
    } else {
        // No stale file of a layout that ran stays in the folder.
        removerArquivo(caminho);
    }

    const bool existe = QFileInfo::exists(caminho);
    if (m_carga.CheckAssinatura && existe) {
        m_cdsHash.append();
        m_cdsHash.setValue(QStringLiteral("HASH"), ArqXML + u';' + MtdMD5File(caminho));
        m_cdsHash.post();
    }

    qint64 bytes = existe ? QFileInfo(caminho).size() : (registros > 0 ? 1 : 0);
    const port::Decimal kb = port::Decimal::fromInt(bytes).divided(port::Decimal::fromInt(1024), 3);
    QString status;
    ImagemEstado imagem = ImagemEstado::Sucesso;
    if (QtdErros != 0) {
        status = QString::number(QtdErros) + QStringLiteral(" REGISTROS COM ERROS!");
        imagem = ImagemEstado::Erros;
    } else if (TipoERRO == u"ADVERTENCIA") {
        status = QStringLiteral("COM ADVERTÊNCIA!");
        imagem = ImagemEstado::Advertencias;
    } else if (size == 0) {
        imagem = ImagemEstado::SemRegistros;
    }
    m_progresso.completarLinha(QString::number(size), port::PtBr::formatDate(QDate::currentDate()),
                               port::PtBr::formatNumber(kb, 3, false) + QStringLiteral(" Kb"), status,
                               imagem);
    m_arquivos.push_back({.layout = Arq,
                          .arquivo = ArqXML,
                          .registros = size,
                          .segundos = m_relogio.isValid() ? double(m_relogio.nsecsElapsed()) / 1e9 : 0.0,
                          .gravado = existe,
                          .construido = true,
                          .status = status});

    QtdErros = 0;
    TipoERRO.clear();
    // The rows walked so far, then the file itself: the bar ends full.
    if (m_emFluxo)
        m_progresso.parcialTotal(m_linhasAndadas + 1);
    m_progresso.parcialPosicao(m_linhasAndadas);
    m_emFluxo = false;
    m_linhasAndadas = 0;
    m_progresso.avancarParcial();
    m_progresso.avancarTotal();
    m_progresso.labParcial(QStringLiteral("Finalizado o Arquivo => ") + ArqXML);
    m_progresso.processEvents();
}

void TdmArqs::avisarCaracteresInvalidos(const std::vector<CaractereInvalido>& invalidos)
{
    // The packet writer turns characters that XML cannot carry into blanks, so the file stays
    // readable; the user learns where they were.
    for (const CaractereInvalido& i : invalidos) {
        Log(QStringLiteral("CARACTERE.00001"), QStringLiteral("Caractere inválido"), QStringLiteral("A"), Arq,
            QStringLiteral("O campo ") + i.nomeDoCampo + QStringLiteral(" do registro ") +
                QString::number(i.registro) + QStringLiteral(" do arquivo ") + ArqXML +
                QStringLiteral(" tem um caractere de controle, gravado como espaço."),
            QStringLiteral("Corrija o texto no cadastro de origem (caracteres de controle costumam vir de "
                           "textos copiados de outros programas)."),
            i.registro);
    }
}

void TdmArqs::ProcedureVazia()
{
    m_progresso.parcialTotal(1);
    m_progresso.parcialPosicao(0);
    m_progresso.avancarParcial();
    m_progresso.avancarTotal();
    m_progresso.processEvents();
}

QString TdmArqs::AchaDataMovimento() const
{
    if (m_carga.TipoArq == u"CARGA INICIAL")
        return QStringLiteral("'31.12.%1'").arg(m_carga.Ano.toInt() - 1);
    if (m_carga.TipoArq == QStringLiteral("PEÇAS DE PLANEJAMENTO"))
        return QStringLiteral("'01.01.%1'").arg(m_carga.Ano);
    return {};
}

void TdmArqs::Log(const QString& erro, const QString& descricao, const QString& tipo, const QString& arquivo,
                  const QString& problema, const QString& solucao, int linha)
{
    m_cdsLog.append();
    m_cdsLog.setValue(QStringLiteral("erro"), erro);
    m_cdsLog.setValue(QStringLiteral("descricao"), descricao);
    m_cdsLog.setValue(QStringLiteral("tipo"), tipo);
    m_cdsLog.setValue(QStringLiteral("Arquivo"), arquivo);
    m_cdsLog.setValue(QStringLiteral("problema"), problema);
    m_cdsLog.setValue(QStringLiteral("solucao"), solucao);
    m_cdsLog.setValue(QStringLiteral("linha"), linha);
    m_cdsLog.post();

    if (tipo == u"A") {
        ++AdvertenciasGeral;
        TipoERRO = QStringLiteral("ADVERTENCIA");
        return;
    }
    ++ErrosGeral;
    ++QtdErros;
    TipoERRO = QStringLiteral("ERRO");
    m_progresso.labContaErros(QString::number(ErrosGeral) + (ErrosGeral > 1
                                                                 ? QStringLiteral(" Erros Encontrados.")
                                                                 : QStringLiteral(" Erro Encontrado.")));
}

QString TdmArqs::MtdMD5File(const QString& asArquivo)
{
    return core::MtdMD5File(asArquivo);
}

void TdmArqs::FazHashArquivos()
{
    if (!m_carga.CheckAssinatura)
        return;
    QStringList linhas;
    for (int i = 0; i < m_cdsHash.physicalRowCount(); ++i)
        linhas.append(m_cdsHash.physicalRow(i).values.at(0).toString());
    // The names are capital letters, digits, "_" and ".": the plain text order is the
    // alphabetical order of the file names.
    std::sort(linhas.begin(), linhas.end());
    QByteArray conteudo;
    for (const QString& linha : linhas)
        conteudo += port::toWin1252(linha) + "\r\n";
    port::writeFileAtomic(m_carga.PathXml + kArquivoHash, conteudo);
}

QString mensagemErroGeracao(const QString& descricao)
{
    return QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: ") + descricao;
}

QString descricaoDoErro(const std::exception& erro)
{
    if (const auto* e = dynamic_cast<const ErroGeracao*>(&erro))
        return e->message();
    if (const auto* e = dynamic_cast<const db::DbError*>(&erro)) {
        // The database layer's lines in Portuguese alone, when it has some.
        const QString linhas = core::linhasDoBanco(e->message());
        return linhas.isEmpty() ? e->message() : linhas;
    }
    if (const auto* e = dynamic_cast<const data::DataSetError*>(&erro))
        return e->message();
    if (const auto* e = dynamic_cast<const port::IoError*>(&erro))
        return e->reason() + QStringLiteral(" (") + e->path() + u')';
    return QString::fromUtf8(erro.what());
}

} // namespace engine
