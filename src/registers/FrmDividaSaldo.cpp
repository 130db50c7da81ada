#include "registers/FrmDividaSaldo.h"

#include <QDate>

#include "core/BaseDados.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The row being saved already has this debt and date in the database: a new row always asks,
// an altered one only when its debt or date differ from those the database holds for it (also
// when a refused save left other values pending).
bool repetido(FrmRegistro& f)
{
    const QString divida = f.texto(q("CODDIVIDA")).trimmed();
    const QString data = f.texto(q("DATAREF"));
    data::ClientDataSet& d = f.cds();
    if (d.state() == data::ClientDataSet::State::Edit && d.updateStatus() != data::UpdateStatus::Inserted) {
        const db::Value cod = d.oldValue(q("CODDIVIDA"));
        const db::Value dt = d.oldValue(q("DATAREF"));
        if (!cod.isNull() && !dt.isNull() && cod.toString() == divida &&
            dt.toDate().toString(kFormatoData) == data)
            return false;
    }
    return saldoJaCadastrado(f.dm(), divida, data);
}

} // namespace

bool saldoJaCadastrado(core::TDM& dm, const QString& divida, const QString& data)
{
    bool ok = false;
    const qint64 codigo = divida.trimmed().toLongLong(&ok);
    const QDate dia = QDate::fromString(data, kFormatoData);
    if (!ok || !dia.isValid())
        return false;
    dm.abrirAux(dm.CdsAux,
                QStringLiteral("SELECT CODDIVIDA FROM VUVAD_DIVIDASALDO WHERE CODDIVIDA = ? AND DATAREF = ?"),
                {db::Value(std::int64_t(codigo)), db::Value(dia)});
    return !dm.CdsAux.isEmpty();
}

DescritorRegistro descritorDividaSaldo()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = q("Lançamento de Saldo da Dívida Pública");
    d.cadeia = &core::TDM::CdsSaldoDivida;
    d.focoIncluir = q("CODDIVIDA");
    d.focoAlterar = q("CODDIVIDA");
    d.ordenaTitulo = false;
    d.campos = {
        C{q("CODDIVIDA"), T::Inteiro, q("Dívida")},
        C{q("DATAREF"), T::Data, q("Data de Ref.")},
        C{q("VALOR"), T::Texto, q("Valor")},
        C{q("QTDPARCELA"), T::Inteiro, q("Qtd.Parcela")},
    };
    d.checagens = {
        Checagem::vazio(q("CODDIVIDA"), q("Campo Dívida Obrigatório!!!")),
        // A debt text that is no code would be saved as none.
        Checagem::condicao(
            [](FrmRegistro& f) {
                bool ok = false;
                f.texto(q("CODDIVIDA")).trimmed().toLongLong(&ok);
                return !ok;
            },
            q("Campo Dívida Obrigatório!!!"), q("CODDIVIDA")),
        Checagem::data(q("DATAREF"), q("Campo Data de Referencia Obrigatório!!!")),
        // A typed text that is no date is refused here, before the uniqueness search.
        Checagem::condicao(
            [](FrmRegistro& f) { return !QDate::fromString(f.texto(q("DATAREF")), kFormatoData).isValid(); },
            q("Data de Referencia Inválida!!!"), q("DATAREF")),
        Checagem::vazio(q("VALOR"), q("Campo Valor Obrigatório!!!")),
        Checagem::vazio(q("QTDPARCELA"), q("Campo Quantidade Obrigatório!!!")),
        Checagem::condicao(repetido, {}, q("CODDIVIDA")),
    };
    d.checagens.back().mensagemDe = [](FrmRegistro& f) {
        return q("Dívida já Cadatrada na data de ") + f.texto(q("DATAREF")) + q("!!!");
    };
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.consultas = {Consulta{Consulta::Tipo::Sql,
                            q("CODDIVIDA"),
                            q("Pesquisar Divida"),
                            {},
                            q("CODIGO"),
                            q("SELECT CODIGO FROM VUVAD_DIVIDAPUBLICA WHERE CODIGO = ?"),
                            q("SELECT * FROM VUVAD_DIVIDAPUBLICA ORDER BY CODIGO")}};
    // The debts' columns that the debt register captions otherwise than their names' words.
    d.consultas.front().titulos = {{q("CODIF"), q("Credor")},
                                   {q("CONTRATOTITULO"), q("Contrato/Título")},
                                   {q("SEQPRECATORIO"), q("Seq.Insc.Precatório")}};
    d.colunas = {{q("CODDIVIDA"), q("Cod. Dívida")},
                 {q("DATAREF"), q("Data Ref.")},
                 {q("VALOR"), q("Valor")},
                 {q("QTDPARCELA"), q("Qtde.Parcela")}};
    return d;
}

FrmDividaSaldo::FrmDividaSaldo(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorDividaSaldo(), parent)
{
    setObjectName(QStringLiteral("FrmDividaSaldo"));
    resize(414, 328);
}

} // namespace registers
