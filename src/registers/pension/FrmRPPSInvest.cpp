/*
 * Describes the pension investment register and validates its investment number. The descriptor
 * lists the fields in table order, adds the checks run on save, builds the grid columns from the
 * fields with CODIGO first, and sets up three lookups: the investment type from the court's XML
 * list, and both supplier codes from DESFOR. The same validaNumeroAno rule runs when the number
 * field is left while editing and inside the save checks, and in both places a valid number is
 * rewritten in the form it returns.
 */
#include "registers/pension/FrmRPPSInvest.h"

#include <QLineEdit>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Shared by the save check and saidaNumero, so both refuse with the same text.
const QString kNumeroInvalido = QStringLiteral("Campo Numero do Investimento Inválido!");

// codigos defaults to empty, so a list built without it, such as MES, gets no codes from this
// helper.
C lista(const char* coluna, const char* rotulo, QStringList itens, QStringList codigos = {})
{
    C c{QString::fromLatin1(coluna), T::Combo, QString::fromUtf8(rotulo)};
    c.itens = std::move(itens);
    c.codigos = std::move(codigos);
    return c;
}

// The fee-presence lists store 1, 2 or 3 for a fee in percent, a fee in reais, or no fee.
C taxa(const char* coluna, const char* rotulo)
{
    return lista(coluna, rotulo,
                 {QStringLiteral("1 - Sim em %"), QStringLiteral("2 - Sim em R$"), QStringLiteral("3 - Não")},
                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

C simNao(const char* coluna, const char* rotulo)
{
    return lista(coluna, rotulo, {QStringLiteral("Sim"), QStringLiteral("Não")},
                 {QStringLiteral("S"), QStringLiteral("N")});
}

C campo(const char* coluna, T tipo, const char* rotulo)
{
    return C{QString::fromLatin1(coluna), tipo, QString::fromUtf8(rotulo)};
}

} // namespace

QStringList mesesPrevidencia()
{
    // Takes the month items from the shared entity/month/year descriptor, relying on its second
    // field being the month list; at throws if that descriptor has fewer than two fields.
    return descritorEntidadeMesAno({}, nullptr).campos.at(1).itens;
}

DescritorRegistro descritorRPPSInvest()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Investimento");
    d.cadeia = &core::TDM::CDSInvest;
    // This register's entity column is ENTIDADE, not EMPRESA.
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    d.campos = {
        campo("ENTIDADE", T::Inteiro, "Entidade"),
        lista("MES", "Mês", mesesPrevidencia()),
        campo("NUM_INVEST", T::Texto, "Numero Invest."),
        campo("TIPO", T::Inteiro, "Tipo Invest."),
        campo("CODIF_FUNDO", T::Inteiro, "Fundo Invest."),
        campo("CODIF_FINAN", T::Inteiro, "Instituição Financ."),
        taxa("POSSUITAXAINGRESSO", "Possui Taxa Ingresso"),
        campo("TAXAINGRESSO", T::Texto, "Taxa Ingresso"),
        taxa("POSSUITAXASAIDA", "Possui Taxa Saída"),
        campo("TAXASAIDA", T::Texto, "Taxa Saída"),
        taxa("POSSUITAXAPERFORMANCE", "Possui Taxa Performance"),
        campo("TAXAPERFORMANCE", T::Texto, "Taxa Performance"),
        lista("TIPOTAXAADM", "Tipo da Taxa de Adminiistração",
              {QStringLiteral("1 - Em percentual"), QStringLiteral("2 - Em Reais")},
              {QStringLiteral("1"), QStringLiteral("2")}),
        campo("TAXAADM", T::Texto, "Taxa de Administração"),
        simNao("ATIVOEXTERIOR", "Há Previsão para Investimentos em Ativos no Exterior"),
        simNao("INVESTIDORESQUALIFICADOS", "É destinado à investidores qualificados"),
        simNao("POSSUIPRAZOCARENCIA", "Possui Prazo de Carência"),
        campo("PRAZOCARENCIA", T::Inteiro, "Prazo de Carência"),
        campo("OBSERVACAOCARENCIA", T::Texto, "Observação da Carência"),
        simNao("POSSUIPRAZOCOTIZACAO", "Possui Prazo de Cotização"),
        campo("PRAZOCOTIZACAO", T::Inteiro, "Prazo de Cotização"),
        campo("OBSERVACAOCOTIZACAO", T::Texto, "Observação da Cotização"),
    };
    const auto caixa = TipoMensagem::AvisoCaixa;
    // The checks are listed in order: the number is tested for a digit before its format, and the
    // type and the two supplier codes come last.
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!"), caixa),
        Checagem::semDigito(QStringLiteral("NUM_INVEST"),
                            QStringLiteral("Campo Numero do Investimento Obrigatório!"), caixa),
        Checagem::condicao(
            [](FrmRegistro& f) {
                // Returning true refuses the row; a valid number is also written back as n.texto,
                // a side effect of the check itself.
                const NumeroAno n = validaNumeroAno(f.texto(QStringLiteral("NUM_INVEST")));
                if (n.valido)
                    f.setTexto(QStringLiteral("NUM_INVEST"), n.texto);
                return !n.valido;
            },
            kNumeroInvalido, QStringLiteral("NUM_INVEST"), caixa),
        Checagem::vazio(QStringLiteral("TIPO"), QStringLiteral("Campo Tipo de Investimento Obrigatório!"),
                        caixa),
        Checagem::vazio(QStringLiteral("CODIF_FUNDO"), QStringLiteral("Campo CNPJ Fundo Obrigatório!"),
                        caixa),
        Checagem::vazio(QStringLiteral("CODIF_FINAN"),
                        QStringLiteral("Campo CNPJ Instit. Financeira Obrigatório!"), caixa),
    };
    // Every column in table order, titled in words by the frame.
    for (const C& c : d.campos)
        d.colunas.push_back({c.coluna, {}});
    // CODIGO is not a field, so it is inserted at the front after the loop, giving CODIGO,
    // ENTIDADE, MES and so on.
    d.colunas.insert(d.colunas.begin(), ColunaGrade{QStringLiteral("CODIGO"), {}});
    // The single-code query reads INSMF and NOME for one CODIF; the list query offers only
    // suppliers with CODTIP '01'.
    const QString fornecedor = QStringLiteral("select INSMF, NOME FROM DESFOR where Codif = ?");
    const QString fornecedores = QStringLiteral("SELECT * FROM DESFOR WHERE CODTIP = '01' ORDER BY CODIF");
    // TIPO is looked up in the court's TIPO_INVESTIMENTO.XML by TINV_CODIGO, and both supplier
    // codes use the same pair of queries keyed by CODIF.
    d.consultas = {
        Consulta{Consulta::Tipo::Tribunal,
                 QStringLiteral("TIPO"),
                 QStringLiteral("T.I. TIPO DE INVESTIMENTO"),
                 QStringLiteral("TIPO_INVESTIMENTO.XML"),
                 QStringLiteral("TINV_CODIGO"),
                 {},
                 {},
                 QStringLiteral("CODIF_FUNDO"),
                 QStringLiteral("TINV_DESCRICAO")},
        Consulta{Consulta::Tipo::Sql,
                 QStringLiteral("CODIF_FUNDO"),
                 QStringLiteral("Pesquisar Fornecedor "),
                 {},
                 QStringLiteral("CODIF"),
                 fornecedor,
                 fornecedores,
                 {},
                 QStringLiteral("NOME")},
        Consulta{Consulta::Tipo::Sql,
                 QStringLiteral("CODIF_FINAN"),
                 QStringLiteral("Pesquisar Fornecedor "),
                 {},
                 QStringLiteral("CODIF"),
                 fornecedor,
                 fornecedores,
                 {},
                 QStringLiteral("NOME")},
    };
    return d;
}

TFrmRPPSInvest::TFrmRPPSInvest(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSInvest(), parent)
{
    auto* numero = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUM_INVEST")));
    // Checked when the signal fires, because editingFinished also fires when the field loses focus
    // in the browse look.
    connect(numero, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaNumero();
    });
}

void TFrmRPPSInvest::saidaNumero()
{
    // An invalid number shows the message and returns the focus with the typed text kept; a valid
    // one is replaced by its normalised text.
    const NumeroAno n = validaNumeroAno(texto(QStringLiteral("NUM_INVEST")));
    if (!n.valido) {
        mostrar(TipoMensagem::AvisoCaixa, kNumeroInvalido);
        focar(QStringLiteral("NUM_INVEST"));
        return;
    }
    setTexto(QStringLiteral("NUM_INVEST"), n.texto);
}

} // namespace registers
