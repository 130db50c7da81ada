// LDO annex layouts: the fiscal goals of the budget-guidelines law, its revenue waivers and
// expense increases with their compensations (from the waiver packet placed beside the files),
// and its fiscal risks.
#include "core/Funcoes.h"
#include "data/Packet.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"

namespace layouts {

using namespace engine;

namespace {

// The LDO's own law, as every annex cites it.
constexpr auto kSqlLeiLdo = R"(
SELECT LEI, EXTRACT(YEAR FROM DTLEI) AS ANOLEI FROM PPA_CADASTRO WHERE MODULO = 'LDO' AND TIPO_LANC = 'NV'
 ORDER BY CODLEI)";

// The waiver packet, placed in the load's folder from outside this program.
constexpr auto kArquivoRenuncia = "LDORENUNCIA.XML";
constexpr auto kSemInformacao = u"SEM INFORMAÇÃO";

struct LeiLdo {
    QString numero;
    QString ano;
};

// Opens the law query (the writers' source, whose record number the log rows carry) and
// returns its first row.
LeiLdo abrirLeiLdo(TdmArqs& e)
{
    // Runs the law query into the shared CdsGeral, so it must be read before any later query in
    // the same writer replaces that result. Only the first row is taken, which is the law with the
    // lowest CODLEI. With no row, number and year are both empty.
    e.SQL(sql(kSqlLeiLdo), false);
    if (e.CdsGeral.isEmpty())
        return {};
    // Both values are read as text from the current row. The year comes from the law's date, not
    // from the load's exercise.
    return {e.CdsGeral.value(QStringLiteral("LEI")).toString(),
            e.CdsGeral.value(QStringLiteral("ANOLEI")).toString()};
}

// The number padded to five, "/", the year (law 34 of 2018: "00034/2018"); empty without number.
QString referenciaLdo(const LeiLdo& lei)
{
    // The number is only trimmed before padding, not reduced to digits. A number with letters
    // therefore reaches the output as it stands. The META_FISCAL writer instead strips and checks
    // its number. Both the waiver and compensation writers build their reference here, which keeps
    // the two files matching in renunciaGravada.
    return core::Empty(lei.numero) ? QString() : core::STRZERO(core::AllTrim(lei.numero), 5) + u'/' + lei.ano;
}

// The waiver packet of the load's folder, found whatever its letter case.
struct Renuncias {
    // True only when findFile returned a path for the waiver packet in the load's folder.
    bool existe = false;
    // Starts true, so a missing file counts as readable. Only a packet that fails to load turns it
    // false.
    bool legivel = true; // false: the file is no data packet and nothing was read from it
    // Left empty when the file is missing or cannot be read.
    data::ClientDataSet linhas;
};

// Reads the packet once per writer, so the waiver and compensation writers each read it
// separately.
Renuncias lerRenuncias(const TdmArqs& e)
{
    Renuncias r;
    // PathXml is joined directly to the file name, so it must already end in a separator.
    const QString caminho = port::findFile(e.carga().PathXml + QString::fromLatin1(kArquivoRenuncia));
    r.existe = !caminho.isEmpty();
    if (!r.existe)
        return r;
    try {
        // Only PacketError is caught. Any other exception from the load leaves this function.
        r.linhas = data::loadPacket(caminho);
    } catch (const data::PacketError&) {
        // Nothing read is kept: linhas stays empty and existe stays true, so callers tell
        // "unreadable" from "absent".
        r.legivel = false;
    }
    return r;
}

// A waiver packet that cannot be read: the annex is not written from a guess.
void logarRenunciasIlegiveis(TdmArqs& e, const Checagem& c)
{
    // The message names the packet file and says no annex was produced. The check passed in sets
    // the code and the suggested solution.
    logarSemLinha(e, c,
                  QStringLiteral("O arquivo ") + QString::fromLatin1(kArquivoRenuncia) +
                      QStringLiteral(" da pasta da carga não é um pacote de dados válido e não foi lido; o "
                                     "anexo não foi gerado."));
}

// ---------------------------------------------------------------------------------------
// LDO_AMF_META_FISCAL: one record per fiscal-goal type (1 to 5) and value type (1 to 9).

constexpr Layout kMetaFiscal{
    .nome = u"LDO_AMF_META_FISCAL",
    .saida = u"CdsLDO_AMF_META_FISCAL",
    .campos = {Livre(u"LEI_Numero", 10), I(u"TMF_Codigo"), I(u"TVMF_Codigo"), V(u"LAMF_Valor", 17)},
};

// Binds the load's exercise year to the ?. Only goal set COD 1 is read, and its six value columns
// are used.
constexpr auto kSqlMetaFiscal = R"(
SELECT   * FROM   LDO_META LM WHERE   LM.ANO = ?  and LM.COD = 1 )";

// Same year and COD filter as the goal query, over the comparison table with the three prior-year
// columns.
constexpr auto kSqlComparada = R"(
SELECT   * FROM   LDO_COMPARADA LC WHERE   LC.ANO = ?  and LC.COD = 1 )";

// The six goal values (value types 1 to 6) and the three comparison values (value types 7
// to 9), as the columns that hold them.
constexpr const char* kValoresMeta[] = {"VCRRA", "VCSTA", "VCRRB", "VCSTB", "VCRRC", "VCSTC"};
// Indexed by value type minus seven: type 7 takes VANO3, 8 takes VANO2, 9 takes VANO1.
constexpr const char* kValoresComparada[] = {"VANO3", "VANO2", "VANO1"};

// Logged when the law number holds no digit at all. The annex is then not written.
const Checagem kMetaFiscal00001{"LDO_AMF_META_FISCAL.00001", u"Lei da LDO",
                                u"LDO > Lei da LDO > Campo Lei (informe o número da lei em algarismos)"};

// Writes one finished record, setting the four layout fields in layout order before gravar.
void FazerGravacaoLDO_AMF_META_FISCAL(Saida& s, const QString& leiLdo, int meta, int tipoValor,
                                      const port::Decimal& valor)
{
    s(u"LEI_Numero", leiLdo);
    s(u"TMF_Codigo", QString::number(meta));
    s(u"TVMF_Codigo", QString::number(tipoValor));
    s(u"LAMF_Valor", valor);
    s.gravar();
}

// ---------------------------------------------------------------------------------------
// LDO_AMF_RENUNCIA_REC_AUMEN_DES: one record per revenue waiver, then the expense increase.

constexpr Layout kRenuncia{
    .nome = u"LDO_AMF_RENUNCIA_REC_AUMEN_DES",
    .saida = u"CdsLDO_AMF_RENUNCIA_REC_AUMEN_DES",
    .campos = {Livre(u"LEI_Numero", 10), I(u"LAMFRRAD_Tipo"), I(u"LAMFRRAD_NumSequencial"),
               V(u"LAMFRRAD_Valor", 17), S(u"LAMFRRAD_Descricao", 255)},
};

const Checagem kRenuncia00001{
    "LDO_AMF_RENUNCIA_REC_AUMEN_DES.00001", u"Arquivo LDORENUNCIA.XML",
    u"Gere novamente o arquivo LDORENUNCIA.XML no Módulo PPA/LDO e coloque-o na pasta "
    u"da carga."};

// Writes one waiver or expense-increase record. tipo 1 is a revenue waiver and tipo 2 is the
// expense increase, as the writer below uses them.
void mapearRenuncia(Saida& s, const QString& lei, int tipo, int sequencia, const port::Decimal& valor,
                    const QString& descricao)
{
    s(u"LEI_Numero", lei);
    s(u"LAMFRRAD_Tipo", QString::number(tipo));
    s(u"LAMFRRAD_NumSequencial", QString::number(sequencia));
    s(u"LAMFRRAD_Valor", valor);
    s(u"LAMFRRAD_Descricao", descricao);
    s.gravar();
}

// ---------------------------------------------------------------------------------------
// LDO_AMF_COMPENSACAO: one record per revenue waiver found in the waiver layout's file.

constexpr Layout kCompensacao{
    .nome = u"LDO_AMF_COMPENSACAO",
    .saida = u"CdsLDO_AMF_COMPENSACAO",
    .campos = {Livre(u"LEI_Numero", 10), I(u"LAMFRRAD_Tipo"), I(u"LAMFRRAD_NumSequencial"),
               I(u"LAMFC_NumSequencial"), V(u"LAMFC_Valor", 17), S(u"LAMFC_Descricao", 255)},
};

// Logged when a compensation text holds no digit. The record is still written with zero.
const Checagem kCompensacao00001{"LDO_AMF_COMPENSACAO.00001", u"COMPENSAÇÃO",
                                 u"Módulo PPA/LDO > Programas LDO > Dig. Anexos > Aba Renuncia Receitas > "
                                 u"Campo Compensação"};
// Used when the waiver packet exists but cannot be loaded.
const Checagem kCompensacao00003{"LDO_AMF_COMPENSACAO.00003", u"Arquivo LDORENUNCIA.XML",
                                 u"Gere novamente o arquivo LDORENUNCIA.XML no Módulo PPA/LDO e coloque-o na "
                                 u"pasta da carga."};
// Used when a packet row has no matching waiver record in the waiver layout's output file.
const Checagem kCompensacao00002{
    "LDO_AMF_COMPENSACAO.00002", u"COMPENSAÇÃO",
    u"Gere os 2 XMLS juntos para tentar resolver o problema. Verifique tambem se "
    u"foi lançado os registros no sistema de PPA/LDO."};

// The compensation amount as the user typed it, in the regional form ("1.500,50" is
// 1500.50, "1.500" is 1500): thousands points and any other character are dropped, the
// comma is the decimal separator. nullopt when no digit is left.
std::optional<port::Decimal> valorCompensacao(const QString& compe)
{
    // Only ASCII digits and commas are kept; a Unicode digit from another script is dropped. "R$
    // 1.500,50" becomes "1500,50".
    QString texto;
    for (const QChar c : compe) {
        if (c.isDigit() && c.unicode() < 128)
            texto.append(c);
        else if (c == u',')
            texto.append(c);
    }
    // digitos is texto without its commas, since texto holds only digits and commas: "1500,50"
    // gives "150050".
    const QString digitos = somenteDigitos(texto);
    // Text with no digit, such as "" or "abc", gives nullopt. "0,00" still yields a value, zero.
    if (digitos.isEmpty())
        return std::nullopt;
    // A well-formed comma decimal such as "1500,50" gives 1500.50.
    if (const auto valor = port::Decimal::parse(texto, u','))
        return valor;
    // When the comma form does not parse, for example "1,2,3", the commas are dropped and the
    // digits parse as 123.
    return port::Decimal::parse(digitos);
}

// Whether the waiver file holds the waiver of type 1 with that sequence under the law.
bool renunciaGravada(const data::ClientDataSet& renuncias, const QString& lei, int sequencia)
{
    // Linear scan over every written record. The law reference is compared as exact text, and only
    // type-1 records are candidates.
    for (int i = 0; i < renuncias.recordCount(); ++i) {
        const data::RecordView r = renuncias.recordAt(i);
        if (r.value(QStringLiteral("LEI_Numero")).toString() == lei &&
            r.value(QStringLiteral("LAMFRRAD_Tipo")).toInt() == 1 &&
            r.value(QStringLiteral("LAMFRRAD_NumSequencial")).toInt() == sequencia)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// LDO_ARF_PASSIVO_RISCOS: one record per fiscal risk of the register.

constexpr Layout kRiscos{
    .nome = u"LDO_ARF_PASSIVO_RISCOS",
    .saida = u"CdsLDO_ARF_PASSIVO_RISCOS",
    .campos = {Livre(u"LEI_Numero", 10), I(u"TPC_Codigo"), S(u"LARFPR_DescricaoPassivo", 255),
               V(u"LARFPR_Valor", 17), S(u"LARFPR_DescricaoProvidencias", 255)},
};

// Reads every registered risk in CODIGO order. The view's LEI column is selected, but the writer
// cites the LDO law instead.
constexpr auto kSqlRiscos = R"(
SELECT   A.LEI,   A.tipo,   A.PASSIVO,   A.VALOR,   A.providencia FROM   VUVAD_LDORISCO A
 ORDER BY A.CODIGO)";

// Every type of risk must be registered at least once.
constexpr const char16_t* kTiposDeRisco[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"99"};

// Logged once when the register has no row at all.
const Checagem kRiscos00001{"LDO_ARF_PASSIVO_RISCOS.00001", u"LDO Passivo Riscos",
                            u"Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos"};
// Logged once for each required type that no row carries.
const Checagem kRiscos00002{"LDO_ARF_PASSIVO_RISCOS.00002", u"LDO Passivo Riscos",
                            u"Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos"};

// Maps one risk row; the caller calls gravar. An empty TIPO leaves TPC_Codigo unset.
void mapearRisco(Saida& s, const Fonte& f, const QString& lei)
{
    s(u"LEI_Numero", lei);
    if (!f.vazio("TIPO"))
        s(u"TPC_Codigo", f("TIPO"));
    s(u"LARFPR_DescricaoPassivo", f("PASSIVO"));
    s(u"LARFPR_Valor", f.decimal("VALOR"));
    s(u"LARFPR_DescricaoProvidencias", f("PROVIDENCIA"));
}

// Produces 30 goal records (goal types 1 to 5 by value types 1 to 6) and 15 comparison records
// (types 7 to 9) for each source row. When a query returns nothing, it writes the same records
// with zero values instead. Nothing is written when the writer is not selected or the law number
// is unusable.
void LDO_AMF_META_FISCAL(TdmArqs& e)
{
    Escrita w(e, kMetaFiscal);
    if (!w.selecionada())
        return;
    // The law must be read before the goal queries, because they reuse CdsGeral.
    const LeiLdo lei = abrirLeiLdo(e);
    QString leiLdo;
    // A law with no number is not an error: every record is written with an empty law field.
    if (!core::Empty(lei.numero)) {
        QString digitos = somenteDigitos(lei.numero);
        // A number without digits cannot be cited: the annex is not written.
        if (digitos.isEmpty()) {
            logar(e, kMetaFiscal00001,
                  QStringLiteral("O Nro da Lei da LDO (") + lei.numero +
                      QStringLiteral(") não tem algarismos; o anexo de Metas Fiscais não foi gerado."));
            return;
        }
        // Leading zeros are stripped but one digit is always kept: "00034" becomes "34", and "000"
        // becomes "0".
        while (digitos.size() > 1 && digitos.startsWith(u'0'))
            digitos.remove(0, 1);
        // Six or more significant digits, as in "123456", show a warning box and stop the writer
        // without logging or writing. This return, like the digitless one above, skips fechar.
        if (digitos.size() > 5) {
            port::MessageService::current().show(port::Message::of(
                QStringLiteral("Atenção"),
                QStringLiteral("Verificar o Nro da Lei da LDO ( Está registrado maior que 99999 )"),
                port::MsgIcon::Warning));
            return;
        }
        // Pads back to five digits and appends the law's year: digits "34" with year "2018" give
        // "00034/2018".
        leiLdo = IntZero(5, digitos.toLongLong()) + u'/' + lei.ano;
    }

    Saida& s = w.saida();
    // A default-constructed Decimal serves as the zero for the placeholder records.
    const port::Decimal zero;
    e.SQL(sql(kSqlMetaFiscal), false, {db::Value(e.carga().Ano)});
    // With no goal row, all 5 × 6 = 30 combinations are still written, each with zero.
    if (e.CdsGeral.isEmpty()) {
        for (int meta = 1; meta <= 5; ++meta) {
            for (int tipo = 1; tipo <= 6; ++tipo)
                FazerGravacaoLDO_AMF_META_FISCAL(s, leiLdo, meta, tipo, zero);
        }
    }
    while (!e.CdsGeral.eof()) {
        const Fonte f(e.CdsGeral);
        // The goal type does not pick a column. All five goal types get the same six columns, so
        // (meta 4, tipo 3) and (meta 1, tipo 3) both take VCRRB.
        for (int meta = 1; meta <= 5; ++meta) {
            for (int tipo = 1; tipo <= 6; ++tipo)
                FazerGravacaoLDO_AMF_META_FISCAL(s, leiLdo, meta, tipo, f.decimal(kValoresMeta[tipo - 1]));
        }
        // Moves CdsGeral to its next row. Each further goal row repeats all 30 records.
        e.Incrementar();
    }

    e.SQL(sql(kSqlComparada), false, {db::Value(e.carga().Ano)});
    // The placeholder loop runs value type outer and goal type inner. The data loop below runs the
    // other way round, so the record order differs between the two cases.
    if (e.CdsGeral.isEmpty()) {
        for (int tipo = 7; tipo <= 9; ++tipo) {
            for (int meta = 1; meta <= 5; ++meta)
                FazerGravacaoLDO_AMF_META_FISCAL(s, leiLdo, meta, tipo, zero);
        }
    }
    while (!e.CdsGeral.eof()) {
        const Fonte f(e.CdsGeral);
        for (int meta = 1; meta <= 5; ++meta) {
            // Type 7 takes VANO3 for every goal type. Each comparison row yields 15 records.
            for (int tipo = 7; tipo <= 9; ++tipo)
                FazerGravacaoLDO_AMF_META_FISCAL(s, leiLdo, meta, tipo,
                                                 f.decimal(kValoresComparada[tipo - 7]));
        }
        e.Incrementar();
    }
    w.fechar();
}

// Writes one type-1 record per row of the waiver packet, or a single placeholder when the packet
// is absent or empty. It then always adds one type-2 expense-increase placeholder. An unreadable
// packet is logged and the file is closed empty.
void LDO_AMF_RENUNCIA_REC_AUMEN_DES(TdmArqs& e)
{
    Escrita w(e, kRenuncia);
    if (!w.selecionada())
        return;
    const QString lei = referenciaLdo(abrirLeiLdo(e));
    const QString semInformacao = QString::fromUtf16(kSemInformacao);
    Saida& s = w.saida();
    const Renuncias renuncias = lerRenuncias(e);
    // Closing here still produces the output file, but it holds no record.
    if (!renuncias.legivel) {
        logarRenunciasIlegiveis(e, kRenuncia00001);
        w.fechar();
        return;
    }
    // Sequences are the 1-based row positions: the third packet row becomes type 1, sequence 3.
    // The compensation writer relies on this same numbering.
    if (renuncias.existe && !renuncias.linhas.isEmpty()) {
        for (int i = 0; i < renuncias.linhas.recordCount(); ++i) {
            const data::RecordView r = renuncias.linhas.recordAt(i);
            // The value comes from the packet's vano1 column and the description from TRIBUTO.
            mapearRenuncia(s, lei, 1, i + 1, r.value(QStringLiteral("vano1")).toDecimal(),
                           r.value(QStringLiteral("TRIBUTO")).toString());
        }
    } else {
        // A missing or empty packet still yields waiver 1/1 with zero and "SEM INFORMAÇÃO".
        mapearRenuncia(s, lei, 1, 1, port::Decimal(), semInformacao);
    }
    // The expense increase is never read from any source: it is always 2/1, zero, "SEM
    // INFORMAÇÃO".
    mapearRenuncia(s, lei, 2, 1, port::Decimal(), semInformacao);
    w.fechar();
}

// Writes one compensation per packet row whose waiver is found in the waiver writer's output file.
// The waiver file must therefore already exist in the load's folder when this runs. Rows without a
// matching waiver are logged and skipped.
void LDO_AMF_COMPENSACAO(TdmArqs& e)
{
    Escrita w(e, kCompensacao);
    if (!w.selecionada())
        return;
    const QString lei = referenciaLdo(abrirLeiLdo(e));
    const Renuncias renuncias = lerRenuncias(e);
    // The unreadable case is logged, then the block below is skipped, so the file is closed with
    // no record.
    if (!renuncias.legivel)
        logarRenunciasIlegiveis(e, kCompensacao00003);
    // A missing packet is not logged here and yields an empty file.
    if (renuncias.existe && renuncias.legivel) {
        // The waivers as the waiver layout wrote them just before; without its file no waiver
        // is found.
        data::ClientDataSet gravadas;
        // Reads back the file the waiver writer produced, found whatever its letter case.
        const QString arquivo =
            port::findFile(e.carga().PathXml + QStringLiteral("LDO_AMF_RENUNCIA_REC_AUMEN_DES.xml"));
        if (!arquivo.isEmpty())
            gravadas = data::loadPacket(arquivo);
        Saida& s = w.saida();
        for (int i = 0; i < renuncias.linhas.recordCount(); ++i) {
            const data::RecordView r = renuncias.linhas.recordAt(i);
            // Same position-based numbering as the waiver writer, so packet row i matches waiver
            // 1/(i+1).
            const int sequencia = i + 1;
            // Without the waiver file, every packet row is logged as not found and nothing is
            // written.
            if (arquivo.isEmpty() || !renunciaGravada(gravadas, lei, sequencia)) {
                logar(e, kCompensacao00002,
                      QStringLiteral("Lançamento não encontrado no XML LDO_AMF_RENUNCIA_REC_AUMEN_DES "
                                     "(Lei/Tipo/NºSeq.: ") +
                          lei + QStringLiteral("/1/") + QString::number(sequencia) + u')');
                continue;
            }
            const std::optional<port::Decimal> valor =
                valorCompensacao(r.value(QStringLiteral("COMPE")).toString());
            // A missing amount is logged, but the record is still written below with a zero value.
            if (!valor)
                logar(e, kCompensacao00001,
                      QStringLiteral(
                          "O conteúdo do campo \"COMPENSAÇÃO\" deve ser preenchido ou maior que zero"));
            s(u"LEI_Numero", lei);
            s(u"LAMFRRAD_Tipo", QStringLiteral("1"));
            s(u"LAMFRRAD_NumSequencial", QString::number(sequencia));
            // The compensation's own sequence repeats the waiver's, one compensation per waiver.
            s(u"LAMFC_NumSequencial", QString::number(sequencia));
            s(u"LAMFC_Valor", valor.value_or(port::Decimal()));
            s(u"LAMFC_Descricao", r.value(QStringLiteral("TRIBUTO")).toString());
            s.gravar();
        }
    }
    w.fechar();
}

// Writes every risk row and then checks that each required type occurs. An empty register is
// logged but still leads to the per-type check, which then logs all nine types.
void LDO_ARF_PASSIVO_RISCOS(TdmArqs& e)
{
    Escrita w(e, kRiscos);
    if (!w.selecionada())
        return;
    const QString lei = referenciaLdo(abrirLeiLdo(e));
    e.SQL(sql(kSqlRiscos), false);
    if (e.CdsGeral.isEmpty())
        logar(e, kRiscos00001, QStringLiteral("LDO Passivo Riscos esta sem lançamento e é necessário."));
    // Collects the non-empty types as a comma list, for example "1,2,99".
    QString tipos;
    Saida& s = w.saida();
    while (!e.CdsGeral.eof()) {
        const Fonte f(e.CdsGeral);
        if (!f.vazio("TIPO"))
            tipos += (tipos.isEmpty() ? QString() : QStringLiteral(",")) + f("TIPO").trimmed();
        mapearRisco(s, f, lei);
        s.gravar();
        e.Incrementar();
    }
    for (const char16_t* tipo : kTiposDeRisco) {
        // The test is a substring search of that list, so a registered "12" also counts as types
        // "1" and "2".
        if (!tipos.contains(QString::fromUtf16(tipo)))
            logar(e, kRiscos00002,
                  QStringLiteral("LDO Passivo Riscos esta sem lançamento de TIPO \"") +
                      QString::fromUtf16(tipo) + QStringLiteral("\" e é necessário."));
    }
    w.fechar();
}

// Maps each layout name to its writer function; the names match the layouts' nome.
const EntradaEscritor kEscritores[] = {
    {u"LDO_AMF_META_FISCAL", &LDO_AMF_META_FISCAL},
    {u"LDO_AMF_RENUNCIA_REC_AUMEN_DES", &LDO_AMF_RENUNCIA_REC_AUMEN_DES},
    {u"LDO_AMF_COMPENSACAO", &LDO_AMF_COMPENSACAO},
    {u"LDO_ARF_PASSIVO_RISCOS", &LDO_ARF_PASSIVO_RISCOS},
};

} // namespace

// Returns the static table, which lives for the whole program.
TabelaEscritores escritoresAnexosLdo()
{
    return kEscritores;
}

} // namespace layouts
