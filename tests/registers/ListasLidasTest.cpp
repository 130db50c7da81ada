// Lists holding what another program wrote, in every register window of the "Lançamento Manual"
// tree: a code without its caption, a value the list lacks, lower case, a blank the list's items
// lack. A save with nothing typed, then a save of another field, stores every column the clerk
// did not touch byte for byte as it was.

#include <array>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "JanelasDoPrograma.h"

using namespace registers;
using namespace registrostest;

namespace {

// What another program may have written into a list's column, as SQL literals: a code without
// its caption (or the code the list stores), a value the list lacks, lower case, and a blank its
// items lack (trailing where the column keeps it, leading in a CHAR column). Whole columns take
// a code, numbers the list lacks and zero, and so do texts the program reads as numbers.
std::array<QString, 4> valoresDeOutroPrograma(const CampoRegistro& c, const QStringList& textos,
                                              const QStringList& codigos, const ColunaTabela& coluna,
                                              bool lidaComoNumero)
{
    if (coluna.inteira() || lidaComoNumero) {
        const QString codigo = codigos.value(1, QStringLiteral("2"));
        if (coluna.inteira())
            return {codigo, QStringLiteral("97"), QStringLiteral("0"), QStringLiteral("-1")};
        return {literal(codigo), literal(QStringLiteral("97")), literal(QStringLiteral("0")),
                literal(QStringLiteral("-1"))};
    }
    const int largura = coluna.largura;
    auto cabe = [largura](const QString& v) { return v.size() <= largura; };
    QString semLegenda;
    if (c.tipo == TipoCampo::Marca)
        semLegenda = QStringLiteral("1");
    else if (c.comboPorPosicao)
        semLegenda = QStringLiteral("2");
    else if (!codigos.isEmpty())
        semLegenda = codigos.value(1, codigos.front());
    else {
        static const QRegularExpression codigo(QStringLiteral("^\\s*(\\d+)\\s*[-–]"));
        for (const QString& t : textos)
            if (const QRegularExpressionMatch m = codigo.match(t); m.hasMatch()) {
                semLegenda = m.captured(1);
                break;
            }
        if (semLegenda.isEmpty() && !textos.isEmpty())
            semLegenda = textos.front().left(1);
    }
    if (!cabe(semLegenda))
        semLegenda = QStringLiteral("2");
    const QStringList candidatos = textos + codigos;
    QString minusculas = QStringLiteral("z");
    for (const QString& t : candidatos)
        if (t.toLower() != t && cabe(t)) {
            minusculas = t.toLower();
            break;
        }
    QString branco;
    for (const QString& t : candidatos)
        if (!t.trimmed().isEmpty() && t.size() < largura) {
            branco = coluna.tipo == 14 ? u' ' + t : t + u' ';
            break;
        }
    if (branco.isEmpty())
        branco = largura >= 2 ? QStringLiteral("Z ") : QStringLiteral("Y");
    return {literal(semLegenda), literal(QStringLiteral("Z")), literal(minusculas), literal(branco)};
}

class ListasLidas : public JanelasDoPrograma {
protected:
    // The lists of the section and what another program may have written into each, from their
    // items as the window shows them on opening (the court's codes filled in).
    static std::map<QString, std::array<QString, 4>>
    valoresDasListas(FrmRegistro& f, const Caso& c, const std::vector<ColunaTabela>& colunas)
    {
        std::map<QString, std::array<QString, 4>> valores;
        for (const CampoRegistro& k : f.descritor().campos) {
            if ((k.tipo != TipoCampo::Combo && k.tipo != TipoCampo::Marca) || c.valores.count(k.coluna))
                continue;
            const auto coluna = std::find_if(colunas.begin(), colunas.end(), [&](const ColunaTabela& x) {
                return x.nome.compare(k.coluna, Qt::CaseInsensitive) == 0;
            });
            if (coluna == colunas.end())
                continue;
            QStringList textos = k.itens;
            QStringList codigos = k.comboPorPosicao ? QStringList() : k.codigos;
            if (auto* lista = qobject_cast<QComboBox*>(f.campo(k.coluna)); lista && k.itens.isEmpty())
                for (int i = 0; i < lista->count(); ++i) {
                    textos << lista->itemText(i);
                    if (lista->itemData(i).isValid())
                        codigos << lista->itemData(i).toString();
                }
            textos.removeAll(QString());
            const int i = f.cds().fieldIndex(k.coluna);
            const bool numero = i >= 0 && data::isIntegerType(f.cds().field(i).type);
            valores[coluna->nome] = valoresDeOutroPrograma(k, textos, codigos, *coluna, numero);
        }
        return valores;
    }

    // Two rows whose lists hold two kinds each (passes 0 and 1 the first two kinds and the last
    // two): Alterar and Confirmar with nothing typed on each, then the field typed on each. Where
    // the typed field is a list too, passes 2 and 3 give it the kinds as well, saved with nothing
    // typed only. Answers how many lists were given other programs' values.
    int listasDeOutroPrograma(Janela& j)
    {
        FrmRegistro& f = j.f;
        QPushButton* alterar = f.botao(QStringLiteral("Alterar"));
        std::map<QString, std::array<QString, 4>> valores =
            valoresDasListas(f, j.c, m_outro->colunas(j.tabela));
        const int listas = int(valores.size());
        const auto digitada = valores.find(j.campo);
        const std::optional<std::array<QString, 4>> valoresDigitado =
            digitada == valores.end() ? std::nullopt : std::optional(digitada->second);
        if (digitada != valores.end())
            valores.erase(digitada);

        for (int passo = 0; passo < (valoresDigitado ? 4 : 2); ++passo) {
            const std::size_t a = passo % 2 == 0 ? 0 : 2;
            ValoresLinhas escritos = j.c.valores;
            for (const auto& [coluna, v] : valores)
                escritos[coluna] = {v[a], v[a + 1]};
            const bool listaDigitada = passo >= 2;
            if (listaDigitada)
                escritos[j.campo] = {(*valoresDigitado)[a], (*valoresDigitado)[a + 1]};
            QStringList rastro;
            for (const auto& [coluna, v] : escritos)
                rastro << coluna + u'=' + v.first + u'/' + v.second;
            SCOPED_TRACE(rastro.join(u' ').toStdString());
            m_outro->executar(QStringLiteral("DELETE FROM ") + j.tabela);
            m_outro->duasLinhas(j.tabela, escritos);
            f.FormShow();
            const QStringList antes = linhas(j.tabela);
            EXPECT_EQ(antes.size(), 2);

            // Alterar and Confirmar with nothing typed, on each row: nothing changes.
            for (int linha = 0; linha < 2; ++linha) {
                f.grade()->setCurrentIndex(QModelIndex());
                f.grade()->setCurrentIndex(f.grade()->model()->index(linha, 0));
                alterar->click();
                EXPECT_TRUE(f.emEdicao());
                confirmarGravado(j);
                EXPECT_EQ(linhas(j.tabela), antes);
            }
            if (listaDigitada)
                continue;

            // The field typed on each row: that cell alone changes.
            QStringList esperadas = antes;
            for (int k = 1; k <= 2; ++k) {
                EXPECT_TRUE(escolherLinha(f, j.campo, QString::number(k)));
                alterar->click();
                EXPECT_TRUE(f.emEdicao());
                digitar(f, j.campo, j.t[k]);
                confirmarGravado(j);
                esperadas = trocado(esperadas, j.campo, QString::number(k), j.g[k]);
                EXPECT_EQ(linhas(j.tabela), esperadas);
            }
        }
        return listas;
    }
};

TEST_F(ListasLidas, EveryRegisterKeepsTheListValuesAnotherProgramWroteWhenItSavesOtherFields)
{
    int listas = 0;
    // A window whose rows are not altered saves no row it read.
    emCadaJanela([](const Caso& c) { return c.fora != nullptr || !c.incluir.empty(); },
                 [&](Janela& j) { listas += listasDeOutroPrograma(j); });
    EXPECT_GE(listas, 70);
}

} // namespace
