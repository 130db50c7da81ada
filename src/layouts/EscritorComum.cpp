#include "layouts/EscritorComum.h"

#include "core/Funcoes.h"
#include "engine/TdmArqs.h"

namespace layouts {

std::vector<data::FieldDef> camposDe(std::initializer_list<Campo> campos)
{
    std::vector<data::FieldDef> r;
    r.reserve(campos.size());
    for (const Campo& c : campos) {
        const QString nome = QString::fromUtf16(c.nome);
        r.push_back(c.largura > 0 ? data::stringField(nome, c.largura) : data::integerField(nome));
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

int Saida::indice(const char16_t* campo)
{
    const auto it = m_indices.find(campo);
    if (it != m_indices.end())
        return it->second;
    const QString nome = QString::fromUtf16(campo);
    const int i = m_cds.fieldIndex(nome);
    if (i < 0)
        throw data::DataSetError::fieldNotFound(m_cds.name(), nome);
    m_indices.emplace(campo, i);
    return i;
}

Saida::Saida(const QString& nome, std::vector<data::FieldDef> campos)
{
    m_cds.setName(nome);
    engine::TdmArqs::prepararSaida(m_cds, campos);
    // The output datasets keep no change log: Fecha_Arq saves every record as unchanged.
    m_cds.setLogChanges(false);
}

void logar(engine::TdmArqs& e, const Checagem& c, const QString& problema)
{
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, QString::fromUtf16(c.solucao), e.linhaAtual());
}

void logarSemLinha(engine::TdmArqs& e, const Checagem& c, const QString& problema)
{
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, QString::fromUtf16(c.solucao), 0);
}

int anoDaCarga(const engine::TdmArqs& e)
{
    return e.Ano.trimmed().toInt();
}

bool cargaMensal(const engine::TdmArqs& e)
{
    return e.TipoArq == u"CARGA MENSAL";
}

} // namespace layouts
