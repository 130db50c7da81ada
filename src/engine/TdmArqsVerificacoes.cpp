// The shared checks and lookups of the layout writers. Each reports what it finds as log
// rows and never stops the writer; only a missing court table or a query error stops the
// run (bad numbers in the source data are written as they are, never a conversion error).
#include "engine/TdmArqs.h"

#include <algorithm>

#include <QFileInfo>

#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "controls/TaxIdRules.h"
#include "engine/ErroGeracao.h"
#include "engine/Formatacao.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "port/FileLookup.h"

namespace engine {

namespace {

// Quote character that log messages put around file names, codes and searched values.
const QChar kAspas = u'"';

// Wraps a text in double quotes for a log message, so an empty value still shows up as a visible
// pair of quotes.
QString entreAspas(const QString& texto)
{
    return kAspas + texto + kAspas;
}

// True only for a non-empty text made wholly of the ASCII digits 0 to 9. A sign, blank, separator
// or empty text gives false, so VerificaLEI skips its integer query instead of binding a text that
// is no number.
bool somenteNumeros(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// One row of kErrosLei: the law's origin as the caller passes it in `tipo`, the log code, and the
// menu path shown as the solution.
struct ErroLei {
    const char16_t* tipo;
    const char* codigo;
    const char16_t* solucao;
};

// Errors of a law cited without number or year, by the origin of the law.
const ErroLei kErrosLei[] = {
    {u"ORCAMENTO", "VERIF.LEI.00001", u"Orçamento > Parâmetros > Orçamentário"},
    {u"PPA", "VERIF.LEI.00002",
     u"PPA > Lei do PPA > Campo Lei e Data da Lei ou verifique se todas as leis foram importadas e existem "
     u"no "
     u"menu Alterações."},
    {u"LDO", "VERIF.LEI.00003", u"LDO > Lei da LDO > Campo Lei e Data da Lei"},
    {u"LEI", "VERIF.LEI.00004", u"LANÇTO MANUAL > 01.00 - Lei > Cadastre a Lei por completo"},
    {u"CONSELHO", "VERIF.LEI.00005",
     u"LANÇTO MANUAL > 05.00 - Conselho Municipal > 05.01 Cadastro > Campo Lei e Ano"},
    {u"BENEFICIO", "VERIF.LEI.00006",
     u"LANÇTO MANUAL > 06.00 - Previdencia > 06.01 Beneficio > Campo Lei e Ano"},
    {u"CONTRIBUICAO", "VERIF.LEI.00007",
     u"LANÇTO MANUAL > 06.00 - Previdencia > 06.02 Contribuição > Campo Lei e Ano"},
    {u"REMUNERACAO", "VERIF.LEI.00008",
     u"LANÇTO MANUAL > 11.00 - Responsáveis > 11.02 Remuneração > Campo Lei e Ano"},
    {u"SCI", "VERIF.LEI.00009", u"LANÇTO MANUAL > 10.00 - Controle Interno > 10.01 SCI > Campo Lei e Ano"},
    {u"DIVIDAPUBLICA", "VERIF.LEI.00010",
     u"LANÇTO MANUAL > 12.00 - Divida Publica > 12.01 Inscrição > Campo Lei e Ano"},
    {u"PATRIMONIO", "VERIF.LEI.00011", u"PATRIMONIO > Cadastro > Aba Origem > Numero e data do Docto."},
};

// The first part of a contract or amendment number before "/" ("0" for an empty text),
// without blanks and with "0" in front up to eleven characters.
QString parteNumero(const QString& numero)
{
    // An empty number becomes "0", so it pads to all zeros. Otherwise only the text before the
    // first "/" is kept, e.g. "12 3/2019" gives "12 3".
    QString parte = numero.isEmpty() ? QStringLiteral("0") : numero.section(u'/', 0, 0);
    parte.remove(u' ');
    // Once the blanks are gone, "123" pads to "00000000123"; numeroZero then tests that padded
    // part.
    return core::STRZERO(parte, 11);
}

// The zero test of a number part. The old test read the part as an integer and stopped the
// run on a part that was no number; such a part counts here as a number that is not zero,
// and is written as it is.
bool numeroZero(const QString& parte)
{
    // A part counts as zero only when every character is '0', as in "00000000000"; a part holding
    // letters or other characters is never zero.
    return std::all_of(parte.cbegin(), parte.cend(), [](QChar c) { return c == u'0'; });
}

// Year and month of a date column as one number (201903), a missing launch date counting
// as January 2013.
QString anoMes(const QString& coluna)
{
    // The column expression appears twice through %1. A date of 15 March 2019 gives 2019 * 100 + 3
    // = 201903, which compares directly with the reference number that PreparaSQL_* builds from
    // Ano and Mes.
    return QStringLiteral("(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1))").arg(coluna);
}

} // namespace

// Each call opens its own read-only transaction, reads every row into a new dataset and commits
// before returning, so the rows outlive the transaction. The result is named CdsAux and positioned
// on its first row, and callers test isEmpty before reading a value.
data::ClientDataSet TdmArqs::consultar(const QString& sql, const std::vector<db::Value>& parametros)
{
    db::Transaction transacao(m_conexao, db::Transaction::Mode::ReadOnly);
    data::ClientDataSet resultado;
    resultado.setName(QStringLiteral("CdsAux"));
    resultado.openFromQuery(transacao, sql, parametros);
    transacao.commit();
    resultado.first();
    return resultado;
}

void TdmArqs::ArqAplic(const QString& arquivo, data::ClientDataSet& cdsTemp)
{
    // The old filter and open data go before the court table replaces the dataset, so no filter
    // from an earlier use hides rows of the new table.
    cdsTemp.setFiltered(false);
    cdsTemp.setFilter(nullptr);
    cdsTemp.close();
    // A separator is added only when the folder lacks a trailing slash or backslash, so both forms
    // of the setting reach the same table.
    const QString pasta =
        m_pathAplic.endsWith(u'/') || m_pathAplic.endsWith(u'\\') ? m_pathAplic : m_pathAplic + u'/';
    // Assigning the loaded table replaces the whole dataset, name included. The caller's name is
    // kept here and put back below, so error messages still name the right dataset.
    const QString nome = cdsTemp.name();
    try {
        cdsTemp = core::lerTabelaTribunal(pasta, arquivo + QStringLiteral(".xml"));
    } catch (const core::TabelaTribunalAusente& ausente) {
        // A missing court table is not logged: it becomes ErroGeracao, which stops the whole run.
        throw ErroGeracao(ausente.message());
    }
    cdsTemp.setName(nome);
    // Leaves the table on its first record, so the caller can read it right away.
    cdsTemp.first();
}

void TdmArqs::AbreXML(const QString& arquivo)
{
    // As in ArqAplic, the previous filter and data are dropped before a file of this run is loaded
    // into CdsVer2.
    CdsVer2.setFiltered(false);
    CdsVer2.setFilter(nullptr);
    CdsVer2.close();
    // Looks under PathXml, the folder where Fecha_Arq saves the generated files, so the requested
    // file must already have been closed earlier in the run.
    const QString pedido = m_carga.PathXml + arquivo + QStringLiteral(".xml");
    const QString caminho = port::findFile(pedido);
    // Unlike ValidaChaveEstrangeira, which only logs a missing parent, a missing file here stops
    // the run.
    if (caminho.isEmpty())
        throw ErroGeracao(QStringLiteral("Arquivo %1 não encontrado.").arg(entreAspas(pedido)));
    CdsVer2 = data::loadPacket(caminho);
    CdsVer2.setName(QStringLiteral("CdsVer2"));
    CdsVer2.first();
}

// `valores` holds one record's key values joined by "|", and `chaveTab` holds the parent's field
// names joined by ";". A value missing from the parent file is only a warning (VALIDA_CHAVE.00002)
// and never stops the writer.
void TdmArqs::ValidaChaveEstrangeira(const QString& tabelaXml, const QString& chaveTab,
                                     const QString& valores)
{
    // The parent file does not change while a writer checks its rows against it: it is read
    // once per writer, not once per row, and its keys are gathered once per set of fields.
    auto pai = m_pais.find(tabelaXml);
    // A parent that is absent gets logged and is not cached, so every later call for that parent
    // logs the warning again.
    if (pai == m_pais.end()) {
        if (port::findFile(m_carga.PathXml + tabelaXml + QStringLiteral(".XML")).isEmpty()) {
            Log(QStringLiteral("VALIDA_CHAVE.00001"), QStringLiteral("Arquivo XML"), QStringLiteral("A"), Arq,
                QStringLiteral("Arquivo XML ") + entreAspas(tabelaXml) +
                    QStringLiteral(" não encontrado e é necessário para validar a integridade dos dados "
                                   "deste XML Filho ") +
                    entreAspas(ArqXML),
                QStringLiteral(
                    "Execute a rotina por completo para gerar os xmls necessários para validação."),
                linhaAtual());
            return;
        }
        AbreXML(tabelaXml);
        // Only a parent that opened is kept, under its file name; its key sets start empty and are
        // filled per field list below.
        pai = m_pais.emplace(tabelaXml, PaiDasChaves{CdsVer2, {}}).first;
    }

    // `exibicao` exists only for the message, where "1|2019" is shown as "1;2019".
    const QStringList partes = valores.split(u'|');
    QString exibicao = valores;
    exibicao.replace(u'|', u';');
    // More than ten values are neither checked nor logged.
    if (partes.size() > 10)
        return;

    // Whole values, compared as texts and with their letter case.
    const QChar separador(0x1F);
    // Key sets are cached by field list and value count, e.g. "NUMERO;ANO#2". The count is part of
    // the cache key because only the first partes.size() fields of chaveTab are used.
    const QString grupo = chaveTab + u'#' + QString::number(partes.size());
    auto chaves = pai->second.chaves.find(grupo);
    if (chaves == pai->second.chaves.end()) {
        const data::ClientDataSet& cds = pai->second.cds;
        const QStringList campos = chaveTab.split(u';');
        std::vector<int> indices;
        for (int i = 0; i < partes.size(); ++i) {
            // When there are more values than named fields, the extra value looks up an empty
            // field name; that field is not found, and the code throws.
            const QString campo = i < campos.size() ? campos.at(i).trimmed() : QString();
            const int indice = cds.fieldIndex(campo);
            // A field missing from the parent stops the run through DataSetError instead of being
            // logged.
            if (indice < 0)
                throw data::DataSetError::fieldNotFound(CdsVer2.name(), campo);
            indices.push_back(indice);
        }
        QSet<QString> conjunto;
        // Every parent record is read once per field set, so each later row costs one set lookup.
        for (int r = 0; r < cds.recordCount(); ++r) {
            const data::RecordView registro = cds.recordAt(r);
            QStringList chave;
            for (const int indice : indices)
                chave.append(registro.value(indice).toString());
            // The 0x1F separator keeps joined values apart, so ("1","23") and ("12","3") give
            // different keys. Matching is by exact text, letter case included, of each value's
            // toString.
            conjunto.insert(chave.join(separador));
        }
        chaves = pai->second.chaves.emplace(grupo, std::move(conjunto)).first;
    }
    // The row's own values are joined with the same separator, so they are compared in the same
    // form as the parent's keys.
    if (chaves->second.contains(partes.join(separador)))
        return;
    Log(QStringLiteral("VALIDA_CHAVE.00002"), QStringLiteral("Arquivo XML"), QStringLiteral("A"), Arq,
        QStringLiteral("Advertência de Integridade Referencial - Lançamento feito no XML ") +
            entreAspas(ArqXML) + QStringLiteral(" não encontrado no XML Pai ") + entreAspas(tabelaXml) +
            QStringLiteral(". Campos: ") + entreAspas(chaveTab) + QStringLiteral(" - Resultado Procurado: ") +
            entreAspas(exibicao),
        QStringLiteral(
            "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se houver "
            "problemas de envio referente a este registro, verificar tais registros nos arquivos sendo "
            "enviado ou ja enviado."),
        linhaAtual());
}

QString TdmArqs::VerificaLEI(const QString& tipo, const QString& varLei, const QString& varAno,
                             const QString& varEmp, const QString& varTipo, bool mostraErro)
{
    // Padding only lengthens: "12" becomes "00012", a longer number stays whole, and an empty text
    // or "0" gives "00000", the missing-law case.
    const QString lei = varLei.trimmed().rightJustified(5, u'0');
    QString ano = varAno.trimmed();
    // A zero number, or a year that is empty or all zeros, means no law. The caller gets an empty
    // string, and a log row is written only when mostraErro is set and the origin appears in
    // kErrosLei.
    if (lei == u"00000" || ano.rightJustified(4, u'0') == u"0000") {
        if (mostraErro) {
            for (const ErroLei& e : kErrosLei) {
                if (tipo == QString::fromUtf16(e.tipo)) {
                    Log(QString::fromLatin1(e.codigo), QStringLiteral("Verificar Lei"), QStringLiteral("E"),
                        Arq, QStringLiteral("Lei/Ano não pode ser vazio"), QString::fromUtf16(e.solucao),
                        linhaAtual());
                    // Only the first matching origin is logged; an origin not in the table logs
                    // nothing.
                    break;
                }
            }
        }
        return {};
    }

    // Laws of PATRIMONIO are searched without the nature filter, and the warning below then shows
    // an empty type.
    const QString natureza = tipo == u"PATRIMONIO" ? QString() : varTipo;
    // A short year gets its century by text comparison: "18" sorts below "30" and becomes "2018",
    // while "85" becomes "1985".
    if (ano.size() < 4) {
        if (ano < u"30" || ano > u"99")
            ano.prepend(QStringLiteral("20"));
        else
            ano.prepend(QStringLiteral("19"));
    }

    // Number, year and entity are integer columns: a text that is no number finds no law.
    bool encontrada = false;
    // A number, year or entity that is not made of digits skips the query and counts as not found,
    // since those columns are integers.
    if (somenteNumeros(lei) && somenteNumeros(ano) &&
        (varEmp.isEmpty() || somenteNumeros(varEmp.trimmed()))) {
        // The optional filters give at most four distinct statement texts. consultaDaRodada
        // prepares each one once and keeps it for the whole run.
        QString sql =
            QStringLiteral("SELECT FIRST 1 LEI_NUMERO FROM VUVAD_LEI WHERE LEI_NUMERO = ? AND LEI_ANO = ?");
        std::vector<db::Value> parametros = {db::Value(std::int64_t(lei.toLongLong())),
                                             db::Value(std::int64_t(ano.toLongLong()))};
        if (!natureza.isEmpty()) {
            sql += QStringLiteral(" AND SUBSTRING(LPAD(NATUREZA, 2) FROM 1 FOR 2) = ?");
            parametros.emplace_back(natureza);
        }
        if (!varEmp.isEmpty()) {
            sql += QStringLiteral(" AND EMPRESA = ?");
            parametros.emplace_back(std::int64_t(varEmp.trimmed().toLongLong()));
        }
        // Parameters are bound by position, in the same order their placeholders were appended to
        // `sql`.
        db::Query& consulta = consultaDaRodada(sql);
        for (int i = 0; i < int(parametros.size()); ++i)
            consulta.bind(i, parametros[std::size_t(i)]);
        consulta.execute();
        // The law counts as found when the query yields at least one row.
        encontrada = consulta.next();
    }
    // A law that is not found is a warning ("A") logged with row number 0, and the formatted
    // number is still returned.
    if (!encontrada && mostraErro) {
        Log(QStringLiteral("VERIF.LEI.00011"), QStringLiteral("Verificar Lei"), QStringLiteral("A"), Arq,
            QStringLiteral("Lei Não Registrada: ") + varLei + QStringLiteral(" Ano: ") + ano +
                QStringLiteral(" Tipo: ") + natureza,
            QStringLiteral(
                "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = "
                "LOA, 06 = LDO, 07 = PPA)"),
            0);
    }
    // For example, lei "12" and ano "18" return "00012/2018", whether or not the law was found.
    return lei + u'/' + ano;
}

QString TdmArqs::ValidarRESP_IdentificResponsavel(const QString& codResponsavel, const QString& tipoMensagem)
{
    // The first three characters give the kind of code ("MAT" for a registration number); the
    // identification follows them, at most 40 characters, with blanks removed.
    const QString tipo = codResponsavel.left(3);
    QString identificacao = codResponsavel.mid(3, 40);
    identificacao.remove(u' ');
    const QString solucao =
        tipoMensagem == u"PATRIMONIO"
            ? QStringLiteral(
                  "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão. Veja "
                  "qual matricula esta cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual > "
                  "11.00 Responsaveis > 11.01 Cadastro e veja se o mesmo código se encontra cadastrado.")
            : QStringLiteral("Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de "
                             "Responsáveis.");
    // An empty identification, or a lone "0", counts as missing for both kinds.
    const bool vazia = identificacao.isEmpty() || identificacao == u"0";
    const QString rotuloCpf = QStringLiteral("CPF do Responsável");
    const QString problemaCpf = QStringLiteral("CPF do Responsavel N.º: ") + entreAspas(identificacao) +
                                QStringLiteral(" é Inválido");

    // A registration number is only checked for emptiness and is padded to ten characters, e.g.
    // "123" becomes "0000000123".
    if (tipo == u"MAT") {
        if (vazia) {
            Log(QStringLiteral("ValidarRESP.00001"), QStringLiteral("Matrícula do Responsável"),
                QStringLiteral("E"), Arq, QStringLiteral("Matrícula do Responsável não pode ser vazio."),
                solucao, linhaAtual());
            return {};
        }
        return identificacao.rightJustified(10, u'0');
    }
    if (vazia) {
        Log(QStringLiteral("ValidarRESP.00002"), rotuloCpf, QStringLiteral("E"), Arq,
            QStringLiteral("CPF do Responsável não pode ser vazio."), solucao, linhaAtual());
        return {};
    }
    // Lengths 14 and 18 are those of masked CPF and CNPJ texts ("000.000.000-00",
    // "00.000.000/0000-00"). Any other length is logged as an invalid CPF.
    if (identificacao.size() == 14) {
        if (!controls::cpfValid(identificacao))
            Log(QStringLiteral("ValidarRESP.00003"), rotuloCpf, QStringLiteral("E"), Arq, problemaCpf,
                solucao, linhaAtual());
    } else if (identificacao.size() == 18) {
        if (!controls::cnpjValid(identificacao))
            Log(QStringLiteral("ValidarRESP.00003"), QStringLiteral("CNPJ do Responsável"),
                QStringLiteral("E"), Arq,
                QStringLiteral("CNPJ do Responsável N.º: ") + entreAspas(identificacao) +
                    QStringLiteral(" é Inválido"),
                solucao, linhaAtual());
    } else {
        Log(QStringLiteral("ValidarRESP.00004"), rotuloCpf, QStringLiteral("E"), Arq, problemaCpf, solucao,
            linhaAtual());
    }
    // An invalid CPF or CNPJ is logged but still masked and returned, so the record keeps the
    // value as it was entered.
    return MascaraCnpjCpfCei(identificacao);
}

// Returns true for items grouped without a global criterion and for a global bidding split into
// lots, and false for global without lots or plain by item. LicitacaoTIPO records which case
// applied, for the SQL trace.
bool TdmArqs::FazAgrupamentoItens()
{
    data::ClientDataSet parametro = consultar(
        QStringLiteral("SELECT COALESCE(AGRUPACAO, '1') AS AGRUPACAO FROM PARAMCOPRAS WHERE ID = 1"));
    // A missing parameter row counts as "1", the same value COALESCE gives for a null AGRUPACAO.
    QString agrupacao =
        parametro.isEmpty() ? QStringLiteral("1") : parametro.value(QStringLiteral("AGRUPACAO")).toString();
    agrupacao.remove(u' ');
    const bool agrupado = agrupacao == u"1";

    // Only the first bidding sent on DTemp is read. Without one, numLic and criterio stay empty
    // and the bidding counts as not global.
    data::ClientDataSet licitacao =
        consultar(QStringLiteral("SELECT NUMLIC, DISCR7 FROM CADLIC WHERE DTENVIO_TCE = ?"),
                  {db::Value(m_carga.DTemp)});
    QString numLic;
    QString criterio;
    if (!licitacao.isEmpty()) {
        numLic = licitacao.value(QStringLiteral("NUMLIC")).toString();
        criterio = licitacao.value(QStringLiteral("DISCR7")).toString().trimmed();
    }
    const bool global = criterio == u"Menor Preco Global" || criterio == u"Maior Desconto Global" ||
                        criterio == u"Menor Acrescimo Global";
    bool porLote = false;
    if (global) {
        // porLote is true when no item of the bidding lacks a lot number, which includes a bidding
        // with no item rows at all.
        porLote = consultar(QStringLiteral(
                                "SELECT FIRST 1 CADPROLIC.NUMLIC FROM CADPROLIC WHERE CADPROLIC.NUMLIC = ? "
                                "AND (CADPROLIC.LOTELIC IS NULL)"),
                            {db::Value(numLic)})
                      .isEmpty();
    }
    // The cases are tested in this order: a global criterion overrides the grouping parameter, and
    // with neither the result is "by item".
    if (agrupado && !global) {
        LicitacaoTIPO = QStringLiteral(" - Agrupamento por Itens (NÃO Global)");
        return true;
    }
    if (global && !porLote) {
        LicitacaoTIPO = QStringLiteral(" - Global (NÃO é por Lote)");
        return false;
    }
    if (global) {
        LicitacaoTIPO = QStringLiteral(" - Global (por Lote)");
        return true;
    }
    LicitacaoTIPO = QStringLiteral(" - Por Item");
    return false;
}

QString TdmArqs::AchaSituacaoPublic(const QString& numeroLic, const QString& procLic, const QString& criterio)
{
    // `criterio` is SQL of the calling writer, never a value from outside.
    data::ClientDataSet situacao = consultar(
        QStringLiteral("SELECT FIRST 1 MODELO_RTF.SITUACAOTCE AS PLIC_SITUACAO FROM MODELO_RTF INNER JOIN "
                       "DOCUMENTOS_RTF ON DOCUMENTOS_RTF.TIPO = MODELO_RTF.CODIGO WHERE "
                       "(COALESCE(MODELO_RTF.SITUACAOTCE, '') <> '') AND DOCUMENTOS_RTF.NUMLIC = ? ") +
            criterio,
        {db::Value(numeroLic)});
    // With no parametrized document found, the result is empty and is logged as a required value,
    // but the writer goes on.
    const QString resultado =
        situacao.isEmpty() ? QString() : situacao.value(QStringLiteral("PLIC_SITUACAO")).toString().trimmed();
    if (resultado.isEmpty()) {
        Log(QStringLiteral("ACHA_SITUACAO_PUBLIC.00001"), QStringLiteral("Situação da Licitação"),
            QStringLiteral("E"), Arq,
            QStringLiteral("Situação da Licitação Nº.: ") + entreAspas(procLic) +
                QStringLiteral(" não Informado e é necessário."),
            QStringLiteral("Complete informação em Lcto Manual > Documentos > Parametrização"), linhaAtual());
    }
    return resultado;
}

LoteLicitacao TdmArqs::BuscaLoteLicitacao(const QString& varNumeroLic, const QString& varProcLic,
                                          const QString& numeroLote)
{
    // COALESCE turns a null lot into 0, so an item row without a lot reads as "0".
    data::ClientDataSet item = consultar(
        QStringLiteral(
            "SELECT FIRST 1 COALESCE(H.LOTELIC, 0) AS PLIC_LOTEITEM FROM CADPROLIC H WHERE H.NUMLIC = ?"),
        {db::Value(varNumeroLic)});
    // A bidding without any item row counts as one with batches.
    const QString lote =
        item.isEmpty() ? QString() : item.value(QStringLiteral("PLIC_LOTEITEM")).toString().trimmed();
    // Items without a lot are written by item ("2") with lot "0". A bidding with no item rows
    // gives an empty text, which takes the lot path below.
    if (lote == u"0")
        return {.PLIC_LoteItem = QStringLiteral("2"), .LOTE_NumeroLote = QStringLiteral("0")};
    // The digits as a number without leading zeros. The old integer conversion stopped the run
    // on a batch number of more than ten digits; such a number is written whole instead.
    QString digitos = somenteDigitos(numeroLote);
    // Leading zeros go but one digit stays: "007" becomes "7" and "000" becomes "0"; a lot number
    // with no digits at all becomes "0".
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return {.PLIC_LoteItem = QStringLiteral("1"),
            .LOTE_NumeroLote = digitos.isEmpty() ? QStringLiteral("0") : digitos};
}

QString TdmArqs::AchaCNPJFornecedor(const QString& cnpj)
{
    // When several suppliers share the tax number, the one with the lowest CODIF gives the name;
    // with none, the result is empty.
    data::ClientDataSet fornecedor = consultar(
        QStringLiteral("SELECT FIRST 1 NOME FROM DESFOR WHERE INSMF = ? ORDER BY CODIF"), {db::Value(cnpj)});
    return fornecedor.isEmpty() ? QString() : fornecedor.value(QStringLiteral("NOME")).toString();
}

QString TdmArqs::ProcuraReceitaManual(const QString& codigo)
{
    // An empty code, or one starting with '0', is shown as VAZIO, but only in the message; the
    // search uses AchaCODRE's result.
    const QString exibido = codigo.isEmpty() || codigo.startsWith(u'0') ? QStringLiteral("VAZIO") : codigo;
    const QString codigoTce = AchaCODRE(codigo);
    // CdsVer must already hold a table with ESPRC_CODIGO. Without that field the run stops.
    const int campo = CdsVer.fieldIndex(QStringLiteral("ESPRC_CODIGO"));
    if (campo < 0)
        throw data::DataSetError::fieldNotFound(CdsVer.name(), QStringLiteral("ESPRC_CODIGO"));
    // A linear scan that compares exact texts, stopping at the first match.
    for (int r = 0; r < CdsVer.recordCount(); ++r) {
        if (CdsVer.recordAt(r).value(campo).toString() == codigoTce)
            return codigoTce;
    }
    // A code that is not found is a warning with row number 0, and the caller gets an empty code.
    Log(QStringLiteral("RECEITA"), QStringLiteral("Localizar Receita"), QStringLiteral("A"), Arq,
        QStringLiteral("Cód. Receita ") + entreAspas(exibido) +
            QStringLiteral("  não foi parametrizado ou não é valido de acordo com os padrões do APLIC."),
        QStringLiteral(
            "Tente parametriza-la em Configurações > Receitas > Aba Deduções. Verifique as contas de "
            "dedução desta tela, ou verifique o código de receita no contas."),
        0);
    return {};
}

void TdmArqs::FazAnaliseDeducao()
{
    // Deduction codes begin with the first prefix, or with the second one when there is one.
    QString sql =
        QStringLiteral("SELECT D.CODRE FROM RECORC_DEDUCOES D INNER JOIN RECORC R ON R.FICHA = D.FICHA "
                       "WHERE R.EMPRESA = ? AND D.COD_TCE IS NULL AND (D.CODRE_REF STARTING WITH ?");
    // CodRECDeduz1 and CodRECDeduz2 must be set before this is called; the second prefix is used
    // only when it is not empty.
    std::vector<db::Value> parametros = {db::Value(m_carga.Entidade), db::Value(CodRECDeduz1)};
    if (!CodRECDeduz2.isEmpty()) {
        sql += QStringLiteral(" OR D.CODRE_REF STARTING WITH ?");
        parametros.emplace_back(CodRECDeduz2);
    }
    // The parenthesis opened before the first prefix closes here, so the optional OR stays inside
    // the entity and COD_TCE filters.
    sql += QStringLiteral(") ORDER BY D.CODRE_REF, D.CODRE");
    const data::ClientDataSet deducoes = consultar(sql, parametros);
    // Only the first deduction, in CODRE_REF and CODRE order, is named in the single log row.
    if (deducoes.isEmpty())
        return;
    Log(QStringLiteral("ANÁLISE.00001"), QStringLiteral("Análise Dedução"), QStringLiteral("E"), Arq,
        QStringLiteral("A Receita de Deduções ") +
            entreAspas(deducoes.value(QStringLiteral("CODRE")).toString()) +
            QStringLiteral(" está sem parametrização e é necessário."),
        QStringLiteral("Configurações > Receitas > Aba Receitas de Dedução"), 0);
}

TrechoSelect TdmArqs::PreparaSQL_CONT_NUMADITIVO() const
{
    // Ano "2019" with Mes "03" gives 201903; the initial load always uses month 01, giving 201901.
    const std::int64_t referencia = std::int64_t(
        lerInteiro(m_carga.Ano + (m_carga.TipoArq == u"CARGA INICIAL" ? QStringLiteral("01") : m_carga.Mes)));
    // An amendment is in force in the reference month when it was launched by then and closes
    // in that month or later; the latest launched of those counts.
    const QString vigente =
        QStringLiteral(" FROM CONTRATOSADITAMENTO CA WHERE CA.CONTRATO = CT.CODIGO AND ") +
        anoMes(QStringLiteral("COALESCE(CA.DTLAN, DATE '2013-01-01')")) + QStringLiteral(" <= ? AND ") +
        anoMes(QStringLiteral("CA.DATAENCERRAMENTO")) +
        QStringLiteral(" >= ? ORDER BY COALESCE(CA.DTLAN, DATE '2013-01-01') DESC, CA.TERMO DESC)");
    // Neither this test nor semAditivo in the CONT_* columns has placeholders; only `vigente`
    // binds values.
    const QString semAditivo =
        QStringLiteral("NOT EXISTS(SELECT 1 FROM CONTRATOSADITAMENTO CX WHERE CX.CONTRATO = CT.CODIGO)");
    TrechoSelect trecho;
    // CONT_NUMADITIVO is "00000000000/" plus the year when the contract has no amendments at all,
    // and empty when none is in force. CONT_NATUREZA is '1' in both cases, otherwise the first
    // digit of TIPOHIST when it is 2 to 7, else '99'.
    trecho.texto =
        QStringLiteral("CASE WHEN ") + semAditivo + QStringLiteral(" THEN '00000000000/' || CT.ANO ") +
        QStringLiteral("ELSE COALESCE((SELECT FIRST 1 SUBSTRING(CA.TERMO FROM 1 FOR 8)") + vigente +
        QStringLiteral(", '') END AS CONT_NUMADITIVO, ") +
        QStringLiteral("(SELECT FIRST 1 COALESCE(CA.CODTCE, '')") + vigente +
        QStringLiteral(" AS ADITIVO_XML, ") + QStringLiteral("CASE WHEN ") + semAditivo +
        QStringLiteral(" THEN '1' ") +
        QStringLiteral(
            "ELSE COALESCE((SELECT FIRST 1 CASE WHEN SUBSTRING(CA.TIPOHIST FROM 1 FOR 1) IN "
            "('2', '3', '4', '5', '6', '7') THEN SUBSTRING(CA.TIPOHIST FROM 1 FOR 1) ELSE '99' END") +
        vigente + QStringLiteral(", '1') END AS CONT_NATUREZA, ");
    // `vigente` appears three times, with two placeholders each, so six copies of the reference
    // follow the select-list order.
    for (int i = 0; i < 3; ++i) {
        trecho.parametros.emplace_back(referencia);
        trecho.parametros.emplace_back(referencia);
    }
    return trecho;
}

TrechoSelect TdmArqs::PreparaSQL_CONV_NUMADITIVO() const
{
    const std::int64_t referencia = std::int64_t(
        lerInteiro(m_carga.Ano + (m_carga.TipoArq == u"CARGA INICIAL" ? QStringLiteral("01") : m_carga.Mes)));
    const QString vigente =
        QStringLiteral(" FROM CADCONVADITAMENTO CA WHERE CA.CONVENIO = CV.CONVENIO AND ") +
        anoMes(QStringLiteral("COALESCE(CA.DTLAN, DATE '2013-01-01')")) + QStringLiteral(" <= ? AND ") +
        anoMes(QStringLiteral("CA.DATAENCERRAMENTO")) +
        QStringLiteral(" >= ? ORDER BY COALESCE(CA.DTLAN, DATE '2013-01-01') DESC, CA.TERMO DESC)");
    // Without an amendment in force (or without any) the agreement is its own first term.
    TrechoSelect trecho;
    // CONV_NUMADITIVO falls back to "00000000000/" plus the agreement's year. CONV_NATUREZA falls
    // back to '1'; otherwise TIPOHIST wins, and then value and end date against DTVENC choose '4',
    // '3', '2' or '5'.
    trecho.texto = QStringLiteral("COALESCE((SELECT FIRST 1 SUBSTRING(CA.TERMO FROM 1 FOR 8)") + vigente +
                   QStringLiteral(", '00000000000/' || CV.ANO) AS CONV_NUMADITIVO, ") +
                   QStringLiteral("COALESCE((SELECT FIRST 1 CASE "
                                  "WHEN CA.TIPOHIST IS NOT NULL THEN SUBSTRING(CA.TIPOHIST FROM 1 FOR 1) "
                                  "WHEN CA.VALOR <> 0 AND CA.DATAENCERRAMENTO > CV.DTVENC THEN '4' "
                                  "WHEN CA.VALOR = 0 AND CA.DATAENCERRAMENTO > CV.DTVENC THEN '3' "
                                  "WHEN CA.VALOR <> 0 AND CA.DATAENCERRAMENTO = CV.DTVENC THEN '2' "
                                  "ELSE '5' END") +
                   vigente + QStringLiteral(", '1') AS CONV_NATUREZA, ");
    // `vigente` appears twice here, so four reference values are bound.
    for (int i = 0; i < 2; ++i) {
        trecho.parametros.emplace_back(referencia);
        trecho.parametros.emplace_back(referencia);
    }
    return trecho;
}

NumeroComAditivo TdmArqs::VerificaCONT_NumAditivo(const QString& natContrato, bool mostraErro)
{
    // The current CdsGeral record must carry these columns, CONT_NUMADITIVO and ADITIVO_XML among
    // them, from a source built with PreparaSQL_CONT_NUMADITIVO.
    const QString contNumero = CdsGeral.value(QStringLiteral("CONT_NUMERO")).toString();
    const QString contNumAditivo = CdsGeral.value(QStringLiteral("CONT_NUMADITIVO")).toString();
    const QString contAno = CdsGeral.value(QStringLiteral("CONT_ANO")).toString();
    const QString contratoXml = CdsGeral.value(QStringLiteral("CONTRATO_XML")).toString();
    const QString aditivoXml = CdsGeral.value(QStringLiteral("ADITIVO_XML")).toString();
    const QString n = parteNumero(contNumero);
    const QString a = parteNumero(contNumAditivo);
    NumeroComAditivo r;
    // With "D", the court's own numbers CONTRATO_XML and ADITIVO_XML, padded to 16 by StrZeroB,
    // replace the number/year form.
    const bool numeracaoDoTce = m_carga.vsVUVAD_Contrato == u"D";

    // A nature other than 1 needs both numbers. A missing contract number returns both fields
    // empty; a missing amendment returns the number alone.
    if (natContrato != u"1") {
        const QString solucao = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos");
        if (numeroZero(n)) {
            if (mostraErro)
                Log(QStringLiteral("CONTRATO.ADITIVO.00001"), QStringLiteral("Natureza de Contrato"),
                    QStringLiteral("A"), Arq,
                    QStringLiteral(
                        "Para Natureza de Contrato diferente de 1, o Numero do Contrato precisa ser "
                        "informado."),
                    solucao, linhaAtual());
            return r;
        }
        r.numero = numeracaoDoTce ? StrZeroB(contratoXml, 16) : n + u'/' + contAno;
        if (numeroZero(a)) {
            if (mostraErro)
                Log(QStringLiteral("CONTRATO.ADITIVO.00001"), QStringLiteral("Natureza de Contrato"),
                    QStringLiteral("A"), Arq,
                    QStringLiteral(
                        "Para Natureza de Contrato diferente de 1, o Numero do Aditivo do Contratado "
                        "(Contrato: ") +
                        contNumero + QStringLiteral(") não pode ser vazio"),
                    solucao, linhaAtual());
            return r;
        }
        // For example, CONT_NUMADITIVO "00012/19" gives a = "00000000012" and digits "0001219",
        // whose sixth and seventh digits "19" make "00000000012/2019". An empty ADITIVO_XML falls
        // back to this form even under "D".
        r.numeroAditivo = numeracaoDoTce && !aditivoXml.isEmpty()
                              ? StrZeroB(aditivoXml, 16)
                              : a + QStringLiteral("/20") + somenteDigitos(contNumAditivo).mid(5, 2);
        return r;
    }

    // For nature 1, the number stays empty when it is zero and "D" is not set, while the amendment
    // is always filled.
    if (numeracaoDoTce)
        r.numero = StrZeroB(contratoXml, 16);
    else if (!numeroZero(n))
        r.numero = n + u'/' + contAno;
    // Here a zero amendment is kept, e.g. "00000000000/2019"; an empty contract year falls back to
    // the run's Ano.
    r.numeroAditivo = a + u'/' + (contAno.isEmpty() ? m_carga.Ano : contAno);
    return r;
}

NumeroComAditivo TdmArqs::VerificaCONV_NumAditivo(const QString& natConvenio, bool mostraErro)
{
    const QString convNumero = CdsGeral.value(QStringLiteral("CONV_NUMERO")).toString();
    const QString convNumAditivo = CdsGeral.value(QStringLiteral("CONV_NUMADITIVO")).toString();
    const QString anoConvenio = CdsGeral.value(QStringLiteral("ANOCONVENIO")).toString();
    // Unlike the contract number, only the digits are kept and padded again: "CV-12/2019" gives
    // "000000CV-12", then "00000012", then "00000000012".
    const QString n = core::STRZERO(somenteDigitos(parteNumero(convNumero)), 11);
    const QString a = parteNumero(convNumAditivo);
    NumeroComAditivo r;

    if (natConvenio != u"1") {
        if (numeroZero(n)) {
            if (mostraErro)
                Log(QStringLiteral("CONVÊNIO.ADITIVO.00001"), QStringLiteral("Natureza de Convênio"),
                    QStringLiteral("A"), Arq,
                    QStringLiteral(
                        "Para Natureza de Convênio diferente de 1, o Numero do Convênio precisa ser "
                        "informado."),
                    QStringLiteral("Módulo Contas > Cadastros Auxiliares > Convênios"), linhaAtual());
            return r;
        }
        r.numero = n + u'/' + anoConvenio;
        if (numeroZero(a)) {
            if (mostraErro)
                Log(QStringLiteral("CONVÊNIO.ADITIVO.00001"), QStringLiteral("Natureza de Convênio"),
                    QStringLiteral("A"), Arq,
                    QStringLiteral(
                        "Para Natureza de Convênio diferente de 1, o Numero do Aditivo do Convênio "
                        "(Convênio: ") +
                        convNumero + QStringLiteral(") não pode ser vazio"),
                    QStringLiteral("Módulo Contas > Cadastros Auxiliares > Convênio"), linhaAtual());
            return r;
        }
        // The amendment's year comes from the last two digits of its text, e.g. "00012/19" gives
        // "00000000012/2019".
        r.numeroAditivo = a + QStringLiteral("/20") + somenteDigitos(convNumAditivo).right(2);
        return r;
    }

    if (!numeroZero(n))
        r.numero = n + u'/' + anoConvenio;
    // A zero amendment keeps its raw text, such as the select's default "00000000000/2019";
    // otherwise the part is given the agreement's year.
    r.numeroAditivo = numeroZero(a) ? convNumAditivo : a + u'/' + anoConvenio;
    return r;
}

QString TdmArqs::VerificaCOMD_NumTermo(const QString& grupoChapa, bool /*mostraErro*/)
{
    // The term number has its blanks removed before its digits are taken.
    QString termo = CdsGeral.value(QStringLiteral("COMD_NumTermo")).toString();
    termo.remove(u' ');
    const QString ano = CdsGeral.value(QStringLiteral("ano")).toString();
    const QString digitos = somenteDigitos(termo);
    // "12" pads to "00012" and is not zero; an empty term, or one without digits, gives "00000"
    // and is logged as an error with row number 0.
    if (numeroZero(core::STRZERO(digitos, 5).left(5))) {
        const QString problema = QStringLiteral("Número do Termo não pode ser vazio");
        // Without a group/plate, the log row has no solution text; with one, the solution names
        // the asset to fix.
        if (grupoChapa.isEmpty())
            Log(QStringLiteral("TERMO.00002"), QStringLiteral("Número do Termo"), QStringLiteral("E"), Arq,
                problema, QString(), 0);
        else
            Log(QStringLiteral("TERMO.00001"), QStringLiteral("Número do Termo"), QStringLiteral("E"), Arq,
                problema,
                QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o "
                               "patrimônio Grupo/Chapa: ") +
                    grupoChapa,
                0);
        return {};
    }
    // The number with eleven digits, as IntZero writes it; a longer number keeps its last
    // eleven digits instead of stopping the run as the old integer conversion did.
    QString significativos = digitos;
    // "000123" becomes "123", then "00000000123/2019" when `ano` is "2019". A number longer than
    // eleven digits keeps its last eleven.
    while (significativos.size() > 1 && significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    return core::STRZERO(significativos, 11).right(11) + u'/' + ano;
}

} // namespace engine
