/*
 * Builds the log report's layout in code and binds it to the data module's datasets. layoutPadrao
 * sets the page; a header with the client's logo, name, address and CNPJ; three nested groups on
 * Arquivo, linha and DESCRICAO; and a footer with the print date and time. The constructor wraps
 * CdsLog, CdsLogo and CdsCliente in pipelines under the names the layout's elements refer to.
 * instalarRelLog gives TDM a callback that builds a fresh RelLog on each print, so the report
 * reads the datasets as they are at that moment.
 */
#include "core/RelLog.h"

#include "core/BaseDados.h"

namespace core {

namespace {

using report::Element;
using report::FontSpec;
using report::HAlign;

// Sets only size and weight; every other field keeps FontSpec's default.
FontSpec fonte(double pontos, bool negrito = false)
{
    FontSpec f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

} // namespace

report::ReportLayout RelLog::layoutPadrao()
{
    report::ReportLayout l;
    l.name = QStringLiteral("RelLog");
    // The full-width elements below (the title label and both lines) span 0 to 190 measured from
    // the left margin.
    l.page.marginLeft = l.page.marginRight = 10;
    l.page.marginTop = l.page.marginBottom = 10;
    // The layout's main pipeline is ppLog, which the constructor binds to CdsLog; the data fields
    // given no pipeline name (DATA, HORA, the group fields and the memos) are read from it.
    l.pipeline = QStringLiteral("ppLog");

    l.pageHeader.name = QStringLiteral("ppHeaderBand1");
    l.pageHeader.height = 38;
    // The header's data fields name ppLogo and ppCliente explicitly, so they read the logo and
    // client datasets rather than the log.
    l.pageHeader.elements = {
        Element::image(QStringLiteral("ppDBImage1"), {0, 0, 25, 18}, QStringLiteral("ppLogo"),
                       QStringLiteral("LOGO")),
        Element::dataField(QStringLiteral("ppDBText1"), {28, 0, 125, 7}, QStringLiteral("ppCliente"),
                           QStringLiteral("CLNT1"), {}, HAlign::Left, fonte(14, true)),
        Element::dataField(QStringLiteral("ppDBText2"), {28, 7.5, 125, 5}, QStringLiteral("ppCliente"),
                           QStringLiteral("ENDERE")),
        Element::label(QStringLiteral("ppLabel1"), {28, 12.5, 12, 5}, QStringLiteral("CNPJ:")),
        Element::dataField(QStringLiteral("ppDBText3"), {40, 12.5, 60, 5}, QStringLiteral("ppCliente"),
                           QStringLiteral("CGC")),
        Element::label(QStringLiteral("ppLabel2"), {155, 0, 17, 5}, QStringLiteral("Página:"), {},
                       HAlign::Right),
        Element::system(QStringLiteral("ppSystemVariable1"), {173, 0, 17, 5},
                        report::SystemVarKind::PageNumber, {}, HAlign::Right),
        Element::label(QStringLiteral("ppLabel3"), {0, 21, 190, 7},
                       QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"), fonte(12, true),
                       HAlign::Center),
        Element::label(QStringLiteral("ppLabel4"), {0, 29, 45, 5}, QStringLiteral("DATA/HORA DA GERAÇÃO:"),
                       fonte(8, true)),
        // The log record has no DATA or HORA: they print empty, as they always did.
        Element::dataField(QStringLiteral("ppDBText4"), {45, 29, 25, 5}, {}, QStringLiteral("DATA")),
        Element::dataField(QStringLiteral("ppDBText5"), {70, 29, 25, 5}, {}, QStringLiteral("HORA")),
        Element::line(QStringLiteral("ppLine1"), {0, 35, 190, 0}, 1.0),
    };

    // keepTogether is set on all three groups, and their order in l.groups nests Arquivo
    // outermost, then linha, then DESCRICAO.
    report::Group arquivo;
    arquivo.name = QStringLiteral("ppGroupArquivo");
    arquivo.field = QStringLiteral("Arquivo");
    arquivo.keepTogether = true;
    arquivo.header.name = QStringLiteral("ppGroupHeaderArquivo");
    arquivo.header.height = 8;
    arquivo.header.elements = {
        Element::label(QStringLiteral("ppLabel5"), {0, 1, 17, 5}, QStringLiteral("Arquivo: "),
                       fonte(9, true)),
        Element::dataField(QStringLiteral("ppDBText6"), {17, 1, 120, 5}, {}, QStringLiteral("Arquivo"), {},
                           HAlign::Left, fonte(9, true)),
    };
    report::Group linha;
    linha.name = QStringLiteral("ppGroupLinha");
    linha.field = QStringLiteral("linha");
    linha.keepTogether = true;
    linha.header.name = QStringLiteral("ppGroupHeaderLinha");
    linha.header.height = 6;
    linha.header.elements = {
        Element::label(QStringLiteral("ppLabel6"), {5, 0.5, 12, 5}, QStringLiteral("Linha:"), fonte(8, true)),
        Element::dataField(QStringLiteral("ppDBText7"), {17, 0.5, 30, 5}, {}, QStringLiteral("linha")),
    };
    report::Group descricao;
    descricao.name = QStringLiteral("ppGroupDescricao");
    descricao.field = QStringLiteral("DESCRICAO");
    descricao.keepTogether = true;
    descricao.header.name = QStringLiteral("ppGroupHeaderDescricao");
    descricao.header.height = 17;
    // The description band stacks the description memo and the Problema and Solução rows at
    // offsets 0, 5.5 and 11 inside its height of 17.
    descricao.header.elements = {
        Element::memo(QStringLiteral("ppDBMemo1"), {10, 0, 180, 5}, {}, QStringLiteral("descricao")),
        Element::label(QStringLiteral("ppLabel7"), {10, 5.5, 20, 5}, QStringLiteral("Problema:"),
                       fonte(8, true)),
        Element::memo(QStringLiteral("ppDBMemo2"), {30, 5.5, 160, 5}, {}, QStringLiteral("problema")),
        Element::label(QStringLiteral("ppLabel8"), {10, 11, 20, 5}, QStringLiteral("Solução:"),
                       fonte(8, true)),
        Element::memo(QStringLiteral("ppDBMemo3"), {30, 11, 160, 5}, {}, QStringLiteral("solucao")),
    };
    // This order fixes the nesting: a change of Arquivo breaks all three groups, while a change of
    // DESCRICAO breaks only the innermost.
    l.groups = {arquivo, linha, descricao};

    l.pageFooter.name = QStringLiteral("ppFooterBand1");
    l.pageFooter.height = 9;
    // The footer repeats on each page with the fixed caption and the system date and time of
    // printing.
    l.pageFooter.elements = {
        Element::line(QStringLiteral("ppLine2"), {0, 1, 190, 0}),
        Element::label(QStringLiteral("ppLabel9"), {0, 3, 100, 5}, QStringLiteral("VUV/AD (2019)")),
        Element::label(QStringLiteral("ppLabel10"), {120, 3, 10, 5}, QStringLiteral("Data:")),
        Element::system(QStringLiteral("ppSystemVariable2"), {130, 3, 22, 5},
                        report::SystemVarKind::PrintDate),
        Element::label(QStringLiteral("ppLabel11"), {155, 3, 10, 5}, QStringLiteral("Hora:")),
        Element::system(QStringLiteral("ppSystemVariable3"), {165, 3, 25, 5},
                        report::SystemVarKind::PrintTime),
    };
    return l;
}

// The pipelines are declared before m_relatorio, so they already exist when the report is built
// from layoutPadrao; they are attached by name once the report exists.
RelLog::RelLog(TDM& dm)
    : m_log(dm.CdsLog), m_logo(dm.CdsLogo), m_cliente(dm.CdsCliente), m_relatorio(layoutPadrao())
{
    // These names are the ones that layoutPadrao's pipeline field and elements refer to; an
    // element reads whichever dataset is bound under its name.
    m_relatorio.setPipeline(QStringLiteral("ppLog"), &m_log);
    m_relatorio.setPipeline(QStringLiteral("ppLogo"), &m_logo);
    m_relatorio.setPipeline(QStringLiteral("ppCliente"), &m_cliente);
}

void instalarRelLog(TDM& dm, std::function<void(report::Report&)> mostrar)
{
    // The lambda takes ownership of mostrar. Each print builds the RelLog on the stack, so the
    // report and its pipelines live only for that call. Without mostrar, the preview opens with no
    // parent window and the caption "Log de Erros".
    dm.setImpressaoLog([mostrar = std::move(mostrar)](TDM& modulo) {
        RelLog rel(modulo);
        if (mostrar)
            mostrar(rel.relatorio());
        else
            rel.relatorio().preview(nullptr, QStringLiteral("Log de Erros"));
    });
}

} // namespace core
