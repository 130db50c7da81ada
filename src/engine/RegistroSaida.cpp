#include "engine/RegistroSaida.h"

#include "core/Funcoes.h"
#include "data/DataSetError.h"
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

int Fonte::indice(const char* coluna) const
{
    const auto it = m_indices.find(coluna);
    if (it != m_indices.end())
        return it->second;
    const QString nome = QString::fromLatin1(coluna);
    const int i = m_geral.fieldIndex(nome);
    if (i < 0)
        throw data::DataSetError::fieldNotFound(m_geral.name(), nome);
    m_indices.emplace(coluna, i);
    return i;
}

db::Value Fonte::valor(const char* coluna) const
{
    return m_geral.value(indice(coluna));
}

bool Fonte::vazio(const char* coluna) const
{
    return core::Empty(operator()(coluna));
}

Saida::Saida(const Layout& layout) : m_campos(layout.campos), m_textos(m_campos.size())
{
    m_cds.setName(QString::fromUtf16(layout.saida));
    TdmArqs::prepararSaida(m_cds, camposDe(layout));
    // The output datasets keep no change log: Fecha_Arq saves every record as unchanged.
    m_cds.setLogChanges(false);
}

int Saida::campoParaGravar(const char16_t* campo)
{
    const int total = int(m_campos.size());
    const QStringView nome(campo);
    int i = -1;
    for (int n = 0; n < total; ++n) {
        const int j = (m_proximo + n) % total;
        if (m_campos[std::size_t(j)].nome == campo || QStringView(m_campos[std::size_t(j)].nome) == nome) {
            i = j;
            break;
        }
    }
    if (i < 0)
        throw data::DataSetError::fieldNotFound(m_cds.name(), nome.toString());
    if (!m_preenchendo) {
        m_cds.append();
        m_preenchendo = true;
    }
    m_proximo = (i + 1) % total;
    return i;
}

QString Saida::compartilhado(int i, const QString& texto)
{
    // An empty text holds no memory of its own; kept as it came (null or not).
    if (texto.isEmpty())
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
    m_cds.setValue(i, c.formato == Formato::Livre
                          ? db::Value(valor)
                          : db::Value(compartilhado(i, Ret_MT(c.formato, valor, c.tamanho))));
}

void Saida::operator()(const char16_t* campo, const QDate& valor)
{
    const int i = campoParaGravar(campo);
    const Campo& c = m_campos[std::size_t(i)];
    m_cds.setValue(i, c.formato == Formato::Livre
                          ? db::Value(valor)
                          : db::Value(compartilhado(i, Ret_MT(c.formato, valor, c.tamanho))));
}

void Saida::gravar()
{
    if (!m_preenchendo)
        return;
    m_cds.post();
    m_preenchendo = false;
    m_proximo = 0;
}

} // namespace engine
