#include "engine/RegistroSaida.h"

#include <algorithm>

#include "core/Funcoes.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"

namespace engine {

std::vector<data::FieldDef> camposDe(const Layout& layout)
{
    std::vector<data::FieldDef> r;
    r.reserve(layout.campos.size());
    for (const Campo& c : layout.campos) {
        const QString nome = QString::fromUtf16(c.nome);
        r.push_back(c.tipo == TipoCampo::Inteiro ? data::integerField(nome)
                                                 : data::stringField(nome, c.largura));
    }
    return r;
}

namespace {

// The text fields of a record's values that hold a character the file cannot carry.
template <typename Achado>
void procurarInvalidos(const data::ClientDataSet& cds, const std::vector<db::Value>& valores, Achado&& achado)
{
    for (int c = 0; c < cds.fieldCount(); ++c) {
        if (!data::isTextType(cds.field(c).type))
            continue;
        const db::Value& valor = valores.at(std::size_t(c));
        if (valor.isNull())
            continue;
        const auto* texto = std::get_if<QString>(&valor.storage());
        if (texto != nullptr ? data::hasXmlInvalidChars(*texto) : data::hasXmlInvalidChars(valor.toString()))
            achado(c);
    }
}

} // namespace

std::vector<CaractereInvalido> caracteresInvalidos(const data::ClientDataSet& cds, int primeiro)
{
    std::vector<CaractereInvalido> r;
    for (int i = 0; i < cds.physicalRowCount(); ++i)
        procurarInvalidos(cds, cds.physicalRow(i).values, [&](int c) {
            r.push_back({.campo = c, .registro = primeiro + i, .nomeDoCampo = cds.field(c).name});
        });
    std::sort(r.begin(), r.end());
    return r;
}

namespace {

void guardarTextosSemWin1252(data::ClientDataSet& cds, int registro,
                             std::vector<TextoDaSaidaSemWin1252>& guardados)
{
    for (data::TextNotInCodePage& t : cds.takeTextsNotInCodePage()) {
        if (guardados.size() >= kTextosDaSaidaGuardados)
            return;
        guardados.push_back(
            {.nomeDoCampo = cds.field(t.field).name, .registro = registro, .texto = std::move(t.text)});
    }
}

} // namespace

std::vector<TextoDaSaidaSemWin1252> textosSemWin1252(data::ClientDataSet& cds)
{
    std::vector<TextoDaSaidaSemWin1252> r;
    guardarTextosSemWin1252(cds, 0, r);
    return r;
}

void Saida::anotarTextosSemWin1252(int registro)
{
    guardarTextosSemWin1252(m_cds, registro, m_semWin1252);
}

std::vector<TextoDaSaidaSemWin1252> Saida::textosSemWin1252()
{
    // A field a writer set through cds() after the last record was stored: its record is not told.
    anotarTextosSemWin1252(0);
    return std::exchange(m_semWin1252, {});
}

int Fonte::indice(const char* coluna) const
{
    if (m_proximo < m_indices.size() && m_indices[m_proximo].first == coluna)
        return m_indices[m_proximo++].second;
    for (std::size_t k = 0; k < m_indices.size(); ++k) {
        if (m_indices[k].first == coluna) {
            m_proximo = k + 1;
            return m_indices[k].second;
        }
    }
    const QString nome = QString::fromLatin1(coluna);
    const int i = m_geral.fieldIndex(nome);
    if (i < 0)
        throw data::DataSetError::fieldNotFound(m_geral.name(), nome);
    m_indices.emplace_back(coluna, i);
    m_proximo = m_indices.size();
    return i;
}

bool Fonte::vazio(const char* coluna) const
{
    return ler(coluna, [](const db::Value& v) {
        const auto* texto = std::get_if<QString>(&v.storage());
        return texto != nullptr ? core::Empty(*texto) : core::Empty(v.toString());
    });
}

Saida::Saida(const Layout& layout) : m_campos(layout.campos), m_textos(m_campos.size())
{
    m_cds.setName(QString::fromUtf16(layout.saida));
    TdmArqs::prepararSaida(m_cds, camposDe(layout));
    // The output datasets keep no change log: Fecha_Arq saves every record as unchanged.
    m_cds.setLogChanges(false);
}

// Not saved: the temporary file goes, the target stays as it was.
Saida::~Saida() = default;

void Saida::gravarEmFluxo(const QString& caminho)
{
    reterRegistros();
    m_caminho = caminho;
}

data::ClientDataSet& Saida::cds()
{
    reterRegistros();
    return m_cds;
}

const data::ClientDataSet& Saida::cds() const
{
    reterRegistros();
    return m_cds;
}

void Saida::reterRegistros() const
{
    if (m_caminho.isEmpty())
        return;
    if (m_noArquivo > 0) {
        // A record being filled stays the one being filled: it is stored after these.
        const data::ClientDataSet lidos = m_salvo ? data::loadPacket(m_caminho) : m_arquivo->readBack();
        for (int i = 0; i < lidos.physicalRowCount(); ++i) {
            const auto original = m_originais.find(i + 1);
            m_cds.appendStoredRow(original != m_originais.end() ? original->second
                                                                : lidos.physicalRow(i).values);
        }
    }
    m_arquivo.reset();
    m_caminho.clear();
    m_noArquivo = 0;
    m_salvo = false;
    // Those records are in the dataset as they were stored, characters and all.
    m_originais.clear();
    m_invalidos.clear();
}

std::vector<CaractereInvalido> Saida::caracteresInvalidos() const
{
    std::vector<CaractereInvalido> r = engine::caracteresInvalidos(m_cds, m_noArquivo + 1);
    r.insert(r.end(), m_invalidos.begin(), m_invalidos.end());
    std::sort(r.begin(), r.end());
    return r;
}

void Saida::salvar(const QString& caminho)
{
    gravar();
    if (m_caminho.isEmpty() || m_caminho != caminho || m_salvo) {
        reterRegistros();
        m_cds.mergeChangeLog();
        data::savePacket(m_cds, caminho);
        return;
    }
    if (!m_arquivo) // no record: the empty file
        m_arquivo = std::make_unique<data::PacketFileWriter>(m_cds.fieldDefs(), m_caminho);
    m_arquivo->commit();
    m_arquivo.reset();
    m_salvo = true;
}

int Saida::campoParaGravar(const char16_t* campo)
{
    const int total = int(m_campos.size());
    int i = -1;
    // Mostly the very name of the record format, at the place expected: no text compared.
    if (m_proximo < total && m_campos[std::size_t(m_proximo)].nome == campo) {
        i = m_proximo;
    } else {
        const QStringView nome(campo);
        for (int n = 0; i < 0 && n < total; ++n) {
            const int j = (m_proximo + n) % total;
            if (m_campos[std::size_t(j)].nome == campo || QStringView(m_campos[std::size_t(j)].nome) == nome)
                i = j;
        }
        if (i < 0)
            throw data::DataSetError::fieldNotFound(m_cds.name(), nome.toString());
    }
    if (!m_preenchendo) {
        m_cds.append();
        m_preenchendo = true;
    }
    m_proximo = (i + 1) % total;
    return i;
}

QString Saida::compartilhado(int i, QString texto)
{
    // An empty text holds no memory of its own; kept as it came (null or not). A record that
    // goes to the file at once is not kept either.
    if (texto.isEmpty() || !m_caminho.isEmpty())
        return texto;
    // A field of mostly distinct values (a full code, an amount) stops growing its set here.
    constexpr qsizetype kMaximo = 512;
    QSet<QString>& textos = m_textos[std::size_t(i)];
    const auto it = textos.constFind(texto);
    if (it != textos.cend())
        return *it;
    if (textos.size() < kMaximo)
        textos.insert(texto);
    return texto;
}

void Saida::operator()(const char16_t* campo, const QString& valor)
{
    const int i = campoParaGravar(campo);
    const Campo& c = m_campos[std::size_t(i)];
    m_cds.setValue(i, compartilhado(i, Ret_MT(c.formato, valor, c.tamanho)));
}

void Saida::operator()(const char16_t* campo, const port::Decimal& valor)
{
    const int i = campoParaGravar(campo);
    const Campo& c = m_campos[std::size_t(i)];
    if (c.formato == Formato::Livre)
        m_cds.setValue(i, valor);
    else
        m_cds.setValue(i, compartilhado(i, Ret_MT(c.formato, valor, c.tamanho)));
}

void Saida::operator()(const char16_t* campo, const QDate& valor)
{
    const int i = campoParaGravar(campo);
    const Campo& c = m_campos[std::size_t(i)];
    if (c.formato == Formato::Livre)
        m_cds.setValue(i, valor);
    else
        m_cds.setValue(i, compartilhado(i, Ret_MT(c.formato, valor, c.tamanho)));
}

void Saida::vazio(const char16_t* campo)
{
    m_cds.setValue(campoParaGravar(campo), QStringLiteral(""));
}

void Saida::gravar()
{
    if (!m_preenchendo)
        return;
    if (m_salvo) // more records after the file was saved: they join those in it
        reterRegistros();
    m_cds.post();
    m_preenchendo = false;
    m_proximo = 0;
    anotarTextosSemWin1252(registros());
    if (m_caminho.isEmpty())
        return;
    if (!m_arquivo)
        m_arquivo = std::make_unique<data::PacketFileWriter>(m_cds.fieldDefs(), m_caminho);
    const std::vector<db::Value>& valores = m_cds.physicalRow(0).values;
    const int registro = m_noArquivo + 1;
    bool invalido = false;
    procurarInvalidos(m_cds, valores, [&](int c) {
        m_invalidos.push_back({.campo = c, .registro = registro, .nomeDoCampo = m_cds.field(c).name});
        invalido = true;
    });
    if (invalido)
        m_originais.emplace(registro, valores);
    m_arquivo->append(valores);
    m_noArquivo = registro;
    m_cds.emptyDataSet();
}

} // namespace engine
