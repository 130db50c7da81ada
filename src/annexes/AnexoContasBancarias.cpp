// Anexo XXVIII: every bank account (cash accounts '3111' left out) with its balance up to the
// last day of the month, as available money or, for '3114' accounts, as financial
// application, and its reconciled balance (CONCILIA, group 5); under each account its
// balance by resource source (cdsFR) and, at the end, the totals by source (cdsFR_TOT).
//
// The list shows CONTAC for an application account; the breakdown is keyed on the account
// of DESCON (CONTA_CHAVE, carried hidden beside the shown number), so such an account keeps
// its source lines and its reconciled balance.

#include <map>
#include <set>

#include <QDate>

#include "annexes/UdmAnexos.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace annexes {

using port::Decimal;
using report::Element;
using report::HAlign;

namespace {

const QString kFR = QStringLiteral("cdsFR");
const QString kFRTot = QStringLiteral("cdsFR_TOT");
const QStringList kFonte = {QStringLiteral("FONINDUSO"), QStringLiteral("FONGRUPO"),
                            QStringLiteral("FONCODIGO"), QStringLiteral("FONRO"),
                            QStringLiteral("VINGRUPO"),  QStringLiteral("VINCODIGO")};
const QStringList kValores = {QStringLiteral("DISPONIVEL"), QStringLiteral("APLICACAO"),
                              QStringLiteral("CONCILIADO")};
// Columns of the list: x of the source fields (under "Denominação") and of the amounts.
constexpr double kXDenominacao = 85;
constexpr double kXValores = 164;
constexpr double kLarguraValor = 40;
constexpr double kLinhaTitulo = 4.5;

QDate dataDe(const SqlAnexo& s)
{
    return QDate::fromString(s.prazo(), QStringLiteral("dd/MM/yyyy"));
}

// The balance of the account's entries up to the date.
void saldo(SqlAnexo& s)
{
    s << "(select cast(sum(b.credi)-sum(b.debit) as numeric(18,2)) from ordcai b where b.conta = a.conta and "
         "b.dtlan <= ";
    s.valor(dataDe(s));
    s << ")";
}

// The reconciled balance (CONCILIA, group 5) of every account, NULL for an account without
// one. The reconciliation runs once per print: every account is in the derived table (its NULL
// row beside its reconciled ones), so the join needs no outer form, whose inner side the
// engine would run again for each account.
void conciliados(SqlAnexo& s)
{
    s << "join (select x.conta, sum(x.saldo) as conciliado from (select c.conta, c.saldobanco as saldo "
         "from concilia(";
    s.valor(dataDe(s));
    s << ") c where c.grupo = 5 union all select d.conta, cast(null as numeric(18,2)) from descon d) x "
         "group by x.conta) k on k.conta = a.conta ";
}

void sqlContas(SqlAnexo& s)
{
    s << "select a.banco, coalesce(a.agencia,'00000') as agencia, "
         "coalesce(cast(a.conta as varchar(20)),a.contac) as conta, a.conta as conta_chave, "
         "a.recur as denominacao, ";
    saldo(s);
    s << " as disponivel, cast(0 as numeric(18,2)) as aplicacao, k.conciliado from descon a ";
    conciliados(s);
    s << "where substring(a.balco from 1 for 4) not in ('3114','3111') ";
    s.filtro();
    s << "union all select a.banco, coalesce(a.agencia,'00000') as agencia, "
         "coalesce(a.contac,cast(a.conta as varchar(20))) as conta, a.conta as conta_chave, "
         "a.recur as denominacao, cast(0 as numeric(18,2)) as disponivel, ";
    saldo(s);
    s << " as aplicacao, k.conciliado from descon a ";
    conciliados(s);
    s << "where substring(a.balco from 1 for 4) = '3114' ";
    s.filtro();
    s << "order by 1, 2, 3, 4";
}

// Movements per account and source, in account and source order.
QString sqlMovimentos(SqlAnexo& s)
{
    const auto parte = [&](const char* disponivel, const char* aplicacao, const char* contas) {
        s << "select b.conta, b.foninduso, b.fongrupo, b.foncodigo, b.fonro, b.vingrupo, b.vincodigo, " +
                 QString::fromLatin1(disponivel) + " as disponivel, " + QString::fromLatin1(aplicacao) +
                 " as aplicacao, 0 as conciliado from ordcai a inner join descon_detalhe b on b.conta = "
                 "a.conta "
                 "and b.contad = a.contad inner join descon c on c.conta = b.conta where a.dtlan <= ";
        s.valor(dataDe(s));
        s << " ";
        s.filtro();
        s << "and substring(c.balco from 1 for 4) " + QString::fromLatin1(contas) + " ";
    };
    s << "select w.conta, w.foninduso, w.fongrupo, w.foncodigo, w.fonro, w.vingrupo, w.vincodigo, "
         "cast(sum(w.disponivel) as numeric(18,2)) as disponivel, cast(sum(w.aplicacao) as numeric(18,2)) as "
         "aplicacao, cast(sum(w.conciliado) as numeric(18,2)) as conciliado from (";
    parte("a.credi - a.debit", "0", "not in ('3114','3111')");
    s << "union all ";
    parte("0", "a.credi - a.debit", "= '3114'");
    s << ") w group by 1,2,3,4,5,6,7 order by 1,2,3,4,5,6,7";
    return s.texto();
}

void definir(data::ClientDataSet& t, bool comConta)
{
    t.close();
    t.clearFields();
    t.setFiltered(false);
    auto campo = [&](const QString& nome, data::FieldType tipo, int tamanho = 0, int decimais = 0) {
        data::FieldDef f;
        f.name = nome;
        f.type = tipo;
        f.size = tamanho;
        f.decimals = decimais;
        t.addField(f);
    };
    if (comConta)
        campo(QStringLiteral("CONTA"), data::FieldType::Integer);
    campo(QStringLiteral("FONINDUSO"), data::FieldType::String, 1);
    campo(QStringLiteral("FONGRUPO"), data::FieldType::String, 3);
    campo(QStringLiteral("FONCODIGO"), data::FieldType::String, 4);
    campo(QStringLiteral("FONRO"), data::FieldType::String, 6);
    campo(QStringLiteral("VINGRUPO"), data::FieldType::String, 10);
    campo(QStringLiteral("VINCODIGO"), data::FieldType::String, 10);
    for (const QString& v : kValores)
        campo(v, data::FieldType::Fixed, 18, 2);
    t.clearIndexDefs();
    if (!comConta) {
        t.addIndex(QStringLiteral("FONTE"), kFonte);
    }
    t.createDataSet();
    if (!comConta)
        t.setIndexName(QStringLiteral("FONTE"));
}

void montar(ContextoAnexo& c)
{
    SqlAnexo s(c.mes, c.entidade, QStringLiteral("C.EMPRESA"),
               core::PegaDia(c.mes, c.ano) + u'/' + c.mes + u'/' + c.ano);
    data::ClientDataSet mov;
    c.dm.abrirAux(mov, sqlMovimentos(s), s.parametros());

    data::ClientDataSet& fr = c.tabela(kFR, QStringLiteral("ppFR"));
    data::ClientDataSet& tot = c.tabela(kFRTot, QStringLiteral("ppFR_TOT"));
    definir(fr, true);
    definir(tot, false);

    // The reconciled balance of each account, carried by its first source row; the totals.
    std::map<std::int64_t, Decimal> conciliado;
    Decimal totais[3];
    for (c.cds.first(); !c.cds.eof(); c.cds.next()) {
        conciliado.emplace(c.cds.value(QStringLiteral("CONTA_CHAVE")).toInt(),
                           c.cds.value(QStringLiteral("CONCILIADO")).toDecimal());
        for (int i = 0; i < kValores.size(); ++i)
            totais[i] += c.cds.value(kValores[i]).toDecimal();
    }
    c.cds.first();
    for (int i = 0; i < kValores.size(); ++i)
        c.rel.setText(QStringLiteral("ppLabTotal") + QString::number(i + 1),
                      core::Formatar(totais[i], QStringLiteral("###.###.###.##0,00")).trimmed());

    QStringList chaveFR = kFonte;
    chaveFR.prepend(QStringLiteral("CONTA"));
    // The keys and accounts already in cdsFR, so that a new one is known without a search of
    // the table (the movements come one row per key); a key seen goes through locate.
    std::set<QString> chavesVistas;
    std::set<std::int64_t> contasVistas;
    for (mov.first(); !mov.eof(); mov.next()) {
        std::vector<db::Value> chave;
        QString texto;
        for (const QString& k : chaveFR) {
            chave.push_back(mov.value(k));
            texto += chave.back().toString() + u'\x1f';
        }
        if (!chavesVistas.insert(texto).second && fr.locate(chaveFR, chave)) {
            fr.edit();
        } else {
            Decimal r;
            const std::int64_t conta = mov.value(QStringLiteral("CONTA")).toInt();
            if (contasVistas.insert(conta).second || !fr.locate(QStringLiteral("CONTA"), conta)) {
                auto it = conciliado.find(conta);
                if (it != conciliado.end())
                    r = it->second;
            }
            fr.append();
            for (int i = 0; i < chaveFR.size(); ++i)
                fr.setValue(chaveFR[i], chave[size_t(i)]);
            fr.setValue(QStringLiteral("DISPONIVEL"), Decimal());
            fr.setValue(QStringLiteral("APLICACAO"), Decimal());
            fr.setValue(QStringLiteral("CONCILIADO"), r);
        }
        for (const QString& v : kValores)
            fr.setValue(v, fr.value(v).toDecimal() + mov.value(v).toDecimal());
        fr.post();
    }

    for (fr.first(); !fr.eof(); fr.next()) {
        std::vector<db::Value> chave;
        for (const QString& k : kFonte)
            chave.push_back(fr.value(k));
        if (tot.locate(kFonte, chave)) {
            tot.edit();
        } else {
            tot.append();
            for (int i = 0; i < kFonte.size(); ++i)
                tot.setValue(kFonte[i], chave[size_t(i)]);
            for (const QString& v : kValores)
                tot.setValue(v, Decimal());
        }
        for (const QString& v : kValores)
            tot.setValue(v, tot.value(v).toDecimal() + fr.value(v).toDecimal());
        tot.post();
    }
    tot.first();

    // ppSubReport1Print: the sources of the account being printed.
    data::ClientDataSet* contas = &c.cds;
    data::ClientDataSet* porFonte = &fr;
    const int campoConta = fr.fieldIndex(QStringLiteral("CONTA"));
    c.rel.setSubReportBeforePrint(QStringLiteral("ppSubReport1"), [contas, porFonte, campoConta] {
        const db::Value conta = contas->value(QStringLiteral("CONTA_CHAVE"));
        // CONTA is a plain field: its stored value is compared where it lies, not copied out.
        porFonte->setFilter(
            [conta, campoConta](const data::RecordView& r) { return r.row().values[campoConta] == conta; });
        if (!porFonte->filtered())
            porFonte->setFiltered(true);
        porFonte->first();
    });
}

// The nine columns of a source line: the six source fields under "Denominação", the amounts
// under theirs.
std::shared_ptr<report::ReportLayout> linhasPorFonte(const QString& pipeline, const QString& sufixo)
{
    auto sub = std::make_shared<report::ReportLayout>();
    sub->name = QStringLiteral("ppSubReport") + sufixo;
    sub->pipeline = pipeline;
    sub->detail.height = 4.5;
    const double largura = (kXValores - kXDenominacao) / 6;
    for (int i = 0; i < kFonte.size(); ++i)
        sub->detail.elements.push_back(Element::dataField(kFonte[i] + sufixo,
                                                          {kXDenominacao + i * largura, 0, largura, 4}, {},
                                                          kFonte[i], {}, HAlign::Center, fonteAnexo(7)));
    for (int i = 0; i < kValores.size(); ++i)
        sub->detail.elements.push_back(Element::dataField(
            kValores[i] + sufixo, {kXValores + i * kLarguraValor + 0.5, 0, kLarguraValor - 1, 4}, {},
            kValores[i], kValor, HAlign::Right, fonteAnexo(7)));
    return sub;
}

// The titles of the three amounts as one head in three rows: "Saldo Final R$" over
// "Em Conta Corrente" (over "Disponível" and "Aplicação Financeira") and "Conciliado"; the
// other titles take the three rows' height.
void titulosDosSaldos(report::ReportLayout& l)
{
    auto& h = l.pageHeader.elements;
    double topo = 0;
    for (auto it = h.begin(); it != h.end();) {
        if (it->name.startsWith(QStringLiteral("lblColuna")) && it->rect.left() >= kXValores - 0.01) {
            topo = it->rect.top();
            it = h.erase(it);
            continue;
        }
        if (it->name.startsWith(QStringLiteral("lblColuna")))
            it->rect.setHeight(3 * kLinhaTitulo);
        ++it;
    }
    auto titulo = [&h](const char* nome, QRectF r, const char* texto) {
        Element e = Element::label(QString::fromLatin1(nome), r, QString::fromUtf8(texto),
                                   fonteAnexo(8, true), HAlign::Center);
        e.wordWrap = true;
        e.border = true;
        h.push_back(e);
    };
    titulo("lblSaldoFinal", {kXValores, topo, 3 * kLarguraValor, kLinhaTitulo}, "Saldo Final R$");
    titulo("lblContaCorrente", {kXValores, topo + kLinhaTitulo, 2 * kLarguraValor, kLinhaTitulo},
           "Em Conta Corrente");
    titulo("lblConciliado",
           {kXValores + 2 * kLarguraValor, topo + kLinhaTitulo, kLarguraValor, 2 * kLinhaTitulo},
           "Conciliado");
    titulo("lblDisponivel", {kXValores, topo + 2 * kLinhaTitulo, kLarguraValor, kLinhaTitulo}, "Disponível");
    titulo("lblAplicacao", {kXValores + kLarguraValor, topo + 2 * kLinhaTitulo, kLarguraValor, kLinhaTitulo},
           "Aplicação Financeira");
    l.pageHeader.height = topo + 3 * kLinhaTitulo + 1;
}

void retoque(report::ReportLayout& l)
{
    titulosDosSaldos(l);
    // Under each account, its sources.
    const double alturaConta = l.detail.height;
    l.detail.elements.push_back(Element::sub(QStringLiteral("ppSubReport1"), {0, alturaConta, 284, 4.5},
                                             linhasPorFonte(QStringLiteral("ppFR"), QStringLiteral("1"))));
    l.detail.height = alturaConta + 5;

    // In the summary, after the totals: the totals by source with their own totals line.
    auto tot = linhasPorFonte(QStringLiteral("ppFR_TOT"), QStringLiteral("2"));
    tot->title.height = 7;
    tot->title.elements = {Element::label(QStringLiteral("lblTotalizacao"), {0, 1, 284, 5},
                                          QStringLiteral("TOTALIZAÇÃO POR FONTE DE RECURSO"),
                                          fonteAnexo(9, true), HAlign::Center)};
    tot->summary.height = 6;
    tot->summary.elements = {Element::label(QStringLiteral("lblTotaisFonte"), {kXValores - 40, 1, 40, 4.5},
                                            QStringLiteral("Totais: "), fonteAnexo(8, true), HAlign::Right)};
    for (int i = 0; i < kValores.size(); ++i)
        tot->summary.elements.push_back(
            Element::calc(QStringLiteral("ppDBCalcFonte") + QString::number(i + 1),
                          {kXValores + i * kLarguraValor + 0.5, 1, kLarguraValor - 1, 4.5}, {}, kValores[i],
                          kValor, report::CalcReset::Report, {}, fonteAnexo(8, true)));
    // The totals of the accounts, summed in montar.
    l.summary.elements.push_back(Element::label(QStringLiteral("lblTotal"), {kXValores - 40, 1, 40, 5},
                                                QStringLiteral("Totais: "), fonteAnexo(8, true),
                                                HAlign::Right));
    for (int i = 0; i < kValores.size(); ++i)
        l.summary.elements.push_back(
            Element::label(QStringLiteral("ppLabTotal") + QString::number(i + 1),
                           {kXValores + i * kLarguraValor + 0.5, 1, kLarguraValor - 1, 5}, {},
                           fonteAnexo(8, true), HAlign::Right));
    l.summary.elements.push_back(Element::line(QStringLiteral("ppLineTotal"), {0, 0.5, 284, 0}));
    constexpr double kDesce = 28;
    for (Element& e : l.summary.elements)
        if (e.rect.y() > 2)
            e.rect.translate(0, kDesce);
    l.summary.elements.push_back(Element::sub(QStringLiteral("ppSubReport2"), {0, 8, 284, 10}, tot));
    l.summary.height += kDesce;
}

DescritorAnexo fazerAnexoXXVIII()
{
    DescritorAnexo a;
    a.romano = QStringLiteral("XXVIII");
    a.arabico = QStringLiteral("28");
    a.titulo = QStringLiteral("Demonstrativo Analítico das Contas Bancárias");
    a.colunaEntidade = QStringLiteral("A.EMPRESA");
    a.comPrazo = true;
    a.nomePipeline = QStringLiteral("ppDBPipeline23");
    a.sql = sqlContas;
    a.colunas = {coluna("Banco", "BANCO", 20),
                 coluna("Agência", "AGENCIA", 25),
                 coluna("Conta Corrente", "CONTA", 40),
                 coluna("Denominação", "DENOMINACAO", 79),
                 coluna("Disponível", "DISPONIVEL", kLarguraValor, kValor, HAlign::Right),
                 coluna("Aplicação Financeira", "APLICACAO", kLarguraValor, kValor, HAlign::Right),
                 coluna("Conciliado", "CONCILIADO", kLarguraValor, kValor, HAlign::Right)};
    a.montar = montar;
    a.retoque = retoque;
    return a;
}

} // namespace

const DescritorAnexo& anexoXXVIII()
{
    static const DescritorAnexo a = fazerAnexoXXVIII();
    return a;
}

} // namespace annexes
