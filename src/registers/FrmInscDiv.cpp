/*
 * Describes the three active-debt registers (inscription, write-off and execution) as
 * DescritorRegistro values for the tax or the non-tax chain, and joins them in one window.
 * FrmInscDiv puts the inscription section on top and the other two in tabs, and makes both of them
 * detail sets of the inscription through CODIGO → CODINSC. After a button in any section, the
 * window either locks the other sections while that one edits or rereads everything. A change of
 * inscription row moves both details to their first row and, for the tax chain, redraws the total
 * labels from SQL sums over the detail views. "Fechar" and closing the window cancel a running
 * edit instead of closing.
 */
#include "registers/FrmInscDiv.h"

#include <algorithm>
#include <array>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "registers/BaixaDividaAtiva.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Literals are read as UTF-8 so accented texts keep their characters.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// The operation types keep their two-digit code (the column is two characters wide).
const QStringList kTiposOperacao = {q("00"), q("01"), q("02"), q("03"), q("04"),
                                    q("05"), q("10"), q("11"), q("19"), q("99")};

data::ClientDataSet& inscricoes(core::TDM& dm, const Destino& destino)
{
    return destino.tributaria ? dm.CdsInscDivTrib : dm.CdsInscDivNTrib;
}

// The current inscription's code as text ("" without one).
QString codigoInscricao(core::TDM& dm, const Destino& destino)
{
    data::ClientDataSet& i = inscricoes(dm, destino);
    if (!i.isActive() || i.recNo() <= 0)
        return {};
    const db::Value v = i.value(q("CODIGO"));
    return v.isNull() ? QString() : v.toString();
}

// The non-tax sections check the inscription's own fields first, without moving the focus.
std::optional<FalhaChecagem> checarInscricaoAtual(core::TDM& dm)
{
    data::ClientDataSet& i = dm.CdsInscDivNTrib;
    const bool temLinha = i.isActive() && i.recNo() > 0;
    // With no current row, every field counts as missing.
    auto falta = [&](const char* coluna) {
        return !temLinha || i.value(q(coluna)).toString().trimmed().isEmpty();
    };
    auto falha = [](const char* texto) { return FalhaChecagem{q(texto), TipoMensagem::AvisoDialogo, {}}; };
    if (falta("EMPRESA"))
        return falha("Dados da Inscrição da Divida são Obrigatórios!!!");
    if (falta("DATAINSCRICAO"))
        return falha("Campo Data de Inscrição Obrigatório!!!");
    if (falta("ANOREF"))
        return falha("Campo Ano de Referência Obrigatório!!!");
    // CODRE is judged by semDigito, so a masked text holding only separators and blanks counts as
    // empty.
    if (!temLinha || semDigito(i.value(q("CODRE")).toString()))
        return falha("Campo Receita Obrigatório!!!");
    return std::nullopt;
}

// The row being added or saved names the current inscription.
std::function<void(FrmRegistro&)> ligarInscricao(const Destino& destino)
{
    return [destino](FrmRegistro& f) {
        const QString codigo = codigoInscricao(f.dm(), destino);
        f.cds().setValue(q("CODINSC"),
                         codigo.isEmpty() ? db::Value() : db::Value(std::int64_t(codigo.toLongLong())));
    };
}

// The inscription section tells the window when its row changed.
class SecaoInscricao : public FrmRegistro {
public:
    using FrmRegistro::FrmRegistro;
    std::function<void()> aoMudarLinha;

protected:
    void camposCarregados() override
    {
        if (aoMudarLinha)
            aoMudarLinha();
    }
};

} // namespace

// Also read by FrmImportarGresk, which shows the same grid columns except DATACADASTRO.
DescritorRegistro descritorInscricaoDivida(const Destino& destino)
{
    const bool trib = destino.tributaria;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = trib ? q("Lançamento de Inscrição de Dívida Ativa Tributária")
                    : q("Lançamento de Inscrição de Dívida Ativa não Tributária");
    d.cadeia = trib ? &core::TDM::CdsInscDivTrib : &core::TDM::CdsInscDivNTrib;
    d.campoEntidade = q("EMPRESA");
    d.focoIncluir = q("EMPRESA");
    d.focoAlterar = q("EMPRESA");
    d.ordenaTitulo = trib;
    d.campos = {
        C{q("CODIGO"), T::Inteiro, q("Cód. Inscrição"), {}, false, true},
        C{q("EMPRESA"), T::Inteiro, q("Entidade")},
        C{q("DATACADASTRO"), T::Data, q("Data de Cadastro")},
        C{q("DATAINSCRICAO"), T::Data, q("Data de Inscrição")},
        C{q("ANOREF"), T::Texto, q("Ano Ref.")},
        C{q("CODRE"), T::Texto, q("Receita"), q("9999.99.9.9.99.99.99.99;1;_")},
        C{q("TIPO_OPERACAO"), T::Combo, q("Tipo de Operação"), {}, false, false, kTiposOperacao},
    };
    if (trib)
        // Item n is kind n ('1' to '4').
        d.campos.push_back(C{q("TIPO"),
                             T::Combo,
                             q("Tipo de Inscrição"),
                             {},
                             false,
                             false,
                             {q("1 - Tributária de Contribuição de Melhoria"),
                              q("2 - Tributária de Impostos"), q("3 - Tributária de Taxas"),
                              q("4 - Inscrição de dívida atualizada e parcelada(renegociação)")},
                             true});
    d.campos.push_back(C{q("VALOR"), T::Texto, q("Valor")});
    if (!trib) {
        d.campos.push_back(C{q("PROCESSOTCE"), T::Texto, q("Processo TCE")});
        d.campos.push_back(C{q("CODIF"), T::Inteiro, q("Devedor")});
        d.campos.push_back(C{q("DESCRICAO"), T::Texto, q("Descrição")});
    }
    d.checagens = {
        Checagem::vazio(q("EMPRESA"), q("Campo Entidade Obrigatório!!!")),
        Checagem::data(q("DATACADASTRO"), q("Campo Data de Cadastro Obrigatório!!!")),
        Checagem::data(q("DATAINSCRICAO"), q("Campo Data de Inscrição Obrigatório!!!")),
        Checagem::vazio(q("ANOREF"), q("Campo Ano de Referência Obrigatório!!!")),
        Checagem::semDigito(q("CODRE"), q("Campo Receita Obrigatório!!!")),
        Checagem::vazio(q("VALOR"), q("Campo Valor Obrigatório!!!")),
    };
    // The court process number is not required: the revenues once named for it are written in
    // a layout the revenue field no longer has, so no code typed today would match them.
    if (!trib)
        d.checagens.push_back(Checagem::vazio(q("CODIF"), q("Campo Devedor Obrigatório!!!")));
    // Starts from family A's messages and overrides only the ones this register words differently.
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->semRegistrosAlterar = q("Não existem registros de Inscrição para alterar!!!");
    d.mensagens->erroGravar = q("Erro ao Gravar o Regitro!!!");
    // A new tax inscription starts with TIPO "1".
    if (trib)
        d.presets = [](FrmRegistro& f) { f.cds().setValue(q("TIPO"), db::Value("1")); };
    // CODRE's lookup checks a typed code with the first query. The second lists RECTAB rows of
    // type 'A' whose eighth character of codrenumero is 3, 4, 7 or 8, ordered by code.
    d.consultas = {Consulta{
        Consulta::Tipo::Sql,
        q("CODRE"),
        q("Pesquisa Receitas"),
        {},
        q("CODRE"),
        q("SELECT A.CODRE FROM RECTAB A WHERE A.CODRE = ?"),
        q("SELECT A.* FROM RECTAB A WHERE ( substring(A.codrenumero from 8 for 1) in ('3','4','7','8') )"
          " AND ( tipo = 'A' ) ORDER BY A.CODRE")}};
    if (!trib)
        d.consultas.push_back(Consulta{Consulta::Tipo::Sql,
                                       q("CODIF"),
                                       q("Pesquisar Fornecedores"),
                                       {},
                                       q("CODIF"),
                                       q("SELECT CODIF FROM DESFOR WHERE CODIF = ?"),
                                       q("SELECT * FROM DESFOR ORDER BY CODIF")});
    // Shared columns first. The tax grid then adds the revenue description and TIPO before VALOR;
    // the non-tax grid puts VALOR before its own columns.
    d.colunas = {{q("CODIGO"), q("Código")},
                 {q("EMPRESA"), q("Entidade")},
                 {q("DATACADASTRO"), q("Cadastro")},
                 {q("DATAINSCRICAO"), q("Inscrição")},
                 {q("ANOREF"), q("Ano Ref.")},
                 {q("CODRE"), q("Receita")}};
    if (trib) {
        d.colunas.push_back({q("DESCRICAOREC"), q("Descrição da Receita")});
        d.colunas.push_back({q("TIPO"), q("Tipo")});
        d.colunas.push_back({q("VALOR"), q("Valor")});
    } else {
        d.colunas.push_back({q("VALOR"), q("Valor")});
        d.colunas.push_back({q("PROCESSOTCE"), q("Num.Processo TCE")});
        d.colunas.push_back({q("CODIF"), q("Cód. Devedor")});
        d.colunas.push_back({q("DESCRICAOREC"), q("Descrição da Receita")});
        d.colunas.push_back({q("DESCRICAO"), q("Descrição")});
    }
    return d;
}

// There is no campoEntidade: the entity belongs to the inscription above, which the checks read.
DescritorRegistro descritorBaixaDivida(const Destino& destino)
{
    const bool trib = destino.tributaria;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = trib ? q("Lançamento de Baixa de Dívida Ativa Tributária")
                    : q("Lançamento de Baixa de Dívida Ativa Não Tributária");
    d.cadeia = trib ? &core::TDM::CdsBxDivTrib : &core::TDM::CdsBxDivNTrib;
    d.focoIncluir = q("MODALIDADE");
    d.focoAlterar = q("MODALIDADE");
    d.ordenaTitulo = false;
    d.duploCliqueAltera = trib;
    d.campos = {
        C{q("CODIGO"), T::Inteiro, q("Cód. Baixa"), {}, false, true},
        C{q("MODALIDADE"), T::Texto, q("Modalidade")},
        C{q("VLRPRINCIPAL"), T::Valor, q("Vlr.Principal")},
        C{q("VLRENCARGOS"), T::Valor, q("Vlr.Encargos")},
        C{q("DTBAIXA"), T::Data, q("Data Baixa")},
        C{q("MOTIVO"), T::Texto, q("Motivo")},
        C{q("LEI_NUMERO"), T::Inteiro, q("Lei")},
        C{q("ANOLEI"), T::Texto, q("Ano Lei")},
    };
    // One check does all the work. For non-tax it first demands the inscription's own fields. It
    // then collects the typed texts, including the current inscription code, which is empty when
    // there is none, and returns whatever checarBaixa reports.
    d.checagens = {Checagem::verificacao([destino](FrmRegistro& f) -> std::optional<FalhaChecagem> {
        if (!destino.tributaria)
            if (auto falha = checarInscricaoAtual(f.dm()))
                return falha;
        BaixaDigitada b;
        b.codInsc = codigoInscricao(f.dm(), destino);
        b.modalidade = f.texto(q("MODALIDADE"));
        b.principal = f.texto(q("VLRPRINCIPAL"));
        b.encargos = f.texto(q("VLRENCARGOS"));
        b.dataBaixa = f.texto(q("DTBAIXA"));
        b.motivo = f.texto(q("MOTIVO"));
        b.lei = f.texto(q("LEI_NUMERO"));
        b.anoLei = f.texto(q("ANOLEI"));
        return checarBaixa(f.dm(), b);
    })};
    d.presets = ligarInscricao(destino);
    d.antesDePostar = ligarInscricao(destino);
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->semRegistrosAlterar = q("Não existem registros de Baixas para alterar!!!");
    if (trib) {
        d.mensagens->erroGravar = q("Erro ao Gravar o Registro!!!");
        d.mensagens->semRegistrosExcluir = q("Não existem registros de Baixa para excluir!!!");
        d.mensagens->perguntaExcluir = q("Deseja realmente Excluir este Registro de Baixa?");
        d.mensagens->erroExcluir = q("Erro ao Excluir o Regitro de Baixa!!!");
        d.mensagens->excluido = q("Registro de Baixa Excluído com Sucesso!!!");
    }
    // The same court lookup as the import window's "Modalidade".
    d.consultas = {Consulta{Consulta::Tipo::Tribunal, q("MODALIDADE"), q("T.I. MODALIDADE BAIXA"),
                            q("MODALIDADE_BAIXA_DIVIDA_ATIVA.XML"), q("MBDA_CODIGO")}};
    d.colunas = {{q("CODINSC"), q("Cód. Inscrição")},
                 {q("CODIGO"), q("Cód. Baixa")},
                 {q("MODALIDADE"), q("Modalidade")},
                 {q("DTBAIXA"), q("Dt.Baixa")},
                 {q("VLRPRINCIPAL"), q("Vlr.Principal")},
                 {q("VLRENCARGOS"), q("Vlr.Encargos")},
                 {q("LEI_NUMERO"), q("Lei")},
                 {q("MOTIVO"), q("Motivo")}};
    return d;
}

// The execution register. CODIF (contribuinte) exists only in the tax variant, which also decides
// the first focus, the checks and the lookups.
DescritorRegistro descritorExecucaoDivida(const Destino& destino)
{
    const bool trib = destino.tributaria;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = trib ? q("Lançamento de Execução de Dívida Ativa Tributária")
                    : q("Lançamento de Execução de Dívida Ativa Não Tributária");
    d.cadeia = trib ? &core::TDM::CdsExecDivTrib : &core::TDM::CdsExecDivNTrib;
    d.ordenaTitulo = false;
    d.duploCliqueAltera = trib;
    d.campos = {C{q("CODIGO"), T::Inteiro, q("Cód. Exec."), {}, false, true}};
    if (trib)
        d.campos.push_back(C{q("CODIF"), T::Inteiro, q("Contribuinte")});
    d.campos.push_back(C{q("NUMPROTOC"), T::Texto, q("Nº Protocolo")});
    // The items and codes are parallel: choosing "1 - Judicial" stores "1".
    C situacao{q("SITUACAO"), T::Combo, q("Situação da Execução")};
    situacao.itens = {q("1 - Judicial"), q("2 - Extrajudicial")};
    situacao.codigos = {q("1"), q("2")};
    d.campos.push_back(situacao);
    d.campos.push_back(C{q("DATAEXEC"), T::Data, q("Data Execução")});
    d.campos.push_back(C{q("VALOREXEC"), T::Valor, q("Valor Execução")});
    d.focoIncluir = trib ? q("CODIF") : q("NUMPROTOC");
    d.focoAlterar = d.focoIncluir;
    if (trib) {
        // For tax, a missing inscription fails first and sends the focus to the inscription
        // section's "Incluir" button, which the window names kFocoIncluirInscricao.
        d.checagens = {
            Checagem::verificacao([destino](FrmRegistro& f) -> std::optional<FalhaChecagem> {
                if (codigoInscricao(f.dm(), destino).isEmpty())
                    return FalhaChecagem{q("Dados da Inscrição da Divida são Obrigatórios!!!"),
                                         TipoMensagem::AvisoDialogo, kFocoIncluirInscricao};
                return std::nullopt;
            }),
            Checagem::vazio(q("CODIF"), q("Campo Contribuinte Obrigatório!!!")),
            Checagem::vazio(q("VALOREXEC"), q("Campo Valor da Execução Obrigatório!!!")),
            Checagem::vazio(q("SITUACAO"), q("Campo Situação da Execução Obrigatório!!!")),
            Checagem::data(q("DATAEXEC"), q("Campo Data da Execução Obrigatório!!!")),
        };
        d.consultas = {Consulta{Consulta::Tipo::Sql,
                                q("CODIF"),
                                q("Pesquisar Contribuintes"),
                                {},
                                q("CODIF"),
                                q("SELECT CODIF FROM DESFOR WHERE CODIF = ?"),
                                q("SELECT * FROM DESFOR ORDER BY CODIF")}};
    } else {
        // Non-tax uses the same inscription-field check as the write-off register, with no focus
        // move.
        d.checagens = {
            Checagem::verificacao([](FrmRegistro& f) { return checarInscricaoAtual(f.dm()); }),
            Checagem::vazio(q("NUMPROTOC"), q("Campo Numero do Protocolo Obrigatório!!!")),
            Checagem::vazio(q("VALOREXEC"), q("Campo Vlr.Execução Obrigatório!!!")),
            Checagem::data(q("DATAEXEC"), q("Campo Data da Execução Obrigatório!!!")),
        };
    }
    d.presets = ligarInscricao(destino);
    d.antesDePostar = ligarInscricao(destino);
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->semRegistrosAlterar = q("Não existem registros de Execução para alterar!!!");
    d.mensagens->semRegistrosExcluir = q("Não existem registros de Execução para excluir!!!");
    d.mensagens->perguntaExcluir = trib ? q("Deseja realmente Excluir este Registro de Execução?")
                                        : q("Deseja realmente Excluir o Registro de Execução?");
    d.mensagens->erroExcluir = q("Erro ao Excluir o Regitro de Execução!!!");
    d.mensagens->excluido = q("Registro de Execução Excluído com Sucesso!!!");
    d.colunas = {{q("CODINSC"), q("Cód. Inscrição")}, {q("CODIGO"), q("Código")}};
    if (trib)
        d.colunas.push_back({q("CODIF"), q("Fornec.")});
    d.colunas.insert(d.colunas.end(), {{q("NUMPROTOC"), q("Nº Protocolo")},
                                       {q("DATAEXEC"), q("Data Execução")},
                                       {q("SITUACAO"), q("Situação")},
                                       {q("VALOREXEC"), q("Valor da Execução")}});
    return d;
}

// Two queries run in turn on CdsAux, so the write-off sums are read before the execution query
// replaces them. SUM over no rows yields NULL, which decimal() turns into a default Decimal.
// Example: write-offs of 100+5 and 50+0 give principal 150, encargos 5, geral 155. A row with a
// null principal or null encargos adds nothing to TOTGERAL, while its other value still counts in
// its own sum.
TotaisDivida totaisDaInscricao(core::TDM& dm, const Destino& destino, qint64 codInsc)
{
    TotaisDivida t;
    auto decimal = [](const db::Value& v) { return v.isNull() ? port::Decimal() : v.toDecimal(); };
    const QString bx = destino.tributaria ? q("VUVAD_BXDIVTRIB") : q("VUVAD_BXDIVNTRIB");
    const QString ex = destino.tributaria ? q("VUVAD_EXECDIVTRIB") : q("VUVAD_EXECDIVNTRIB");
    dm.abrirAux(dm.CdsAux,
                q("SELECT SUM(VLRPRINCIPAL) AS TOTPRINCIPAL, SUM(VLRENCARGOS) AS TOTENCARGOS,"
                  " SUM(VLRPRINCIPAL+VLRENCARGOS) AS TOTGERAL FROM ") +
                    bx + q(" WHERE CODINSC = ?"),
                {db::Value(std::int64_t(codInsc))});
    if (!dm.CdsAux.isEmpty()) {
        t.principal = decimal(dm.CdsAux.value(q("TOTPRINCIPAL")));
        t.encargos = decimal(dm.CdsAux.value(q("TOTENCARGOS")));
        t.geral = decimal(dm.CdsAux.value(q("TOTGERAL")));
    }
    dm.abrirAux(dm.CdsAux, q("SELECT SUM(VALOREXEC) AS TOTEXECUCAO FROM ") + ex + q(" WHERE CODINSC = ?"),
                {db::Value(std::int64_t(codInsc))});
    if (!dm.CdsAux.isEmpty())
        t.execucao = decimal(dm.CdsAux.value(q("TOTEXECUCAO")));
    return t;
}

// m_tamanho is kept as the smallest size ajustarAoEcra may leave.
FrmInscDiv::FrmInscDiv(core::TDM& dm, const Destino& destino, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_destino(destino)
{
    const bool trib = destino.tributaria;
    setWindowTitle(q("TCE - MT"));
    setObjectName(trib ? q("FrmInscDivTrib") : q("FrmInscDivNTrib"));
    m_tamanho = trib ? QSize(942, 646) : QSize(846, 592);
    resize(m_tamanho);

    // The inscription section is the subclass, so its row changes reach inscricaoMudou.
    auto* inscricao = new SecaoInscricao(dm, descritorInscricaoDivida(destino), this);
    inscricao->aoMudarLinha = [this] { inscricaoMudou(); };
    m_secoes[0] = inscricao;
    m_secoes[1] = new FrmRegistro(dm, descritorBaixaDivida(destino), this);
    m_secoes[2] = new FrmRegistro(dm, descritorExecucaoDivida(destino), this);
    for (FrmRegistro* s : m_secoes) {
        // Qt::Widget makes each register an embedded panel instead of a window of its own.
        s->setWindowFlags(Qt::Widget);
        s->BtnConfirma()->setText(q("Gravar"));
        // Each section saves from its edit area; the window's bottom bar holds only "Fechar".
        s->confirmaNosCampos();
        s->BtnFechar()->hide();
    }
    // The execution check's focus target finds this button by that name.
    inscricao->botao(q("Incluir"))->setObjectName(kFocoIncluirInscricao);
    // Both details follow the inscription's CODIGO through their CODINSC, so they show only that
    // inscription's rows.
    secao(Secao::Baixa).cds().setMasterSource(&inscricao->cds(), {q("CODIGO")}, {q("CODINSC")});
    secao(Secao::Execucao).cds().setMasterSource(&inscricao->cds(), {q("CODIGO")}, {q("CODINSC")});

    // The law picker can be replaced from outside. The "..." beside LEI_NUMERO exists only for
    // tax, fills the law and its year from the chosen pair, and moves on to VLRENCARGOS even when
    // nothing was chosen.
    escolherLeiBaixa = [this] { return escolherLei(m_dm, this); };
    if (trib)
        secao(Secao::Baixa).adicionarBotaoCampo(q("LEI_NUMERO"), q("LocLei"), q("..."), [this] {
            FrmRegistro& b = secao(Secao::Baixa);
            if (const auto lei = escolherLeiBaixa ? escolherLeiBaixa() : std::nullopt) {
                b.setTexto(q("LEI_NUMERO"), lei->first);
                b.setTexto(q("ANOLEI"), lei->second);
            }
            b.focar(q("VLRENCARGOS"));
        });

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(inscricao, 1);
    m_paginas = new QTabWidget(this);
    const char* abas[] = {"Lançamento de Baixa", "Lançamento de Execução"};
    // Sections 1 and 2 go into tabs titled abas[0] and abas[1]. Only the tax pages get total
    // labels, which atualizarTotais later finds by object name.
    for (int i = 1; i <= 2; ++i) {
        auto* pagina = new QWidget(m_paginas);
        auto* l = new QVBoxLayout(pagina);
        l->addWidget(m_secoes[i], 1);
        if (trib) {
            auto* barra = new QHBoxLayout;
            const QList<std::pair<const char*, const char*>> totais =
                i == 1 ? QList<std::pair<const char*, const char*>>{{"Total Principal: ", "LbTotPrincipal"},
                                                                    {"Total Encargos: ", "LbTotEncargos"},
                                                                    {"Total Geral: ", "LbTotGeral"}}
                       : QList<std::pair<const char*, const char*>>{{"Total Execução: ", "LbTotExecucao"}};
            barra->addStretch();
            for (const auto& [legenda, nome] : totais) {
                barra->addWidget(new QLabel(q(legenda), pagina));
                auto* valor = new QLabel(pagina);
                valor->setObjectName(q(nome));
                valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                barra->addWidget(valor);
            }
            l->addLayout(barra);
        }
        m_paginas->addTab(pagina, q(abas[i - 1]));
    }
    raiz->addWidget(m_paginas, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    m_fechar = new QPushButton(q("Fecha&r"), this);
    m_fechar->setObjectName(q("BtnFechar"));
    rodape->addWidget(m_fechar);
    raiz->addLayout(rodape);
    connect(m_fechar, &QPushButton::clicked, this, [this] { fechar(); });

    // The sections' own handlers run first; the window then locks or reads the three again.
    for (int i = 0; i < 3; ++i) {
        const auto s = Secao(i);
        FrmRegistro* r = m_secoes[i];
        for (const char* b : {"Incluir", "Alterar", "Excluir"})
            connect(r->botao(q(b)), &QPushButton::clicked, this, [this, s] { depoisDaOperacao(s); });
        connect(r->BtnConfirma(), &QPushButton::clicked, this, [this, s] { depoisDaOperacao(s); });
        // A double click is followed only where the register lets it start an edit.
        if (r->descritor().duploCliqueAltera)
            connect(r->grade(), &QTableView::doubleClicked, this, [this, s] { depoisDaOperacao(s); });
    }
}

// The detail sets stop following the inscription set before the sections are destroyed.
FrmInscDiv::~FrmInscDiv()
{
    secao(Secao::Baixa).cds().clearMasterSource();
    secao(Secao::Execucao).cds().clearMasterSource();
}

// Relies on Secao's values being the indexes 0 to 2 in the constructor's order: inscription,
// write-off, execution.
FrmRegistro& FrmInscDiv::secao(Secao s) const
{
    return *m_secoes[int(s)];
}

// Each section keeps its own folder for its court lookups, so all three are set.
void FrmInscDiv::setPastaTribunal(const QString& pasta)
{
    for (FrmRegistro* s : m_secoes)
        s->pastaTribunal = pasta;
}

bool FrmInscDiv::algumaEmEdicao() const
{
    for (FrmRegistro* s : m_secoes)
        if (s->emEdicao())
            return true;
    return false;
}

void FrmInscDiv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a window-system restore, neither reread nor resize.
    if (event->spontaneous())
        return;
    FormShow();
    // The layout is fitted only once; every later show asked for by the program still rereads the
    // data.
    if (!m_ajustado) {
        m_ajustado = true;
        ajustarAoEcra();
    }
}

void FrmInscDiv::ajustarAoEcra()
{
    const QRect area = core::areaUtil(this);
    std::array<int, 3> semCampos{};
    // The window is widened (never narrowed) to show every section's grid columns whole. The
    // room around a grid is measured on the inscription's and on the first tab's (the tab shown
    // now; the other tab's is the same).
    QSize tamanho = m_tamanho;
    // Measured before any column is adjusted, with the current sizes. Index 2 reuses section 1's
    // grid, as the comment above explains.
    const int emVolta[3] = {width() - m_secoes[0]->grade()->width(), width() - m_secoes[1]->grade()->width(),
                            width() - m_secoes[1]->grade()->width()};
    for (int i = 0; i < 3; ++i) {
        const QTableView& grade = *m_secoes[i]->grade();
        const int colunas = m_secoes[i]->ajustarColunasGrade(core::larguraMaximaColuna(this));
        tamanho.setWidth(std::max(tamanho.width(), emVolta[i] + core::larguraParaGrade(grade, grade, colunas)));
        // Lists are capped at half the usable width.
        m_secoes[i]->fixarListas(area.width() / 2);
        semCampos[std::size_t(i)] = m_secoes[i]->alturaSemCampos();
    }
    // Activating the layout first makes the size hints below reflect the fixed lists.
    layout()->activate();
    // The inscription stands above and one of the other two sections below it: each gets half
    // of what the tabs, the totals and "Fechar" leave, its edit area what its grid leaves.
    const int secoes =
        m_secoes[0]->minimumSizeHint().height() +
        std::max(m_secoes[1]->minimumSizeHint().height(), m_secoes[2]->minimumSizeHint().height());
    // Example: area height 1000, window hint 800 of which sections take 600, leaves 200 for the
    // rest, so each half gets (1000 − 200) / 2 = 400.
    const int metade = (area.height() - (minimumSizeHint().height() - secoes)) / 2;
    // A section's edit area is as wide as its grid: the room around the grid is around it too.
    for (int i = 0; i < 3; ++i)
        m_secoes[i]->distribuirCampos(metade - semCampos[std::size_t(i)], area.width() - emVolta[i]);
    // The sections' new measures reach the tabs and the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    core::ajustarJanela(*this, tamanho);
}

void FrmInscDiv::FormShow()
{
    atualizarTudo();
    m_paginas->setCurrentIndex(0);
}

// The current inscription code is read before FormShow, which may reposition the set, and is
// located again afterwards. For example, with inscription 7 current, the grid returns to 7 rather
// than to the first row.
void FrmInscDiv::atualizarTudo()
{
    FrmRegistro& insc = secao(Secao::Inscricao);
    const QString atual = codigoInscricao(m_dm, m_destino);
    insc.FormShow();
    if (!atual.isEmpty() && insc.cds().locate(q("CODIGO"), db::Value(std::int64_t(atual.toLongLong()))))
        insc.recarregar();
    for (Secao s : {Secao::Baixa, Secao::Execucao})
        secao(s).FormShow();
    // Undoes the lock set by depoisDaOperacao and restores the "Fechar" caption.
    for (FrmRegistro* s : m_secoes)
        s->setEnabled(true);
    m_fechar->setText(q("Fecha&r"));
    inscricaoMudou();
}

void FrmInscDiv::inscricaoMudou()
{
    // While any section edits, a row change does not move or reload the detail rows under that
    // edit.
    if (algumaEmEdicao())
        return;
    for (Secao s : {Secao::Baixa, Secao::Execucao}) {
        FrmRegistro& r = secao(s);
        // A detail set that is not open is skipped.
        if (!r.cds().isActive())
            continue;
        r.cds().first();
        r.recarregar();
    }
    atualizarTotais();
}

void FrmInscDiv::atualizarTotais()
{
    // Only the tax pages have total labels.
    if (!m_destino.tributaria)
        return;
    const QString codigo = codigoInscricao(m_dm, m_destino);
    // With no current inscription, the labels show default totals instead of running the queries.
    const TotaisDivida t =
        codigo.isEmpty() ? TotaisDivida{} : totaisDaInscricao(m_dm, m_destino, codigo.toLongLong());
    const std::pair<const char*, const port::Decimal*> rotulos[] = {{"LbTotPrincipal", &t.principal},
                                                                    {"LbTotEncargos", &t.encargos},
                                                                    {"LbTotGeral", &t.geral},
                                                                    {"LbTotExecucao", &t.execucao}};
    for (const auto& [nome, valor] : rotulos)
        if (auto* l = findChild<QLabel*>(q(nome)))
            l->setText(registers::textoTotal(*valor));
}

// Empty when no label has that name, as in the non-tax window.
QString FrmInscDiv::textoTotal(const QString& nome) const
{
    auto* l = findChild<QLabel*>(nome);
    return l ? l->text() : QString();
}

void FrmInscDiv::depoisDaOperacao(Secao s)
{
    FrmRegistro& r = secao(s);
    // The button put its section into edit: the others are locked and "Fechar" becomes "Cancelar".
    // Otherwise the operation finished or was refused, and everything is reread.
    if (r.emEdicao()) {
        // The other two sections are locked while this one is edited.
        for (int i = 0; i < 3; ++i)
            m_secoes[i]->setEnabled(i == int(s));
        m_fechar->setText(q("Cancela&r"));
        return;
    }
    atualizarTudo();
}

void FrmInscDiv::fechar()
{
    // While a section edits, "Fechar" cancels that edit through the section's own fechar and
    // rereads everything, keeping the window open.
    for (FrmRegistro* s : m_secoes)
        if (s->emEdicao()) {
            s->fechar();
            atualizarTudo();
            return;
        }
    // Lets the following close pass closeEvent's check.
    m_podeFechar = true;
    close();
}

void FrmInscDiv::closeEvent(QCloseEvent* event)
{
    // A close from the window system, such as the title bar, is refused while any section edits.
    if (algumaEmEdicao() && !m_podeFechar) {
        event->ignore();
        return;
    }
    // Reset so a later close is checked again.
    m_podeFechar = false;
    QDialog::closeEvent(event);
}

} // namespace registers
