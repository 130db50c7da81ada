/*
 * Supplies the pension registers' helpers around the register frame. Pure text rules check a
 * number-and-year field, zero-fill slash numbers, build the NOTAS file names and map combo items
 * to codes. Form steps read and write fields through FrmRegistro, copy the chosen PDF, build
 * descriptors and queries, and read the open exercise. anexarEmNotas ties several of them
 * together: it checks the frame's fields, builds the name with nomeArquivoNotas, copies with
 * copiarParaNotas, and only then writes the name back into the frame.
 */
#include "registers/pension/FamiliaPrevidencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "port/AtomicFile.h"
#include "port/Decimal.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

// The text without blanks: spaces and the masks' "_".
QString semBrancos(const QString& texto)
{
    QString t = texto;
    t.remove(u' ');
    t.remove(u'_');
    return t;
}

} // namespace

NumeroAno validaNumeroAno(const QString& texto)
{
    // Text holding no digit (an untouched "_____/____" mask, say) passes unchanged. The check only
    // starts once something was typed.
    if (core::OnlyDigit(semBrancos(texto)).isEmpty())
        return {true, texto};
    // Five places, the slash and four places make ten once blanks are gone. Anything longer or
    // shorter is refused before the parts are read.
    if (semBrancos(texto).size() != 10)
        return {false, texto};
    const QStringList partes = texto.split(u'/');
    auto parte = [&partes](int i, int casas) {
        if (i >= partes.size() || semBrancos(partes.at(i)).isEmpty())
            return QString();
        return core::StrZero1(partes.at(i), casas);
    };
    const QString numero = parte(0, 5);
    const QString ano = parte(1, 4);
    // A missing part, or a number that pads to all zeros, is refused. "00000/2020" fails even
    // though it has ten characters.
    if (numero.isEmpty() || ano.isEmpty() || numero == u"00000")
        return {false, texto};
    return {true, numero + u'/' + ano};
}

QString preencheNumeroBarra(const QString& texto, int casas)
{
    const qsizetype barra = texto.indexOf(u'/');
    // Without a slash the whole text counts as the part after it, and the part before is padded
    // from nothing.
    const QString antes = barra < 0 ? QString() : semBrancos(texto.left(barra).trimmed());
    const QString depois = semBrancos((barra < 0 ? texto : texto.mid(barra + 1)).trimmed());
    return core::STRZERO(antes, casas) + u'/' + core::STRZERO(depois, 4);
}

QString pastaNotasDe(const QString& pastaDados)
{
    QString p = pastaDados;
    // An empty folder is left as is, so the result is then the relative "NOTAS/".
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p + QStringLiteral("NOTAS/");
}

QString nomeArquivoNotas(const QString& prefixo, const QString& ano, const QString& mes,
                         const QString& numero)
{
    const QString digitos = core::OnlyDigit(numero);
    // The digits are counted before padding, so "123456" gives an empty name. A number typed with
    // punctuation counts only its digits.
    if (digitos.size() > 5)
        return {};
    return prefixo + core::STRZERO(ano.trimmed(), 4) + core::STRZERO(mes.trimmed(), 2) + u'_' +
           core::STRZERO(digitos, 5) + QStringLiteral(".PDF");
}

bool copiarParaNotas(const QString& arquivo, const QString& pastaNotas, const QString& nome)
{
    const QString destino = pastaNotas + nome;
    const QFileInfo origem(arquivo);
    const QFileInfo alvo(destino);
    // Both files must exist, because canonicalFilePath is empty for a missing file and two missing
    // paths would otherwise compare equal. Returning here also keeps the file from being read and
    // rewritten over itself.
    if (alvo.exists() && origem.exists() && origem.canonicalFilePath() == alvo.canonicalFilePath())
        return true; // the very file already in place
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    // The whole source is held in memory, and a read error stops the copy before anything is
    // written.
    const QByteArray bytes = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        return false;
    // Through the program's one writer: the old copy stays until the new one is whole, and a
    // copy the clerks share keeps its group and access.
    try {
        port::writeFileAtomic(destino, bytes);
    } catch (const port::IoError&) {
        return false;
    }
    return true;
}

bool anexarEmNotas(FrmRegistro& f, const PassoAnexar& passo, const QString& arquivo,
                   const QString& pastaNotas)
{
    // An empty path is the cancelled file choice; outside the edit look nothing is checked or
    // copied.
    if (arquivo.isEmpty() || !f.emEdicao())
        return false;
    if (f.texto(passo.campoNumero).trimmed().isEmpty()) {
        mostrar(TipoMensagem::Simples,
                QStringLiteral("Necessário informar o Numero do Documento primeiramente."));
        f.focar(passo.campoNumero);
        return false;
    }
    if (!passo.campoExigido.isEmpty() && semDigito(f.texto(passo.campoExigido))) {
        mostrar(TipoMensagem::Simples, passo.mensagemFalta);
        f.focar(passo.campoExigido);
        return false;
    }
    const QString data = passo.campoData.isEmpty() ? QString() : f.texto(passo.campoData);
    // The date field is read as dd/mm/yyyy. For "15/03/2020", mid(6,4) gives "2020" and mid(3,2)
    // gives "03".
    const QString ano = passo.campoData.isEmpty() ? f.texto(passo.campoAno) : data.mid(6, 4);
    const QString mes = passo.campoData.isEmpty() ? f.texto(passo.campoMes) : data.mid(3, 2);
    const QString nome = nomeArquivoNotas(passo.prefixo, ano, mes, f.texto(passo.campoNumero));
    if (nome.isEmpty()) {
        mostrar(TipoMensagem::AvisoDialogo,
                QStringLiteral("O Numero do Documento deve ter no máximo 5 dígitos!"));
        f.focar(passo.campoNumero);
        return false;
    }
    if (!copiarParaNotas(arquivo, pastaNotas, nome)) {
        mostrar(TipoMensagem::AvisoDialogo,
                QStringLiteral("Não foi possível copiar o arquivo para a pasta NOTAS!"));
        return false;
    }
    // The name reaches the field only after the copy succeeded. A failed copy leaves the field as
    // it was.
    f.setTexto(passo.campoNome, nome);
    return true;
}

QString itemDoCodigo(const QStringList& itens, qint64 codigo)
{
    // Codes are 1-based positions: code 3 gives itens[2]. Zero, negatives and codes past the end
    // give an empty item.
    return codigo >= 1 && codigo <= itens.size() ? itens.at(int(codigo - 1)) : QString();
}

int codigoDoItem(const QString& item, int digitos)
{
    bool ok = false;
    // Only the first `digitos` characters are read. "10-Outubro" gives 10 with two digits but 1
    // with one, and a non-numeric start gives 0.
    const int n = item.trimmed().left(digitos).toInt(&ok);
    return ok ? n : 0;
}

Consulta consultaInvestimento(const QString& campo)
{
    // The first query checks a single typed code through its "?" parameter. The second lists every
    // investment ordered by Num_Invest.
    return Consulta{Consulta::Tipo::Sql,
                    campo,
                    QStringLiteral("Pesquisar Investimentos"),
                    {},
                    QStringLiteral("CODIGO"),
                    QStringLiteral("select codigo from VUVAD_INVEST where codigo = ?"),
                    QStringLiteral("SELECT Codigo, Num_Invest FROM VUVAD_INVEST ORDER BY Num_Invest"),
                    {}};
}

std::vector<ItemCodigo> itensDoTribunal(const QString& arquivo, const QString& colunaCodigo,
                                        const QString& colunaDescricao, int digitos)
{
    // Errors from reading the table are not caught here; they reach the caller.
    data::ClientDataSet t = core::lerTabelaTribunal(arquivo);
    std::vector<ItemCodigo> itens;
    for (t.first(); !t.eof(); t.next()) {
        // The item's value keeps the trimmed code unpadded; only the shown text gets the
        // zero-padded form.
        const QString codigo = t.value(colunaCodigo).toString().trimmed();
        itens.push_back(
            {core::STRZERO(codigo, digitos) + QStringLiteral(" - ") + t.value(colunaDescricao).toString(),
             codigo});
    }
    return itens;
}

std::optional<QString> textoCota(const QString& texto)
{
    const std::optional<port::Decimal> d = port::Decimal::parse(texto.trimmed(), u',', u'.');
    if (!d)
        return std::nullopt;
    return d->rescaled(10).toString(u',');
}

DescritorRegistro descritorEntidadeMesAno(const QString& titulo, data::ClientDataSet core::TDM::*cadeia)
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = titulo;
    d.cadeia = cadeia;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    CampoRegistro mes{QStringLiteral("MES"), TipoCampo::Combo, QStringLiteral("Mês")};
    // "00" and "99" come before the twelve months, so the list has fourteen items in that order.
    QStringList meses{QStringLiteral("00"), QStringLiteral("99")};
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
    mes.itens = meses;
    d.campos = {CampoRegistro{QStringLiteral("ENTIDADE"), TipoCampo::Inteiro, QStringLiteral("Entidade")},
                mes, CampoRegistro{QStringLiteral("ANO"), TipoCampo::Texto, QStringLiteral("Ano")}};
    const auto caixa = TipoMensagem::AvisoCaixa;
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("ANO"), QStringLiteral("Campo Ano Obrigatório!"), caixa),
    };
    return d;
}

PassoAnexar anexoPorData(const QString& prefixo)
{
    return PassoAnexar{.prefixo = prefixo,
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoData = QStringLiteral("DATADOC"),
                       .campoExigido = QStringLiteral("DATADOC"),
                       .mensagemFalta =
                           QStringLiteral("Necessário informar a Data do Documento primeiramente.")};
}

CampoRegistro campoDe(const char* coluna, TipoCampo tipo, const char* rotulo)
{
    return CampoRegistro{QString::fromLatin1(coluna), tipo, QString::fromUtf8(rotulo)};
}

int exercicioAberto(core::TDM& dm)
{
    // CdsAux is reopened on cadcli, so whatever it held before this call is replaced.
    dm.abrirAux(dm.CdsAux, QStringLiteral("select * from cadcli"));
    if (dm.CdsAux.isEmpty())
        return 0;
    // The first row's MEXER is used; a value that is not a number gives 0, as does an empty table.
    return dm.CdsAux.value(QStringLiteral("MEXER")).toString().trimmed().toInt();
}

} // namespace registers
