// Lists holding what another program wrote, in every register window of the "Lançamento Manual"
// tree: a code without its caption, a value the list lacks, lower case, a blank the list's items
// lack. A save with nothing typed, then a save of another field, stores every column the clerk
// did not touch byte for byte as it was.

#include <array>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "JanelasDoPrograma.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"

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

class ListasLidas : public JanelasDoPrograma {};

TEST_F(ListasLidas, EveryRegisterKeepsTheListValuesAnotherProgramWroteWhenItSavesOtherFields)
{
    OutroPrograma outro(m_instalacao->banco());
    port::RecordingMessageService msgs;
    const auto registros = registrosDoPrograma(*m_dm, [this] { return pastaTribunal(); });
    int vistos = 0;
    int fora = 0;
    int listas = 0;
    QSet<QString> feitos;
    for (auto abrir = registros.begin(); abrir != registros.end(); ++abrir) {
        const QString codigo = abrir->first;
        const Caso c = casoDe(codigo);
        SCOPED_TRACE(codigo.toStdString());
        if (c.fora) {
            ++fora;
            continue;
        }
        for (const QString& sql : c.antes)
            if (!feitos.contains(sql)) {
                outro.executar(sql);
                feitos << sql;
            }
        const QStringList t = digitadosDe(c);
        const QStringList g = gravadosDe(c);
        const bool abriu = comJanela(
            [&] { abrir->second(nullptr); },
            [&](QDialog& janela) {
                FrmRegistro* f = secaoDe(janela);
                ASSERT_TRUE(f) << "no register section";
                f->escolherEntidade = [] { return std::optional<QString>(); };
                f->escolherConsulta = [](const Consulta&) { return std::optional<QString>(); };
                const QString tabela = f->cds().tableName();
                const QString campo = c.campo.isEmpty() ? campoDeTexto(*f) : c.campo;
                ASSERT_FALSE(campo.isEmpty()) << "no field to type into";
                SCOPED_TRACE(tabela.toStdString() + "." + campo.toStdString());
                QPushButton* alterar = f->botao(QStringLiteral("Alterar"));

                // The lists of the section and what another program may have written into each,
                // from their items as the window shows them on opening.
                const std::vector<ColunaTabela> colunas = outro.colunas(tabela);
                std::map<QString, std::array<QString, 4>> valores;
                for (const CampoRegistro& k : f->descritor().campos) {
                    if ((k.tipo != TipoCampo::Combo && k.tipo != TipoCampo::Marca) || c.valores.count(k.coluna))
                        continue;
                    const auto coluna = std::find_if(colunas.begin(), colunas.end(), [&](const ColunaTabela& x) {
                        return x.nome.compare(k.coluna, Qt::CaseInsensitive) == 0;
                    });
                    if (coluna == colunas.end())
                        continue;
                    QStringList textos;
                    QStringList codigos = k.comboPorPosicao ? QStringList() : k.codigos;
                    if (auto* lista = qobject_cast<QComboBox*>(f->campo(k.coluna)); lista && k.itens.isEmpty())
                        for (int i = 0; i < lista->count(); ++i) {
                            textos << lista->itemText(i);
                            if (lista->itemData(i).isValid())
                                codigos << lista->itemData(i).toString();
                        }
                    else
                        textos = k.itens;
                    textos.removeAll(QString());
                    const int i = f->cds().fieldIndex(k.coluna);
                    const bool numero = i >= 0 && data::isIntegerType(f->cds().field(i).type);
                    valores[coluna->nome] = valoresDeOutroPrograma(k, textos, codigos, *coluna, numero);
                }
                listas += int(valores.size());
                const bool listaDigitada = valores.count(campo) > 0;
                std::array<QString, 4> valoresDigitado{};
                if (listaDigitada) {
                    valoresDigitado = valores[campo];
                    valores.erase(campo);
                }

                // Two rows with two kinds each; where the typed field is a list too, two more rows
                // where it holds them as well (saved with nothing typed only).
                for (int passo = 0; passo < (listaDigitada ? 4 : 2); ++passo) {
                    const int a = 2 * (passo % 2);
                    ValoresLinhas linhasOutro = c.valores;
                    for (const auto& [coluna, v] : valores)
                        linhasOutro[coluna] = {v[std::size_t(a)], v[std::size_t(a + 1)]};
                    const bool comDigitado = passo >= 2;
                    if (comDigitado)
                        linhasOutro[campo] = {valoresDigitado[std::size_t(a)], valoresDigitado[std::size_t(a + 1)]};
                    QStringList escritos;
                    for (const auto& [coluna, v] : linhasOutro)
                        escritos << coluna + u'=' + v.first + u'/' + v.second;
                    SCOPED_TRACE(escritos.join(u' ').toStdString());
                    outro.executar(QStringLiteral("DELETE FROM ") + tabela);
                    outro.duasLinhas(tabela, linhasOutro);
                    f->FormShow();
                    const QStringList antes = linhas(tabela);
                    ASSERT_EQ(antes.size(), 2);

                    // Alterar and Confirmar with nothing typed, on each row: nothing changes.
                    for (int linha = 0; linha < 2; ++linha) {
                        f->grade()->setCurrentIndex(QModelIndex());
                        f->grade()->setCurrentIndex(f->grade()->model()->index(linha, 0));
                        alterar->click();
                        ASSERT_TRUE(f->emEdicao());
                        msgs.clear();
                        f->BtnConfirma()->click();
                        EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                        if (f->emEdicao())
                            cancelar(*f, janela)->click();
                        EXPECT_EQ(linhas(tabela), antes);
                    }
                    if (comDigitado)
                        continue;

                    // The field typed in each row: that cell alone changes.
                    QStringList esperadas = antes;
                    for (int k = 1; k <= 2; ++k) {
                        ASSERT_TRUE(escolherLinha(*f, campo, QString::number(k)));
                        alterar->click();
                        ASSERT_TRUE(f->emEdicao());
                        digitar(*f, campo, t[k]);
                        msgs.clear();
                        f->BtnConfirma()->click();
                        EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                        if (f->emEdicao())
                            cancelar(*f, janela)->click();
                        esperadas = trocado(esperadas, campo, QString::number(k), g[k]);
                        EXPECT_EQ(linhas(tabela), esperadas);
                    }
                }
                ++vistos;
            });
        EXPECT_TRUE(abriu);
    }
    EXPECT_EQ(vistos + fora, int(registros.size()));
    EXPECT_GE(listas, 40);
}

} // namespace
