/*
 * Builds the manual-entry index as a tree and opens whatever its nodes lead to. A static table
 * lists the nodes in order, and the constructor nests each item under the latest code ending in
 * ".00". A double click takes the node's five-character code and looks up its action, which either
 * shows a message or runs a register factory. The factories come from registrosDoPrograma, keyed
 * by the same codes, and each builds its form, runs it and discards it. The table, the code lookup
 * and the factory map share only these codes, so a code must match exactly in all three for an
 * item to open.
 */
#include "registers/ListaManual.h"
#include "registers/AberturaEditores.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "port/MessageService.h"
#include "registers/FrmCadResp.h"
#include "registers/FrmCiNormas.h"
#include "registers/FrmCiPlano.h"
#include "registers/FrmSci.h"
#include "registers/FrmConselho.h"
#include "registers/FrmConselhoReuniao.h"
#include "registers/FrmConselhomembro.h"
#include "registers/FrmDividaPublica.h"
#include "registers/FrmDividaSaldo.h"
#include "registers/FrmImportarGresk.h"
#include "registers/FrmInscDiv.h"
#include "registers/FrmLeiManual.h"
#include "registers/pension/RegistrosPrevidencia.h"
#include "registers/FrmRemResp.h"
#include "registers/FrmRespAtiv.h"
#include "registers/FrmPPAExecucao.h"
#include "registers/FrmValidaChaveNFe.h"
#include "registers/FrmRespDiv.h"
#include "registers/FrmRegistro.h"
#include "registers/FrmBcoNOficial.h"
#include "registers/FrmConsorcio.h"
#include "registers/FrmDecretoLegislativo.h"
#include "registers/FrmDocumentosDiversos.h"
#include "registers/FrmEstimativa.h"
#include "registers/FrmLdoRisco.h"
#include "registers/FrmParamDocumento.h"

namespace registers {

namespace {

// A Formulario action whose text is the register's class name, taken as Latin-1, so the names must
// stay plain ASCII.
AcaoLista form(const char* nome)
{
    return {AcaoLista::Tipo::Formulario, QString::fromLatin1(nome)};
}
// A Mensagem action: its text goes to the "Atenção" box unchanged when the node is double-clicked.
AcaoLista msg(const QString& texto)
{
    return {AcaoLista::Tipo::Mensagem, texto};
}
// A group item has an empty Formulario action and grupo set, so acaoDoCodigo never answers it and
// only its children dispatch.
ItemLista grupo(const char* codigo, const QString& legenda)
{
    return {QString::fromLatin1(codigo), legenda, {}, true};
}

// The one text shared by the vetoed items 02.01, 02.02 and 11.04.
const QString kVetado = QStringLiteral("Item de Menu foi Vetado.");

} // namespace

// The table is a function-local static, built once on the first call and kept for the program's
// life, so acaoDoCodigo can hand out pointers into it. Its order is the tree's shape: every ".00"
// code opens a top-level node and the codes after it become its children until the next ".00".
const std::vector<ItemLista>& itensLista()
{
    static const std::vector<ItemLista> itens = {
        {"01.00", QStringLiteral("Lei"), form("TFrmLeiManual")},
        grupo("02.00", QStringLiteral("LRF")),
        {"02.01", QStringLiteral("Audiência Pública"), msg(kVetado)},
        {"02.02", QStringLiteral("Publicação de Anexos"), msg(kVetado)},
        {"02.03", QStringLiteral("Estimativa de Impacto"), form("TFrmEstimativa")},
        {"03.00", QStringLiteral("Banco não Oficial"), form("TFrmBcoNOficial")},
        grupo("05.00", QStringLiteral("Conselho Municipal")),
        {"05.01", QStringLiteral("Cadastro"), form("TFrmConselho")},
        {"05.02", QStringLiteral("Membros"), form("TFrmConselhomembro")},
        {"05.03", QStringLiteral("Reunião"), form("TFrmConselhoReuniao")},
        grupo("06.00", QStringLiteral("Previdência")),
        {"06.01", QStringLiteral("Benefício"), form("TFrmPrevBeneficio")},
        {"06.02", QStringLiteral("Contribuição"), form("TFrmPrevContribuicao")},
        {"06.03", QStringLiteral("Despesa Realizada"), form("TFrmPrevDespesa")},
        {"06.04", QStringLiteral("Folha Segurado"), form("TFrmPrevFolha")},
        {"06.05", QStringLiteral("Origem Recurso"), form("TFrmPrevRecurso")},
        {"07.00", QStringLiteral("Unidade Orçamentária"), form("TFrmUnidOrc")},
        {"08.00", QStringLiteral("Diária"),
         msg(QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação."))},
        grupo("09.00", QStringLiteral("Dívida Ativa")),
        {"09.01", QStringLiteral("Tributária (Inscrição - Baixa - Execução)"), form("TFrmInscDivTrib")},
        {"09.02", QStringLiteral("NÃO Tributária (Inscrição - Baixa - Execução)"), form("TFrmInscDivNTrib")},
        {"09.03", QStringLiteral("Integração Gresk - Tributária"), form("TFrmImportarGreskTrib")},
        {"09.04", QStringLiteral("Integração Gresk - Não Tributária"), form("TFrmImportarGreskNaoTrib")},
        grupo("10.00", QStringLiteral("Controle Interno")),
        {"10.01", QStringLiteral("SCI"), form("TFrmSci")},
        {"10.02", QStringLiteral("Normas"), form("TFrmCiNormas")},
        {"10.03", QStringLiteral("Plano"), form("TFrmCiPlano")},
        grupo("11.00", QStringLiteral("Responsáveis")),
        {"11.01", QStringLiteral("Cadastro"), form("TFrmCadResp")},
        {"11.02", QStringLiteral("Remuneração"), form("TFrmRemResp")},
        {"11.03", QStringLiteral("Periodo Atividade"), form("TFrmRespAtiv")},
        {"11.04", QStringLiteral("Declaração de Bens"), msg(kVetado)},
        {"11.05", QStringLiteral("Saldo Dívida"), form("TFrmRespDiv")},
        {"11.06",
         QStringLiteral("Fiscal de Contrato"),
         {AcaoLista::Tipo::Simples,
          QStringLiteral("Informações adaptadas diretamente do Cadastro de Contrato!")}},
        grupo("12.00", QStringLiteral("Dívida Pública")),
        {"12.01", QStringLiteral("Inscrição"), form("TFrmDividaPublica")},
        {"12.02", QStringLiteral("Saldo da Dívida"), form("TFrmDividaSaldo")},
        {"13.00", QStringLiteral("LDO - Passivo/Riscos"), form("TFrmLdoRisco")},
        grupo("14.00", QStringLiteral("Licitação")),
        {"14.01", QStringLiteral("Qtd Max de Adesões"), form("TFrmCadastroLicitacao")},
        grupo("15.00", QStringLiteral("Documentos")),
        {"15.01", QStringLiteral("Parametrização para Licitação"), form("TFrmParamDocumento")},
        {"15.02", QStringLiteral("Parametrização para Contrato"), form("TFrmParamDocumentoContrato")},
        {"15.03", QStringLiteral("Documentos Diversos"), form("TFrmDocumentosDiversos")},
        {"16.00", QStringLiteral("Receita Inexistentes"),
         msg(QStringLiteral("Item de Menu foi Desativado por não ser mais obrigatório a utilização."))},
        grupo("17.00", QStringLiteral("PPA")),
        {"17.01", QStringLiteral("Percentual Atualizado"), form("TFrmPPAExecucao")},
        grupo("18.00", QStringLiteral("RPPS (Investimento)")),
        {"18.01", QStringLiteral("Investimento"), form("TFrmRPPSInvest")},
        {"18.02", QStringLiteral("Documento"), form("TFrmRPPSInvestDoc")},
        {"18.03", QStringLiteral("Movimentação"), form("TFrmRPPSInvestMov")},
        {"18.04", QStringLiteral("Politica Anual"), form("TFrmRPPSPol")},
        {"18.05", QStringLiteral("Relatório de Avaliação"), form("TFrmRPPSAval")},
        {"18.06", QStringLiteral("Responsável pela Gestão"), form("TFrmRPPSResp")},
        {"18.07", QStringLiteral("Reservas Constituidas"), form("TFrmRPPSReserva")},
        {"18.08", QStringLiteral("Despesas Administrativas ( Novo 2017 )"), form("TFrmRPPSAdm")},
        {"18.09", QStringLiteral("Investimento e Rentabilidade ( Novo 2017 )"), form("TFrmRPPSRentab")},
        {"18.10", QStringLiteral("Valor Devido ao RPPS"), form("TFrmRPPSDevido")},
        {"18.11", QStringLiteral("Valor Pago"), form("TFrmRPPSPago")},
        {"18.12", QStringLiteral("Resultado Atuarial"), form("TFrmRPPSAtuarial")},
        {"18.13", QStringLiteral("Amortização"), form("TFrmRPPSAmort")},
        {"18.14", QStringLiteral("Amortização Detalhe"), form("TFrmRPPSAmortDetalhe")},
        {"18.15", QStringLiteral("Rentabilidade do Exercício Anterior"), form("TFrmRPPSInvestRentab")},
        grupo("19.00", QStringLiteral("RPPS (Titulos Públicos)")),
        {"19.01", QStringLiteral("Titulos Públicos"), form("TFrmRPPSTitulo")},
        {"19.02", QStringLiteral("Custodiante"), form("TFrmRPPSTitulo_Custodiante")},
        {"19.03", QStringLiteral("Documento"), form("TFrmRPPSTitulo_Doc")},
        {"19.04", QStringLiteral("Movimentação"), form("TFrmRPPSTitulo_Mov")},
        {"20.00", QStringLiteral("Tipo de Baixa"), form("TFrmRelacionarBaixa")},
        {"21.00", QStringLiteral("Validar Chave NFe"), form("TFrmValidaChaveNFe")},
        {"22.00", QStringLiteral("Decreto Legislativo"), form("TFrmDecretoLegislativo")},
        {"23.00", QStringLiteral("Agência Bancária"), form("TFrmCadAgencia")},
        {"24.00", QStringLiteral("Requisições e Empenhos"), form("TFrmRequisicaoEmpenho")},
        {"25.00", QStringLiteral("De..Para Patrimônio"), form("TFrmCadastroPatrimonio")},
        {"26.00", QStringLiteral("De..Para Contrato"), form("TFrmCadastroContrato")},
        {"27.00", QStringLiteral("Controle de Atas"), form("TFrmControleAta")},
    };
    return itens;
}

// Answers a pointer into static storage, valid for the program's life, or nullptr. "04.00" is
// answered first from its own static, since no table item carries it. Any other code is found by a
// linear scan for the first non-group item with that exact code, so "09.00" (a group) and unknown
// codes both give nullptr.
const AcaoLista* acaoDoCodigo(const QString& codigo)
{
    static const AcaoLista consorcio = form("TFrmConsorcio");
    if (codigo == u"04.00")
        return &consorcio;
    for (const ItemLista& i : itensLista())
        if (i.codigo == codigo && !i.grupo)
            return &i.acao;
    return nullptr;
}

// Every factory captures dm by reference, so dm must outlive the map and any TFrmListaManual
// holding it. pastaTribunal is copied into the lambdas that need it and called each time a form
// opens, so the folder is read when the form opens, not when the map is built. A code with a
// Formulario action but no entry here ends in "Opção não disponível nesta versão." at dispatch.
std::map<QString, AbrirRegistro> registrosDoPrograma(core::TDM& dm, std::function<QString()> pastaTribunal)
{
    std::map<QString, AbrirRegistro> r;
    r[QStringLiteral("01.00")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmLeiManual f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    // The map's operator[] followed by assignment replaces any existing value, so an entry
    // assigned below under a code this call already filled takes its place.
    registrosPrevidencia(r, dm, pastaTribunal);
    r[QStringLiteral("05.01")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmConselho f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("05.02")] = [&dm](QWidget* dono) {
        FrmConselhomembro f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("05.03")] = [&dm](QWidget* dono) {
        FrmConselhoReuniao f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("10.01")] = [&dm](QWidget* dono) {
        FrmSci f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("10.02")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmRegistro f(dm, descritorCiNormas(), dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("10.03")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmRegistro f(dm, descritorCiPlano(), dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("11.01")] = [&dm](QWidget* dono) {
        FrmCadResp f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("11.02")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmRegistro f(dm, descritorRemResp(), dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("11.03")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmRespAtiv f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("11.05")] = [&dm](QWidget* dono) {
        FrmRegistro f(dm, descritorRespDiv(), dono);
        f.exec();
    };
    // destino is captured by value, so each of the two factories keeps its own side: 09.01 opens
    // FrmInscDiv as tax and 09.02 as non-tax. This form takes the folder through setPastaTribunal
    // rather than the field the others use.
    for (const auto& [codigo, destino] : {std::pair{QStringLiteral("09.01"), Destino::tributario()},
                                          std::pair{QStringLiteral("09.02"), Destino::naoTributario()}})
        r[codigo] = [&dm, pastaTribunal, destino](QWidget* dono) {
            FrmInscDiv f(dm, destino, dono);
            f.setPastaTribunal(pastaTribunal());
            f.exec();
        };
    // The same pairing for the Gresk import: 09.03 is tax and 09.04 non-tax, each lambda holding
    // its own copy of the Destino.
    for (const auto& [codigo, destino] : {std::pair{QStringLiteral("09.03"), Destino::tributario()},
                                          std::pair{QStringLiteral("09.04"), Destino::naoTributario()}})
        r[codigo] = [&dm, pastaTribunal, destino](QWidget* dono) {
            FrmImportarGresk f(dm, destino, dono);
            f.pastaTribunal = pastaTribunal();
            f.exec();
        };
    r[QStringLiteral("12.01")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmDividaPublica f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("12.02")] = [&dm](QWidget* dono) {
        FrmDividaSaldo f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("02.03")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmEstimativa f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("03.00")] = [&dm](QWidget* dono) {
        FrmBcoNOficial f(dm, dono);
        f.exec();
    };
    // Reached only through its code: no node of the tree carries it.
    r[QStringLiteral("04.00")] = [&dm](QWidget* dono) {
        FrmConsorcio f(dm, dono);
        f.exec();
    };
    r[QStringLiteral("13.00")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmLdoRisco f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("15.01")] = [&dm, pastaTribunal](QWidget* dono) {
        // 15.01 and 15.02 open the same form class, told apart only by this flag; of the two, only
        // 15.01 is given the folder.
        FrmParamDocumento f(dm, false, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("15.02")] = [&dm](QWidget* dono) {
        FrmParamDocumento f(dm, true, dono);
        f.exec();
    };
    r[QStringLiteral("15.03")] = [&dm, pastaTribunal](QWidget* dono) {
        FrmDocumentosDiversos f(dm, dono);
        f.pastaTribunal = pastaTribunal();
        f.exec();
    };
    r[QStringLiteral("22.00")] = [&dm](QWidget* dono) {
        FrmRegistro f(dm, descritorDecretoLegislativo(), dono);
        f.exec();
    };
    r[QStringLiteral("17.01")] = [&dm](QWidget* dono) {
        TFrmPPAExecucao f(dm, dono);
        f.exec();
    };
    // The NFe key check captures nothing and is built from the owner alone, so it never reaches dm
    // or the folder.
    r[QStringLiteral("21.00")] = [](QWidget* dono) {
        TFrmValidaChaveNFe f(dono);
        f.exec();
    };
    // Called last, after every entry assigned above, so it runs on the map as filled so far.
    registrosEditores(r, dm, pastaTribunal);
    return r;
}

namespace {

// Every dispatcher warning goes through here: title "Atenção", no icon, shown by the current
// MessageService.
void caixaAtencao(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QStringLiteral("Atenção"), texto, port::MsgIcon::None));
}

} // namespace

TFrmListaManual::TFrmListaManual(std::map<QString, AbrirRegistro> registros,
                                 std::function<QString()> pastaTribunal, QWidget* parent)
    : QWidget(parent), m_registros(std::move(registros)), m_pastaTribunal(std::move(pastaTribunal))
{
    setObjectName(QStringLiteral("FrmListaManual"));
    setWindowTitle(QStringLiteral("FrmListaManual"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(
        QStringLiteral("Lista de Itens para Lançamentos de Registros Manuais Referente ao APLIC"), this);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; min-height: 25px;"
                                         " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                         " stop:0 #53A6A7, stop:1 black); }"));
    raiz->addWidget(titulo);
    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("ListaManual"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setIndentation(19);
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The top-level node that later non-".00" items attach to; the table begins with "01.00", so
    // it is set before the first child arrives.
    QTreeWidgetItem* pai = nullptr;
    for (const ItemLista& i : itensLista()) {
        // The caption is "code - legend", e.g. "05.01 - Cadastro"; the double click recovers the
        // code from the first five characters, so every code must be exactly five characters long.
        const QString legenda = i.codigo + QStringLiteral(" - ") + i.legenda;
        // Any ".00" code becomes top-level, groups or not: "13.00" is a leaf at the top, has no
        // children and so dispatches like any other item.
        const bool topo = i.codigo.endsWith(u".00");
        QTreeWidgetItem* no =
            topo ? new QTreeWidgetItem(m_arvore, {legenda}) : new QTreeWidgetItem(pai, {legenda});
        if (topo)
            pai = no;
    }
    raiz->addWidget(m_arvore, 1);
    auto* dica =
        new QLabel(QStringLiteral("Clique duplo para abrir os itens com uma \">\" seta. Os Itens com 2 "
                                  "setas \">>\", clique simples para abrir mais opções."),
                   this);
    dica->setStyleSheet(QStringLiteral("QLabel { color: maroon; font-weight: bold; }"));
    // On a netbook's screen the hint goes on over a second line: as one line it would make the
    // screen wider than the main window's area, its tree scrolling sideways.
    dica->setWordWrap(true);
    raiz->addWidget(dica);
    // Only a double click opens an item. The lambda ignores the clicked item and reads the tree's
    // current item instead.
    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, [this] { ListaManualDblClick(); });
}

// The checks run in a fixed order. First comes a current node, then that it has no children, then
// a non-empty folder, then a known code, and only then the action. The two silent returns show no
// message from here.
void TFrmListaManual::ListaManualDblClick()
{
    QTreeWidgetItem* no = m_arvore->currentItem();
    if (!no) {
        caixaAtencao(QStringLiteral("Clique duas vezes para abrir o item escolhido!"));
        return;
    }
    // A group node with children does nothing, without any message; only leaves go on to dispatch.
    if (no->childCount() > 0)
        return;
    // The folder is asked before any action, messages included: with no callback, or an empty
    // answer, nothing opens. Each factory that needs the folder asks the callback again when it
    // opens.
    if (!m_pastaTribunal || m_pastaTribunal().isEmpty())
        return;
    // E.g. "09.02 - NÃO Tributária (...)" gives "09.02", the key for both acaoDoCodigo and
    // m_registros.
    const QString codigo = no->text(0).left(5);
    const AcaoLista* acao = acaoDoCodigo(codigo);
    // Reached for a code outside the table, or for a group node that has no children.
    if (!acao) {
        caixaAtencao(QStringLiteral("Item de Menu não Encontrado. Contate o Suporte!"));
        return;
    }
    switch (acao->tipo) {
    case AcaoLista::Tipo::Mensagem:
        caixaAtencao(acao->texto);
        m_arvore->setFocus();
        return;
    case AcaoLista::Tipo::Simples:
        mostrar(TipoMensagem::Simples, acao->texto);
        m_arvore->setFocus();
        return;
    case AcaoLista::Tipo::Formulario: {
        // The action's class name is not used to open anything; only the code is looked up among
        // the factories, and a missing entry or an empty std::function both give the same notice.
        const auto f = m_registros.find(codigo);
        if (f == m_registros.end() || !f->second) {
            caixaAtencao(QStringLiteral("Opção não disponível nesta versão."));
            return;
        }
        // The tree widget is passed as the owner. The factories shown build their form on the
        // stack and call exec, so the form is already gone when this call returns.
        f->second(this);
        return;
    }
    }
}

} // namespace registers
