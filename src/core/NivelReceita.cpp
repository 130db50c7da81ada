/*
 * Fills the hierarchy levels N1 to N7 of RECTAB rows that have an origin code but no N1, using the
 * parent links of the court's revenue table, then writes fixed levels N1 to N8 for a few origin
 * codes. VerificaNivelCODRE first counts such rows. Only when some exist does it read the
 * parameters file for the court table's folder, load that table into CdsVer, compute each row's
 * levels with niveisDoCodigo, save them keyed by CODRE and run the first three corrections. The
 * last correction runs on every call. FazAjuste runs this pass and then changes the type of
 * VUVAD_DOCDiversos.TIPO.
 */
#include "core/NivelReceita.h"

#include <QStringList>

#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "core/TabelasAplic.h"
#include "data/Packet.h"
#include "port/FileLookup.h"

namespace core {

namespace {

// Only valid rows (VALIDO = 'S') are counted. The list below takes any row with an origin code and
// no N1, highest CODRE first.
const QString kSqlContagem = QStringLiteral("SELECT   Coalesce(Count(RT.CODRE_ORIGEM), 0) as Quant FROM   "
                                            "RECTAB RT WHERE   RT.codre_origem is not null  "
                                            " and RT.VALIDO = 'S'   and (RT.N1 IS NULL   OR RT.N1 = '') ");

const QString kSqlSemNivel = QStringLiteral(
    "SELECT   rt.* FROM   RECTAB rt where   RT.codre_origem is not null   and (RT.N1 IS NULL OR RT.N1 = '') "
    "ORDER BY   rt.CODRE descending ");

// Corrections the court table cannot give. The values are the product's own constants; no
// outside value goes into them. The first compares N4 with a seven-group code, so it only
// meets rows that already hold the level in that form.
struct Correcao {
    // WHERE text, pasted as it stands, that refers to the alias RT.
    const char* condicao;
    // The values of N1 to N8, in that order.
    std::array<const char*, 8> niveis;
};

constexpr std::array<Correcao, 4> kCorrecoes{{
    {"RT.CODRE_ORIGEM = '1918.21.00.00.00'   AND RT.N4 = '1.9.1.8.21.00.00'",
     {"1.0.0.0.00.00.00", "1.9.0.0.00.00.00", "1.9.1.0.00.00.00", "1.9.1.8.00.00.00", "1.9.1.8.21.00.00",
      "1.9.1.8.21.00.00", "1.9.1.8.21.00.00", "1.9.1.8.21.00.00"}},
    {"RT.CODRE_ORIGEM = '9510.00.00.00.00'",
     {"9.0.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.0.00.00.00",
      "9.5.1.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.0.00.00.00"}},
    {"RT.CODRE_ORIGEM = '9500.00.00.00.00'",
     {"9.0.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.0.0.00.00.00",
      "9.5.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.0.0.00.00.00"}},
    {"RT.CODRE_ORIGEM = '7210.99.01.00.00'",
     {"7.0.0.0.00.00.00", "7.2.0.0.00.00.00", "7.2.1.0.00.00.00", "7.2.1.0.00.00.00", "7.2.1.0.00.00.00",
      "7.2.1.0.99.01.00", "7.2.1.0.99.01.00", "7.2.1.0.99.01.00"}},
}};

QString sqlCorrecao(const Correcao& c)
{
    QStringList atribuicoes;
    for (int i = 0; i < 8; ++i)
        atribuicoes
            << QStringLiteral("N%1 = '%2'").arg(i + 1).arg(QString::fromLatin1(c.niveis[std::size_t(i)]));
    // Example: the second correction gives UPDATE RECTAB RT SET N1 = '9.0.0.0.00.00.00', and so on
    // up to N8 = '9.5.1.0.00.00.00', WHERE RT.CODRE_ORIGEM = '9510.00.00.00.00'.
    return QStringLiteral("UPDATE RECTAB RT SET   ") + atribuicoes.join(QStringLiteral(",   ")) +
           QStringLiteral(" WHERE   ") + QString::fromLatin1(c.condicao);
}

void carregar(data::ClientDataSet& cds, const QString& caminho)
{
    // A missing file reads through its exact name, so the error names the file expected.
    const QString achado = port::findFile(caminho);
    data::ClientDataSet lido = data::loadPacket(achado.isEmpty() ? caminho : achado);
    // The loaded dataset replaces the target wholesale, so its name is put back on it.
    lido.setName(cds.name());
    cds = std::move(lido);
}

} // namespace

int nivelCodigo(const QString& codigo, int seTudoZero)
{
    // Scans groups 7 down to 1 for the last one that is not zero. Example: "1.9.1.8.21.00.00" has
    // "00" in groups 7 and 6 and "21" in group 5, so its level is 5. A code whose groups are all
    // zero gives seTudoZero.
    const QStringList grupos = codigo.split(u'.');
    for (int k = 7; k >= 1; --k) {
        const QString grupo = k <= grupos.size() ? grupos[k - 1] : QString();
        if (StrZero1(grupo, 2) != u"00")
            return k;
    }
    return seTudoZero;
}

std::array<QString, 7> niveisDoCodigo(const QString& codigo,
                                      const std::function<std::optional<QString>(const QString&)>& pai)
{
    std::array<QString, 7> n;
    // nivel is the starting code's level, or 1 when all its groups are zero.
    const int nivel = nivelCodigo(codigo, 1);
    QString atual = codigo;
    for (int k = 7; k >= 1; --k) {
        QString v = atual;
        // Levels from the code's own level upward hold the code itself. Below that, each step
        // takes the parent of the previous level's code, and a parent fills only the levels under
        // its own. Example: if a level-5 code has a level-3 parent, levels 4 and 3 both hold that
        // parent. A failed parent lookup repeats the current code.
        if (k < nivel) {
            if (const std::optional<QString> p = pai(atual))
                v = *p;
        }
        if (k >= nivelCodigo(atual, 8))
            v = atual;
        n[std::size_t(k - 1)] = v;
        atual = v;
    }
    return n;
}

void VerificaNivelCODRE(TDM& dm)
{
    dm.abrirAux(dm.CdsAux, kSqlContagem);
    // The count is read and the auxiliary dataset closed before anything else uses it.
    const bool faltam = dm.CdsAux.value(QStringLiteral("Quant")).toInt() != 0;
    dm.CdsAux.close();

    if (faltam) {
        const QString pasta = dm.ambiente().pastaPrograma;
        carregar(dm.CdsVer, pasta + kArquivoParametros.toString());
        // LOCAL_APLIC is the court table's folder. A separator is appended unless the folder is
        // empty or already ends in one.
        QString local = dm.CdsVer.value(QStringLiteral("LOCAL_APLIC")).toString();
        dm.CdsVer.close();
        // The court table's name goes straight after the folder, as the folder lookup hands it.
        if (!local.isEmpty() && !local.endsWith(u'/') && !local.endsWith(u'\\'))
            local += dm.ambiente().separador;
        {
            data::ClientDataSet tabela = lerTabelaTribunal(local, kEspecificacaoReceita.toString());
            // As in carregar, CdsVer keeps its name after the court table replaces the parameters
            // it held.
            tabela.setName(dm.CdsVer.name());
            dm.CdsVer = std::move(tabela);
        }

        const QString campoCodigo = QStringLiteral("ESPRC_CODIGO");
        const QString campoPai = QStringLiteral("ESPRC_CONTA_PAI");
        data::ClientDataSet& tabela = dm.CdsVer;
        auto pai = [&](const QString& codigo) -> std::optional<QString> {
            const auto linha = tabela.findRecord({campoCodigo}, {codigo});
            if (!linha)
                return std::nullopt;
            // The parent is normalised with AchaCODRE, the same form in which row codes are looked
            // up. A code not in the table has no parent.
            return AchaCODRE(linha->value(campoPai).toString());
        };

        dm.abrirAux(dm.CdsRecTAB, kSqlSemNivel);
        data::ClientDataSet& rec = dm.CdsRecTAB;
        for (rec.first(); !rec.eof(); rec.next()) {
            const QString codigo = AchaCODRE(rec.value(QStringLiteral("CODRE_ORIGEM")).toString());
            // Rows whose origin code is not in the court table keep N1 empty and are counted again
            // on the next call.
            if (!tabela.findRecord({campoCodigo}, {codigo}))
                continue;
            const std::array<QString, 7> niveis = niveisDoCodigo(codigo, pai);
            rec.edit();
            // Only N1 to N7 are written here; N8 comes only from the corrections.
            for (int k = 7; k >= 1; --k)
                rec.setValue(QStringLiteral("N%1").arg(k), niveis[std::size_t(k - 1)]);
            rec.post();
        }
        // Rows that fail roll the whole pass back, without a message. Rows are found by their
        // key: a text kept with trailing blanks would make every other column miss.
        (void)dm.salvar(rec, {.tableName = QStringLiteral("RECTAB"),
                              .mode = data::UpdateMode::WhereKeyOnly,
                              .keyFields = {QStringLiteral("CODRE")}});
        rec.close();

        // The first three corrections run only after a pass over rows without levels, and the
        // fourth, after the block, runs on every call. Their results are not checked, and a failed
        // statement shows no message.
        for (std::size_t i = 0; i < 3; ++i)
            (void)ExecutaSQL(dm.Conexao(), sqlCorrecao(kCorrecoes[i]));
    }
    (void)ExecutaSQL(dm.Conexao(), sqlCorrecao(kCorrecoes[3]));
}

void FazAjuste(TDM& dm)
{
    VerificaNivelCODRE(dm);
    (void)ExecutaSQL(dm.Conexao(),
                     QStringLiteral("ALTER TABLE VUVAD_DOCDiversos ALTER TIPO TYPE VARCHAR(50);"));
}

} // namespace core
