#include "port/Spreadsheet.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

namespace port {

namespace {

SpreadsheetError ilegivel(const QString& path, const QString& motivo)
{
    return SpreadsheetError(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, motivo));
}

// ---------------------------------------------------------------------------------------
// .xlsx: the parts of the zip that name the first worksheet, its shared texts and its cells.

struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};

class Zip {
public:
    explicit Zip(const QString& path) : m_path(path)
    {
        int erro = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &erro));
        if (!m_zip)
            throw ilegivel(path, QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
    }

    bool tem(const QString& nome) const
    {
        return zip_name_locate(m_zip.get(), nome.toUtf8().constData(), 0) >= 0;
    }

    QByteArray ler(const QString& nome) const
    {
        const QByteArray n = nome.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip.get(), n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" não foi encontrada").arg(nome));
        zip_file_t* f = zip_fopen(m_zip.get(), n.constData(), 0);
        if (!f)
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" não pôde ser aberta").arg(nome));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (lidos < 0 || zip_uint64_t(lidos) != st.size)
            throw ilegivel(m_path, QStringLiteral("a parte \"%1\" está corrompida").arg(nome));
        return bytes;
    }

private:
    QString m_path;
    std::unique_ptr<zip_t, FecharZip> m_zip;
};

void checarXml(const QXmlStreamReader& xml, const QString& path, const QString& parte)
{
    if (xml.hasError())
        throw ilegivel(path,
                       QStringLiteral("a parte \"%1\" está corrompida (%2)").arg(parte, xml.errorString()));
}

// The part of the first worksheet, from the workbook and its relationships.
QString parteDaPrimeiraPlanilha(const Zip& zip, const QString& path)
{
    QString rid;
    {
        QXmlStreamReader xml(zip.ler(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd() && rid.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id")
                        rid = a.value().toString();
            }
        }
        checarXml(xml, path, QStringLiteral("xl/workbook.xml"));
    }
    if (rid.isEmpty())
        throw ilegivel(path, QStringLiteral("a pasta de trabalho não tem planilhas"));
    QXmlStreamReader xml(zip.ler(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
            xml.attributes().value(QLatin1String("Id")) == rid) {
            const QString alvo = xml.attributes().value(QLatin1String("Target")).toString();
            return alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
        }
    }
    checarXml(xml, path, QStringLiteral("xl/_rels/workbook.xml.rels"));
    throw ilegivel(path, QStringLiteral("a primeira planilha não foi encontrada"));
}

// The texts of <t> under the current element (a shared text or an inline one), phonetic
// runs left out.
QString textoRico(QXmlStreamReader& xml)
{
    QString texto;
    const QString fim = xml.name().toString();
    int foneticos = 0;
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                ++foneticos;
            else if (xml.name() == u"t" && foneticos == 0)
                texto += xml.readElementText();
        } else if (tipo == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --foneticos;
            else if (xml.name() == fim)
                break;
        }
    }
    return texto;
}

std::vector<QString> textosCompartilhados(const Zip& zip, const QString& path)
{
    std::vector<QString> textos;
    const QString parte = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.tem(parte))
        return textos;
    QXmlStreamReader xml(zip.ler(parte));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            textos.push_back(textoRico(xml));
    }
    checarXml(xml, path, parte);
    return textos;
}

// "B12" as row 12, column 2.
bool referencia(QStringView ref, int& linha, int& coluna)
{
    coluna = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        coluna = coluna * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    linha = ref.mid(i).toInt(&ok);
    return ok && coluna > 0 && linha > 0;
}

void lerXlsx(Spreadsheet& planilha, const QString& path)
{
    const Zip zip(path);
    const QString parte = parteDaPrimeiraPlanilha(zip, path);
    const std::vector<QString> compartilhados = textosCompartilhados(zip, path);
    QXmlStreamReader xml(zip.ler(parte));
    int linhaAtual = 0;
    int colunaSeguinte = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            linhaAtual = r.isEmpty() ? linhaAtual + 1 : r.toInt();
            colunaSeguinte = 1;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes atributos = xml.attributes();
            int linha = linhaAtual;
            int coluna = colunaSeguinte;
            if (const QStringView ref = atributos.value(QLatin1String("r"));
                !ref.isEmpty() && !referencia(ref, linha, coluna))
                throw ilegivel(path, QStringLiteral("a célula \"%1\" tem uma referência inválida").arg(ref));
            colunaSeguinte = coluna + 1;
            const QString tipo = atributos.value(QLatin1String("t")).toString();
            QString valor;
            bool temValor = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement && xml.name() == u"v") {
                    valor = xml.readElementText();
                    temValor = true;
                } else if (t == QXmlStreamReader::StartElement && xml.name() == u"is") {
                    valor = textoRico(xml);
                    temValor = true;
                } else if (t == QXmlStreamReader::EndElement && xml.name() == u"c") {
                    break;
                }
            }
            QString texto;
            if (temValor) {
                if (tipo == u"s") {
                    bool ok = false;
                    const int i = valor.toInt(&ok);
                    if (!ok || i < 0 || std::size_t(i) >= compartilhados.size())
                        throw ilegivel(
                            path,
                            QStringLiteral("a célula da linha %1 aponta um texto que não existe").arg(linha));
                    texto = compartilhados[std::size_t(i)];
                } else if (tipo == u"str" || tipo == u"inlineStr" || tipo == u"e") {
                    texto = valor;
                } else if (tipo == u"b") {
                    texto = valor.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
                } else {
                    bool ok = false;
                    const double numero = valor.toDouble(&ok);
                    texto = ok ? spreadsheetNumberText(numero) : valor;
                }
            }
            // A cell with a style only still belongs to the used range.
            planilha.setCell(linha, coluna, texto);
        }
    }
    checarXml(xml, path, parte);
}

// ---------------------------------------------------------------------------------------
// .xls

struct FecharXls {
    void operator()(const void* h) const { freexl_close(h); }
};

void lerXls(Spreadsheet& planilha, const QString& path)
{
    const void* bruto = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &bruto) != FREEXL_OK) {
        if (bruto)
            freexl_close(bruto);
        throw ilegivel(path, QStringLiteral("o arquivo não é uma pasta de trabalho do Excel válida"));
    }
    const std::unique_ptr<const void, FecharXls> xls(bruto);
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.get(), &linhas, &colunas) != FREEXL_OK)
        throw ilegivel(path, QStringLiteral("a primeira planilha não pôde ser lida"));
    for (unsigned int l = 0; l < linhas; ++l) {
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls.get(), l, c, &v) != FREEXL_OK)
                throw ilegivel(path, QStringLiteral("a célula da linha %1 não pôde ser lida").arg(l + 1));
            QString texto;
            switch (v.type) {
            case FREEXL_CELL_NULL:
                continue;
            case FREEXL_CELL_INT:
                texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                texto = spreadsheetNumberText(v.value.double_value);
                break;
            case FREEXL_CELL_DATE: {
                const QDate d = QDate::fromString(QString::fromUtf8(v.value.text_value), u"yyyy-MM-dd");
                texto = d.isValid() ? d.toString(u"dd/MM/yyyy") : QString::fromUtf8(v.value.text_value);
                break;
            }
            default: // texts, date-times and times as the library writes them
                texto = QString::fromUtf8(v.value.text_value);
                break;
            }
            planilha.setCell(int(l) + 1, int(c) + 1, texto);
        }
    }
}

} // namespace

SpreadsheetError::SpreadsheetError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString spreadsheetNumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString texto = QString::number(value, 'g', 15);
    texto.replace(u'.', u',');
    return texto;
}

bool Spreadsheet::isSpreadsheetFile(const QString& path)
{
    const QString sufixo = QFileInfo(path).suffix().toLower();
    return sufixo == u"xlsx" || sufixo == u"xls";
}

Spreadsheet Spreadsheet::open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ilegivel(path, QStringLiteral("o arquivo não foi encontrado"));
    Spreadsheet planilha;
    const QString sufixo = QFileInfo(path).suffix().toLower();
    if (sufixo == u"xlsx")
        lerXlsx(planilha, path);
    else if (sufixo == u"xls")
        lerXls(planilha, path);
    else
        throw ilegivel(path, QStringLiteral("o arquivo não é uma planilha do Excel (.xlsx ou .xls)"));
    return planilha;
}

QString Spreadsheet::cell(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? QString() : it->second;
}

void Spreadsheet::setCell(int row, int column, const QString& text)
{
    m_cells[{row, column}] = text;
    m_firstRow = m_firstRow == 0 ? row : std::min(m_firstRow, row);
    m_lastRow = std::max(m_lastRow, row);
}

} // namespace port
